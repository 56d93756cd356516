#include "editor/functionlist.h"

#include "editor/editor_ids.h"
#include "foundation/appservices.h"

#include <QSet>
#include <algorithm>

CTokenizer theFunctionTokenizer;
QStringList theFunctionEntries;

namespace {

QPointer<QObject> theLastListedView;
// The caret line at the previous periodic check, one for all views.
QByteArray theLastCaretLine;

QString TokenText(const CToken* token)
{
    return QString::fromUtf8(token->text.data(), static_cast<qsizetype>(token->text.size()));
}

// Declarations: "function" directly followed by an identifier.
void AddDeclarations(CTokenizer& t, QStringList& entries)
{
    try {
        const CToken* token = t.Rewind();
        while (token && !token->IsEnd()) {
            if (token->code != IDS_KEYWORD_FUNCTION) {
                token = t.NextToken(true);
                continue;
            }
            const CToken* name = t.NextToken(true);
            if (name->code != TK_IDENTIFIER) {
                token = name;
                continue;
            }
            QString entry = TokenText(name) + QStringLiteral(" (");
            t.Expect(TK_LPAREN);
            for (const CToken* p = t.NextToken(true); p->code != TK_RPAREN && !p->IsEnd(); p = t.NextToken(true))
                entry += QString::fromUtf8(t.GetTokenText(p));
            entries << entry + QLatin1Char(')');
            token = t.NextToken(true);
        }
    } catch (const CCustomException&) {
        // A name without "(" ends the declarations; those found so far stay.
    }
}

// Steps the cursor back over one comment from `index` and gives the token there.
const CToken* TokenBefore(CTokenizer& t, int index)
{
    if (!t.SetPosition(index))
        return CTokenizer::GetEndToken();
    return t.PrevToken(true);
}

// Assignments: "name = new function" (withNew) or "name = function".
void AddAssignments(CTokenizer& t, QStringList& entries, bool withNew)
{
    const int first = withNew ? IDS_KEYWORD_NEW : TK_ASSIGN;
    try {
        const CToken* token = t.Rewind();
        while (token && !token->IsEnd()) {
            if (token->code != first) {
                token = t.NextToken(true);
                continue;
            }
            const int at = t.GetPosition();
            const CToken* next = t.NextToken(true);
            if (next->code != IDS_KEYWORD_FUNCTION) {
                token = next;
                continue;
            }
            const int functionAt = t.GetPosition();
            const CToken* before = TokenBefore(t, at);
            if (withNew) {
                if (before->code == TK_ASSIGN)
                    before = t.PrevToken(true);
                else
                    before = CTokenizer::GetEndToken();
            }
            if (before->code == TK_IDENTIFIER)
                entries << TokenText(before);
            t.SetPosition(functionAt);
            token = t.NextToken(true);
        }
    } catch (const CCustomException&) {
    }
}

inline bool IsWordByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_';
}

// Index of the token after `index`, stepping over one comment; -1 past the end.
int NextIndex(const CTokenizer& t, int index)
{
    int i = index + 1;
    const CToken* token = t.GetToken(i);
    if (token && token->code == TK_COMMENT)
        token = t.GetToken(++i);
    return token ? i : -1;
}

int PrevIndex(const CTokenizer& t, int index)
{
    int i = index - 1;
    const CToken* token = t.GetToken(i);
    if (token && token->code == TK_COMMENT)
        token = t.GetToken(--i);
    return token ? i : -1;
}

int CodeAt(const CTokenizer& t, int index)
{
    const CToken* token = t.GetToken(index);
    return token ? token->code : TK_END;
}

bool IdentifierAt(const CTokenizer& t, int index, const std::string_view& name)
{
    const CToken* token = t.GetToken(index);
    return token && token->code == TK_IDENTIFIER && token->text == name;
}

// The token naming the entry's function, or nullptr.
const CToken* FindNameToken(const CTokenizer& t, const QByteArray& name, bool declaration)
{
    const std::string_view wanted(name.constData(), static_cast<std::size_t>(name.size()));
    const int count = t.GetTokenCount();
    if (declaration) {
        for (int i = 0; i < count; ++i)
            if (CodeAt(t, i) == IDS_KEYWORD_FUNCTION && IdentifierAt(t, NextIndex(t, i), wanted))
                return t.GetToken(NextIndex(t, i));
        return nullptr;
    }
    for (int i = 0; i < count; ++i) {
        if (CodeAt(t, i) != IDS_KEYWORD_NEW || CodeAt(t, NextIndex(t, i)) != IDS_KEYWORD_FUNCTION)
            continue;
        const int assign = PrevIndex(t, i);
        if (assign >= 0 && CodeAt(t, assign) == TK_ASSIGN && IdentifierAt(t, PrevIndex(t, assign), wanted))
            return t.GetToken(PrevIndex(t, assign));
    }
    for (int i = 0; i < count; ++i) {
        if (CodeAt(t, i) != TK_ASSIGN || CodeAt(t, NextIndex(t, i)) != IDS_KEYWORD_FUNCTION)
            continue;
        if (IdentifierAt(t, PrevIndex(t, i), wanted))
            return t.GetToken(PrevIndex(t, i));
    }
    return nullptr;
}

} // namespace

