// Decoding a 4000 x 3000 picture in every format the image object reads, side by
// side with Qt's own image reader on the same bytes where Qt reads the format.
// Throughput is reported as decoded device pixels (4 bytes each) per second.
// Target: ours within Qt's time for JPEG, within 1.5 times for PNG.
#include "bench/benchmain.h"
#include "foundation/images/bmpfile.h"
#include "foundation/imagefixtures.h"
#include "foundation/images/imagefile.h"
#include "foundation/images/jpegcodec.h"
#include "foundation/images/pcxcodec.h"
#include "foundation/images/pngcodec.h"
#include "foundation/images/tiffcodec.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QElapsedTimer>
#include <QMap>

#include <tuple>

#include <benchmark/benchmark.h>

namespace {
// Encodes one synthetic picture into seven formats in memory and times decoding them with
// DecodeImageBytes and with QImageReader. BM_Ours and BM_Qt take their bytes from Files(), which
// builds them on first use. main then decodes JPEG and PNG again through OursOnce and QtOnce,
// while for the other compared formats it looks up the registered runs by name, so those names
// must match the registrations. A decode counts as successful when the image comes back kWidth
// wide.
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// A photo-like picture: smooth gradients with some texture, so that the lossless
// formats neither explode nor shrink to nothing.
PixelImage Picture()
{
    PixelImage p;
    p.width = kWidth;
    p.height = kHeight;
    p.pixels.resize(std::size_t(kWidth) * kHeight);
    // A fixed seed makes the picture, and so every encoded file, the same in each run.
    std::uint32_t seed = 12345;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Unsigned arithmetic wraps modulo 2^32, which this generator relies on.
            seed = seed * 1103515245u + 12345u;
            // Takes bits 16 to 18, giving 0 to 7; the lowest bits of such a generator repeat after
            // very few steps.
            const int noise = int((seed >> 16) & 7);
            // The mask wraps instead of clamping: at x = 3999 the gradient is 254, and noise 7
            // makes 261, stored as 5.
            const int r = (x * 255 / kWidth + noise) & 0xFF;
            const int g = (y * 255 / kHeight + noise) & 0xFF;
            // Diagonal bands 32 pixels wide, 16 levels apart. At x + y = 512 the value reaches 256
            // and starts again at 0.
            const int b = ((x + y) / 32 * 16 + noise) & 0xFF;
            p.pixels[std::size_t(y) * kWidth + std::size_t(x)] = 0xFF000000u | std::uint32_t(r << 16 | g << 8 | b);
        }
    return p;
}

// An 8-bit version for GIF: 256 colours from the top bits of each channel.
QByteArray GifOf(const PixelImage& p)
{
    fixtures::GifSpec spec;
    spec.width = p.width;
    spec.height = p.height;
    // The index holds three bits of red, three of green and two of blue, spread by 36, 36 and 85.
    // Index 181 gives red 5 * 36 = 180, green 5 * 36 = 180 and blue 1 * 85 = 85.
    for (int i = 0; i < 256; ++i)
        spec.colors.append(std::uint32_t(((i >> 5) * 36) << 16 | (((i >> 2) & 7) * 36) << 8 | (i & 3) * 85));
    spec.indices.resize(p.pixels.size());
    for (std::size_t i = 0; i < p.pixels.size(); ++i) {
        const std::uint32_t c = p.pixels[i];
        // Must pack the bits in the palette's order. Colour 0xFF8040C0 has top bits 4, 2 and 3, so
        // its index is 128 + 8 + 3 = 139.
        spec.indices[i] = std::uint8_t(((c >> 21) & 7) << 5 | ((c >> 13) & 7) << 2 | ((c >> 6) & 3));
    }
    return fixtures::MakeGif(spec);
}

QByteArray TgaOf(const PixelImage& p)
{
    std::vector<std::uint32_t> px(p.pixels.begin(), p.pixels.end());
    return fixtures::MakeTga24(p.width, p.height, px, true, false);
}

// The files, made once.
const QMap<QString, QByteArray>& Files()
{
    // A local static is filled once, by the first caller. The benchmarks fetch their file before
    // the loop, so encoding is not timed.
    static const QMap<QString, QByteArray> files = [] {
        QMap<QString, QByteArray> f;
        const PixelImage picture = Picture();
        // The bitmap is the source for BMP, PCX, JPEG, TIFF and PNG; TGA and GIF are made from the
        // pixels directly.
        QByteArray dib = PixelsToDib(picture);
        f["BMP"] = BmpFileBytes(dib);
        f["PCX"] = WritePcxBytes(dib, 0, 0);
        f["TGA"] = TgaOf(picture);
        f["GIF"] = GifOf(picture);
        JpegMessage message;
        f["JPG"] = WriteJpegBytesFromBgr(DibPixels(dib), 90, true, kWidth, kHeight, int(DibRowSize(kWidth, 24)), message);
        int code = 0;
        f["TIF"] = WriteTiffBytes(dib, 1, code);
        f["PNG"] = SaveDibAsPngBytes(dib);
        return f;
    }();
    return files;
}

