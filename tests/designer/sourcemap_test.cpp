// Marking the start tags of a page: only real start tags get a marker, and the
// stretch of each runs to the next element the parser kept.
#include "designer/sourcemap.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
// The tags the markers went into, in order.
QStringList MarkedTags(const CSourceMap& map, const QString& marked)
{
    QStringList tags;
    const QRegularExpression re(QStringLiteral("<([^\\s/>]+) %1=\"(\\d+)\"").arg(map.AttributeName()));
    for (auto it = re.globalMatch(marked); it.hasNext();)
        tags << it.next().captured(1);
    return tags;
}
}

TEST(SourceMap, MarksOnlyStartTagsOutsideCommentsRawTextAndValues)
{
    struct Case {
        const char* page;
        QStringList tags;
    };
    const Case cases[] = {
        {"<!DOCTYPE html><HTML><body><p class=x>a</p></body></HTML>", {"HTML", "body", "p"}},
        {"<!-- <p> --><b title='<i>'>x</b><?php echo '<u>'; ?>", {"b"}},
        {"<script>if (a<b) document.write('<p>');</script ><style>p>a{}</style><div>", {"script", "style", "div"}},
        {"<title><b></title><textarea><i></textarea>< p><br/>", {"title", "textarea", "br"}},
        {"<a href=\"x\"/><img src=a.gif alt=\"a > b\"><!--><p><!---><hr>", {"a", "img", "p", "hr"}},
        {"<plaintext><p>all text", {"plaintext"}},
        // A comment ends at the first "-->" or "--!>", whichever comes first.
        {"<!-- a --!><p><!-- b --> c --!><i><!-- d --><!-- e --!><u>", {"p", "i", "u"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        CSourceMap map;
        const QString marked = map.Mark(QString::fromLatin1(c.page));
        EXPECT_EQ(MarkedTags(map, marked), c.tags) << marked.toStdString();
        EXPECT_EQ(map.GetElementCount(), c.tags.size());
        // Without its markers the text is the page again.
        QString plain = marked;
        plain.remove(QRegularExpression(QStringLiteral(" %1=\"\\d+\"").arg(map.AttributeName())));
        EXPECT_EQ(plain, QString::fromLatin1(c.page));
    }
}

TEST(SourceMap, StretchesRunToTheNextElementTheParserKept)
{
    CSourceMap map;
    const QString page = QStringLiteral("<!-- top -->\n<p>a\n<body><i>b</i>\n");
    map.Mark(page);
    ASSERT_EQ(map.GetElementCount(), 3);
    // All kept: the pieces put together are the page.
    const QVector<int> all{-1, 0, 1, 2};
    QString whole;
    for (int id : all)
        whole += map.Stretch(id, all);
    EXPECT_EQ(whole, page);
    EXPECT_EQ(map.Stretch(-1, all), QStringLiteral("<!-- top -->\n"));
    EXPECT_EQ(map.Stretch(2, all), QStringLiteral("<i>b</i>\n"));
    // The stray body tag made no element: its text belongs to the paragraph.
    const QVector<int> kept{-1, 0, 2};
    EXPECT_EQ(map.Stretch(0, kept), QStringLiteral("<p>a\n<body>"));
    EXPECT_EQ(map.Stretch(1, kept), QString());
}
