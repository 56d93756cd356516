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
        {"caf\xe9", CPageCodec::Latin1},
        {"\xc3", CPageCodec::Latin1},
        {"\xed\xa0\x80", CPageCodec::Latin1}, // an encoded surrogate is no UTF-8
    };
    for (const Case& c : cases) {
        const CPageCodec codec = CPageCodec::Detect(c.bytes);
        EXPECT_EQ(codec.GetKind(), c.kind) << c.bytes.constData();
        EXPECT_EQ(codec.Encode(codec.Decode(c.bytes)), c.bytes);
    }
    const CPageCodec latin = CPageCodec::Detect("caf\xe9");
    EXPECT_EQ(latin.Encode(QStringLiteral("\u20ac \U0001F600")), QByteArray("&#8364; &#128512;"));
}
