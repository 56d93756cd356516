// Server code through the designer's source filter, and the page encodings.
#include "designer/pagecodec.h"
#include "designer/sourcefilter.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
// What the component would give back for the filtered text: attribute names that
// hold a placeholder get an empty value, line breaks become LF.
QString AsComponentSerialises(QString filtered)
{
    filtered.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    static const QRegularExpression nameToken(QStringLiteral("(<input[^>]*?qsrv[0-9a-f]+n\\d+q[a-z]*)(>)"));
    filtered.replace(nameToken, QStringLiteral("\\1=\"\"\\2"));
    return filtered;
}
}

TEST(SourceFilter, EachPlaceHoldsItsBlockAndGivesItBackUnchanged)
{
    struct Case {
        const char* page;
        const char* filteredForm; // how the block stands in the filtered text, "%" for the token
    };
    const Case cases[] = {
        {"<body><% Response.Write(\"x\") %></body>", "<body><!--%--></body>"},
        {"<a href=\"<%= url %>\">x</a>", "<a href=\"%\">x</a>"},
        {"<a href=<%= url %>>x</a>", "<a href=%>x</a>"},
        {"<input <% If c Then %>>", "<input %>"},
        {"<!-- <% x %> -->", "<!-- % -->"},
        // Server code the author commented out stays commented out.
        {"a<!--<?php echo 1; ?>-->b", "a<!--%-->b"},
        {"<!--<% x %>-->", "<!--%-->"},
        {"<!--<%%>-->", "<!--%-->"},
        {"<script>var a = '<%= v %>';</script>", "<script>var a = '%';</script>"},
        {"<title><%= t %></title>", "<title>%</title>"},
        {"<p><?php echo 1; ?></p>", "<p><!--%--></p>"},
        {"<p><% unterminated", "<p><!--%-->"},
        {"<% s = \"%>\" %>", "<!--%-->\" %>"}, // the first closing mark ends a block, as on the server
    };
    for (const Case& c : cases) {
        CSourceFilter filter;
        const QString page = QString::fromUtf8(c.page);
        const QString filtered = filter.FilterIn(page, 26);
        EXPECT_EQ(filter.GetBlockCount(), 1) << c.page;
        QString form = filtered;
        form.replace(QRegularExpression(QStringLiteral("qsrv[0-9a-f]+n0q")), QStringLiteral("%"));
        EXPECT_EQ(form.toStdString(), c.filteredForm) << c.page;
        EXPECT_EQ(filter.FilterOut(filtered).toStdString(), c.page);
    }
}

TEST(SourceFilter, CommentedOutBlocksBesideLiveOnesKeepTheirComment)
{
    const char* pages[] = {
        "<p><% live %><!--<% off %>--></p>",
        "<!--<?php off(); ?>--><?php on(); ?>",
        "<!--<% a %><% b %>-->\r\n<% c %>",
        "<!--<!--<% x %>-->-->",
    };
    for (const char* p : pages) {
        CSourceFilter filter;
        const QString page = QString::fromUtf8(p);
        const QString serialised = AsComponentSerialises(filter.FilterIn(page, 16));
        EXPECT_EQ(filter.FilterOut(serialised).toStdString(), p);
    }
}

TEST(SourceFilter, AttributeNamePlaceholdersLoseTheValueTheComponentAdds)
{
    const QString page = QStringLiteral("<input type=\"checkbox\" <% If c Then %>checked<% End If %>>\r\n<p>x</p>\r\n");
    CSourceFilter filter;
    const QString serialised = AsComponentSerialises(filter.FilterIn(page, 16));
    EXPECT_TRUE(serialised.contains(QLatin1String("=\"\">")));
    EXPECT_EQ(filter.FilterOut(serialised), page);

    // A block naming an attribute that has a value keeps that value.
    CSourceFilter valued;
    const QString cell = QStringLiteral("<td <%=x%>=\"\">");
    EXPECT_EQ(valued.FilterOut(valued.FilterIn(cell, 8)), cell);
}

