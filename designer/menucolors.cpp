/*
 * Moves a menu's colour scheme between memory, the menu's script and style sheet, and preset
 * files. The colors array is the shared state: LoadColors and LoadPreset fill it, SaveColors and
 * SavePreset write it out. The High and Back colours travel through a marked block in the script,
 * the Text colours through fixed lines of the sheet, so reader and writer must agree on markers,
 * positions and key. Folder arguments need a closing '/', since file names are simply appended.
 */
#include "designer/menucolors.h"

#include "designer/webmenu_ids.h"
#include "foundation/app/resstrings.h"
#include "foundation/files/appfolder.h"
#include "foundation/text/colortext.h"
#include "foundation/files/pathutil.h"
#include "foundation/text/textbuffer.h"
#include "platform/atomicfile.h"
#include "platform/prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <iterator>

namespace {

// Loading and saving both search for these two texts; a change here makes blocks in existing
// scripts impossible to find.
const QByteArray kColorStart = "//{{COLORDEF";
const QByteArray kColorEnd = "//}}COLORDEF";

// The scheme of the shipped script and style sheet, used until files say otherwise.
const COLORREF kDefaults[CMenuColorScheme::Count] = {
    RGB(0xFF, 0xFF, 0xFF), RGB(0x1F, 0x2D, 0x3D), RGB(0x1F, 0x2D, 0x3D),
    RGB(0x33, 0x66, 0x99), RGB(0xE8, 0xEE, 0xF4), RGB(0xF4, 0xF7, 0xFA),
    RGB(0x4D, 0x80, 0xB3), RGB(0xC6, 0xD6, 0xE8), RGB(0xD9, 0xE4, 0xF0)};

// Zero-based line of each level's text colour in the sheet. The highest is 4, hence the test for
// at least five lines before any use.
const int kCssLines[3] = {0, 2, 4};

QByteArray Html(COLORREF color)
{
    return ColorToHtml(color).toLatin1();
}

} // namespace

CMenuColorScheme::CMenuColorScheme()
{
    std::copy(std::begin(kDefaults), std::end(kDefaults), colors);
}

bool CMenuColorScheme::LoadColors(const QString& folder)
{
    QByteArray script;
    CTextBuffer(script).LoadFile(folder + QStringLiteral("webmenu.js"));
    QList<QByteArray> block;
    // Without the block the function ends before the sheet is read, and all colours stay as they
    // were.
    if (!CTextBuffer(script).GetBlockLines(kColorStart, kColorEnd, block)) {
        platform::MessageBox(QStringLiteral("Marker not found"), MB_OK);
        return false;
    }
    // The first line of the block is passed over, so six colours need seven lines. A shorter block
    // leaves these colours unchanged.
    if (block.size() >= 7) {
        // The block lists High before Back for each level; this table maps line k + 1 to its slot
        // in the array.
        const Color order[6] = {High0, Back0, High1, Back1, High2, Back2};
        for (int k = 0; k < 6; ++k) {
            const QByteArray& line = block[k + 1];
            const int a = line.indexOf('\'');
            const int b = a < 0 ? -1 : line.indexOf('\'', a + 1);
            // The value is the text between the first two single quotes, so a line holding
            // '#336699' gives #336699. With a quote missing, an empty text is converted.
            const QByteArray value = b < 0 ? QByteArray() : line.mid(a + 1, b - a - 1);
            colors[order[k]] = HtmlToColor(QString::fromLatin1(value));
        }
    }
    QByteArray css;
    CTextBuffer(css).LoadFile(folder + QStringLiteral("webmenu.css"));
    QList<QByteArray> lines;
    CTextBuffer(css).SplitLines(lines);
    if (lines.size() >= 5) {
        for (int level = 0; level < 3; ++level) {
            const QByteArray& line = lines[kCssLines[level]];
            const int key = line.indexOf("COLOR:");
            // The search is case-sensitive. A line without the key sets that level to 0, which is
            // black, and does not keep the earlier colour.
            if (key < 0) {
                colors[Text0 + level] = 0;
                continue;
            }
            // 6 is the length of "COLOR:". From "COLOR: #1F2D3D; x" this leaves "#1F2D3D"; without
            // a ';' the rest of the line is the value.
            QByteArray value = line.mid(key + 6).trimmed();
            const int semi = value.indexOf(';');
            if (semi >= 0)
                value = value.left(semi);
            colors[Text0 + level] = HtmlToColor(QString::fromLatin1(value.trimmed()));
        }
    }
    return true;
}

