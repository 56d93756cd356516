/*
 * Runs a page through the Tidy library in memory and keeps the cleaned text and the messages in
 * two static byte arrays that the getters hand out. RunTidyCleaner clears both, turns a
 * single-byte page into UTF-8, applies the options, then parses, repairs and saves. The result
 * goes back to Windows-1252 if the page came in that way, and may get a generator meta element.
 * The helpers do the byte-level work: encoding, line ends, charset declarations and a small tag
 * and attribute scan. Callers check the returned status first and read the texts before the next
 * run.
 */
#include "langtools/tidycleaner.h"

#include "langtools/cleaneroptions.h"
#include "langtools/scripttext.h"
#include "langtools/tidycalls.h"

#include <algorithm>

namespace {
QByteArray& Output()
{
    static QByteArray text;
    return text;
}

QByteArray& Messages()
{
    static QByteArray text;
    return text;
}

// Removes one line break at most, so blank lines at the end of the text survive except for the
// last. "\r\n" is tested first; otherwise only its '\n' would go and a lone '\r' would stay.
void ChopLineBreak(QByteArray& text)
{
    if (text.endsWith("\r\n"))
        text.chop(2);
    else if (text.endsWith('\n') || text.endsWith('\r'))
        text.chop(1);
}

// Copies the bytes, so the result outlives tidyBufFree. A buffer nothing was written to has no
// memory and gives an empty array.
QByteArray FromBuffer(const TidyBuffer& buffer)
{
    return buffer.bp ? QByteArray(reinterpret_cast<const char*>(buffer.bp), int(buffer.size)) : QByteArray();
}

// The characters of Windows-1252's bytes 0x80-0x9F; 0 where it has none (the byte
// then stands for the control character of its own number, so that it comes back).
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

QString DecodeWindows1252(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const uchar b = uchar(c);
        // Byte 0x80 gives U+20AC from slot 0; byte 0x81 finds a 0 in its slot and stays U+0081;
        // bytes outside 0x80-0x9F keep their own number.
        const char16_t high = b >= 0x80 && b < 0xA0 ? kWindows1252High[b - 0x80] : 0;
        text += QChar(high ? high : char16_t(b));
    }
    return text;
}

// Each character as its Windows-1252 byte; one the encoding lacks as a numeric reference.
QByteArray EncodeWindows1252(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    // Going through UCS-4 joins surrogate pairs, so U+1F600 becomes the single reference &#128512;
    // and not two halves.
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x100) {
            bytes += char(uchar(c));
            continue;
        }
        // The search sees only the low 16 bits, so the c <= 0xFFFF test below is needed: U+120AC
        // would otherwise match the slot of U+20AC. A real match turns its index into the byte, as
        // U+2022 at index 21 gives 0x95.
        const char16_t* at = std::find(std::begin(kWindows1252High), std::end(kWindows1252High), char16_t(c));
        if (c <= 0xFFFF && at != std::end(kWindows1252High))
            bytes += char(uchar(0x80 + (at - std::begin(kWindows1252High))));
        else
            bytes += "&#" + QByteArray::number(uint(c)) + ';';
    }
    return bytes;
}

// The line end the document uses first ("LF" without any).
const char* NewlineOption(const QByteArray& text)
{
    // "a\r\nb" has cr 1 and at 2, which is CRLF. "a\rb\nc" has cr 1 and at 3, so the '\r' stands
    // alone and the answer is CR. A '\n' before the first '\r' gives LF.
    const qsizetype at = text.indexOf('\n'), cr = text.indexOf('\r');
    if (cr >= 0 && (at < 0 || cr < at))
        return cr + 1 == at ? "CRLF" : "CR";
    return "LF";
}

// The charset value a page declares in its head (empty when none), with its place.
QByteArray DeclaredCharset(const QByteArray& text, qsizetype* at = nullptr)
{
    // Only the search uses the lower-case copy. Lowering bytes keeps the length, so its positions
    // also fit text, and the value is returned in the spelling of the page.
    const QByteArray lower = text.toLower();
    for (qsizetype i = lower.indexOf("charset"); i >= 0; i = lower.indexOf("charset", i + 1)) {
        qsizetype v = i + 7;
        while (v < text.size() && (text[v] == ' ' || text[v] == '\t'))
            ++v;
        // The word without a '=' behind it is ordinary text, so the search moves on to the next
        // one. The same goes for an empty value further down.
        if (v >= text.size() || text[v] != '=')
            continue;
        ++v;
        while (v < text.size() && (text[v] == ' ' || text[v] == '"' || text[v] == '\''))
            ++v;
        // The value ends at the first character that cannot belong to a charset name, such as the
        // closing quote: both charset="utf-8" and content="text/html; charset=utf-8" give utf-8.
        qsizetype end = v;
        while (end < text.size() && (QChar::fromLatin1(text[end]).isLetterOrNumber() || text[end] == '-' ||
                                     text[end] == '_' || text[end] == '.' || text[end] == ':'))
            ++end;
        if (end == v)
            continue;
        if (at)
            *at = v;
        return text.mid(v, end - v);
    }
    return {};
}

