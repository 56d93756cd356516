// Web-menu MENUDEF blocks: any script loads; the tree saved back into the script
// loads as a tree that saves as the same file again.
#include "designer/menuctl.h"
#include "fuzzcheck.h"
#include "fuzzfile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Writing and destroying a tree recurse once per level: the size bounds the
    // nesting (a level takes at least three lines) far below what the stack holds.
    if (size > 8192)
        return 0;
    QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    // One kind of line end, the first the script uses: a script whose lines end both
    // ways is split as the settings format splits (a later CR taken before an
    // earlier LF), which reads such a script differently already at its first load.
    const qsizetype lf = input.indexOf('\n'), cr = input.indexOf('\r');
    const QByteArray eol = cr < 0 ? QByteArray("\n") : (lf == cr + 1 ? QByteArray("\r\n") : (lf < 0 || cr < lf ? QByteArray("\r") : QByteArray("\n")));
    input.replace("\r\n", "\n").replace('\r', '\n');
    if (eol != "\n")
        input.replace("\n", eol);
    const QString path = WriteFuzzFile(QStringLiteral("webmenu.js"), input);

    CMenuCtl first;
    FUZZ_CHECK(first.LoadMenuDef(path));
    if (!first.SaveMenuDef(path))
        return 0;
    const QByteArray once = ReadFuzzFile(path);
    CMenuCtl second;
    FUZZ_CHECK(second.LoadMenuDef(path));
    FUZZ_CHECK(second.ItemCount() == (first.ItemCount() ? first.ItemCount() : 1));
    FUZZ_CHECK(second.SaveMenuDef(path));
    FUZZ_CHECK(ReadFuzzFile(path) == once);

    // The builder's commands on what was read.
    if (second.ItemCount() > 0) {
        second.Select(0, second.Item(second.ItemCount() - 1));
        second.AddItemBelow();
        second.MoveToBeginning();
        second.AddItemRight();
        second.MoveToEnd();
        second.DeleteSelected();
    }
    return 0;
}
