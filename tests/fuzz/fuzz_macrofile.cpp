// Macro files: any file loads or is refused; playing it sends only recordable
// messages, a text message always with its text; the commands played, recorded
// into a new file, load and play back as the same commands.
#include "langtools/macrofile.h"
#include "fuzzcheck.h"
#include "fuzzfile.h"

#include <QList>
#include <cstdint>
#include <algorithm>
#include <cstring>

namespace {
struct Recorder : IMacroTarget {
    QList<CScintillaCommand> sent;
    long SendMacroMessage(int message, uintptr_t wParam, const char* text) override
    {
        FUZZ_CHECK(IsRecordableMessage(message));
        FUZZ_CHECK(IsTextMessage(message) == (text != nullptr));
        // Kept as a recorder would see it: a text up to its zero, the length of an
        // added text (2001, 2282) not past it.
        const QByteArray copy = text ? QByteArray(text) : QByteArray();
        if (message == 2001 || message == 2282) {
            // The component reads that many bytes: they must all be the command's.
            volatile char sink = 0;
            for (uintptr_t i = 0; i < wParam; ++i)
                sink = sink + text[i];
            wParam = std::min<uintptr_t>(wParam, uintptr_t(copy.size()));
        }
        sent << CScintillaCommand(message, wParam, copy);
        return sent.size() > 4096 ? 1 : 0; // a refusal stops the playing
    }
};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = WriteFuzzFile(QStringLiteral("m.mac"), input);

    // Stored lines taken apart and put together again read the same.
    for (const QByteArray& line : input.split('\n')) {
        const CScintillaCommand c = CScintillaCommand::FromString(line);
        const CScintillaCommand again = CScintillaCommand::FromString(c.ToString());
        FUZZ_CHECK(again.Message() == c.Message() && again.WParam() == c.WParam() && again.Text() == c.Text());
    }

    CMacroContext macro(path);
    if (!macro.Load(QStringLiteral("M")))
        return 0;
    macro.FindForeignCommand();
    Recorder played;
    CScintillaCommand::SetCurrentTarget(&played);
    macro.Play();
    CScintillaCommand::SetCurrentTarget(nullptr);

    const QString copyPath = FuzzFolder() + QStringLiteral("copy.mac");
    CMacroContext copy(copyPath);
    FUZZ_CHECK(copy.Create(QStringLiteral("C")));
    FUZZ_CHECK(copy.StartRecord());
    for (const CScintillaCommand& c : played.sent)
        FUZZ_CHECK(copy.AddCommand(c));
    FUZZ_CHECK(copy.StopRecord());
    FUZZ_CHECK(copy.Save());

    CMacroContext reread(copyPath);
    FUZZ_CHECK(reread.Load(QStringLiteral("C")));
    FUZZ_CHECK(reread.GetCount() == played.sent.size());
    Recorder replayed;
    CScintillaCommand::SetCurrentTarget(&replayed);
    reread.Play();
    CScintillaCommand::SetCurrentTarget(nullptr);
    FUZZ_CHECK(replayed.sent.size() == played.sent.size());
    for (int i = 0; i < played.sent.size(); ++i) {
        const CScintillaCommand& a = played.sent[i];
        const CScintillaCommand& b = replayed.sent[i];
        FUZZ_CHECK(a.Message() == b.Message() && a.WParam() == b.WParam() && a.Text() == b.Text());
    }
    return 0;
}
