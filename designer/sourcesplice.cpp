#include "designer/sourcesplice.h"
#include "designer/sourcemap.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace sourcesplice {
namespace {

enum class Kind { Text, StartTag, EndTag, Comment };

struct Token {
    Kind kind;
    int start;
    int end;
    QString name;     // of a tag, lower case
    bool raw = false; // text of script, style and the like: no references in it
};

bool IsSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\f');
}

bool IsAsciiLetter(QChar c) { return c.unicode() < 128 && c.isLetter(); }

// Elements whose content is text up to their own end tag. The designer writes
// title and textarea text with references, the source may hold them too: only the
// others are raw on both sides.
bool IsRaw(const QString& name)
{
    static const QSet<QString> names{QStringLiteral("script"),  QStringLiteral("style"),   QStringLiteral("xmp"),
                                     QStringLiteral("iframe"),  QStringLiteral("noembed"), QStringLiteral("noframes"),
                                     QStringLiteral("plaintext")};
    return names.contains(name);
}

bool IsEscapableRaw(const QString& name) { return name == QLatin1String("title") || name == QLatin1String("textarea"); }


// The tokens of markup, as a browser's tokenizer splits it (leniently: both the
// designer's plain form and whatever an author wrote).
QVector<Token> Tokenize(const QString& text)
{
    QVector<Token> tokens;
    const int n = text.size();
    int textStart = 0;
    int i = 0;
    auto flushText = [&](int end, bool raw) {
        if (end > textStart)
            tokens.append(Token{Kind::Text, textStart, end, QString(), raw});
    };
    while (i < n) {
        const int lt = text.indexOf(QLatin1Char('<'), i);
        if (lt < 0 || lt + 1 >= n)
            break;
        const QChar next = text.at(lt + 1);
        int end = -1;
        Kind kind = Kind::Comment;
        QString name;
        if (QStringView(text).mid(lt, 4) == QLatin1String("<!--")) {
            if (QStringView(text).mid(lt, 5) == QLatin1String("<!-->"))
                end = lt + 5;
            else if (QStringView(text).mid(lt, 6) == QLatin1String("<!--->"))
                end = lt + 6;
            else {
                const int close = text.indexOf(QLatin1String("-->"), lt + 4);
                end = close < 0 ? n : close + 3;
            }
        } else if (next == QLatin1Char('!') || next == QLatin1Char('?') ||
                   (next == QLatin1Char('/') && !(lt + 2 < n && IsAsciiLetter(text.at(lt + 2))))) {
            if (next == QLatin1Char('/') && lt + 2 < n && text.at(lt + 2) != QLatin1Char('>')) {
                // "</" before anything but a letter or '>' is a bogus comment; "</>" is dropped.
            }
            const int close = text.indexOf(QLatin1Char('>'), lt + 2);
            end = close < 0 ? n : close + 1;
        } else if (IsAsciiLetter(next) || next == QLatin1Char('/')) {
            kind = next == QLatin1Char('/') ? Kind::EndTag : Kind::StartTag;
            int j = lt + (kind == Kind::EndTag ? 2 : 1);
            const int nameStart = j;
            while (j < n && !IsSpace(text.at(j)) && text.at(j) != QLatin1Char('/') && text.at(j) != QLatin1Char('>'))
                ++j;
            name = text.mid(nameStart, j - nameStart).toLower();
            end = SourceTagEnd(text, j);
        } else {
            i = lt + 1;
            continue;
        }
        flushText(lt, false);
        tokens.append(Token{kind, lt, end, name});
        i = textStart = end;
        if (kind == Kind::StartTag && (IsRaw(name) || IsEscapableRaw(name))) {
            if (name == QLatin1String("plaintext")) {
                textStart = i;
                flushText(n, true);
                return tokens;
            }
            const int k = SourceRawTextEnd(text, i, name);
            flushText(k, IsRaw(name));
            i = textStart = k;
        }
    }
    textStart = std::min(textStart, n);
    flushText(n, false);
    return tokens;
}

