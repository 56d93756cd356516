// Writing an edit back into a page's own source: the designer's plain form of a
// part as loaded and as edited, and the source it came from; only the change
// lands in the source.
#include "designer/sourcesplice.h"

#include <gtest/gtest.h>

namespace {
// One edit as Splice sees it. The first three texts go in and the last one is what has to come
// out.
struct Case {
    const char* what;
    const char* source;
    const char* before; // the part as the designer wrote it when loaded
    const char* now;    // and after the edit
    const char* result; // the source with the edit; null: cannot be mapped
};

// Runs one case, for a mapped edit as well as for one that has to be refused.
void Check(const Case& c)
{
    SCOPED_TRACE(c.what);
    // The preset text shows that a refused edit leaves the output alone, so a caller may keep
    // using what it had there.
    QString out = QStringLiteral("untouched");
    const bool ok = sourcesplice::Splice(QString::fromUtf8(c.source), QString::fromUtf8(c.before),
                                         QString::fromUtf8(c.now), &out);
    if (!c.result) {
        EXPECT_FALSE(ok) << out.toStdString();
        EXPECT_EQ(out, QStringLiteral("untouched"));
        return;
    }
    // A fatal assertion returns only from this helper, so the loop that calls it goes on with the
    // remaining cases.
    ASSERT_TRUE(ok);
    EXPECT_EQ(out.toStdString(), c.result);
}
}

TEST(SourceSplice, TextEditsKeepTheSourcesOwnForm)
{
    // The two plain forms differ from the source in tag case, references, line ends and missing
    // end tags, and none of these differences may be taken for an edit. In the first case
    // "&ndash;" stands for one character of the plain form, and only "US " is added. Some literals
    // are split after a hex escape, because a following digit or a letter such as the c of
    // "coffee" would be read as part of the escape.
    const Case cases[] = {
        {"typed word, upper case and unclosed paragraph",
         "<P>Price &ndash; 5 dollars\r\n", "<p>Price \xe2\x80\x93 5 dollars\n</p>",
         "<p>Price \xe2\x80\x93 5 US dollars\n</p>", "<P>Price &ndash; 5 US dollars\r\n"},
        {"references before and after the edit",
         "<p>A&nbsp;b &copy; &#169; &#x2122;&trade; x&amp;y</p>", "<p>A&nbsp;b \xc2\xa9 \xc2\xa9 \xe2\x84\xa2\xe2\x84\xa2 x&amp;y</p>",
         "<p>A&nbsp;b \xc2\xa9 \xc2\xa9 \xe2\x84\xa2\xe2\x84\xa2 x&amp;yZ</p>", "<p>A&nbsp;b &copy; &#169; &#x2122;&trade; x&amp;yZ</p>"},
        {"legacy reference without semicolon", "<p>&copy2019 a</p>", "<p>\xc2\xa9" "2019 a</p>",
         "<p>\xc2\xa9" "2019 ab</p>", "<p>&copy2019 ab</p>"},
        {"numeric reference in the Windows range", "<p>&#150; x</p>", "<p>\xe2\x80\x93 x</p>", "<p>\xe2\x80\x93 xy</p>",
         "<p>&#150; xy</p>"},
        {"deleted characters", "<TD>one two three\r\n", "<td>one two three\n</td>", "<td>one three\n</td>",
         "<TD>one three\r\n"},
        {"bold wraps only the selection", "<P ALIGN=center>Hello &amp; world foo</P>",
         "<p align=\"center\">Hello &amp; world foo</p>", "<p align=\"center\">Hello &amp; <b>world</b> foo</p>",
         "<P ALIGN=center>Hello &amp; <b>world</b> foo</P>"},
        {"ancestors' end tags as written", "<TD>cell</TD></TR></TABLE>\r\n</BODY>\r\n</HTML>\r\n",
         "<td>cell</td></tr></tbody></table>\n\n\n", "<td>cell!</td></tr></tbody></table>\n\n\n",
         "<TD>cell!</TD></TR></TABLE>\r\n</BODY>\r\n</HTML>\r\n"},
        {"white space the parser moved into the body", "<p>End</p>\n</body>\n</html>\n",
         "<p>End</p>\n\n</body></html>", "<p>EndZ</p>\n\n</body></html>", "<p>EndZ</p>\n</body>\n</html>\n"},
        {"leading line break of pre", "<PRE>\r\n  a\r\n  b</PRE>", "<pre>  a\n  b</pre>", "<pre>  a\n  bc</pre>",
         "<PRE>\r\n  a\r\n  bc</PRE>"},
        {"script text is raw", "<SCRIPT>if (a &lt; b)</SCRIPT><p>x", "<script>if (a &lt; b)</script><p>x</p>",
         "<script>if (a &lt; b)</script><p>xy</p>", "<SCRIPT>if (a &lt; b)</SCRIPT><p>xy"},
        {"new element after a paragraph keeps the line end", "<P>one</P>\r\n<P>", "<p>one</p>\n",
         "<p>one</p><hr>\n", "<P>one</P><hr>\r\n<P>"},
        {"stray end tag before the edit", "<p>a</table> b</p>", "<p>a b</p>", "<p>a bc</p>", "<p>a</table> bc</p>"},
        {"paragraph made a list keeps its content as written",
         "<P>Fresh &ldquo;coffee&rdquo; &mdash; <A HREF=x>now</A>\r\n<TABLE>",
         "<p>Fresh \xe2\x80\x9c" "coffee\xe2\x80\x9d \xe2\x80\x94 <a href=\"x\">now</a>\n</p>",
         "<ul><li>Fresh \xe2\x80\x9c" "coffee\xe2\x80\x9d \xe2\x80\x94 <a href=\"x\">now</a>\n</li></ul>",
         "<ul><li>Fresh &ldquo;coffee&rdquo; &mdash; <A HREF=x>now</A>\r\n</li></ul><TABLE>"},
        {"paragraph made a heading", "<P>Hello <B id=b>there</B></P>\r\n", "<p>Hello <b id=\"b\">there</b></p>\n",
         "<h1>Hello <b id=\"b\">there</b></h1>\n", "<h1>Hello <B id=b>there</B></h1>\r\n"},
        {"the end tag of a paragraph made a heading", "<B id=b>there</B></P>\r\n", "<b id=\"b\">there</b></p>\n",
         "<b id=\"b\">there</b></h1>\n", "<B id=b>there</B></h1>\r\n"},
        {"text moved out of the next stretch cannot be mapped", "<td>two\n</table>\n",
         "<td>two\n</td></tr></tbody></table>\n\nLoose text\n", "<td>two\n</td></tr></tbody></table>\n\nLooseZq text\n",
         nullptr},
        {"text the parser moved cannot be mapped", "<table>abc<tr><td>x</td></tr></table>",
         "<table><tbody><tr><td>x</td></tr></tbody></table>abc", "<table><tbody><tr><td>x</td></tr></tbody></table>abcd",
         nullptr},
    };
    for (const Case& c : cases)
        Check(c);
}

