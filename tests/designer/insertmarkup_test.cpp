// The markup of the table and image dialogs, the hyperlink type swap and the
// picture-name test.
#include "designer/insertmarkup.h"

#include <gtest/gtest.h>

namespace {

// The expected body is built here, apart from the code under test. cellAttr is pasted straight
// after td, so it must bring its own leading blank.
QByteArray Rows(const QByteArray& ind, int rows, int columns, const QByteArray& cellAttr = {})
{
    QByteArray text;
    for (int r = 0; r < rows; ++r) {
        text += ind + "  <tr>\r\n";
        for (int c = 0; c < columns; ++c)
            text += ind + "    <td" + cellAttr + ">&nbsp;</td>\r\n";
        text += ind + "  </tr>\r\n";
    }
    return text;
}

} // namespace

TEST(TableMarkup, AttributesRowsAndIndent)
{
    struct Case {
        const char* what;
        CTableSpec spec;
        QByteArray expected;
    };
    CTableSpec plain;
    CTableSpec clamped;
    // Rows and columns are held to 1 to 500 and a negative border becomes 0, so this spec comes
    // out as 1 row of 500 cells with border 0.
    clamped.rows = 0;
    clamped.columns = 600;
    clamped.border = -3;
    CTableSpec full;
    full.indent = "\t\t   ";
    // The caption is expected back unescaped, markup included, unlike the alt text in the image
    // test below.
    full.caption = "Prices & <b>costs</b>";
    full.width = 80;
    full.rows = 1;
    full.columns = 1;
    full.cellSpacing = 2;
    full.cellPadding = 4;
    full.border = 0;
    full.tableColorAuto = false;
    // The low byte is red, so the bytes turn round on the way to HTML: 0x0080FF is written as
    // #FF8000.
    full.tableColor = 0x0080FF; // red FF, green 80, blue 00
    full.cellColorAuto = false;
    full.cellColor = 0xFFFFFF;
    CTableSpec pixels = plain;
    pixels.width = 80;
    pixels.percent = false;
    // Width, spacing and padding are left out when below one; border is different and is written
    // even as 0.
    CTableSpec negative = plain;
    negative.width = -5;
    negative.cellSpacing = -1;
    negative.cellPadding = 0;

    const Case cases[] = {
        {"defaults", plain, "\r\n<table border=\"1\">\r\n" + Rows("", 2, 2) + "</table>\r\n"},
        {"clamped", clamped, "\r\n<table border=\"0\">\r\n" + Rows("", 1, 500) + "</table>\r\n"},
        {"everything",
         full,
         "\r\n\t\t   <table bgColor=\"#FF8000\" width=\"80%\" border=\"0\" cellspacing=\"2\" cellpadding=\"4\">"
         "<caption>Prices & <b>costs</b></caption><tbody>\r\n" +
             Rows("\t\t   ", 1, 1, " bgColor=\"#FFFFFF\"") + "\t\t   </tbody></table>\r\n"},
        {"pixels", pixels, "\r\n<table width=\"80\" border=\"1\">\r\n" + Rows("", 2, 2) + "</table>\r\n"},
        {"nothing below one", negative, "\r\n<table border=\"1\">\r\n" + Rows("", 2, 2) + "</table>\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildTableHTML(c.spec), c.expected) << c.what;
    // The limits again with rows and columns swapped: 600 rows become 500 and -2 columns become 1,
    // which gives 500 cells.
    clamped.rows = 600;
    clamped.columns = -2;
    EXPECT_EQ(BuildTableHTML(clamped).count("<tr>"), 500);
    EXPECT_EQ(BuildTableHTML(clamped).count("<td>"), 500);
}

TEST(ImageMarkup, FieldsInOrderAsTypedAndEscaped)
{
    CImageSpec only;
    only.source = "a.gif";
    EXPECT_EQ(BuildImageHTML(only), "<img src=\"a.gif\">");
    // Without a source there is no tag at all.
    EXPECT_EQ(BuildImageHTML(CImageSpec()), "");

    CImageSpec all;
    // Quotes and ampersands are escaped, but the blank stays a blank and is not percent-encoded.
    all.source = "pics/a b.gif?x=1&y=\"2\"";
    all.alt = "Tom & \"Jerry\" <3";
    all.border = "0";
    all.hspace = "5";
    all.vspace = "six";
    all.width = "100";
    all.height = "50%";
    all.align = "absmiddle";
    EXPECT_EQ(BuildImageHTML(all),
              "<img src=\"pics/a b.gif?x=1&amp;y=&quot;2&quot;\" alt=\"Tom &amp; &quot;Jerry&quot; &lt;3\" "
              "border=\"0\" hspace=\"5\" vspace=\"six\" width=\"100\" height=\"50%\" align=\"absmiddle\">");
}

TEST(LinkType, TheKnownPrefixIsSwappedIgnoringCase)
{
    // type is the position of the new prefix in the link type list; position 0 has no prefix, so
    // switching to it just strips the old one.
    struct Case {
        const char* url;
        int type;
        const char* expected;
    };
    // An address with no known prefix gains the new one, and an empty address becomes the bare
    // prefix.
    const Case cases[] = {
        {"http://x.org/", 2, "ftp://x.org/"},
        {"x.org", 4, "http://x.org"},
        {"HTTPS://X.org/A", 4, "http://X.org/A"},
        {"mailto:me@x.org", 0, "me@x.org"},
        {"http://", 6, "mailto:"},
        {"https://a", 5, "https://a"},
        {"wais:w", 1, "file://w"},
        {"", 9, "wais:"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChangeLinkType(QString::fromUtf8(c.url), c.type), QString::fromUtf8(c.expected)) << c.url;
    EXPECT_EQ(LinkTypeNames().size(), LinkTypePrefixes().size());
    EXPECT_EQ(LinkTypeNames()[4], "http:");
}

TEST(InsertHelpers, SymbolEntitiesAndPictureNames)
{
    // Ids 1060 to 1079 have an entity; the neighbours on both sides, 1059 and 1080, must give an
    // empty string.
    EXPECT_EQ(SymbolEntity(1060), "&nbsp;");
    EXPECT_EQ(SymbolEntity(1062), "&euro;");
    EXPECT_EQ(SymbolEntity(1078), "&amp;");
    EXPECT_EQ(SymbolEntity(1079), "&infin;");
    EXPECT_EQ(SymbolEntity(1080), "");
    EXPECT_EQ(SymbolEntity(1059), "");

    for (const char* yes : {"a.gif", "/x/B.JPEG", "c.Png", "d.tga", "e.cmp", "f.tar.tif"})
        EXPECT_TRUE(IsImageFileName(QString::fromUtf8(yes))) << yes;
    // Just the last suffix of the file name counts: a dot in a folder name does not, nor does a
    // bare gif without a dot.
    for (const char* no : {"a.txt", "gif", "a.gif.bak", "/pics.gif/readme", "a.", ""})
        EXPECT_FALSE(IsImageFileName(QString::fromUtf8(no))) << no;
}