// The references that the designer's plain form uses.
int PlainReference(const QString& text, int i, QChar* c)
{
    static const struct {
        const char* name;
        ushort value;
    } refs[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&nbsp;", 0xa0}, {"&quot;", '"'}};
    for (const auto& r : refs) {
        const QLatin1String name(r.name);
        if (QStringView(text).mid(i, name.size()) == name) {
            *c = QChar(r.value);
            return name.size();
        }
    }
    *c = text.at(i);
    return 1;
}

// Names a browser reads even without the closing ';'.
const QStringList& LegacyNames()
{
    static const QStringList names = [] {
        QStringList list = QStringLiteral(
                               "AElig AMP Aacute Acirc Agrave Aring Atilde Auml COPY Ccedil ETH Eacute Ecirc Egrave Euml GT "
                               "Iacute Icirc Igrave Iuml LT Ntilde Oacute Ocirc Ograve Oslash Otilde Ouml QUOT REG THORN "
                               "Uacute Ucirc Ugrave Uuml Yacute aacute acirc acute aelig agrave amp aring atilde auml brvbar "
                               "ccedil cedil cent copy curren deg divide eacute ecirc egrave eth euml frac12 frac14 frac34 gt "
                               "iacute icirc iexcl igrave iquest iuml laquo lt macr micro middot nbsp not ntilde oacute ocirc "
                               "ograve ordf ordm oslash otilde ouml para plusmn pound quot raquo reg sect shy sup1 sup2 sup3 "
                               "szlig thorn times uacute ucirc ugrave uml uuml yacute yen yuml")
                               .split(QLatin1Char(' '));
        // Longest first, so that "&notin" is not read as "&not".
        std::sort(list.begin(), list.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
        return list;
    }();
    return names;
}

// One character of the source's text at i, read as the parser read it, given the
// character the designer has there (a named reference is taken to stand for it).
// Answers the characters and sets *length; 0 characters when the text there cannot
// be that character.
QString SourceUnit(const QString& text, int i, int end, bool raw, QChar expected, int* length)
{
    const QChar c = text.at(i);
    *length = 1;
    if (c == QLatin1Char('\r')) {
        if (i + 1 < end && text.at(i + 1) == QLatin1Char('\n'))
            *length = 2;
        return QStringLiteral("\n");
    }
    if (raw || c != QLatin1Char('&') || i + 1 >= end)
        return QString(c);
    const QChar next = text.at(i + 1);
    if (next == QLatin1Char('#')) {
        int j = i + 2;
        const bool hex = j < end && (text.at(j) == QLatin1Char('x') || text.at(j) == QLatin1Char('X'));
        if (hex)
            ++j;
        const int digits = j;
        uint value = 0;
        while (j < end && (hex ? isxdigit(text.at(j).unicode()) : isdigit(text.at(j).unicode())) &&
               text.at(j).unicode() < 128) {
            value = std::min<uint>(value * (hex ? 16 : 10) + uint(QString(text.at(j)).toUInt(nullptr, 16)), 0x110000);
            ++j;
        }
        if (j == digits)
            return QString(c);
        if (j < end && text.at(j) == QLatin1Char(';'))
            ++j;
        *length = j - i;
        static const ushort cp1252[32] = {0x20ac, 0x81,   0x201a, 0x192,  0x201e, 0x2026, 0x2020, 0x2021,
                                          0x2c6,  0x2030, 0x160,  0x2039, 0x152,  0x8d,   0x17d,  0x8f,
                                          0x90,   0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014,
                                          0x2dc,  0x2122, 0x161,  0x203a, 0x153,  0x9d,   0x17e,  0x178};
        if (value == 0 || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
            value = 0xfffd;
        else if (value >= 0x80 && value <= 0x9f)
            value = cp1252[value - 0x80];
        const char32_t v = value;
        return QString::fromUcs4(&v, 1);
    }
    if (!IsAsciiLetter(next))
        return QString(c);
    int j = i + 1;
    while (j < end && text.at(j).unicode() < 128 && text.at(j).isLetterOrNumber())
        ++j;
    const QString name = text.mid(i + 1, j - i - 1);
    const bool closed = j < end && text.at(j) == QLatin1Char(';');
    if (expected == QLatin1Char('&')) {
        if (closed && (name == QLatin1String("amp") || name == QLatin1String("AMP"))) {
            *length = j + 1 - i;
            return QStringLiteral("&");
        }
        return QString(c);
    }
    if (closed) {
        *length = j + 1 - i;
        return QString(expected);
    }
    for (const QString& legacy : LegacyNames())
        if (name.startsWith(legacy)) {
            *length = 1 + legacy.size();
            return QString(expected);
        }
    return QString(c);
}

// Where given positions of the designer's form (ascending, pairs of a change's
// start and end) are in the source,
// walking both side by side. False when they part before the last position.
bool MapPositions(const QString& source, const QVector<Token>& s, const QString& plain, const QVector<Token>& c,
                  const QVector<int>& wanted, QVector<int>* found)
{
    found->clear();
    int ci = 0;
    int si = 0;
    int cp = c.isEmpty() ? plain.size() : c.first().start;
    int sp = s.isEmpty() ? source.size() : s.first().start;
    // Positions come in pairs, where a change starts and where it ends. A start is
    // answered as late as it can be: just before the walk takes the designer's next
    // character or tag, after what only the source has. An end as early: what only
    // the source has after it stays after the change.
    auto answer = [&](bool consuming) {
        while (found->size() < wanted.size()) {
            const int q = wanted.at(found->size());
            if (q > cp || (q == cp && found->size() % 2 == 0 && !consuming))
                break;
            found->append(sp);
        }
        return found->size() == wanted.size();
    };
    auto nextC = [&] {
        ++ci;
        cp = ci < c.size() ? c.at(ci).start : plain.size();
    };
    // Takes the designer's next token, answering a change that starts at it.
    auto takeC = [&] {
        if (answer(true))
            return true;
        nextC();
        return false;
    };
    auto nextS = [&] {
        ++si;
        sp = si < s.size() ? s.at(si).start : source.size();
    };
    auto blank = [](const QString& text, int from, int to) {
        for (int i = from; i < to; ++i)
            if (!IsSpace(text.at(i)) && text.at(i) != QChar(0xa0))
                return false;
        return true;
    };
    bool afterPre = false;
    while (ci < c.size()) {
        if (answer(false))
            return true;
        if (si >= s.size())
            break;
        const Token& ct = c.at(ci);
        const Token& st = s.at(si);
        const bool skipLeadingBreak = afterPre;
        afterPre = false;
        if (ct.kind == Kind::Text && st.kind == Kind::Text) {
            if (skipLeadingBreak && sp == st.start && source.at(sp) == QLatin1Char('\n'))
                ++sp;
            else if (skipLeadingBreak && sp == st.start && source.mid(sp, 2) == QLatin1String("\r\n"))
                sp += 2;
            while (cp < ct.end && sp < st.end) {
                QChar want = plain.at(cp);
                const int clen = ct.raw ? 1 : PlainReference(plain, cp, &want);
                int slen = 1;
                const QString got = SourceUnit(source, sp, st.end, st.raw, want, &slen);
                const bool same = (got.size() == 1 && got.at(0) == want) || (got.size() == 2 && plain.mid(cp, 2) == got);
                if ((same || IsSpace(want)) && answer(true))
                    return true;
                if (got.size() == 1 && got.at(0) == want) {
                    cp += clen;
                    sp += slen;
                } else if (got.size() == 2 && plain.mid(cp, 2) == got) {
                    cp += 2;
                    sp += slen;
                } else if (IsSpace(want)) {
                    cp += clen;
                } else if (got.size() == 1 && IsSpace(got.at(0))) {
                    sp += slen;
                } else {
                    return false;
                }
                if (answer(false))
                    return true;
            }
            if (cp >= ct.end)
                nextC();
            if (si < s.size() && sp >= st.end)
                nextS();
            continue;
        }
        if (ct.kind == Kind::Text) {
            // The parser moved white space (after the body's end into the body);
            // an end tag of the source that made no element is dropped.
            if (blank(plain, cp, ct.end)) {
                if (takeC())
                    return true;
            } else if (st.kind == Kind::EndTag) {
                nextS();
            } else {
                return false;
            }
            continue;
        }
        if (st.kind == Kind::Text) {
            if (ct.kind == Kind::EndTag) {
                if (takeC()) // an end tag the source leaves out
                    return true;
            } else if (blank(source, sp, st.end)) {
                nextS();
            } else {
                return false;
            }
            continue;
        }
        if (ct.kind == Kind::Comment || st.kind == Kind::Comment) {
            if (ct.kind == st.kind) {
                if (takeC())
                    return true;
                nextS();
            } else if (ct.kind == Kind::EndTag) {
                if (takeC())
                    return true;
            } else if (st.kind == Kind::EndTag) {
                nextS();
            } else {
                return false;
            }
            continue;
        }
        if (ct.kind == Kind::StartTag && st.kind == Kind::StartTag) {
            static const QSet<QString> merged{QStringLiteral("html"), QStringLiteral("head"), QStringLiteral("body"),
                                              QStringLiteral("tbody")};
            if (ct.name == st.name) {
                afterPre = ct.name == QLatin1String("pre") || ct.name == QLatin1String("textarea") ||
                           ct.name == QLatin1String("listing");
                if (takeC())
                    return true;
                nextS();
            } else if (merged.contains(st.name)) {
                nextS();
            } else if (merged.contains(ct.name)) {
                if (takeC())
                    return true;
            } else {
                return false;
            }
            continue;
        }
        if (ct.kind == Kind::EndTag && st.kind == Kind::EndTag) {
            if (ct.name == st.name) {
                if (takeC())
                    return true;
                nextS();
                continue;
            }
            // The source's end tag closes an element the parser closed later: the end
            // tags the source leaves out come first; else the source's is a stray one.
            bool later = false;
            for (int k = ci + 1; k < c.size() && c.at(k).kind == Kind::EndTag && !later; ++k)
                later = c.at(k).name == st.name;
            if (later) {
                if (takeC())
                    return true;
            } else {
                nextS();
            }
            continue;
        }
        if (ct.kind == Kind::EndTag) {
            if (takeC()) // closed by the next start tag
                return true;
        } else {
            nextS(); // a stray end tag
        }
    }
    // The source ran out: what is left of the designer's form may only be end tags
    // the source leaves out and white space, up to the positions still wanted.
    if (si >= s.size()) {
        for (; ci < c.size() && found->size() < wanted.size(); nextC()) {
            const Token& ct = c.at(ci);
            const int upTo = std::min(ct.end, wanted.last());
            if (ct.kind == Kind::StartTag || ct.kind == Kind::Comment || (ct.kind == Kind::Text && !blank(plain, cp, upTo)))
                if (cp < wanted.last())
                    return false;
        }
    }
    while (found->size() < wanted.size())
        found->append(sp);
    return true;
}

// A position inside a tag, a comment or a reference would cut it.
bool IsBoundary(const QString& text, const QVector<Token>& tokens, int pos)
{
    auto it = std::upper_bound(tokens.begin(), tokens.end(), pos, [](int p, const Token& t) { return p < t.start; });
    if (it == tokens.begin())
        return true;
    const Token& t = *(it - 1);
    if (pos <= t.start || pos >= t.end)
        return true;
    if (t.kind != Kind::Text)
        return false;
    if (t.raw)
        return true;
    // Inside "&...;" of the designer's form.
    const int amp = text.lastIndexOf(QLatin1Char('&'), pos - 1);
    if (amp < t.start)
        return true;
    const int semi = text.indexOf(QLatin1Char(';'), amp);
    return semi < 0 || semi < pos;
}

struct Attribute {
    QString name; // lower case
    QString value;
    int start = 0;      // of the name
    int end = 0;        // after the value
    int valueStart = -1; // -1: no value
    int valueEnd = -1;
    QChar quote;
};

// The attributes of the start tag at text[start, end).
QVector<Attribute> Attributes(const QString& text, int start, int end)
{
    QVector<Attribute> list;
    int i = start + 1;
    while (i < end && !IsSpace(text.at(i)) && text.at(i) != QLatin1Char('/') && text.at(i) != QLatin1Char('>'))
        ++i;
    for (;;) {
        while (i < end && (IsSpace(text.at(i)) || text.at(i) == QLatin1Char('/')))
            ++i;
        if (i >= end || text.at(i) == QLatin1Char('>'))
            break;
        Attribute a;
        a.start = i;
        ++i; // a first '=' belongs to the name
        while (i < end && !IsSpace(text.at(i)) && text.at(i) != QLatin1Char('/') && text.at(i) != QLatin1Char('>') &&
               text.at(i) != QLatin1Char('='))
            ++i;
        a.name = text.mid(a.start, i - a.start).toLower();
        a.end = i;
        int j = i;
        while (j < end && IsSpace(text.at(j)))
            ++j;
        if (j < end && text.at(j) == QLatin1Char('=')) {
            ++j;
            while (j < end && IsSpace(text.at(j)))
                ++j;
            if (j < end && (text.at(j) == QLatin1Char('"') || text.at(j) == QLatin1Char('\''))) {
                a.quote = text.at(j);
                a.valueStart = j + 1;
                int close = text.indexOf(a.quote, j + 1);
                if (close < 0 || close >= end)
                    close = end - 1;
                a.valueEnd = close;
                i = close + 1;
            } else {
                a.valueStart = j;
                while (j < end && !IsSpace(text.at(j)) && text.at(j) != QLatin1Char('>'))
                    ++j;
                a.valueEnd = j;
                i = j;
            }
            a.value = text.mid(a.valueStart, a.valueEnd - a.valueStart);
            a.end = i;
        }
        list.append(a);
    }
    return list;
}

QString PlainValue(const QString& v)
{
    QString out;
    for (int i = 0; i < v.size();) {
        QChar c;
        i += PlainReference(v, i, &c);
        out += c;
    }
    return out;
}

const Attribute* Find(const QVector<Attribute>& list, const QString& name)
{
    for (const Attribute& a : list)
        if (a.name == name)
            return &a;
    return nullptr;
}

// A value as written between the given quotes (none: unquoted where it can be).
QString WriteValue(const QString& value, QChar quote)
{
    QString v = value;
    v.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    v.replace(QChar(0xa0), QLatin1String("&nbsp;"));
    if (quote == QLatin1Char('\''))
        return v.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    if (quote.isNull()) {
        bool bare = !v.isEmpty();
        for (QChar c : v)
            if (IsSpace(c) || c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('=') ||
                c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('`'))
                bare = false;
        if (bare)
            return v;
    }
    return QLatin1Char('"') + v.replace(QLatin1Char('"'), QLatin1String("&quot;")) + QLatin1Char('"');
}

// The source's start tag with the attribute changes from before to now (both in
// the designer's form); false when an attribute to change is not in the source.
bool EditTag(const QString& tag, const QString& before, const QString& now, QString* out)
{
    const QVector<Attribute> was = Attributes(before, 0, before.size());
    const QVector<Attribute> is = Attributes(now, 0, now.size());
    const QVector<Attribute> src = Attributes(tag, 0, tag.size());
    struct Edit {
        int start, end;
        QString text;
    };
    QVector<Edit> edits;
    for (const Attribute& a : was) {
        const Attribute* b = Find(is, a.name);
        if (b && PlainValue(b->value) == PlainValue(a.value))
            continue;
        const Attribute* s = Find(src, a.name);
        if (!s)
            return false;
        if (!b) {
            int from = s->start;
            while (from > 0 && IsSpace(tag.at(from - 1)))
                --from;
            edits.append({from, s->end, QString()});
        } else if (s->valueStart < 0) {
            edits.append({s->end, s->end, QLatin1Char('=') + WriteValue(PlainValue(b->value), QLatin1Char('"'))});
        } else if (s->quote.isNull()) {
            edits.append({s->valueStart, s->valueEnd, WriteValue(PlainValue(b->value), QChar())});
        } else {
            const QString quoted = WriteValue(PlainValue(b->value), s->quote);
            edits.append({s->valueStart, s->valueEnd, s->quote == QLatin1Char('"') ? quoted.mid(1, quoted.size() - 2) : quoted});
        }
    }
    // New attributes go after the last one the tag has (before "/>" or '>').
    int at = 1;
    while (at < tag.size() && !IsSpace(tag.at(at)) && tag.at(at) != QLatin1Char('/') && tag.at(at) != QLatin1Char('>'))
        ++at;
    if (!src.isEmpty())
        at = src.last().end;
    QString added;
    for (const Attribute& b : is)
        if (!Find(was, b.name))
            added += QLatin1Char(' ') + b.name + QLatin1Char('=') + WriteValue(PlainValue(b.value), QLatin1Char('"'));
    if (!added.isEmpty())
        edits.append({at, at, added});
    std::sort(edits.begin(), edits.end(), [](const Edit& x, const Edit& y) { return x.start > y.start; });
    QString result = tag;
    for (const Edit& e : edits)
        result.replace(e.start, e.end - e.start, e.text);
    *out = result;
    return true;
}
// The index of the token starting at pos; -1 when none does.
int IndexAt(const QVector<Token>& tokens, int pos)
{
    auto it = std::lower_bound(tokens.begin(), tokens.end(), pos, [](const Token& t, int p) { return t.start < p; });
    return it != tokens.end() && it->start == pos ? int(it - tokens.begin()) : -1;
}

bool IsTag(const Token& t) { return t.kind == Kind::StartTag || t.kind == Kind::EndTag; }

// The change from before[p, eb) to now[p, en) when both are a run of tags, the same
// content, and a run of tags: the runs are put in place of the source's tags around
// the content (as far as they differ), the content stays.
bool Retag(const QString& source, const QVector<Token>& st, const QString& before, const QVector<Token>& bt,
           const QString& now, const QVector<Token>& nt, int p, int eb, int en, QVector<Segment>* out)
{
    int bi = IndexAt(bt, p);
    int ni = IndexAt(nt, p);
    if (bi < 0 || ni < 0)
        return false;
    // The leading runs of tags, then the trailing ones.
    int bFirst = bi, nFirst = ni;
    while (bFirst < bt.size() && IsTag(bt.at(bFirst)) && bt.at(bFirst).end <= eb)
        ++bFirst;
    while (nFirst < nt.size() && IsTag(nt.at(nFirst)) && nt.at(nFirst).end <= en)
        ++nFirst;
    int bLast = bFirst, nLast = nFirst; // one past the content's last token
    for (int k = bFirst; k < bt.size() && bt.at(k).end <= eb; ++k)
        if (!IsTag(bt.at(k)))
            bLast = k + 1;
    for (int k = nFirst; k < nt.size() && nt.at(k).end <= en; ++k)
        if (!IsTag(nt.at(k)))
            nLast = k + 1;
    if (bFirst == bi || nFirst == ni || bLast == bFirst)
        return false;
    const int b0 = bt.at(bFirst).start, b1 = bt.at(bLast - 1).end;
    const int n0 = nt.at(nFirst).start, n1 = nt.at(nLast - 1).end;
    if (QStringView(before).mid(b0, b1 - b0) != QStringView(now).mid(n0, n1 - n0))
        return false;
    // Tags the runs share at their inner ends stay as written too.
    int bh = b0, nh = n0;
    for (int kb = bFirst - 1, kn = nFirst - 1; kb >= bi && kn >= ni; --kb, --kn) {
        if (QStringView(before).mid(bt.at(kb).start, bt.at(kb).end - bt.at(kb).start) !=
            QStringView(now).mid(nt.at(kn).start, nt.at(kn).end - nt.at(kn).start))
            break;
        bh = bt.at(kb).start;
        nh = nt.at(kn).start;
    }
    int bt1 = b1, nt1 = n1;
    for (int kb = bLast, kn = nLast; kb < bt.size() && kn < nt.size() && bt.at(kb).end <= eb && nt.at(kn).end <= en;
         ++kb, ++kn) {
        if (QStringView(before).mid(bt.at(kb).start, bt.at(kb).end - bt.at(kb).start) !=
            QStringView(now).mid(nt.at(kn).start, nt.at(kn).end - nt.at(kn).start))
            break;
        bt1 = bt.at(kb).end;
        nt1 = nt.at(kn).end;
    }
    QVector<int> at;
    if (!MapPositions(source, st, before, bt, {p, bh, bt1, eb}, &at))
        return false;
    const int a = at.at(0), b = std::max(a, at.at(1)), c = std::max(b, at.at(2)), d = std::max(c, at.at(3));
    out->clear();
    out->append({source.left(a), false});
    out->append({now.mid(p, nh - p), true});
    out->append({source.mid(b, c - b), false});
    out->append({now.mid(nt1, en - nt1), true});
    out->append({source.mid(d), false});
    return true;
}
}


bool Splice(const QString& source, const QString& before, const QString& now, QVector<Segment>* out)
{
    out->clear();
    if (before == now) {
        out->append({source, false});
        return true;
    }
    const int limit = std::min(before.size(), now.size());
    int p = 0;
    while (p < limit && before.at(p) == now.at(p))
        ++p;
    int s = 0;
    while (s < limit - p && before.at(before.size() - 1 - s) == now.at(now.size() - 1 - s))
        ++s;
    const QVector<Token> bt = Tokenize(before);
    const QVector<Token> nt = Tokenize(now);
    while (p > 0 && !IsBoundary(before, bt, p))
        --p;
    int eb = before.size() - s;
    int en = now.size() - s;
    while (eb < before.size() && (!IsBoundary(before, bt, eb) || !IsBoundary(now, nt, en))) {
        ++eb;
        ++en;
    }
    const QVector<Token> st = Tokenize(source);

    // An element given another name (a paragraph made a heading or a list): only
    // its tags change, what they hold stays as written.
    if (Retag(source, st, before, bt, now, nt, p, eb, en, out))
        return true;

    QVector<int> at;
    if (!MapPositions(source, st, before, bt, {p, eb}, &at))
        return false;
    const int from = at.at(0);
    const int to = std::max(at.at(0), at.at(1));

    // One start tag changed into one of the same name: only its changed attributes.
    auto tagAt = [](const QVector<Token>& tokens, int start, int end) -> const Token* {
        for (const Token& t : tokens)
            if (t.start == start)
                return t.end == end && t.kind == Kind::StartTag ? &t : nullptr;
        return nullptr;
    };
    const Token* was = tagAt(bt, p, eb);
    const Token* is = tagAt(nt, p, en);
    const Token* src = tagAt(st, from, to);
    if (was && is && src && was->name == is->name && src->name == was->name) {
        QString tag;
        if (EditTag(source.mid(from, to - from), before.mid(p, eb - p), now.mid(p, en - p), &tag)) {
            out->append({source.left(from) + tag + source.mid(to), false});
            return true;
        }
    }
    out->append({source.left(from), false});
    out->append({now.mid(p, en - p), true});
    out->append({source.mid(to), false});
    return true;
}

bool Splice(const QString& source, const QString& before, const QString& now, QString* out)
{
    QVector<Segment> segments;
    if (!Splice(source, before, now, &segments))
        return false;
    out->clear();
    for (const Segment& segment : segments)
        *out += segment.text;
    return true;
}

}
