/*
 * Plays short generated waves through three sets of functions and runs slide scripts on a window.
 * WriteWave builds the sound file, so no recorded file is needed. The Mci and Media tests each
 * take one player through opening, playing, stopping and closing, and read its state after each
 * step, as the same call must answer differently before and after. The slide script test looks at
 * pixels of the window to see what was drawn, and at a clock to see that waits are kept or cut
 * short.
 */
#include "foundation/ui/mediaplayer.h"

#include "foundation/images/imagefile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// A mono 16-bit PCM wave of a 440 Hz tone.
QString WriteWave(const QTemporaryDir& dir, const QString& name, int ms)
{
    const int rate = 8000;
    // 200 ms at 8000 samples a second gives 1600 samples, or 3200 bytes of data.
    const int samples = rate * ms / 1000;
    QByteArray data;
    for (int i = 0; i < samples; ++i) {
        const qint16 v = qint16(8000 * std::sin(2 * M_PI * 440 * i / rate));
        // Low byte first, as a wave file stores its samples.
        data.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
    }
    QByteArray wav;
    const auto u32 = [&wav](quint32 v) { char b[4]; qToLittleEndian(v, b); wav.append(b, 4); };
    const auto u16 = [&wav](quint16 v) { char b[2]; qToLittleEndian(v, b); wav.append(b, 2); };
    wav.append("RIFF");
    // The size leaves out the first 8 bytes of the file: 4 for "WAVE", 24 for the format chunk and
    // 8 for the data header make 36. With 3200 bytes of data it is 3236.
    u32(quint32(36 + data.size()));
    wav.append("WAVEfmt ");
    u32(16);
    // Format 1 is plain PCM, followed by one channel. The later fields must agree with that: 2
    // bytes per sample, so rate * 2 bytes a second.
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    wav.append("data");
    u32(quint32(data.size()));
    wav.append(data);
    const QString path = dir.filePath(name);
    // The file is closed when this object goes away on return, so the wave is complete on disk
    // before a player opens it.
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(wav);
    return path;
}

TEST(MediaPlayers, MissingSoundsStaySilent)
{
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(PlayWaveFile(QStringLiteral("/nonexistent/ding.wav")));
    EXPECT_FALSE(PlaySoundFile(QStringLiteral("/nonexistent/ding.wav"), SND_SYNC));
    // Even the synchronous call must give up at once when there is no file.
    EXPECT_LT(timer.elapsed(), 1000);
    QTemporaryDir dir;
    const QString wav = WriteWave(dir, QStringLiteral("tone.wav"), 200);
    // With a device it plays; without one it is silent, and neither way fails loudly.
    EXPECT_EQ(PlayWaveFile(wav), HasWaveOut());
}

TEST(MediaPlayers, CommandStringPlayer)
{
    QTemporaryDir dir;
    const QString wav = WriteWave(dir, QStringLiteral("tone.wav"), 600);
    MciMedia first, second;
    MciMediaInit(first);
    MciMediaInit(second);
    ASSERT_TRUE(MciOpen(first, wav, nullptr)) << first.engine.ErrorText().toStdString();
    ASSERT_TRUE(MciOpen(second, wav, nullptr));
    ASSERT_TRUE(first.alias.startsWith(QLatin1String("Media")));
    // Each opened player gets the next number: mid(5) cuts off "Media", so after "Media3" the
    // second must be "Media4".
    EXPECT_EQ(second.alias, QStringLiteral("Media%1").arg(first.alias.mid(5).toInt() + 1));
    MciMediaFree(second);
    EXPECT_TRUE(second.alias.isEmpty());

    EXPECT_EQ(MciGetWindow(first), nullptr) << "a wave has no window";
    int notified = 0;
    QObject::connect(&first, &MciMedia::notify, [&notified](int status) {
        EXPECT_EQ(status, 1);
        ++notified;
    });
    // The last argument asks to wait for the end. It is false here, so the call returns while the
    // sound is still playing and MciStop can interrupt it.
    ASSERT_TRUE(MciPlay(first, true, true, false));
    EXPECT_TRUE(MciIsPlaying(first));
    ASSERT_TRUE(MciStop(first));
    EXPECT_FALSE(MciIsPlaying(first));
    EXPECT_EQ(notified, 0) << "a stop is not an end";

    // Played through with wait: returns at the end, notification sent.
    ASSERT_TRUE(MciPlay(first, true, true, true));
    EXPECT_FALSE(MciIsPlaying(first));
    // Lets the event loop run in case the notification is still queued.
    QTest::qWait(50);
    EXPECT_EQ(notified, 1);

    // Repeating plays past its length until stopped.
    MciSetRepeat(first, true);
    ASSERT_TRUE(MciPlay(first, false, true, true)) << "a repeating play is never waited for";
    // 900 ms is longer than the 600 ms wave, so without repeating it would have ended by now.
    QTest::qWait(900);
    EXPECT_TRUE(MciIsPlaying(first));
    EXPECT_TRUE(MciRewind(first));
    EXPECT_TRUE(MciClose(first));
    EXPECT_FALSE(MciIsPlaying(first));
    int code = 0;
    QString text;
    // No player is passed, so the error belongs to the players as a whole; it is read before
    // another call can replace it. The failed open below does so, turning 263 into 275.
    MciGetLastError(code, text);
    EXPECT_EQ(code, 263);

    EXPECT_FALSE(MciOpen(first, dir.filePath(QStringLiteral("none.wav")), nullptr));
    MciGetLastError(code, text);
    EXPECT_EQ(code, 275);
    EXPECT_FALSE(text.isEmpty());
}