// The charset the page declared stays as it was written; an XML declaration the
// cleaner wrote without an encoding (which would mean UTF-8) names the single-byte one.
void KeepDeclaredCharset(const QByteArray& original, QByteArray& cleaned)
{
    if (cleaned.startsWith("<?xml")) {
        const qsizetype end = cleaned.indexOf("?>");
        if (end > 0 && !cleaned.left(end).contains("encoding")) {
            // Steps back over blanks before "?>", so <?xml version="1.0" ?> becomes <?xml
            // version="1.0" encoding="windows-1252" ?>.
            qsizetype at = end;
            while (at > 0 && cleaned[at - 1] == ' ')
                --at;
            cleaned.insert(at, " encoding=\"windows-1252\"");
        }
    }
    const QByteArray declared = DeclaredCharset(original);
    // Looked up after the insertion above, which shifts every later position. The replacement
    // needs a declaration in both texts; a page that had none keeps what the cleaner wrote.
    qsizetype at = 0;
    const QByteArray written = DeclaredCharset(cleaned, &at);
    if (!declared.isEmpty() && !written.isEmpty() && written != declared)
        cleaned.replace(at, written.size(), declared);
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// The position of the next start tag named name (any case) at or after from; -1 when none.
qsizetype FindTag(const QByteArray& text, const char* name, qsizetype from, qsizetype end)
{
    const qsizetype n = qstrlen(name);
    for (qsizetype at = text.indexOf('<', from); at >= 0 && at < end; at = text.indexOf('<', at + 1)) {
        // Too few bytes are left for the name, and any later '<' is closer still to the end, so
        // the search can stop.
        if (at + 1 + n > text.size())
            return -1;
        if (qstrnicmp(text.constData() + at + 1, name, n) != 0)
            continue;
        // The character after the name must end it; without this test "head" would also match
        // <header>.
        const qsizetype after = at + 1 + n;
        if (after < text.size() && (IsSpace(text[after]) || text[after] == '>' || text[after] == '/'))
            return at;
    }
    return -1;
}

// The value of an attribute inside one tag [start, end): its position and length in
// text, false when the tag has no such attribute.
bool FindAttribute(const QByteArray& text, qsizetype start, qsizetype end, const char* name, qsizetype& valueAt,
                   qsizetype& valueLen)
{
    const qsizetype n = qstrlen(name);
    // Skips the '<' and the tag name, so the name is not taken for an attribute.
    qsizetype i = start + 1;
    while (i < end && !IsSpace(text[i]))
        ++i;
    while (i < end) {
        while (i < end && (IsSpace(text[i]) || text[i] == '/'))
            ++i;
        const qsizetype nameAt = i;
        while (i < end && !IsSpace(text[i]) && text[i] != '=' && text[i] != '>')
            ++i;
        const qsizetype nameLen = i - nameAt;
        while (i < end && IsSpace(text[i]))
            ++i;
        // An attribute without a '=' keeps length 0 and still counts as found. valueAt and
        // valueLen are written only on success.
        qsizetype vAt = i, vLen = 0;
        if (i < end && text[i] == '=') {
            ++i;
            while (i < end && IsSpace(text[i]))
                ++i;
            if (i < end && (text[i] == '"' || text[i] == '\'')) {
                const char quote = text[i];
                vAt = ++i;
                while (i < end && text[i] != quote)
                    ++i;
                vLen = i - vAt;
                ++i;
            } else {
                vAt = i;
                while (i < end && !IsSpace(text[i]) && text[i] != '>')
                    ++i;
                vLen = i - vAt;
            }
        }
        if (nameLen == n && qstrnicmp(text.constData() + nameAt, name, n) == 0) {
            valueAt = vAt;
            valueLen = vLen;
            return true;
        }
        // An empty name, as at a stray '>', may have moved nothing; this step keeps the loop from
        // standing still.
        if (nameLen == 0)
            ++i;
    }
    return false;
}
}

