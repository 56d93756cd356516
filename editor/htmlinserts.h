#pragma once
// Texts of the HTML insert commands: tags around the selection, lists, the
// style-bar tags, colours, date and time, links, anchors and the plug-in objects.
#include "editor/insertion.h"
#include "platform/wintypes.h"

#include <QByteArray>
#include <QDateTime>

// The indentation text of a caret: every character of the line before the caret
// becomes a blank, tabs stay, so inserted lines line up under the caret's column.
QByteArray IndentFromLinePrefix(const QByteArray& linePrefix);

// "<open>selected</close>" with the old selection selected again inside the tags
// (the caret between them when nothing was selected). An empty closeName means openTag.
CInsertion WrapInTag(const QByteArray& openTag, const QByteArray& closeName, const QByteArray& selected);

// An unordered ('u') or ordered ('o') list with one empty item, caret in the item.
CInsertion MakeList(char letter, const QByteArray& indent);

// Tags of the formatting commands that wrap the selection (bold, headings,
// alignment, paragraph); false for other ids.
bool FindWrapTags(int commandId, QByteArray* openTag, QByteArray* closeName);

// Style bar: the opening tags; closing name "font" for face and size.
QByteArray FontFaceTag(const QByteArray& fontName);
QByteArray FontSizeTag(int htmlSize);
// Block format combo index 1..8 gives h1..h6, pre, address; anything else empty.
QByteArray BlockFormatTag(int index);
// Format/Font Color: "font color=#RRGGBB" (the value is written without quotes).
QByteArray FontColorTag(COLORREF color);

// "#RRGGBB", upper-case hexadecimal, red first.
QByteArray ColorHexText(COLORREF color);
// "RGB(r, g, b)".
QByteArray ColorRgbText(COLORREF color);

// Insert/Date, Time, Date and Time in English whatever the user's language;
// empty for other ids.
QByteArray DateTimeText(int commandId, const QDateTime& when);

// A value as it may stand between double quotes: '&', '"' and '<' as entities; an
// '&' that starts a valid character reference ("&amp;", "&#233;", "&eacute;") stays.
QByteArray EscapeAttributeValue(const QByteArray& value);
// The length of the character reference at text[at] ('&' up to its ';'), 0 for none.
int CharacterReferenceLength(const QByteArray& text, int at);

// Link and anchor elements; the address and the name are escaped.
QByteArray LinkHtml(const QByteArray& address, const QByteArray& selected);
QByteArray AnchorHtml(const QByteArray& name);

// A plug-in object template (string-table texts 157 and 158) with every "$(Src)"
// replaced by the file's path.
QByteArray FillObjectTemplate(const QByteArray& templateText, const QByteArray& src);

// A plain image element; the address is escaped for the attribute, empty gives empty.
QByteArray ImageHtml(const QByteArray& src);