TEST(SourceSplice, AttributeEditsChangeOnlyTheirValues)
{
    // A changed value keeps the quoting it had, so BGCOLOR=#FFFFFF becomes BGCOLOR=#ff0000. "50 %"
    // contains a blank and can't stay unquoted, so it gets double quotes. A new attribute goes
    // right behind the last one, ahead of the blanks and the slash, and a removed one takes a
    // neighbouring blank with it.
    const Case cases[] = {
        {"value changed, unquoted", "<BODY BGCOLOR=#FFFFFF TEXT=\"#000000\">x", "<body bgcolor=\"#FFFFFF\" text=\"#000000\">x",
         "<body bgcolor=\"#ff0000\" text=\"#000000\">x", "<BODY BGCOLOR=#ff0000 TEXT=\"#000000\">x"},
        {"value changed, single quotes", "<FONT FACE='Arial' SIZE=2>", "<font face=\"Arial\" size=\"2\">",
         "<font face=\"Times New Roman\" size=\"2\">", "<FONT FACE='Times New Roman' SIZE=2>"},
        {"unquoted value that needs quotes", "<TD WIDTH=50>", "<td width=\"50\">", "<td width=\"50 %\">",
         "<TD WIDTH=\"50 %\">"},
        {"attribute added after the last", "<IMG SRC=a.gif  />", "<img src=\"a.gif\">",
         "<img src=\"a.gif\" style=\"position: absolute\">", "<IMG SRC=a.gif style=\"position: absolute\"  />"},
        {"attribute removed", "<P ALIGN=center CLASS=x>t", "<p align=\"center\" class=\"x\">t", "<p class=\"x\">t",
         "<P CLASS=x>t"},
        {"boolean attribute given a value", "<INPUT TYPE=checkbox CHECKED>", "<input type=\"checkbox\" checked=\"\">",
         "<input type=\"checkbox\" checked=\"yes\">", "<INPUT TYPE=checkbox CHECKED=\"yes\">"},
        {"value with a quote and an ampersand", "<A HREF=\"a.htm\">", "<a href=\"a.htm\">",
         "<a href=\"b.asp?x=1&amp;y=&quot;2&quot;\">", "<A HREF=\"b.asp?x=1&amp;y=&quot;2&quot;\">"},
    };
    for (const Case& c : cases)
        Check(c);
}

TEST(SourceSplice, AnUnchangedPartIsTheSourceAndTheSegmentsSayWhatIsNew)
{
    // The overload used here gives the result in pieces, each marked as fresh when it comes from
    // the edit and not from the source.
    QVector<sourcesplice::Segment> segments;
    // Both plain forms are the same, so the whole source comes back as one piece, with its
    // upper-case tag, its CRLF and no end tag added.
    ASSERT_TRUE(sourcesplice::Splice(QStringLiteral("<P>a\r\n"), QStringLiteral("<p>a\n</p>"), QStringLiteral("<p>a\n</p>"),
                                     &segments));
    ASSERT_EQ(segments.size(), 1);
    EXPECT_EQ(segments[0].text, QStringLiteral("<P>a\r\n"));
    EXPECT_FALSE(segments[0].fresh);

    // The edit adds a line between "a" and "b". The source is cut there into an old piece, the new
    // one and another old piece.
    ASSERT_TRUE(sourcesplice::Splice(QStringLiteral("<P>a\r\nb"), QStringLiteral("<p>a\nb</p>"),
                                     QStringLiteral("<p>a\nx\nb</p>"), &segments));
    // The count is a fatal check, because the three pieces are indexed right after it.
    ASSERT_EQ(segments.size(), 3);
    // Put together in order, the pieces are the new source. The old line end stays CRLF, and the
    // added line has the LF it was typed with.
    EXPECT_EQ(segments[0].text + segments[1].text + segments[2].text, QStringLiteral("<P>a\r\nx\nb"));
    EXPECT_TRUE(segments[1].fresh);
    // The fresh piece is "x" with its own line end, so the CRLF in front of it still belongs to
    // the source.
    EXPECT_EQ(segments[1].text, QStringLiteral("x\n"));
}
