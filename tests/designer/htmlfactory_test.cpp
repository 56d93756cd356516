// The element generators' markup and the page-text helpers.
#include "designer/htmlfactory.h"
#include "foundation/text/texterwb.h"
#include "support/testenv.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// One element and its exact markup. The element is built by a callable, so it is made only when
// the loop reaches the case, and what names the case in a failure message.
struct MarkupCase {
    const char* what;
    std::function<QString()> build;
    const char* markup;
};

// This and the helpers below fill an element's public fields and return its markup, so that a test
// case fits on one line.
QString Form(const char* name, const char* action, const char* method)
{
    CHTMLForm f;
    f.m_strName = QString::fromUtf8(name);
    f.m_strAction = QString::fromUtf8(action);
    f.m_strMethod = QString::fromUtf8(method);
    return f.GetHTML();
}

QString CheckBox(const char* name, const char* value, bool checked)
{
    CHTMLFormCkBox c;
    c.m_strName = QString::fromUtf8(name);
    c.m_strValue = QString::fromUtf8(value);
    c.m_bChecked = checked;
    return c.GetHTML();
}

QString Radio(const char* group, const char* value, bool checked)
{
    CHTMLFormRadio r;
    r.m_strName = QString::fromUtf8(group);
    r.m_strValue = QString::fromUtf8(value);
    r.m_bChecked = checked;
    return r.GetHTML();
}

// The row count chooses the element: the cases with 1 give a single-line input, those with 0, 2 or
// 3 a text area. A text area has no password form, so the flag has no effect there, and size
// becomes its cols.
QString TextField(const char* name, const char* value, bool password, int size, int rows)
{
    CHTMLFormText t;
    t.m_strName = QString::fromUtf8(name);
    t.m_strValue = QString::fromUtf8(value);
    t.m_bPassword = password;
    t.m_nSize = size;
    t.m_nRows = rows;
    return t.GetHTML();
}

// The type goes into the markup as given, capital letter included.
QString Button(const char* name, const char* value, const char* type)
{
    CHTMLFormBtn b;
    b.m_strName = QString::fromUtf8(name);
    b.m_strValue = QString::fromUtf8(value);
    b.m_strType = QString::fromUtf8(type);
    return b.GetHTML();
}

QString Hidden(const char* name, const char* value)
{
    CHTMLFormHidden h;
    h.m_strName = QString::fromUtf8(name);
    h.m_strValue = QString::fromUtf8(value);
    return h.GetHTML();
}

// An anchor has no class of its own; it comes from CHTMLFactory through GetAnchorHTML instead of
// GetHTML.
QString Anchor(const char* name)
{
    CHTMLFactory a;
    a.m_strName = QString::fromUtf8(name);
    return a.GetAnchorHTML();
}

} // namespace