TEST(MediaPlayers, CommandMessagePlayer)
{
    QTemporaryDir dir;
    const QString wav = WriteWave(dir, QStringLiteral("tone.wav"), 500);
    MediaDevice device;
    // The same file is refused with type 7 and accepted with the type derived from its name.
    EXPECT_FALSE(MediaOpenDevice(wav, 7, device));
    ASSERT_TRUE(MediaOpenDevice(wav, MediaTypeFromName(wav), device));
    EXPECT_GT(device.length, 300);
    int mode = 0;
    ASSERT_TRUE(MediaGetMode(device, mode));
    EXPECT_EQ(mode, MCI_MODE_STOP);
    ASSERT_TRUE(MediaSetMode(device, MCI_MODE_PLAY));
    MediaGetMode(device, mode);
    EXPECT_EQ(mode, MCI_MODE_PLAY);
    // Returns once the sound has ended, and the mode is back to stop without being set.
    EXPECT_TRUE(MediaWaitDone(device));
    MediaGetMode(device, mode);
    EXPECT_EQ(mode, MCI_MODE_STOP);
    EXPECT_EQ(MediaGetWindow(device), nullptr);
    MediaCloseDevice(device);
    EXPECT_FALSE(MediaGetMode(device, mode));
}

TEST(MediaPlayers, SlideScriptDrawsWaitsAndRepaints)
{
    QTemporaryDir dir;
    PixelImage red;
    red.width = 8;
    red.height = 6;
    red.pixels.assign(48, 0xFFFF0000u);
    ASSERT_TRUE(SaveImageFile(red, dir.filePath(QStringLiteral("red.bmp"))));
    const auto write = [&dir](const char* name, const QByteArray& text) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return f.fileName();
    };
    QWidget window;
    window.resize(100, 80);
    window.show();
    // The picture is named without a folder and lies beside the script. At (10, 20) its 8 x 6
    // pixels cover x 10 to 17 and y 20 to 25, so (12, 22) is red and (30, 22) is not. The missing
    // sound must not end the script.
    const QString show = write("show.txt", "BMP(0)=red.bmp;\nbmp(9)=red.bmp;\nDisplayBMP(0)(10,20)\n"
                                           "PlayWAV(missing.wav)\nWait(20)\n");
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(RunSlideScript(&window, show));
    EXPECT_GE(timer.elapsed(), 20);
    QImage shot = window.grab().toImage();
    EXPECT_EQ(shot.pixel(12, 22), 0xFFFF0000u);
    EXPECT_NE(shot.pixel(30, 22), 0xFFFF0000u);

    ASSERT_TRUE(RunSlideScript(&window, write("clear.txt", "Repaint\n")));
    EXPECT_NE(window.grab().toImage().pixel(12, 22), 0xFFFF0000u);

    // The window closing during a wait ends the script.
    auto* doomed = new QWidget;
    doomed->show();
    QTimer::singleShot(50, doomed, [doomed] { doomed->deleteLater(); });
    timer.restart();
    EXPECT_FALSE(RunSlideScript(doomed, write("long.txt", "Wait(5000)\nWait(5000)\n")));
    // The two waits would take 10 seconds; less than 4 shows that even the first was cut short.
    EXPECT_LT(timer.elapsed(), 4000);
    EXPECT_FALSE(RunSlideScript(&window, dir.filePath(QStringLiteral("none.txt"))));
}

} // namespace
