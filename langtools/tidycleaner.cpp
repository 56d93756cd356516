#include "langtools/tidycleaner.h"

#include "langtools/cleaneroptions.h"
#include "langtools/scripttext.h"
#include "langtools/tidycalls.h"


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

void ChopLineBreak(QByteArray& text)
{
    if (text.endsWith("\r\n"))
        text.chop(2);
    else if (text.endsWith('\n') || text.endsWith('\r'))
        text.chop(1);
}

QByteArray FromBuffer(const TidyBuffer& buffer)
{
    return buffer.bp ? QByteArray(reinterpret_cast<const char*>(buffer.bp), int(buffer.size)) : QByteArray();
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
        if (at + 1 + n > text.size())
            return -1;
        if (qstrnicmp(text.constData() + at + 1, name, n) != 0)
            continue;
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
        if (nameLen == 0)
            ++i;
    }
    return false;
}
}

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
        if (!FindAttribute(page, meta, metaEnd, "content", at, len) || len < 9
            || qstrnicmp(page.constData() + at, "Merivault", 9) != 0)
            continue;
        page.replace(at, len, content);
        return;
    }
    // A new element on its own line, indented like the head's first child.
    qsizetype lineStart = headOpenEnd + 1;
    QByteArray newline;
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

    int status = 0;
    QByteArray refused;
    if (!cleaner::ApplyOptions(doc, singleByte, &refused)) {
        status = -1;
        Tidy().tidyBufAppend(&messages, const_cast<char*>("The cleaner refused the option "), 31);
        Tidy().tidyBufAppend(&messages, refused.data(), uint(refused.size()));
    } else {
        Tidy().tidySetErrorBuffer(doc, &messages);
        TidyBuffer input;
        Tidy().tidyBufInit(&input);
        // The library never writes into the input; attaching spares a copy of a large page.
        Tidy().tidyBufAttach(&input, reinterpret_cast<byte*>(const_cast<char*>(text.constData())), uint(text.size()));
        status = Tidy().tidyParseBuffer(doc, &input);
        Tidy().tidyBufDetach(&input);
        if (status >= 0)
            status = Tidy().tidyCleanAndRepair(doc);
        if (status >= 0)
            status = Tidy().tidyRunDiagnostics(doc);
        if (status > 1 && !Tidy().tidyOptSetBool(doc, TidyForceOutput, yes))
            status = -1;
    }
    bool saved = false;
    if (status >= 0) {
        status = Tidy().tidySaveBuffer(doc, &output);
        saved = true;
        // Whatever the library made of the page, the document must stay valid in
        // its encoding; a single-byte page takes any byte.
        if (!singleByte && !scripttext::IsValidUtf8(FromBuffer(output))) {
            static const char why[] = "\nError: the cleaned text would not be valid UTF-8; nothing was changed\n";
            Tidy().tidyBufAppend(&messages, const_cast<char*>(why), uint(sizeof why - 1));
            status = -1;
            saved = false;
        }
    }
    if (status != 0) {
        Messages() = FromBuffer(messages);
        ChopLineBreak(Messages());
    }
    if (saved) {
        Output() = FromBuffer(output);
        ChopLineBreak(Output());
        const short type = GetOption(Value::OutputType);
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