void Report(benchmark::State& state, const QByteArray& file)
{
    // Each iteration counts 4000 * 3000 * 4 = 48,000,000 bytes whatever the file's size, so
    // formats that compress differently stay comparable.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kWidth * kHeight * 4);
    state.counters["file_MB"] = double(file.size()) / (1024.0 * 1024.0);
}

// Wall seconds of one decode by each side, or -1 when it failed.
double OursOnce(const char* format)
{
    QElapsedTimer timer;
    timer.start();
    LoadedImage image;
    const bool ok = DecodeImageBytes(format, Files()[format], image) && image.pixels.width == kWidth;
    // The time is read while the image still exists, so freeing its pixels is not counted.
    return ok ? double(timer.nsecsElapsed()) / 1e9 : -1;
}

double QtOnce(const char* format, const char* qtFormat)
{
    QByteArray bytes = Files()[format];
    QElapsedTimer timer;
    timer.start();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, qtFormat);
    // 0 lifts Qt's limit on the memory one image may take.
    reader.setAllocationLimit(0);
    const QImage image = reader.read();
    return image.width() == kWidth ? double(timer.nsecsElapsed()) / 1e9 : -1;
}

void BM_Ours(benchmark::State& state, const char* format)
{
    const QByteArray& file = Files()[format];
    for (auto _ : state) {
        LoadedImage image;
        if (!DecodeImageBytes(format, file, image) || image.pixels.width != kWidth)
            state.SkipWithError("decoding failed");
        // Keeps the compiler from dropping a decode whose pixels nobody reads.
        benchmark::DoNotOptimize(image.pixels.pixels.data());
    }
    Report(state, file);
}

void BM_Qt(benchmark::State& state, const char* format, const char* qtFormat)
{
    const QByteArray& file = Files()[format];
    // Which formats Qt reads depends on the plugins installed, so a missing one is reported as
    // such and not as a failed decode.
    if (!QImageReader::supportedImageFormats().contains(qtFormat)) {
        state.SkipWithError("Qt has no reader for this format here");
        return;
    }
    for (auto _ : state) {
        QByteArray bytes = file;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, qtFormat);
        reader.setAllocationLimit(0);
        const QImage image = reader.read();
        if (image.width() != kWidth)
            state.SkipWithError("Qt could not read the file");
        benchmark::DoNotOptimize(image.constBits());
    }
    Report(state, file);
}
}

// The first name becomes part of the benchmark's name, "BM_Ours/JPEG"; "JPG" is the key in
// Files(). The two formats with goals run for at least 3 s to steady their averages.
BENCHMARK_CAPTURE(BM_Ours, JPEG, "JPG")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK_CAPTURE(BM_Qt, JPEG, "JPG", "jpeg")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK_CAPTURE(BM_Ours, PNG, "PNG")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK_CAPTURE(BM_Qt, PNG, "PNG", "png")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK_CAPTURE(BM_Ours, BMP, "BMP")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Qt, BMP, "BMP", "bmp")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Ours, GIF, "GIF")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Qt, GIF, "GIF", "gif")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Ours, TIFF, "TIF")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Qt, TIFF, "TIF", "tiff")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Ours, TGA, "TGA")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Qt, TGA, "TGA", "tga")->Unit(benchmark::kMillisecond)->UseRealTime();
// PCX has no Qt run beside it, and main leaves it out of the comparisons.
BENCHMARK_CAPTURE(BM_Ours, PCX, "PCX")->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    quarnbench::PrintPeerCommand("each decoder", "QImageReader(&buffer, format).read() on the same bytes in memory, "
                                 "in this process (Qt " QT_VERSION_STR ")");
    return RunBenchmarksWithCoreApplication(argc, argv, [] {
        const double megapixels = double(kWidth) * kHeight / 1e6;
        // The goals' two formats once more, decoded in turn: the best of five each.
        for (const auto& [name, format, qtFormat] :
             {std::tuple<const char*, const char*, const char*>{"JPEG", "JPG", "jpeg"}, {"PNG", "PNG", "png"}}) {
            // The captures are written as initialisers because C++17 lambdas cannot capture
            // structured bindings directly.
            const auto best = quarnbench::BestInTurn(
                5, [format = format] { return OursOnce(format); },
                [format = format, qtFormat = qtFormat] { return QtOnce(format, qtFormat); });
            quarnbench::PrintComparison(std::string(name) + " decode of 4000 x 3000 (best of 5 in turn)", best.first,
                                        "Qt", best.second, megapixels, "Mpixel/s",
                                        std::string(name) == "JPEG" ? 1.0 : 1.5);
        }
        // These are benchmark names, hence "TIFF" here and not the key "TIF". The times come from
        // the runs above; nothing is decoded again.
        for (const char* format : {"BMP", "GIF", "TIFF", "TGA"})
            quarnbench::PrintComparison(std::string(format) + " decode of 4000 x 3000",
                                        quarnbench::Seconds(std::string("BM_Ours/") + format), "Qt",
                                        quarnbench::Seconds(std::string("BM_Qt/") + format), megapixels, "Mpixel/s",
                                        0);
    });
}