TEST(SourceFilter, LineBreaksComeBackOnlyWhenFormattingIsKept)
{
    const QString page = QStringLiteral("<p>a</p>\r\n<p>b</p>\r\n");
    CSourceFilter keep;
    EXPECT_EQ(keep.FilterOut(AsComponentSerialises(keep.FilterIn(page, 16))), page);
    EXPECT_TRUE(keep.RestoresCrLf());
    CSourceFilter plain;
    EXPECT_EQ(plain.FilterOut(AsComponentSerialises(plain.FilterIn(page, 8))), QStringLiteral("<p>a</p>\n<p>b</p>\n"));
}

TEST(SourceFilter, TextThatOnlyLooksLikeAPlaceholderIsLeftAlone)
{
    CSourceFilter filter;
    const QString filtered = filter.FilterIn(QStringLiteral("<p><% a %></p>"), 26);
    // A deleted block is gone; a token with an index the page never had stays text.
    const QString marker = filtered.mid(filtered.indexOf(QLatin1String("qsrv")), 13);
    const QString edited = QStringLiteral("<p>") + marker + QStringLiteral("7q</p>");
    EXPECT_EQ(filter.FilterOut(edited), edited);
    EXPECT_EQ(filter.FilterOut(QStringLiteral("<p></p>")), QStringLiteral("<p></p>"));
}

TEST(PageCodec, DecodesAndEncodesWithTheEncodingItFound)
{
    struct Case {
        QByteArray bytes;
        CPageCodec::Kind kind;
    };
    const Case cases[] = {
        {"plain ascii", CPageCodec::Utf8},
        {"caf\xc3\xa9", CPageCodec::Utf8},
        {"\xef\xbb\xbf" "caf\xc3\xa9", CPageCodec::Utf8WithBom},
        {"caf\xe9", CPageCodec::Windows1252},
        {"\xc3", CPageCodec::Windows1252},
        {"\xed\xa0\x80", CPageCodec::Windows1252}, // an encoded surrogate is no UTF-8
        // An ASCII page goes by the charset it declares.
        {"<html><head><meta charset=\"iso-8859-1\"></head><p>x", CPageCodec::Windows1252},
        {"<HTML><HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">",
         CPageCodec::Windows1252},
        {"<meta charset='us-ascii'>", CPageCodec::Windows1252},
        {"<meta charset=\"utf-8\">", CPageCodec::Utf8},
        {"<meta charset=\"iso-8859-2\">", CPageCodec::Utf8},
        {"<p>charset=iso-8859-1 said in the text</p>", CPageCodec::Utf8},
        // Bytes that are UTF-8 and not ASCII are read as UTF-8 whatever the page says.
        {"<meta charset=\"iso-8859-1\"><p>caf\xc3\xa9", CPageCodec::Utf8},
        // Every byte of a Windows-1252 page survives, also those that stand for nothing.
        {"\x80\x81\x8d\x8f\x90\x93\x94\x96\x97\x9d\x9f\xa0\xff", CPageCodec::Windows1252},
    };
    for (const Case& c : cases) {
        const CPageCodec codec = CPageCodec::Detect(c.bytes);
        EXPECT_EQ(codec.GetKind(), c.kind) << c.bytes.constData();
        EXPECT_EQ(codec.Encode(codec.Decode(c.bytes)), c.bytes);
    }
    // Curly quotes, dashes and the euro sign read as themselves, not as control characters.
    const CPageCodec single = CPageCodec::Detect("\x93q\x94 \x96 \x97 \x80\xe9\x81");
    EXPECT_EQ(single.Decode("\x93q\x94 \x96 \x97 \x80\xe9\x81"),
              QStringLiteral("\u201cq\u201d \u2013 \u2014 \u20ac\u00e9\u0081"));
    // A character of Windows-1252 is written as its byte; any other as a reference.
    EXPECT_EQ(single.Encode(QStringLiteral("\u20ac \u2122 \u0160 \u0393 \U0001F600 \u0093")),
              QByteArray("\x80 \x99 \x8a &#915; &#128512; &#147;"));
}
