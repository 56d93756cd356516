#include "foundation/text/taginsert.h"

#include <gtest/gtest.h>

namespace {
TEST(TagInsert, InsertIntoTag)
{
    const QByteArray page = "<HTML><Head>\n<title>t</title>\n</HEAD>\n<body  bgcolor=\"white\">x</body></html>";
    struct Case {
        const char* tag;
        int where;
        bool done;
        QByteArray result;
    } cases[] = {
        {"</head", 0, true, "<HTML><Head>\n<title>t</title>\nNEW</HEAD>\n<body  bgcolor=\"white\">x</body></html>"},
        {"<body", 1, true, "<HTML><Head>\n<title>t</title>\n</HEAD>\n<body  bgcolor=\"white\">NEWx</body></html>"},
        {"<body", 2, true, "<HTML><Head>\n<title>t</title>\n</HEAD>\n<body  bgcolor=\"white\"NEW>x</body></html>"},
        // White space of the page between matched characters is passed over.
        {"</bo dy", 0, false, page},
        {"bgcolor=\"white\"", 0, true, "<HTML><Head>\n<title>t</title>\n</HEAD>\n<body  NEWbgcolor=\"white\">x</body></html>"},
        {"<frameset", 0, false, page},
        {"<title", 1, true, "<HTML><Head>\n<title>NEWt</title>\n</HEAD>\n<body  bgcolor=\"white\">x</body></html>"},
        // The last tag of the page has no '<' after it and still counts as closed.
        {"</html", 0, true, "<HTML><Head>\n<title>t</title>\n</HEAD>\n<body  bgcolor=\"white\">x</body>NEW</html>"},
    };
    for (const Case& c : cases) {
        QByteArray html = page;
        EXPECT_EQ(InsertIntoTag(html, c.tag, "NEW", c.where), c.done) << c.tag;
        EXPECT_EQ(html, c.result) << c.tag;
    }
    // The '<' of the next tag comes before any '>': not a closed tag.
    QByteArray open = "<p <b>x</b>";
    EXPECT_FALSE(InsertIntoTag(open, "<p", "X", 1));
    EXPECT_EQ(open, QByteArray("<p <b>x</b>"));
    QByteArray spaced = "< / HEAD >";
    EXPECT_TRUE(InsertIntoTag(spaced, "</head", "X", 2));
    EXPECT_EQ(spaced, QByteArray("< / HEAD X>"));
}
}