void CMenuColorScheme::SaveColors(const QString& folder) const
{
    QByteArray block = LoadStr(webmenu::IDS_COLORDEF_TEMPLATE).toUtf8();
    CTextBuffer blockText(block);
    // The closing parenthesis is part of each placeholder, so the plain one never matches inside
    // the one with H.
    blockText.Replace("$(crMenu0H)", Html(colors[High0]));
    blockText.Replace("$(crMenu0)", Html(colors[Back0]));
    blockText.Replace("$(crMenu1H)", Html(colors[High1]));
    blockText.Replace("$(crMenu1)", Html(colors[Back1]));
    blockText.Replace("$(crMenu2H)", Html(colors[High2]));
    blockText.Replace("$(crMenu2)", Html(colors[Back2]));
    blockText.Replace("!!", QByteArray("\r\n"));

    const QString scriptPath = folder + QStringLiteral("webmenu.js");
    QByteArray script;
    // The script and the sheet are saved independently: a script that cannot be read or has no
    // block stays as it is, and the sheet is still tried.
    if (ReadFileToString(scriptPath, script)) {
        // The markers where LoadColors finds them, each at the start of a line: one
        // quoted inside a line (a comment about the block) is no marker.
        const qsizetype start = FindMarkerLine(script, kColorStart, 0);
        // Searching behind the start marker keeps an end marker further up from being paired with
        // it.
        const qsizetype end = start < 0 ? -1 : FindMarkerLine(script, kColorEnd, start + kColorStart.size());
        if (end > start) {
            // As the text buffer replaces a block, a line break added at the end; in the
            // script's own line ends, so that the next read still finds its lines.
            const QByteArray eol = LineEndOfText(script);
            script = script.left(start) + kColorStart + eol + WithLineEnds(block, eol) + script.mid(end) + eol;
            platform::WriteFileAtomically(scriptPath, script);
        }
    }

    const QString cssPath = folder + QStringLiteral("webmenu.css");
    QByteArray css;
    if (!ReadFileToString(cssPath, css))
        return;
    QList<QByteArray> lines;
    CTextBuffer(css).SplitLines(lines);
    if (lines.size() < 5)
        return;
    for (int level = 0; level < 3; ++level) {
        QByteArray& line = lines[kCssLines[level]];
        const int key = line.indexOf("COLOR:");
        // A line without the key, or below without a ';', stays as it is, since there is no clear
        // range to replace.
        if (key < 0)
            continue;
        // The value is replaced where the reader takes it: after the blanks that
        // follow the key ("COLOR:#FFFFFF;" has none), up to its ';'.
        int start = key + 6;
        while (start < line.size() && (line[start] == ' ' || line[start] == '\t'))
            ++start;
        const int semi = line.indexOf(';', start);
        if (semi < 0)
            continue;
        line = line.left(start) + Html(colors[Text0 + level]) + line.mid(semi);
    }
    // The sheet is put together again from its split lines, so every line ends in CR LF after a
    // save, the last one too.
    QByteArray out;
    for (const QByteArray& line : lines)
        out += line + "\r\n";
    platform::WriteFileAtomically(cssPath, out);
}

QString CMenuColorScheme::PresetFolder()
{
    return GetAppFolder() + QStringLiteral("Bin/ColorScheme/");
}

QStringList CMenuColorScheme::ListPresets()
{
    // Gives bare file names in name order, the form LoadPreset expects.
    return QDir(PresetFolder()).entryList({QStringLiteral("*.cdef")}, QDir::Files, QDir::Name);
}

void CMenuColorScheme::LoadPreset(const QString& name)
{
    QFile file(PresetFolder() + QFileInfo(name).fileName());
    // A preset that cannot be opened leaves the current colours in place.
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.read(4 * Count);
    // Only complete groups of four bytes are used: a file of 10 bytes sets two colours and leaves
    // the others unchanged.
    for (int k = 0; k < Count && (k + 1) * 4 <= bytes.size(); ++k) {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData() + 4 * k);
        // Lowest byte first on any machine: the hex bytes 33 66 99 00 give 0x00996633, red 33,
        // green 66, blue 99. The unsigned pointer prevents sign extension, and the cast keeps the
        // shift by 24 out of the sign bit.
        colors[k] = static_cast<COLORREF>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<COLORREF>(b[3]) << 24));
    }
}

QString CMenuColorScheme::SavePreset(const QString& typed) const
{
    // A preset is a file of the preset folder, whatever the name holds.
    QString name = QFileInfo(typed).fileName();
    // "Blue" becomes "Blue.cdef", while "Blue.CDEF" stays as typed.
    if (!name.toLower().contains(QStringLiteral(".cdef")))
        name += QStringLiteral(".cdef");
    QByteArray bytes;
    // Array order and byte order must match LoadPreset, because the file has no header or names to
    // tell the colours apart.
    for (COLORREF c : colors) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>((c >> 8) & 0xFF);
        bytes += static_cast<char>((c >> 16) & 0xFF);
        bytes += static_cast<char>((c >> 24) & 0xFF);
    }
    // The folder may not exist before the first preset is saved, and the write needs it.
    QDir().mkpath(PresetFolder());
    platform::WriteFileAtomically(PresetFolder() + name, bytes);
    // The name as stored, which can differ from the typed one by a removed folder or an added
    // extension.
    return name;
}