void SetUpTokenizer(CTokenizer& tokenizer)
{
    tokenizer.LoadWordMap();
    tokenizer.AddKeyword(IDS_KEYWORD_FUNCTION, 0);
    tokenizer.AddKeyword(IDS_KEYWORD_NEW, 0);
}

void SetUpFunctionTokenizer()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    SetUpTokenizer(theFunctionTokenizer);
}

QStringList BuildFunctionEntries(CTokenizer& tokenizer, const QByteArray& text)
{
    tokenizer.GetSource() = text;
    try {
        tokenizer.Tokenize();
    } catch (const CCustomException&) {
        // An unclosed string or comment: list what came before it.
    }
    QStringList entries;
    AddDeclarations(tokenizer, entries);
    AddAssignments(tokenizer, entries, true);
    AddAssignments(tokenizer, entries, false);
    return entries;
}

void MergeFunctionList(IFunctionsList& list, const QStringList& entries)
{
    const QSet<QString> wanted(entries.begin(), entries.end());
    for (int i = list.GetCount() - 1; i >= 0; --i)
        if (!wanted.contains(list.GetText(i)))
            list.DeleteString(i);
    QSet<QString> shown;
    for (int i = 0; i < list.GetCount(); ++i)
        shown.insert(list.GetText(i));
    for (const QString& entry : entries) {
        if (shown.contains(entry))
            continue;
        list.AddString(entry);
        shown.insert(entry);
    }
}

void FillFunctionList(IFunctionsList& list, const QStringList& entries)
{
    list.ResetContent();
    for (const QString& entry : entries)
        list.AddString(entry);
}

int FindWholeWord(const QByteArray& text, const QByteArray& word, int from, int to)
{
    if (word.isEmpty())
        return -1;
    from = std::max(from, 0);
    to = std::min<int>(to, static_cast<int>(text.size()));
    for (qsizetype at = text.indexOf(word, from); at >= 0 && at + word.size() <= to; at = text.indexOf(word, at + 1)) {
        const bool startsWord = at == 0 || !IsWordByte(text[at - 1]);
        const qsizetype after = at + word.size();
        const bool endsWord = after >= text.size() || !IsWordByte(text[after]);
        if (startsWord && endsWord)
            return static_cast<int>(at);
    }
    return -1;
}

int LocateFunction(const CTokenizer& tokenizer, const QByteArray& text, const QString& entry, bool* isDeclaration)
{
    const bool declaration = entry.contains(QLatin1Char('('));
    if (isDeclaration)
        *isDeclaration = declaration;
    const QByteArray name = (declaration ? entry.left(entry.indexOf(QLatin1Char(' '))) : entry).toUtf8();
    const CToken* token = FindNameToken(tokenizer, name, declaration);
    if (!token)
        return -1;
    const int length = static_cast<int>(name.size());
    return FindWholeWord(text, name, token->start - 10, token->start + length + 10);
}

bool CFunctionListState::BuildFunctionList(QObject* view, const std::function<QByteArray()>& text, bool force, bool fill)
{
    if (!IsStartupDone())
        return false;
    if (force)
        theLastListedView.clear();
    if (view && theLastListedView == view)
        return false;
    theLastListedView = view;
    theFunctionEntries = BuildFunctionEntries(theFunctionTokenizer, text());

    IMainFrame* frame = GetMainFrame();
    IFunctionsList* list = frame ? frame->GetFunctionsList() : nullptr;
    if (list) {
        if (fill)
            FillFunctionList(*list, theFunctionEntries);
        else
            MergeFunctionList(*list, theFunctionEntries);
    }
    return true;
}

bool CFunctionListState::RefreshIfChanged(QObject* view, const QByteArray& caretLine,
                                          const std::function<QByteArray()>& text)
{
    if (!IsStartupDone() || caretLine == theLastCaretLine)
        return false;
    theLastCaretLine = caretLine;
    if (!caretLine.contains("function") || !caretLine.contains('(') || !caretLine.contains(')'))
        return false;
    return BuildFunctionList(view, text, true, false);
}

QObject* CFunctionListState::LastListedView()
{
    return theLastListedView.data();
}

void CFunctionListState::Reset()
{
    theLastListedView.clear();
    theLastCaretLine.clear();
}

int ByteOrderInsertIndex(const QStringList& items, const QString& text)
{
    const QByteArray key = text.toUtf8();
    const auto at = std::upper_bound(items.begin(), items.end(), key,
                                     [](const QByteArray& k, const QString& item) { return k < item.toUtf8(); });
    return static_cast<int>(at - items.begin());
}

int CSortedStringList::AddString(const QString& text)
{
    const int at = ByteOrderInsertIndex(m_items, text);
    m_items.insert(at, text);
    return at;
}

void CSortedStringList::DeleteString(int index)
{
    if (index >= 0 && index < m_items.size())
        m_items.removeAt(index);
}
