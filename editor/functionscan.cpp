#include "editor/functionscan.h"

#include "editor/editor_ids.h"

#include <algorithm>

const CFunctionScan::Raw* CFunctionScan::Back(int k) const
{
    if (k < 1 || k > m_seen || k > kRing)
        return nullptr;
    return &m_ring[(m_seen - k) % kRing];
}

int CFunctionScan::Before(int k) const
{
    const Raw* t = Back(k + 1);
    if (!t)
        return 0;
    if (t->code != TK_COMMENT)
        return k + 1;
    return Back(k + 2) ? k + 2 : 0;
}

// Candidate name tokens by their neighbours in the whole token list.
void CFunctionScan::IndexNames(const CToken& token)
{
    // The keyword before this token, stepping over one comment: index 1 or 2.
    auto keywordBefore = [this](int code) {
        const Raw* t = Back(1);
        if (t && t->code == code)
            return 1;
        if (t && t->code == TK_COMMENT && Back(2) && Back(2)->code == code)
            return 2;
        return 0;
    };
    if (token.code == TK_IDENTIFIER) {
        if (keywordBefore(IDS_KEYWORD_FUNCTION))
            m_index.declarations.push_back({token.start, int(token.text.size())});
        return;
    }
    if (token.code != IDS_KEYWORD_FUNCTION)
        return;
    if (const int at = keywordBefore(IDS_KEYWORD_NEW)) {
        const int assign = Before(at);
        if (assign && Back(assign)->code == TK_ASSIGN) {
            const int name = Before(assign);
            if (name && Back(name)->code == TK_IDENTIFIER)
                m_index.newAssignments.push_back({Back(name)->start, int(Back(name)->text.size())});
        }
    }
    if (const int at = keywordBefore(TK_ASSIGN)) {
        const int name = Before(at);
        if (name && Back(name)->code == TK_IDENTIFIER)
            m_index.assignments.push_back({Back(name)->start, int(Back(name)->text.size())});
    }
}

// One token of the walk every listing step takes: from the first token on, each
// step to the next token passes over one comment.
void CFunctionScan::Visit(const CToken& token)
{
    const int code = token.code;
    switch (m_decl) {
    case Decl::Seek:
    case Decl::Name:
        if (m_decl == Decl::Name && code == TK_IDENTIFIER) {
            m_entry = QString::fromUtf8(token.text.data(), qsizetype(token.text.size())) + QStringLiteral(" (");
            m_decl = Decl::Paren;
        } else {
            m_decl = code == IDS_KEYWORD_FUNCTION ? Decl::Name : Decl::Seek;
        }
        break;
    case Decl::Paren:
        // A name without "(" ends the declarations.
        m_decl = code == TK_LPAREN ? Decl::Params : Decl::Done;
        break;
    case Decl::Params:
        if (code == TK_RPAREN) {
            m_declarations << m_entry + QLatin1Char(')');
            m_decl = Decl::Seek;
        } else {
            m_entry += QString::fromUtf8(m_tokenizer.GetTokenText(&token));
        }
        break;
    case Decl::Done: break;
    }

    // "name = new function": the names before "new" are taken when it comes.
    if (m_afterNew && code == IDS_KEYWORD_FUNCTION) {
        m_afterNew = false;
        if (m_newHasName)
            m_newAssignments << QString::fromStdString(m_newName);
    } else {
        m_afterNew = code == IDS_KEYWORD_NEW;
        if (m_afterNew) {
            m_newHasName = false;
            const int assign = Before(0);
            if (assign && Back(assign)->code == TK_ASSIGN) {
                const int name = Before(assign);
                if (name && Back(name)->code == TK_IDENTIFIER) {
                    m_newHasName = true;
                    m_newName = Back(name)->text;
                }
            }
        }
    }

    if (m_afterAssign && code == IDS_KEYWORD_FUNCTION) {
        m_afterAssign = false;
        if (m_assignHasName)
            m_assignments << QString::fromStdString(m_assignName);
    } else {
        m_afterAssign = code == TK_ASSIGN;
        if (m_afterAssign) {
            const int name = Before(0);
            m_assignHasName = name && Back(name)->code == TK_IDENTIFIER;
            if (m_assignHasName)
                m_assignName = Back(name)->text;
        }
    }
}

void CFunctionScan::OnToken(const CToken& token)
{
    if (token.code == TK_END)
        return;
    IndexNames(token);
    const bool take = !(m_lastTaken && token.code == TK_COMMENT);
    m_lastTaken = take;
    if (take)
        Visit(token);
    Raw& slot = m_ring[m_seen % kRing];
    slot.code = token.code;
    slot.start = token.start;
    if (token.code == TK_IDENTIFIER)
        slot.text.assign(token.text.data(), token.text.size());
    else
        slot.text.clear();
    ++m_seen;
}

void CFunctionScan::Finish()
{
    // The walk ends on the end token; a parameter list open at the end is listed.
    if (m_decl == Decl::Params)
        m_declarations << m_entry + QLatin1Char(')');
    m_decl = Decl::Done;
    m_afterNew = m_afterAssign = false;
}

namespace {

inline bool IsWordByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_';
}

bool SpotIs(const CNameSpot& spot, const std::function<char(int)>& at, int length, const QByteArray& name)
{
    if (spot.length != name.size() || spot.start < 1 || spot.start - 1 + spot.length > length)
        return false;
    for (int i = 0; i < spot.length; ++i)
        if (at(spot.start - 1 + i) != name[i])
            return false;
    return true;
}

const CNameSpot* FirstSpot(const std::vector<CNameSpot>& spots, const std::function<char(int)>& at, int length,
                           const QByteArray& name)
{
    for (const CNameSpot& spot : spots)
        if (SpotIs(spot, at, length, name))
            return &spot;
    return nullptr;
}

int FindWholeWordAt(const std::function<char(int)>& at, int length, const QByteArray& word, int from, int to)
{
    if (word.isEmpty())
        return -1;
    from = std::max(from, 0);
    to = std::min(to, length);
    const int n = int(word.size());
    for (int i = from; i + n <= to; ++i) {
        int k = 0;
        while (k < n && at(i + k) == word[k])
            ++k;
        if (k < n)
            continue;
        const bool startsWord = i == 0 || !IsWordByte(at(i - 1));
        const bool endsWord = i + n >= length || !IsWordByte(at(i + n));
        if (startsWord && endsWord)
            return i;
    }
    return -1;
}

} // namespace

int LocateFunctionIn(const CFunctionIndex& index, const std::function<char(int)>& at, int length,
                     const QString& entry, bool* isDeclaration)
{
    const bool declaration = entry.contains(QLatin1Char('('));
    if (isDeclaration)
        *isDeclaration = declaration;
    const QByteArray name = (declaration ? entry.left(entry.indexOf(QLatin1Char(' '))) : entry).toUtf8();
    const CNameSpot* spot = declaration ? FirstSpot(index.declarations, at, length, name)
                                        : FirstSpot(index.newAssignments, at, length, name);
    if (!spot && !declaration)
        spot = FirstSpot(index.assignments, at, length, name);
    if (!spot)
        return -1;
    return FindWholeWordAt(at, length, name, spot->start - 10, spot->start + int(name.size()) + 10);
}
