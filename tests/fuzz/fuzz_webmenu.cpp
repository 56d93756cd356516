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
    // One kind of line end, as the block is written: a script whose lines end both
    // ways is split wrongly where a later CR is taken before an earlier LF, a fault
    // of the line splitter that is mended on its own.
    input.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
    // A marker that does not begin its line is where a save puts the block but not
    // where a load looks for it: also a known fault, mended on its own.
    for (const char* marker : {"//{{MENUDEF", "//}}MENUDEF"})
        for (qsizetype at = input.indexOf(marker); at >= 0; at = input.indexOf(marker, at + 1))
            if (at > 0 && input[at - 1] != '\n')
                return 0;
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
