#include "editor/completionlists.h"

#include "editor/completiondatabase.h"
#include "editor/completionswitches.h"
#include "editor/editor_ids.h"
#include "editor/functionlist.h"
#include "editor/wordindex.h"
#include "foundation/text/textbuffer.h"

#include <QSet>

#include <algorithm>

namespace {

// Word lists stop growing at this length, which bounds the work per keystroke.
constexpr int WORD_LIST_LIMIT = 200;

bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

QByteArray TrimRight(QByteArray text)
{
    while (!text.isEmpty() && IsWhiteSpace(text.back()))
        text.chop(1);
    return text;
}

// Whether the list holds an item whose name (before '?') is exactly name.
bool ListHasName(const QByteArray& list, const QByteArray& name)
{
    qsizetype pos = 0;
    while (pos < list.size()) {
        qsizetype end = list.indexOf(' ', pos);
        if (end < 0)
            end = list.size();
        qsizetype nameEnd = list.indexOf('?', pos);
        if (nameEnd < 0 || nameEnd > end)
            nameEnd = end;
        if (nameEnd - pos == name.size() && list.mid(pos, name.size()) == name)
            return true;
        pos = end + 1;
    }
    return false;
}

char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool IsWordByte(char c)
{
    return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

// The first match of the lower-case pattern from start, ignoring ASCII case,
// that begins a word; -1 when none.
int FindWordStartNoCase(const QByteArray& text, const QByteArray& pattern, int start)
{
    const char* data = text.constData();
    const int n = int(text.size());
    const int m = int(pattern.size());
    for (int i = start; i + m <= n; ++i) {
        if (AsciiLower(data[i]) != pattern[0] || (i > 0 && IsWordByte(data[i - 1])))
            continue;
        int j = 1;
        while (j < m && AsciiLower(data[i + j]) == pattern[j])
            ++j;
        if (j == m)
            return i;
    }
    return -1;
}

// Whether the entry's name (before '(', blanks at its end left out) may begin with
// the upper-case word. Read in place: a list of a hundred thousand functions is
// walked on every typed character. Names that are not plain ASCII are left to the
// full comparison.
bool EntryMayStartWith(const QString& entry, const QByteArray& upperWord)
{
    const qsizetype paren = entry.indexOf(QLatin1Char('('));
    if (paren < 0)
        return false;
    qsizetype end = paren;
    while (end > 0 && entry[end - 1].unicode() < 0x80 && IsWhiteSpace(char(entry[end - 1].unicode())))
        --end;
    if (end < upperWord.size())
        return std::any_of(entry.begin(), entry.begin() + paren, [](QChar c) { return c.unicode() >= 0x80; });
    for (qsizetype i = 0; i < end; ++i) {
        const char16_t c = entry[i].unicode();
        if (c >= 0x80)
            return true;
        if (i < upperWord.size()) {
            const char upper = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : char(c);
            if (upper != upperWord[i])
                return false;
        }
    }
    return true;
}

QByteArray Suffix(int kind)
{
    return '?' + QByteArray::number(kind);
}

} // namespace

bool IsCompletionWordChar(char c)
{
    return IsWordByte(c);
}

void CCompletionLists::SetKeywordSets(const QByteArray& set0, const QByteArray& set1)
{
    m_keywords0 = set0;
    m_keywords1 = set1;
    m_keywordWords.clear();
    for (const QByteArray* set : {&m_keywords0, &m_keywords1})
        for (const QByteArray& keyword : set->split(' '))
            if (!keyword.isEmpty())
                m_keywordWords.append({keyword, keyword.toUpper()});
}

const QStringList& CCompletionLists::Entries() const
{
    return m_entries ? *m_entries : CFunctionListState::Current().Entries();
}

QByteArray CCompletionLists::FindNewDeclaration(int line, const QByteArray& name)
{
    if (name.isEmpty())
        return {};
    const QByteArray text = m_document.GetLineText(line);
    const int newAt = text.indexOf(" new ");
    if (newAt < 0)
        return {};
    const int nameAt = text.indexOf(name);
    if (nameAt < 0 || nameAt > newAt)
        return {};
    QByteArray searched = text;
    if (CTextBuffer(searched).Find(name + "=new", 0, true, true) < 0)
        return {};
    int i = newAt + 4;
    while (i < text.size() && !IsAsciiLetter(text[i]))
        ++i;
    const int typeStart = i;
    while (i < text.size() && IsAsciiLetter(text[i]))
        ++i;
    return text.mid(typeStart, i - typeStart);
}

QByteArray CCompletionLists::ResolveObjectName(const QByteArray& name)
{
    QByteArray alias;
    if (theCompletionIndex.GetBytes(QLatin1String(COMPLETION_ALIAS_SECTION), QString::fromUtf8(name), alias))
        return alias;
    const int caretLine = m_document.GetCaretLine();
    const int lowest = std::max(0, caretLine - int(GetCompletionScanLines()));
    for (int line = caretLine - 1; line >= lowest; --line) {
        const QByteArray type = FindNewDeclaration(line, name);
        if (!type.isEmpty())
            return type;
    }
    return {};
}

void CCompletionLists::AddObjectMembers(const QByteArray& object, QByteArray& list)
{
    for (const CCompletionEntry& entry : ReadCompletionEntries(theObjectMembers, QString::fromUtf8(object))) {
        QByteArray item;
        if (entry.kind == COMPLETION_IMAGE_METHOD) {
            item = entry.name;
        } else if (entry.kind == COMPLETION_IMAGE_PROPERTY) {
            // Setters go to the end unsorted, as the list has always shown them.
            if (entry.tip.contains("set")) {
                if (!list.isEmpty())
                    list += ' ';
                list += "set_" + entry.name + Suffix(entry.kind);
            }
            item = entry.tip.contains("get") ? "get_" + entry.name : entry.name;
        } else {
            item = entry.afterKind;
        }
        list = InsertCompletionItem(item + Suffix(entry.kind), list, ' ');
    }
}

void CCompletionLists::BuildMemberList(const QByteArray& expression, QByteArray& list)
{
    if (!IsAutoCompleteOn())
        return;
    QByteArray object = expression.mid(expression.lastIndexOf('.') + 1);
    if (!OpenCompletionObject(QString::fromUtf8(object))) {
        object = ResolveObjectName(object);
        if (object.isEmpty() || !OpenCompletionObject(QString::fromUtf8(object)))
            return;
    }
    // Alias entries may lead back to an object already listed: the walk stops there.
    QSet<QByteArray> listed;
    for (;;) {
        listed.insert(object);
        AddObjectMembers(object, list);
        if (IsListUniqueOn())
            return;
        object = ResolveObjectName(object);
        if (object.isEmpty() || listed.contains(object) || !OpenCompletionObject(QString::fromUtf8(object)))
            return;
    }
}

void CCompletionLists::BuildWordList(const QByteArray& typed, QByteArray& list)
{
    if (!IsAutoCompleteOn())
        return;
    const QByteArray word = typed.toUpper();
    for (const auto& [keyword, upper] : m_keywordWords) {
        if (list.size() >= WORD_LIST_LIMIT)
            return;
        if (upper.startsWith(word))
            list = InsertCompletionItem(keyword + Suffix(COMPLETION_IMAGE_KEYWORD), list, ' ');
    }
    const char16_t first = word.isEmpty() ? 0 : char16_t(uchar(word[0]));
    for (const QString& entryText : Entries()) {
        if (list.size() >= WORD_LIST_LIMIT)
            return;
        // A name that begins with another ASCII letter cannot match: most entries of
        // a large script's list go here without a look at the rest of them.
        if (first && !entryText.isEmpty()) {
            const char16_t c = entryText.front().unicode();
            if (c < 0x80 && (c >= 'a' && c <= 'z' ? char16_t(c - 'a' + 'A') : c) != first)
                continue;
        }
        if (!EntryMayStartWith(entryText, word))
            continue;
        const QByteArray entry = entryText.toUtf8();
        const int paren = entry.indexOf('(');
        if (paren < 0)
            continue;
        if (!TrimRight(entry.left(paren)).toUpper().startsWith(word))
            continue;
        int end = paren;
        const int lineFeed = entry.indexOf('\n');
        if (lineFeed >= 0 && lineFeed < end)
            end = lineFeed;
        QByteArray item = entry.left(end);
        item.replace(" ", "");
        list = InsertCompletionItem(item + Suffix(COMPLETION_IMAGE_METHOD), list, ' ');
    }
    // Document words: a match must begin a word, whatever its case.
    if (word.isEmpty())
        return;
    if (list.size() >= WORD_LIST_LIMIT)
        return;
    const QByteArray pattern = word.toLower();
    auto offer = [&](const char* at, qsizetype size) {
        const QByteArray found(at, size);
        if (found.toUpper() != word && !ListHasName(list, found))
            list = InsertCompletionItem(found + Suffix(COMPLETION_IMAGE_WORD), list, ' ');
        return list.size() < WORD_LIST_LIMIT;
    };
    // The words of the indexed part come in the order they first occur, as a search
    // from the start would meet them; later occurrences would change nothing.
    qsizetype from = 0;
    CWordIndex* index = m_document.GetWordIndex();
    if (index && std::all_of(pattern.begin(), pattern.end(), IsWordByte)) {
        if (!index->ForEachWord(pattern, offer))
            return;
        from = index->Covered();
    }
    // The text is read only for the part not indexed yet.
    if (index && from > 0 && from >= m_document.GetTextLength())
        return;
    const QByteArray text = m_document.GetText();
    while (list.size() < WORD_LIST_LIMIT) {
        const int at = FindWordStartNoCase(text, pattern, int(from));
        if (at < 0)
            return;
        int end = at;
        while (end < text.size() && IsCompletionWordChar(text[end]))
            ++end;
        if (end == at)
            return;
        offer(text.constData() + at, end - at);
        from = end;
    }
}

QByteArray CCompletionLists::GetCallTipText(const QByteArray& expression)
{
    if (!IsAutoCompleteOn())
        return {};
    // For a dotted chain the member is the last name and the object the one before it.
    QByteArray object, member = expression;
    const int lastDot = expression.lastIndexOf('.');
    if (lastDot >= 0) {
        member = expression.mid(lastDot + 1);
        object = expression.left(lastDot);
        object = object.mid(object.lastIndexOf('.') + 1);
    } else {
        object = COMPLETION_GLOBAL_OBJECT;
    }
    QByteArray fileObject = object;
    if (!OpenCompletionObject(QString::fromUtf8(fileObject))) {
        fileObject = ResolveObjectName(object);
        if (!fileObject.isEmpty() && !OpenCompletionObject(QString::fromUtf8(fileObject)))
            fileObject.clear();
    }
    if (!fileObject.isEmpty()) {
        for (const CCompletionEntry& entry : ReadCompletionEntries(theObjectMembers, QString::fromUtf8(fileObject))) {
            if (entry.hasTip && entry.name == member)
                return FormatCallTip(entry.tip);
        }
    }
    if (object == COMPLETION_GLOBAL_OBJECT) {
        const QByteArray upperMember = member.toUpper();
        for (const QString& entryText : Entries()) {
            if (!EntryMayStartWith(entryText, upperMember))
                continue;
            const QByteArray entry = entryText.toUtf8();
            const int paren = entry.indexOf('(');
            if (paren >= 0 && TrimRight(entry.left(paren)) == member)
                return entry;
        }
    }
    return {};
}