// Compares whole strings, so attribute order and spacing are part of the contract. For example, a
// clear check box keeps a space before its closing bracket while a clear radio button does not.
TEST(HtmlFactory, FormElementMarkup)
{
    const MarkupCase cases[] = {
        {"form", [] { return Form("f1", "/cgi-bin/x.pl", "POST"); },
         "<form method=\"POST\" action=\"/cgi-bin/x.pl\" name=\"f1\"><p>&nbsp</p><p>&nbsp</p></form>"},
        {"form, empty name", [] { return Form("", "path-to-your-cgi", "POST"); },
         "<form method=\"POST\" action=\"path-to-your-cgi\" name=\"\"><p>&nbsp</p><p>&nbsp</p></form>"},
        {"check box checked", [] { return CheckBox("c", "on", true); },
         "<input type=\"checkbox\" name=\"c\" value=\"on\" checked>"},
        {"check box clear", [] { return CheckBox("c", "on", false); },
         "<input type=\"checkbox\" name=\"c\" value=\"on\" >"},
        {"radio selected", [] { return Radio("g", "1", true); }, "<input type=\"radio\" value=\"1\" name=\"g\" checked>"},
        {"radio clear", [] { return Radio("g", "", false); }, "<input type=\"radio\" value=\"\" name=\"g\">"},
        {"password field", [] { return TextField("pw", "", true, 20, 1); },
         "<input type=\"password\" value=\"\" name=\"pw\" size=\"20\">"},
        {"text field", [] { return TextField("t", "abc", false, 8, 1); },
         "<input type=\"text\" value=\"abc\" name=\"t\" size=\"8\">"},
        {"text area", [] { return TextField("t", "abc", true, 30, 3); },
         "<textarea rows=\"3\" name=\"t\" cols=\"30\">abc</textarea>"},
        {"text area, rows 0", [] { return TextField("t", "", false, 30, 0); },
         "<textarea rows=\"0\" name=\"t\" cols=\"30\"></textarea>"},
        {"button", [] { return Button("b", "Submit", "Submit"); },
         "<input type=\"Submit\" value=\"Submit\" name=\"b\">"},
        {"hidden", [] { return Hidden("h", "42"); }, "<input type=\"hidden\" value=\"42\" name=\"h\">"},
        {"anchor", [] { return Anchor("top"); }, "<a name=\"top\"></a>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.build().toStdString(), c.markup) << c.what;
}

// Attribute values get their quotes, opening angle brackets and bare ampersands escaped; closing
// angle brackets stay. Text area content is passed through untouched, although the same element's
// name is escaped.
TEST(HtmlFactory, AttributeValuesAreEscapedAndContentIsNot)
{
    // An ampersand that already starts a character reference is kept, so text typed in escaped
    // form is not escaped twice. In "&#8364; & &#x20AC;" only the middle one becomes &amp;.
    const MarkupCase cases[] = {
        {"quote in a name", [] { return Anchor("a\"b"); }, "<a name=\"a&quot;b\"></a>"},
        {"ampersand in an action", [] { return Form("f", "x.php?a=1&b=2", "GET"); },
         "<form method=\"GET\" action=\"x.php?a=1&amp;b=2\" name=\"f\"><p>&nbsp</p><p>&nbsp</p></form>"},
        {"angle bracket and an entity typed", [] { return Hidden("h", "<b>&amp;"); },
         "<input type=\"hidden\" value=\"&lt;b>&amp;\" name=\"h\">"},
        {"an address typed escaped", [] { return Form("f", "x.php?a=1&amp;b=2", "GET"); },
         "<form method=\"GET\" action=\"x.php?a=1&amp;b=2\" name=\"f\"><p>&nbsp</p><p>&nbsp</p></form>"},
        {"a numeric reference and a bare ampersand", [] { return Hidden("h", "&#8364; & &#x20AC;"); },
         "<input type=\"hidden\" value=\"&#8364; &amp; &#x20AC;\" name=\"h\">"},
        {"quote in a check box value", [] { return CheckBox("c\"", "\"on\"", false); },
         "<input type=\"checkbox\" name=\"c&quot;\" value=\"&quot;on&quot;\" >"},
        {"text area content as typed", [] { return TextField("n&m", "a & \"b\" <i>", false, 10, 2); },
         "<textarea rows=\"2\" name=\"n&amp;m\" cols=\"10\">a & \"b\" <i></textarea>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.build().toStdString(), c.markup) << c.what;
}

TEST(HtmlFactory, ValidityRules)
{
    // A form needs both an action and a method. Each is tested missing while the other is set.
    CHTMLForm form;
    form.m_strAction = QStringLiteral("a");
    EXPECT_FALSE(form.IsValid());
    form.m_strMethod = QStringLiteral("POST");
    EXPECT_TRUE(form.IsValid());
    form.m_strAction.clear();
    EXPECT_FALSE(form.IsValid());

    CHTMLFormText text;
    EXPECT_TRUE(text.IsValid()); // size 20 by default
    text.m_nSize = 0;
    EXPECT_FALSE(text.IsValid());

    // A source alone is not enough for media; it needs a name too.
    CHTMLMedia media;
    media.m_strSource = QStringLiteral("a.wav");
    EXPECT_FALSE(media.IsValid());
    media.m_strName = QStringLiteral("a.wav");
    EXPECT_TRUE(media.IsValid());
    // A hidden field has no required parts and is valid even when nothing was filled in.
    EXPECT_TRUE(CHTMLFormHidden().IsValid());
}

// Covers the embed form, chosen by m_bUseEmbed. Unlike the object form it writes a size, and only
// for the dimensions that were set.
TEST(HtmlFactory, MediaEmbedForm)
{
    CHTMLMedia m;
    m.m_bUseEmbed = true;
    m.m_strSource = QStringLiteral("snd/a b&c.wav");
    // The display switch selects between two different attributes: off writes
    // ShowControls="false", on writes controls="console".
    m.m_bShowDisplay = false;
    m.m_nWidth = 320;
    EXPECT_EQ(m.GetHTML().toStdString(),
              "<embed src=\"snd/a b&amp;c.wav\" autostart=\"false\" ShowControls=\"false\" width=\"320\">");
    m.m_bAutoStart = true;
    m.m_bShowDisplay = true;
    // -1 means not set and leaves the attribute out, whereas 0 is a real size: the second result
    // has height="0" and no width.
    m.m_nWidth = -1;
    m.m_nHeight = 0;
    EXPECT_EQ(m.GetHTML().toStdString(),
              "<embed src=\"snd/a b&amp;c.wav\" autostart=\"true\" controls=\"console\" height=\"0\">");
}

// Without m_bUseEmbed the media becomes an object element with one param row per setting. Rows for
// settings the test never touches show the defaults, such as AutoRewind true and AutoStart false.
// The name turns into the id, the source into FileName.
TEST(HtmlFactory, MediaObjectFormListsNineRowsInOrder)
{
    CHTMLMedia m;
    m.m_strName = QStringLiteral("clip");
    m.m_strSource = QStringLiteral("v.avi");
    m.m_bMute = true;
    m.m_bShowTracker = false;
    m.m_nPlayCount = 3;
    m.m_nWidth = 100; // the object form has no size
    EXPECT_EQ(m.GetHTML().toStdString(),
              "<object align=left classid=CLSID:22D6F312-B0F6-11D0-94AB-0080C74C7E95 id=\"clip\">\r\n"
              "<param name=\"FileName\" value=\"v.avi\">\r\n"
              "<param name=\"AutoRewind\" value=\"true\">\r\n"
              "<param name=\"AutoStart\" value=\"false\">\r\n"
              "<param name=\"ClickToPlay\" value=\"false\">\r\n"
              "<param name=\"Mute\" value=\"true\">\r\n"
              "<param name=\"ShowControls\" value=\"true\">\r\n"
              "<param name=\"ShowDisplay\" value=\"true\">\r\n"
              "<param name=\"ShowTracker\" value=\"false\">\r\n"
              "<param name=\"PlayCount\" value=\"3\">\r\n"
              "</object>");
}

// GetTextBetween looks for a start marker without regard to case and returns the text up to the
// end marker.
TEST(HtmlFactory, GetTextBetweenReadsThePageFile)
{
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("p.htm"));
    ASSERT_TRUE(testenv::WriteFile(page, "<html><head><title>My Page</title>\n"
                                         "<meta\n  http-equiv=keywords content=\"a, b\"></head>"));
    // With an empty opener the result begins after the start marker. With an opener it begins just
    // after the opener that precedes the marker, so searching for http-equiv=keywords with an
    // opening angle bracket returns the whole inside of the tag, from "meta" on.
    struct {
        const char *start, *end, *opener, *result;
    } cases[] = {
        {"<TITLE>", "<", "", "My Page"},
        {"http-equiv=keywords", ">", "<", "meta\n  http-equiv=keywords content=\"a, b\""},
        {"<TITLE>", "#", "", ""},   // no end marker
        {"<BGSOUND", ">", "<", ""}, // no start marker
    };
    for (const auto& c : cases)
        EXPECT_EQ(CHTMLFactory::GetTextBetween(c.start, c.end, c.opener, page).toStdString(), c.result) << c.start;
    // A file that cannot be read gives the same empty result as a marker that is not found, so
    // callers cannot tell the two apart.
    EXPECT_TRUE(CHTMLFactory::GetTextBetween("<TITLE>", "<", "", dir.filePath(QStringLiteral("none.htm"))).isEmpty());

    // White space skipped inside the marker stays out of the result.
    ASSERT_TRUE(testenv::WriteFile(page, "<title >Spaced</title>"));
    // The result has to start where the match really ended. The marker is 7 characters long but
    // matched 8 in the page; counting 7 would have returned ">Spaced".
    EXPECT_EQ(CHTMLFactory::GetTextBetween("<TITLE>", "<", "", page), QByteArray("Spaced"));
}

// Reads one attribute out of an element's inner text, such as GetTextBetween returns when given an
// opener. The marker includes the equals sign and matches in either case.
TEST(HtmlFactory, GetAttributeValue)
{
    // In double quotes the value runs to the closing quote, and an unclosed quote gives nothing.
    // Without them it runs to the next space or the end of the text, so "abc def" gives abc.
    // Single quotes are not stripped: they come back as part of the value.
    struct {
        const char *element, *marker, *value;
    } cases[] = {
        {"meta name=x content=\"a, b\" x", "content=", "a, b"},
        {"meta CONTENT=abc def", "content=", "abc"},
        {"meta content=abc", "content=", "abc"},
        {"meta content='a\tb' c", "content=", "'a\tb'"},
        {"meta content=\"open", "content=", ""},
        {"meta name=x", "content=", ""},
        {"bgsound\n src=\"t.mid\" loop", "SRC=", "t.mid"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CHTMLFactory::GetAttributeValue(c.element, c.marker).toStdString(), c.value) << c.element;
}

// The key identifies a tag. If the page has it, the whole tag around the key is replaced, from its
// opening to its closing bracket; if not, the markup goes in just before the end marker.
TEST(HtmlFactory, UpdateTagInText)
{
    // Line ends differ between the two paths: a newly inserted markup has its line feed turned
    // into CR LF, a replacing one keeps it as given. A page with neither key nor end marker stays
    // as it is, and so does one whose tag is never closed. If the key has no opening bracket
    // before it, the markup follows the next closing bracket.
    struct {
        const char *page, *key, *markup, *result;
    } cases[] = {
        {"<html><head><title>t</title></head><body>", "http-equiv=keywords",
         "<meta http-equiv=keywords content=\"x\">\n",
         "<html><head><title>t</title><meta http-equiv=keywords content=\"x\">\r\n</head><body>"},
        {"<html><HEAD><BGSOUND src=\"a.wav\"></HEAD>", "<BGSOUND", "<bgsound src=\"b.wav\">\n",
         "<html><HEAD><bgsound src=\"b.wav\">\n</HEAD>"},
        {"<html><body>no head end", "<BGSOUND", "<bgsound src=\"b.wav\">", "<html><body>no head end"},
        {"<meta\n http-equiv=keywords content=old></head>", "http-equiv=keywords",
         "<meta http-equiv=keywords content=new>", "<meta http-equiv=keywords content=new></head>"},
        {"<bgsound src=x", "<BGSOUND", "<bgsound>", "<bgsound src=x"},   // no closing bracket
        {"x http-equiv=keywords>", "http-equiv=keywords", "<m>", "x http-equiv=keywords><m>"}, // no opener
    };
    for (const auto& c : cases) {
        QByteArray page = c.page;
        // The texter edits the byte array it was given, which is why page can be compared
        // afterwards. The array must outlive it.
        CTexterWB text(page);
        // True comes back even for the pages that stay unchanged, so the result does not say
        // whether anything was replaced or inserted.
        EXPECT_TRUE(CHTMLFactory::UpdateTagInText(c.key, c.markup, text, "</head>"));
        EXPECT_EQ(page.toStdString(), c.result) << c.page;
    }
}

TEST(HtmlFactory, ConvertLineEndsPutsCrBeforeEveryLf)
{
    // The conversion does not look at what precedes a line feed, so an existing CR LF ends up with
    // two CRs. Give it text with bare line feeds only.
    EXPECT_EQ(ConvertLineEnds("a\nb\r\nc"), QByteArray("a\r\nb\r\r\nc"));
}

TEST(HtmlFactory, HeadAndFrameMarkup)
{
    CHTMLHead head;
    // The same head object is used twice: the second call replaces the first sound entirely,
    // including its endless loop.
    head.SetBackgroundSound(QStringLiteral("tune.mid"), true);
    EXPECT_EQ(head.GetHTML().toStdString(), "<bgsound src=\"tune.mid\" loop=\"infinite\">");
    head.SetBackgroundSound(QStringLiteral("a.wav"), false);
    EXPECT_EQ(head.GetHTML().toStdString(), "<bgsound src=\"a.wav\">");

    // Frame attributes are written only when they say something: an empty name or source is left
    // out, automatic scrolling writes no attribute, and noresize appears only for a frame that is
    // not resizable.
    struct {
        const char *name, *source;
        short scrolling;
        bool resizable;
        const char* markup;
    } cases[] = {
        {"", "", CHTMLFrame::ScrollAuto, true, "<frame marginwidth=\"0\" marginheight=\"0\">\r\n"},
        {"left", "nav.htm", CHTMLFrame::ScrollYes, false,
         "<frame marginwidth=\"0\" marginheight=\"0\" name=\"left\" src=\"nav.htm\" scrolling=\"yes\" noresize>\r\n"},
        {"", "b.htm", CHTMLFrame::ScrollNo, true,
         "<frame marginwidth=\"0\" marginheight=\"0\" src=\"b.htm\" scrolling=\"no\">\r\n"},
    };
    for (const auto& c : cases) {
        CHTMLFrame frame;
        frame.m_strName = QString::fromUtf8(c.name);
        frame.m_strSource = QString::fromUtf8(c.source);
        frame.m_nScrolling = c.scrolling;
        frame.m_bResizable = c.resizable;
        EXPECT_EQ(frame.GetHTML().toStdString(), c.markup) << c.name << c.source;
    }
    // Margins are the exception and are written even at their default of 0, as the cases above
    // show. Using 4 and 7 reveals a mix-up of width and height.
    CHTMLFrame margins;
    margins.m_nMarginWidth = 4;
    margins.m_nMarginHeight = 7;
    EXPECT_EQ(margins.GetHTML().toStdString(), "<frame marginwidth=\"4\" marginheight=\"7\">\r\n");

    CHTMLButton button;
    EXPECT_FALSE(button.IsValid());
    button.m_strName = QStringLiteral("b");
    button.m_strSource = QStringLiteral("b.gif");
    EXPECT_TRUE(button.IsValid());
}

// Builds every case from the same three frames, so only the layout number changes the nesting, the
// sizes and how many frames are used.
TEST(HtmlFactory, FramesetLayouts)
{
    const std::string f1 = "<frame marginwidth=\"0\" marginheight=\"0\" src=\"1.htm\">\r\n";
    const std::string f2 = "<frame marginwidth=\"0\" marginheight=\"0\" src=\"2.htm\">\r\n";
    const std::string f3 = "<frame marginwidth=\"0\" marginheight=\"0\" src=\"3.htm\">\r\n";
    // The closing part is common to all layouts: it ends the outer frameset, adds the text for
    // browsers without frames and closes the page.
    const std::string tail =
        "</frameset>\r\n<noframes>Your browser does not support frames\r\n</noframes></html>\r\n";
    // Each body starts inside the still open outer frameset tag, hence the leading space before
    // cols or rows. In the two mixed layouts the first frame takes 30% and the other two share the
    // rest in an inner frameset, again split 30 to 70, whose own closing tag is part of the body.
    struct {
        short layout;
        std::string body;
    } cases[] = {
        {CHTMLFrameset::TwoColumns, " cols=\"30%,70%\">\r\n" + f1 + f2},
        {CHTMLFrameset::TwoRows, " rows=\"30%,70%\">\r\n" + f1 + f2},
        {CHTMLFrameset::ColumnThenRows,
         " cols=\"30%,70%\">\r\n" + f1 + "<frameset rows=\"30%,70%\">\r\n" + f2 + f3 + "</frameset>\r\n"},
        {CHTMLFrameset::RowThenColumns,
         " rows=\"30%,70%\">\r\n" + f1 + "<frameset cols=\"30%,70%\">\r\n" + f2 + f3 + "</frameset>\r\n"},
        {CHTMLFrameset::ThreeColumns, " COLS=\"33%,33%,34%\">\r\n" + f1 + f2 + f3},
        {CHTMLFrameset::ThreeRows, " rows=\"33%,33%,34%\">\r\n" + f1 + f2 + f3},
    };
    for (const auto& c : cases) {
        CHTMLFrameset set;
        set.m_nLayout = c.layout;
        set.m_frame1.m_strSource = QStringLiteral("1.htm");
        set.m_frame2.m_strSource = QStringLiteral("2.htm");
        // The third source is set for the two-frame layouts as well, which proves that they ignore
        // it.
        set.m_frame3.m_strSource = QStringLiteral("3.htm");
        EXPECT_EQ(set.GetHTML().toStdString(), "<html><frameset" + c.body + tail) << c.layout;
    }
}

// The file version applies the same replace-or-insert rule and writes the page back, so the test
// reads the file again instead of trusting the return value.
TEST(HtmlFactory, UpdateTagInFileRewritesThePage)
{
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("p.htm"));
    ASSERT_TRUE(testenv::WriteFile(page, "<html><head><BGSOUND src=\"a.wav\"></head></html>"));
    EXPECT_TRUE(CHTMLFactory::UpdateTagInFile("<BGSOUND", "<bgsound src=\"b.wav\">", page, "</head>"));
    QByteArray text;
    ASSERT_TRUE(ReadFileText(page, text));
    EXPECT_EQ(text, QByteArray("<html><head><bgsound src=\"b.wav\"></head></html>"));

    // A markup that is no whole element gets the key added.
    ASSERT_TRUE(testenv::WriteFile(page, "<head></head>"));
    // The markup lacks its closing bracket, so the key is appended to it before it is inserted in
    // front of the end marker: "<meta a=1" and "<x>" become "<meta a=1<x>".
    EXPECT_TRUE(CHTMLFactory::UpdateTagInFile("<x>", "<meta a=1", page, "</head>"));
    ASSERT_TRUE(ReadFileText(page, text));
    EXPECT_EQ(text, QByteArray("<head><meta a=1<x></head>"));

    // Unlike the in-memory version, this one can fail: a page that cannot be read gives false.
    EXPECT_FALSE(CHTMLFactory::UpdateTagInFile("<x>", "<y>", dir.filePath(QStringLiteral("none.htm")), "</head>"));
}

TEST(HtmlFactory, ReadFileTextStopsAtTheFirstZeroByte)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("z.htm"));
    // The explicit length of 5 is needed, because a QByteArray made from the bare literal would
    // end at the zero byte and the file would hold only "ab".
    ASSERT_TRUE(testenv::WriteFile(path, QByteArray("ab\0cd", 5)));
    // Starting with a non-empty text shows that reading replaces the content and does not append
    // to it.
    QByteArray text = "old";
    ASSERT_TRUE(ReadFileText(path, text));
    EXPECT_EQ(text, QByteArray("ab"));
    // On failure the output is emptied too, so the "ab" from the previous read cannot be mistaken
    // for this file's content.
    EXPECT_FALSE(ReadFileText(dir.filePath(QStringLiteral("none")), text));
    EXPECT_TRUE(text.isEmpty());
}
