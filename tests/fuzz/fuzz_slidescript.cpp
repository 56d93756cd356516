// Slide scripts: any bytes parse; every command found has its slot in range and a
// file name where it needs one.
#include "foundation/images/slidescript.h"
#include "fuzzcheck.h"

#include <cstdint>

// The same bytes serve twice, as a script to parse and as a media name; a script giving no
// commands skips the loop and passes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray script(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<SlideCommand> commands = ParseSlideScript(script, QStringLiteral("/show"));
    for (const SlideCommand& cmd : commands) {
        switch (cmd.op) {
        case SlideOp::LoadBmp:
        case SlideOp::DisplayBmp:
            // Slots count from zero, so one equal to kSlideBitmapSlots already fails; the Flc
            // commands have their own limit.
            FUZZ_CHECK(cmd.slot >= 0 && cmd.slot < kSlideBitmapSlots);
            break;
        case SlideOp::OpenFlc:
        case SlideOp::PlayFlc:
        case SlideOp::WaitFlc:
        case SlideOp::StopFlc:
            FUZZ_CHECK(cmd.slot >= 0 && cmd.slot < kSlideMediaSlots);
            break;
        case SlideOp::Wait:
            FUZZ_CHECK(cmd.ms >= 0);
            break;
        default:
            break;
        }
        // PlayWav and PlayWavSync reach only this check, while LoadBmp and OpenFlc must pass the
        // slot check too.
        if (cmd.op == SlideOp::LoadBmp || cmd.op == SlideOp::OpenFlc || cmd.op == SlideOp::PlayWav ||
            cmd.op == SlideOp::PlayWavSync)
            FUZZ_CHECK(!cmd.file.isEmpty());
    }
    // The result is dropped: the call only has to return, whatever the text.
    MediaTypeFromName(QString::fromUtf8(script));
    return 0;
}
