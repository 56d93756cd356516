#include "foundation/text/textbuffer.h"

#include "foundation/files/pathutil.h"
#include "foundation/settings/propertyitem.h"
#include "foundation/text/textmacros.h"
#include "platform/atomicfile.h"

namespace {

// A bare pointer that nothing here deletes, so the installed object must live until another one,
// or null, is installed.
ITemplateFieldPrompter* thePrompter = nullptr;

bool IsSpaceByte(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

QByteArray MacroValue(const QByteArray& name)
{
    return GetBuiltinMacro(QString::fromUtf8(name)).toUtf8();
}

} // namespace

// Changes ASCII capitals only and keeps the length. Offsets found in the lowered copy therefore
// hold in the original, and multi-byte UTF-8 characters stay intact.
QByteArray AsciiLower(const QByteArray& text)
{
    QByteArray out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Passes over white space in the text that the pattern does not have; white space in the pattern
// must still be matched. Returns the index of the first matched byte in both directions and sets
// matchEnd to the last one, inclusive: "ab" in "a b" gives 0 and matchEnd 2. An empty pattern or a
// start outside the text gives -1.
int FindSkippingWhiteSpace(const QByteArray& text, const QByteArray& pattern, int start, bool forward, int* matchEnd)
{
    const int n = static_cast<int>(text.size());
    const int m = static_cast<int>(pattern.size());
    if (start < 0 || start > n - 1 || m == 0)
        return -1;
    if (forward) {
        int j = 0;
        int first = -1;
        for (int i = start; i < n; ++i) {
            const char c = text[i];
            if (c == pattern[j]) {
                if (j == 0)
                    first = i;
                if (++j == m) {
                    if (matchEnd)
                        *matchEnd = i;
                    return first;
                }
            } else if (IsSpaceByte(c)) {
                continue;
            } else if (c == pattern[0]) {
                // The byte that broke the match may begin the next one: searching "<b" in "<<b",
                // the second '<' restarts with first = 1, and the result is 1.
                j = 1;
                first = i;
                if (j == m) {
                    if (matchEnd)
                        *matchEnd = i;
                    return first;
                }
            } else {
                j = 0;
            }
        }
        return -1;
    }
    // Backward the pattern is matched from its last byte, so the whole match lies at or before
    // start.
    int j = m - 1;
    int last = -1;
    for (int i = start; i >= 0; --i) {
        const char c = text[i];
        if (c == pattern[j]) {
            if (j == m - 1)
                last = i;
            if (--j < 0) {
                if (matchEnd)
                    *matchEnd = last;
                return i;
            }
        } else if (IsSpaceByte(c)) {
            continue;
        } else if (c == pattern[m - 1]) {
            j = m - 2;
            last = i;
            if (j < 0) {
                if (matchEnd)
                    *matchEnd = last;
                return i;
            }
        } else {
            j = m - 1;
        }
    }
    return -1;
}

bool SplitAtText(QByteArray& head, QByteArray& text, const QByteArray& separator)
{
    const qsizetype at = text.indexOf(separator);
    // On false neither head nor text is changed.
    if (at < 0 || separator.isEmpty())
        return false;
    head = text.left(at);
    text = text.mid(at + separator.size());
    return true;
}

void InstallTemplateFieldPrompter(ITemplateFieldPrompter* prompter)
{
    thePrompter = prompter;
}

ITemplateFieldPrompter* GetTemplateFieldPrompter()
{
    return thePrompter;
}

bool ReplaceOccurrences(QByteArray& text, const QByteArray& find, const QByteArray& value, bool firstOnly)
{
    // An empty find text would match everywhere; nothing to replace.
    if (find.isEmpty())
        return false;
    QByteArray result;
    qsizetype from = 0;
    bool replaced = false;
    for (qsizetype at = text.indexOf(find); at >= 0; at = text.indexOf(find, from)) {
        result += text.mid(from, at - from);
        result += value;
        // The search goes on behind the match in the untouched source, so a value that contains
        // the find text is not replaced again: "a" by "aa" turns "aba" into "aabaa".
        from = at + find.size();
        replaced = true;
        if (firstOnly)
            break;
    }
    if (!replaced)
        return false;
    result += text.mid(from);
    text = result;
    return true;
}

bool CTextBuffer::Replace(const QByteArray& find, const QByteArray* replacement, bool firstOnly)
{
    // With a null replacement the find text itself serves as the name of the built-in macro to
    // look up.
    return ReplaceOccurrences(*m_text, find, replacement ? *replacement : MacroValue(find), firstOnly);
}

bool CTextBuffer::ReplaceInt(const QByteArray& find, int value, bool firstOnly)
{
    return Replace(find, QByteArray::number(value), firstOnly);
}

bool CTextBuffer::LoadFile(const QString& path)
{
    return ReadFileToString(path, *m_text);
}

bool CTextBuffer::SaveFile(const QString& path) const
{
    return platform::WriteFileAtomically(path, *m_text);
}

int CTextBuffer::Find(const QByteArray& pattern, int start, bool forward, bool caseSensitive) const
{
    if (caseSensitive)
        return FindSkippingWhiteSpace(*m_text, pattern, start, forward);
    return FindSkippingWhiteSpace(AsciiLower(*m_text), AsciiLower(pattern), start, forward);
}

bool CTextBuffer::FindEnclosing(const QByteArray& opening, int position, const QByteArray& closing,
                                QPair<int, int>& pair) const
{
    // Both searches start at position: the opening text must end at or before it, the closing text
    // begin at or after it. When this returns false, pair can be half filled.
    pair.first = Find(opening, position, false, true);
    if (pair.first < 0)
        return false;
    pair.second = Find(closing, position, true, true);
    return pair.second >= 0;
}

void CTextBuffer::SplitLines(QList<QByteArray>& lines) const
{
    // A line feed ends a line only after the last carriage return: before it, every
    // line runs to the next carriage return (which a line feed may follow). One pass,
    // each line copied once.
    const QByteArray& text = *m_text;
    const qsizetype n = text.size();
    const qsizetype lastCr = text.lastIndexOf('\r');
    qsizetype pos = 0;
    while (pos <= lastCr) {
        // This finds a carriage return each time, as pos is not past the last one. In
        // "a\nb\r\nc\nd" it yields "a\nb", and the second loop then gives "c" while "d" is added
        // at the end.
        const qsizetype at = text.indexOf('\r', pos);
        lines << text.mid(pos, at - pos);
        pos = at + 1 < n && text[at + 1] == '\n' ? at + 2 : at + 1;
    }
    for (;;) {
        const qsizetype at = text.indexOf('\n', pos);
        if (at < 0)
            break;
        lines << text.mid(pos, at - pos);
        pos = at + 1;
    }
    // A text that ends with a line end gets no extra empty line.
    if (pos < n)
        lines << text.mid(pos);
}

void CTextBuffer::SplitLines(QStringList& lines) const
{
    QList<QByteArray> raw;
    SplitLines(raw);
    for (const QByteArray& line : raw)
        lines << QString::fromUtf8(line);
}

bool CTextBuffer::GetBlockLines(const QByteArray& startMarker, const QByteArray& endMarker,
                                QList<QByteArray>& lines) const
{
    QList<QByteArray> all;
    SplitLines(all);
    bool inside = false;
    for (const QByteArray& line : all) {
        if (!inside) {
            // Markers are compared with the start of a line, and the marker lines themselves are
            // not added. If the end marker never comes the result is false, yet the lines gathered
            // so far stay in the list.
            inside = line.startsWith(startMarker);
            continue;
        }
        if (line.startsWith(endMarker))
            return true;
        lines << line;
    }
    return false;
}

// Both markers stay in place when they stand in order, so the block can be replaced again. No line
// break is put between the new text and the end marker; text has to bring its own.
bool CTextBuffer::ReplaceBlock(const QByteArray& startMarker, const QByteArray& endMarker, const QByteArray& text)
{
    const qsizetype a = m_text->indexOf(startMarker);
    const qsizetype b = m_text->indexOf(endMarker);
    if (a < 0 || b < 0)
        return false;
    // An end marker before the start marker would repeat the text between them.
    const qsizetype tail = std::max(b, a + startMarker.size());
    *m_text = m_text->left(a) + startMarker + "\r\n" + text + m_text->mid(tail) + "\r\n";
    return true;
}

bool CTextBuffer::PromptTemplateFields()
{
    QByteArray& text = *m_text;
    // A text without a complete "[[...]]" at its very start has no fields to fill, which counts as
    // success.
    if (text.size() < 2 || !text.startsWith("[["))
        return true;
    const qsizetype close = text.indexOf("]]");
    if (close < 0)
        return true;
    const QString header = QString::fromUtf8(text.left(close + 2));
    qsizetype bodyStart = close + 2;
    // Exactly one line break ends the header, whichever form it has.
    if (text.mid(bodyStart, 2) == "\r\n")
        bodyStart += 2;
    else if (bodyStart < text.size() && (text[bodyStart] == '\n' || text[bodyStart] == '\r'))
        bodyStart += 1;
    // The header is cut before anyone is asked, so it is gone even when the prompter declines and
    // the result is false.
    text = text.mid(bodyStart);

    QList<QPair<QString, QString>> values;
    if (thePrompter) {
        if (!thePrompter->PromptFields(header, values))
            return false;
    } else {
        for (const CPropertyItem& item : ParsePropertySpec(header))
            values << qMakePair(item.name, item.GetValue());
    }
    // Fields are filled one after another over the whole text, so a later field's key inside an
    // earlier value is replaced too.
    for (const auto& field : values) {
        const QByteArray key = "[" + field.first.toUtf8() + "]";
        Replace(key, field.second.toUtf8(), false);
    }
    return true;
}

// Expands the first occurrence of each macro; a second "$(App)" stays as written.
QByteArray CTextBuffer::ExpandFolderMacros(const QByteArray& text)
{
    QByteArray out = text;
    ReplaceOccurrences(out, "$(Windows)", GetWindowsFolderMacroValue().toUtf8(), true);
    ReplaceOccurrences(out, "$(System)", GetSystemFolderMacroValue().toUtf8(), true);
    ReplaceOccurrences(out, "$(App)", GetBuiltinMacro(QStringLiteral("App")).toUtf8(), true);
    return out;
}

// Each block names a place in its opening comment and carries the content to insert there. The
// result is false as soon as a head is too short or its tag is not found, and blocks inserted
// before that stay in the text.
bool CTextBuffer::InsertTodoBlocks(const QByteArray& todo)
{
    static const QByteArray opening = "<!--TODO: ";
    // The leading line break belongs to the closing mark and so stays out of the content.
    static const QByteArray closing = "\r\n<!--End TODO-->";
    QByteArray rest = todo;
    for (;;) {
        const qsizetype at = rest.indexOf(opening);
        if (at < 0)
            return true;
        rest = rest.mid(at + opening.size());
        const qsizetype headEnd = rest.indexOf("-->");
        if (headEnd < 0)
            return true;
        const QByteArray head = rest.left(headEnd);
        rest = rest.mid(headEnd + 3);
        const qsizetype contentEnd = rest.indexOf(closing);
        const QByteArray content = contentEnd < 0 ? rest : rest.left(contentEnd);
        rest = contentEnd < 0 ? QByteArray() : rest.mid(contentEnd + closing.size());

        // head: word, blank, position word, blank, tag text, "tag"
        QList<QByteArray> parts = head.split(' ');
        if (parts.size() < 3)
            return false;
        const QByteArray position = parts.at(1);
        // For the head "insert after <body> tag" the offset is 6 + 1 + 5 + 1 = 13, leaving "<body>
        // tag", which becomes "<body>" below.
        QByteArray tag = head.mid(parts.at(0).size() + 1 + position.size() + 1);
        if (tag.endsWith("tag"))
            tag.chop(3);
        tag = tag.trimmed();
        const int found = Find(tag, 0, true, false);
        if (found < 0 || tag.isEmpty())
            return false;
        int insertAt = found;
        if (position == "after") {
            const QByteArray lowerTag = AsciiLower(tag);
            // The match may hold extra white space, so its end cannot be computed from the tag's
            // length; the tag's last character is looked up instead. For "<body>" found at 0 in "<
            // body>" the '>' is at 6, so insertAt is 7. Any position word other than "after"
            // inserts before the tag.
            const qsizetype last = AsciiLower(*m_text).indexOf(lowerTag.at(lowerTag.size() - 1), found);
            insertAt = last < 0 ? static_cast<int>(m_text->size()) : static_cast<int>(last) + 1;
        }
        // The next block is placed in the text as changed here, so its tag may also be found in
        // inserted content.
        m_text->insert(insertAt, content);
    }
}

bool LoadFileLines(const QString& path, QStringList& lines)
{
    QByteArray text;
    if (!ReadFileToString(path, text))
        return false;
    CTextBuffer(text).SplitLines(lines);
    return true;
}

qsizetype FindMarkerLine(const QByteArray& text, const QByteArray& marker, qsizetype from)
{
    // Occurrences in the middle of a line are passed over. Testing at == 0 first keeps text[at -
    // 1] within the text.
    for (qsizetype at = text.indexOf(marker, from); at >= 0; at = text.indexOf(marker, at + 1))
        if (at == 0 || text[at - 1] == '\n' || text[at - 1] == '\r')
            return at;
    return -1;
}

// A text with both characters, or with neither, counts as CRLF.
QByteArray LineEndOfText(const QByteArray& text)
{
    const bool cr = text.contains('\r');
    const bool lf = text.contains('\n');
    if (lf && !cr)
        return "\n";
    if (cr && !lf)
        return "\r";
    return "\r\n";
}

QByteArray WithLineEnds(const QByteArray& crlfText, const QByteArray& lineEnd)
{
    if (lineEnd == "\r\n")
        return crlfText;
    QByteArray out = crlfText;
    // Just CRLF pairs are converted; a lone '\r' or '\n' in the input stays as it is.
    out.replace("\r\n", lineEnd);
    return out;
}
