/*
 * Checks helpers that split, search, convert and sort texts, that pull links out of HTML, and a
 * list that owns its items and keeps a cursor. Many of the helpers return a success flag and hand
 * their result back through a reference argument. The tests therefore fill that argument
 * beforehand, to tell whether it is overwritten, appended to or left alone.
 */
#include "foundation/text/linkscan.h"
#include "foundation/text/stringutil.h"

#include <QHash>
#include <QRandomGenerator>
#include "foundation/script/tokenlist.h"

#include <gtest/gtest.h>

namespace {

// SplitFirst moves the part before the first separator into head and keeps the remainder in rest.
// When there is no separator it returns false and must leave both untouched.
TEST(StringUtil, SplitFirstWalksAList)
{
    QString head = QStringLiteral("x"), rest = QStringLiteral("abc");
    EXPECT_FALSE(SplitFirst(head, rest, QLatin1Char(';')));
    EXPECT_EQ(head, QStringLiteral("x"));
    EXPECT_EQ(rest, QStringLiteral("abc"));

    // The loop takes "a" and then the empty item between the two separators. On the third call no
    // separator is left, so "b" is still in rest and has to be added after the loop.
    rest = QStringLiteral("a;;b");
    QStringList items;
    while (SplitFirst(head, rest, QLatin1Char(';')))
        items << head;
    items << rest;
    EXPECT_EQ(items, QStringList({QStringLiteral("a"), QString(), QStringLiteral("b")}));

    rest = QStringLiteral(";end;");
    EXPECT_TRUE(SplitFirst(head, rest, QLatin1Char(';')));
    EXPECT_TRUE(head.isEmpty());
    EXPECT_TRUE(SplitFirst(head, rest, QLatin1Char(';')));
    EXPECT_EQ(head, QStringLiteral("end"));
    EXPECT_TRUE(rest.isEmpty());
}

// Searches backwards for a match that begins at or before start; -1 means from the end.
TEST(StringUtil, ReverseFind)
{
    // "c" in "abc" begins at 2, so a start of 1 misses it. In "abab" a start of 3 gives 2 and a
    // start of 1 gives 0. A start past the end is cut down to the text, and an empty text or
    // pattern finds nothing.
    const struct {
        const char* s;
        const char* text;
        int start;
        int expected;
    } cases[] = {{"abc", "a", -1, 0}, {"abc", "c", 1, -1}, {"abab", "ab", 3, 2}, {"abab", "ab", 1, 0},
                 {"abc", "c", 99, 2}, {"", "a", -1, -1}, {"abc", "", -1, -1}, {"aBc", "b", -1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(QLatin1String(c.s), QLatin1String(c.text)).arg(c.start).toStdString());
        EXPECT_EQ(ReverseFind(QString::fromLatin1(c.s), QString::fromLatin1(c.text), c.start), c.expected);
    }
}

TEST(StringUtil, SmallConversions)
{
    EXPECT_EQ(IntToStr(-42), QStringLiteral("-42"));
    QString s = QStringLiteral("n=");
    AppendInt(s, 7);
    EXPECT_EQ(s, QStringLiteral("n=7"));
    // True cuts from the front and false from the end; a count above the length empties the text.
    CutChars(s, 2, true);
    EXPECT_EQ(s, QStringLiteral("7"));
    s = QStringLiteral("abcdef");
    CutChars(s, 2, false);
    EXPECT_EQ(s, QStringLiteral("abcd"));
    CutChars(s, 10, true);
    EXPECT_TRUE(s.isEmpty());
    s = QStringLiteral(" \t a b\r\n");
    TrimBoth(s);
    EXPECT_EQ(s, QStringLiteral("a b"));

    // An empty text passes as all digits, so a caller that needs a number has to check for
    // emptiness itself.
    EXPECT_TRUE(IsAllDigits(QString()));
    EXPECT_TRUE(IsAllDigits(QStringLiteral("0129")));
    EXPECT_FALSE(IsAllDigits(QStringLiteral("12a")));
    EXPECT_TRUE(IsAllLetters(QStringLiteral("abXY")));
    EXPECT_FALSE(IsAllLetters(QStringLiteral("ab1")));

    // Leading blanks and a sign are read, and reading stops at the first other character. No
    // digits give 0, and values out of range stop at the limits of int. The lowest int is written
    // as a subtraction because 2147483648 does not fit an int.
    const struct {
        const char* text;
        int value;
    } ints[] = {{"12abc", 12}, {"  -7", -7}, {"x1", 0}, {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1}};
    for (const auto& c : ints)
        EXPECT_EQ(DecimalToInt(QString::fromLatin1(c.text)), c.value) << c.text;

    // Items are appended to what the list holds, and the closing semicolon adds an empty last
    // item.
    QStringList parts{QStringLiteral("kept")};
    SplitAtSemicolons(QStringLiteral("a;;b;"), parts);
    EXPECT_EQ(parts, QStringList({QStringLiteral("kept"), QStringLiteral("a"), QString(), QStringLiteral("b"), QString()}));
}

// The value is the first quoted text after the attribute's name, wherever it stands. So an
// unquoted href followed by title="Home" gives "Home", and a quote that never closes gives the
// rest of the tag.
TEST(LinkScan, QuotedAttribute)
{
    const struct {
        const char* tag;
        bool found;
        const char* value;
    } cases[] = {
        {"<A HREF=\"page.htm\">", true, "page.htm"},
        {"<a href=page.htm>", true, ""},
        {"<a href=page.htm title=\"Home\">", true, "Home"},
        {"<a href=\"\" title=\"x\">", true, ""},
        {"<a href=\"open", true, "open"},
        {"<img src=\"x.gif\">", false, ""},
        {"<link rel=\"x\" xhrefy=\"y\">", true, "y"}, // not a whole-word match
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        // The old content must go even when the attribute is not found.
        QString out = QStringLiteral("stale");
        EXPECT_EQ(GetQuotedAttribute(QString::fromLatin1(c.tag), QStringLiteral("href"), out), c.found);
        EXPECT_EQ(out, QString::fromLatin1(c.value));
    }
}

// Links come in page order with repeats kept. The mail address is left to ExtractMailAddresses,
// the image is no link, and of the two menu entries only the one with a full web address is taken.
TEST(LinkScan, ExtractLinks)
{
    const QString page = QStringLiteral(
        "<html><body>> <a href=\"mailto:me@x.org\">mail</a>\n"
        "<A HREF=\"next.htm#top\">next</A> <img src=\"i.gif\">\n"
        "<select><option value=\"http://example.org/\">Ex</option><option value=\"local.htm\">L</option></select>\n"
        "<a href=\"next.htm#top\">again</a></body></html>");
    QStringList links;
    EXPECT_TRUE(ExtractLinks(page, QStringLiteral("href"), links));
    EXPECT_EQ(links, QStringList({QStringLiteral("next.htm#top"), QStringLiteral("http://example.org/"),
                                  QStringLiteral("next.htm#top")}));

    QStringList mail;
    EXPECT_TRUE(ExtractMailAddresses(page, QStringLiteral("href"), mail));
    EXPECT_EQ(mail, QStringList({QStringLiteral("me@x.org")}));

    // A noindex marker ahead of all links gives false and an empty list.
    QStringList none;
    EXPECT_FALSE(ExtractLinks(QStringLiteral("<meta name=\"robots\" content=\"noindex\">") + page, QStringLiteral("href"), none));
    EXPECT_TRUE(none.isEmpty());
    // Links before the marker stay; the result is still false.
    EXPECT_FALSE(ExtractLinks(QStringLiteral("<a href=\"a.htm\"><meta content=\"NOINDEX\"><a href=\"b.htm\">"),
                              QStringLiteral("href"), none));
    EXPECT_EQ(none, QStringList({QStringLiteral("a.htm")}));

    QStringList prior{QStringLiteral("given")};
    EXPECT_TRUE(ExtractLinks(QStringLiteral("no tags at all"), QStringLiteral("href"), prior));

}

// An unquoted value runs up to the '>' and so keeps the slash in "up.html/". References need their
// semicolon: "&copy=3" stays as it is, while "&#38;" becomes '&' and "&#x34;" becomes '4'.
TEST(LinkScan, ExtractLinksReadsValuesAsHtmlWritesThem)
{
    const struct {
        const char* page;
        QStringList links;
        const char* base;
    } cases[] = {
        {"<a href=\"d.html\"><a href='s.html'><a href=u.html><a\nhref = \"sp.html\" ><a HREF=up.html/>",
         {"d.html", "s.html", "u.html", "sp.html", "up.html/"}, ""},
        // Character references decoded; an unknown one stays.
        {"<a href=\"q?a=1&amp;b=2&copy=3&#38;c=&#x34;\"><a href='&lt;&#0;&quot;'>", {"q?a=1&b=2&copy=3&c=4", "<\ufffd\""}, ""},
        // The attribute by its name only, not inside another name or value.
        {"<a data-href=\"no.html\" title=\"href=x\" href=\"yes.html\"><a hreflang=\"en\">", {"yes.html"}, ""},
        // Empty values, bare attributes and mail links add nothing.
        {"<a href=\"\"><a href><a href=\"MAILTO:me@x.org\"><a href=\"z.html\">", {"z.html"}, ""},
        // Comments, scripts and style sheets hold no link.
        {"<!-- <a href=\"c.html\"> --><script>x='<a href=\"s.html\">'</script><style>a{}</style><a href=\"t.html\">",
         {"t.html"}, ""},
        // The base address is no link; the first one counts.
        {"<base href=\"/docs/\"><base href=\"/other/\"><a href=\"a.html\">", {"a.html"}, "/docs/"},
        // A jump menu's entries.
        {"<option value='http://example.org/'>x</option><option value=local.html>", {"http://example.org/"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        QStringList links;
        // Starts empty, so pages without a base tag must leave it that way.
        QString base;
        EXPECT_EQ(ExtractLinks(QString::fromUtf8(c.page), QStringLiteral("href"), links, &base), !c.links.isEmpty());
        EXPECT_EQ(links, c.links);
        EXPECT_EQ(base, QString::fromUtf8(c.base));
    }
    // A comment marked noindex ends the walk as a tag does.
    QStringList none;
    EXPECT_FALSE(ExtractLinks(QStringLiteral("<!--noindex--><a href=\"a.html\">"), QStringLiteral("href"), none));
    EXPECT_TRUE(none.isEmpty());
    // 1114112 is 0x110000, one past the last Unicode code point, and D800 is half of a surrogate
    // pair. Both turn into the replacement character. A reference without digits or without a
    // semicolon is kept as text.
    EXPECT_EQ(DecodeCharacterReferences(QStringLiteral("&#1114112;&#xD800;&#;&amp")), QStringLiteral("\ufffd\ufffd&#;&amp"));
}

// Tags keep their brackets. Of the texts, "lead" and "tail" are not delivered, as they do not lie
// between two tags; the list begins with an empty item instead.
TEST(LinkScan, SplitTagsAndTexts)
{
    QStringList tags;
    EXPECT_TRUE(SplitTags(QStringLiteral("x<b>bold</b>y"), tags));
    EXPECT_EQ(tags, QStringList({QStringLiteral("<b>"), QStringLiteral("</b>")}));
    QStringList texts;
    EXPECT_TRUE(SplitTextBetweenTags(QStringLiteral("lead<b>bold</b>tail"), texts));
    EXPECT_EQ(texts, QStringList({QString(), QStringLiteral("bold")}));
}

// Counts its living instances in a number owned by the test, which makes each deletion by the list
// visible. The override on the destructor compiles only while the base destructor is virtual,
// which deleting through a base pointer needs.
struct Counted : CTokenListItem {
    explicit Counted(int* alive) : m_alive(alive) { ++*m_alive; }
    ~Counted() override { --*m_alive; }
    int* m_alive;
};

TEST(TokenList, CursorAndOwnership)
{
    // Declared outside the block so that it outlives the list, whose destructor still counts down
    // at the closing brace.
    int alive = 0;
    {
        CTokenList list;
        EXPECT_EQ(list.GetPosition(), -1);
        EXPECT_EQ(list.Next(), nullptr);
        EXPECT_EQ(list.SetPosition(0), nullptr);
        list.Add(new Counted(&alive));
        list.Add(new Counted(&alive));
        EXPECT_EQ(alive, 2);
        // Adding does not move the cursor; it stays before the first element.
        EXPECT_EQ(list.GetPosition(), -1);
        EXPECT_EQ(list.Next(), list.GetAt(0)); // from before the first element

        // A move past either end returns null and leaves the cursor where it was, so after the
        // failed Next it is still at 1 and Prev gives element 0.
        EXPECT_EQ(list.SetPosition(1), list.GetAt(1));
        EXPECT_EQ(list.Next(), nullptr);
        EXPECT_EQ(list.GetPosition(), 1);
        EXPECT_EQ(list.Prev(), list.GetAt(0));
        EXPECT_EQ(list.Prev(), nullptr);
        EXPECT_EQ(list.GetPosition(), 0);
        EXPECT_EQ(list.SetPosition(2), nullptr);
        EXPECT_EQ(list.GetPosition(), 0);

        list.RemoveAll();
        EXPECT_EQ(alive, 0);
        EXPECT_EQ(list.GetPosition(), -1);
        // Left in the list on purpose: the destructor has to delete it.
        list.Add(new Counted(&alive));
    }
    EXPECT_EQ(alive, 0);
}

// The order is that of the UTF-8 bytes: capitals come before small letters, and the accented
// letter, whose first byte is c3, comes after all ASCII. True sorts downwards.
TEST(StringUtil, SortStrings)
{
    QStringList up{"b", "B", "a"};
    SortStrings(up, false);
    EXPECT_EQ(up, QStringList({"B", "a", "b"}));
    QStringList down{"b", "B", "a", QString::fromUtf8("\xc3\xa9")};
    SortStrings(down, true);
    EXPECT_EQ(down, QStringList({QString::fromUtf8("\xc3\xa9"), "b", "a", "B"}));
    QStringList empty;
    SortStrings(empty, false);
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(QuoteText(QStringLiteral("a b")), QStringLiteral("\"a b\""));
}
// Long lists sorted by several threads: the order of SortStrings (UTF-8 bytes),
// equal texts kept in their order, with and without characters above U+FFFF.
TEST(StringUtil, SortInUtf8OrderByThreadsKeepsTheOrderOfOneStableSort)
{
    const QString alphabet = QString::fromUtf8("aAbz_9 (\xc3\xa9\xef\xbc\xa1");
    // In UTF-8 a character above U+FFFF sorts after all lower ones. In UTF-16 it begins with a
    // surrogate, which is below the units from E000 on. Together with the alphabet's last
    // character, whose lead byte is ef, it exposes a sort that compares QChars directly.
    const QString astral = QString::fromUtf8("\xf0\x9f\x98\x80");
    QRandomGenerator random(17);
    for (bool withAstral : {false, true}) {
        // Ten characters in texts of one to four make at most 10 + 100 + 1000 + 10000 = 11110
        // different texts, so 60000 of them surely contain many equal ones, which the stability
        // check needs.
        QStringList texts;
        for (int i = 0; i < 60000; ++i) {
            QString text;
            text.reserve(8); // its own copy, even of a text made of one piece
            const int length = 1 + int(random.bounded(4));
            for (int k = 0; k < length; ++k)
                text += withAstral && random.bounded(8) == 0 ? astral : QString(alphabet[random.bounded(alphabet.size())]);
            texts << text;
        }
        QStringList want = texts;
        SortStrings(want, false);
        for (int threads : {1, 3, 4}) {
            // Copying the list shares the texts' data, so the address of its characters identifies
            // each copy while it is moved about.
            QStringList got = texts;
            // Which copy of an equal text is where: each one's place in the input.
            QHash<const QChar*, int> place;
            for (int i = 0; i < got.size(); ++i)
                place.insert(got[i].constData(), i);
            SortInUtf8Order(got, threads);
            ASSERT_EQ(got, want) << threads << " threads";
            // Equal neighbours must still have rising places from the input; that is what makes
            // the sort stable.
            for (int i = 1; i < got.size(); ++i) {
                if (got[i] == got[i - 1]) {
                    ASSERT_LT(place.value(got[i - 1].constData()), place.value(got[i].constData()))
                        << threads << " threads, at " << i;
                }
            }
        }
    }
}
}