// ApplyGeneratorMark knows an earlier mark by the first nine characters of its content. This text
// must keep that beginning, or cleaning a page again would add a second element instead of
// updating the first.
QByteArray CleanerGeneratorContent()
{
    return QByteArrayLiteral("Merivault v9, https://www.ostrany.com/");
}

void ApplyGeneratorMark(QByteArray& page, bool xhtml, bool upperTags, bool upperAttrs)
{
    const qsizetype head = FindTag(page, "head", 0, page.size());
    if (head < 0)
        return;
    const qsizetype headOpenEnd = page.indexOf('>', head);
    if (headOpenEnd < 0)
        return;
    // The head ends at the nearest closing head tag or opening body tag; with neither, the search
    // for metas runs to the end of the page.
    qsizetype headEnd = page.size();
    for (const char* closer : {"</head", "</HEAD", "<body", "<BODY"}) {
        const qsizetype at = page.indexOf(closer, headOpenEnd);
        if (at >= 0 && at < headEnd)
            headEnd = at;
    }
    const QByteArray content = CleanerGeneratorContent();
    for (qsizetype meta = FindTag(page, "meta", headOpenEnd, headEnd); meta >= 0;
         meta = FindTag(page, "meta", meta + 1, headEnd)) {
        const qsizetype metaEnd = page.indexOf('>', meta);
        if (metaEnd < 0 || metaEnd > headEnd)
            break;
        qsizetype at = 0, len = 0;
        if (!FindAttribute(page, meta, metaEnd, "name", at, len)
            || page.mid(at, len).toLower() != QByteArrayLiteral("generator"))
            continue;
        // The length is tested before the comparison, so a short value is not compared with bytes
        // that follow it in the page.
        if (!FindAttribute(page, meta, metaEnd, "content", at, len) || len < 9
            || qstrnicmp(page.constData() + at, "Merivault", 9) != 0)
            continue;
        page.replace(at, len, content);
        return;
    }
    // A new element on its own line, indented like the head's first child.
    qsizetype lineStart = headOpenEnd + 1;
    QByteArray newline;
    // Collects the line break right after the head tag, "\r\n", "\r" or "\n", so the new line ends
    // like its neighbours. Without one, newline stays empty.
    if (lineStart < page.size() && page[lineStart] == '\r')
        newline += page[lineStart++];
    if (lineStart < page.size() && page[lineStart] == '\n')
        newline += page[lineStart++];
    qsizetype indentEnd = lineStart;
    while (indentEnd < headEnd && (page[indentEnd] == ' ' || page[indentEnd] == '\t'))
        ++indentEnd;
    const QByteArray indent = page.mid(lineStart, indentEnd - lineStart);
    QByteArray element = (upperTags ? "<META " : "<meta ") + QByteArray(upperAttrs ? "NAME" : "name")
        + "=\"generator\" " + QByteArray(upperAttrs ? "CONTENT" : "content") + "=\"" + content + "\""
        + (xhtml ? " />" : ">");
    // With a break, "<head>\n  <title>" becomes "<head>\n  <meta ...>\n  <title>". Without one the
    // element goes directly behind the head tag and the indent is not used.
    if (newline.isEmpty())
        page.insert(headOpenEnd + 1, element);
    else
        page.insert(lineStart, indent + element + newline);
}

bool IsSingleByteText(const QByteArray& text, TextEncoding encoding)
{
    if (encoding == TextEncoding::FromText)
        return !scripttext::IsValidUtf8(text);
    return encoding == TextEncoding::SingleByte;
}

int RunTidyCleaner(const QByteArray& text, TextEncoding encoding)
{
    const bool singleByte = IsSingleByteText(text, encoding);
    using cleaner::GetOption;
    using cleaner::Value;
    // Clearing first means a failed run leaves no earlier output behind. For the same reason text
    // must not be the array that GetCleanerOutput returns: it would be emptied before it is read.
    FreeCleanerTexts();
    QString missing;
    if (!LoadTidy(&missing)) {
        Messages() = "Error: the cleaner cannot start: " + missing.toLocal8Bit();
        return -1;
    }
    TidyDoc doc = Tidy().tidyCreate();
    TidyBuffer output;
    TidyBuffer messages;
    Tidy().tidyBufInit(&output);
    Tidy().tidyBufInit(&messages);

    // A single-byte page is cleaned as the characters Windows-1252 gives its bytes and
    // written back in it: the library's own single-byte output writes the characters
    // above 0x7F as references (or bytes of another code page) and its charset.
    const QByteArray input = singleByte ? DecodeWindows1252(text).toUtf8() : text;
    // From here on each path reaches the release calls at the end; the steps are chained through
    // status, and a negative value skips the ones that follow.
    int status = 0;
    QByteArray refused;
    if (!cleaner::ApplyOptions(doc, false, &refused) ||
        !Tidy().tidyOptParseValue(doc, "newline", NewlineOption(text))) {
        // ApplyOptions names the option it failed on; without a name, the newline option is
        // reported as the refused one.
        if (refused.isEmpty())
            refused = "newline";
        status = -1;
        Tidy().tidyBufAppend(&messages, const_cast<char*>("The cleaner refused the option "), 31);
        Tidy().tidyBufAppend(&messages, refused.data(), uint(refused.size()));
    } else {
        // Must come before parsing, so that the messages of every step land in this buffer.
        Tidy().tidySetErrorBuffer(doc, &messages);
        TidyBuffer buffer;
        Tidy().tidyBufInit(&buffer);
        // The library never writes into the input; attaching spares a copy of a large page.
        Tidy().tidyBufAttach(&buffer, reinterpret_cast<byte*>(const_cast<char*>(input.constData())), uint(input.size()));
        status = Tidy().tidyParseBuffer(doc, &buffer);
        // The bytes belong to input, so the buffer lets go of them and must not free them.
        Tidy().tidyBufDetach(&buffer);
        if (status >= 0)
            status = Tidy().tidyCleanAndRepair(doc);
        if (status >= 0)
            status = Tidy().tidyRunDiagnostics(doc);
        // With errors (status 2) Tidy writes no output unless it is forced to. If forcing fails,
        // the run counts as failed.
        if (status > 1 && !Tidy().tidyOptSetBool(doc, TidyForceOutput, yes))
            status = -1;
    }
    bool saved = false;
    if (status >= 0) {
        status = Tidy().tidySaveBuffer(doc, &output);
        saved = true;
        // Whatever the library made of the page, the document must stay valid in its encoding.
        if (!scripttext::IsValidUtf8(FromBuffer(output))) {
            static const char why[] = "\nError: the cleaned text would not be valid UTF-8; nothing was changed\n";
            Tidy().tidyBufAppend(&messages, const_cast<char*>(why), uint(sizeof why - 1));
            status = -1;
            saved = false;
        }
    }
    // A run with status 0 leaves the messages empty, whatever the library wrote to its buffer.
    if (status != 0) {
        Messages() = FromBuffer(messages);
        ChopLineBreak(Messages());
    }
    if (saved) {
        Output() = FromBuffer(output);
        if (singleByte) {
            // Runs after the UTF-8 check above, since the result is no longer UTF-8. The charset
            // is put back on the encoded bytes, because its positions count bytes of that text.
            Output() = EncodeWindows1252(QString::fromUtf8(Output()));
            KeepDeclaredCharset(text, Output());
        }
        ChopLineBreak(Output());
        const short type = GetOption(Value::OutputType);
        // Only HTML and XHTML pages cleaned as a whole get the mark. It is plain ASCII, so it fits
        // either encoding. The option query needs doc, so this must stay before tidyRelease.
        if (GetOption(Value::TidyMark) && type != 0 && !GetOption(Value::InputXml) && !GetOption(Value::BodyOnly)
            && Tidy().tidyOptGetInt(doc, TidyAccessibilityCheckLevel) == 0)
            ApplyGeneratorMark(Output(), type == 1, GetOption(Value::UppercaseTags) != 0,
                               GetOption(Value::UppercaseAttrs) != 0);
    }
    Tidy().tidyBufFree(&output);
    Tidy().tidyBufFree(&messages);
    Tidy().tidyRelease(doc);
    return status;
}

// Returns the shared array itself; copy it to keep the text past the next run or FreeCleanerTexts.
const QByteArray& GetCleanerOutput()
{
    return Output();
}

const QByteArray& GetCleanerMessages()
{
    return Messages();
}

void FreeCleanerTexts()
{
    Output().clear();
    Messages().clear();
    Output().squeeze();
    Messages().squeeze();
}
