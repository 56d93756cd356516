// Calling a page's script functions through the page object, with each number of
// arguments, and reading the page's scripts collection, in a real web engine page.
#include "designertest.h"
#include "designer/ui/webpage.h"

#include <QWebEnginePage>
#include <QWebEngineProfile>

namespace {
using designertest::WaitFor;

// Holds three script elements in document order: inline in the head, loaded from a data URL, and
// inline in the body. The function kinds reports the type and value of each argument, which shows
// how a text argument was converted.
const char kPage[] =
    "<html><head><script>function none() { return 'none'; }"
    "function kinds(a, b, c) { return [typeof a, a, typeof b, b, typeof c, c].join('|'); }"
    "</script><script src=\"data:text/javascript,var fromSrc = 1;\"></script></head>"
    "<body><script>var late = 2;</script></body></html>";

TEST(WebPage, FixedArityCallsAndTheScriptsCollection)
{
    QWebEngineProfile profile;
    QWebEnginePage page(&profile);
    bool loaded = false;
    QObject::connect(&page, &QWebEnginePage::loadFinished, [&loaded](bool ok) { loaded = ok; });
    page.setHtml(QString::fromLatin1(kPage), QUrl(QStringLiteral("file:///page.htm")));
    ASSERT_TRUE(WaitFor([&loaded] { return loaded; }, 30000));

    CWebPage web;
    // A null page is refused with an error text, and the same object still accepts a real page
    // afterwards.
    EXPECT_FALSE(web.SetDocument(nullptr));
    EXPECT_EQ(web.GetLastError(), "JSCall Error:\nNULL pointer");
    ASSERT_TRUE(web.SetDocument(&page));

    QStringList answers;
    // Puts a value or an error text into one list, so a failed call also counts towards the five
    // awaited answers.
    const auto collect = [&answers](const CScriptCallResult& r) { answers << (r.ok ? r.value : r.error); };
    web.CallJScript(QStringLiteral("none"), collect);
    // Text that reads as a number arrives as a number, without its blanks. Arguments not passed
    // are undefined, and join writes an undefined value as nothing, hence the empty fields.
    web.CallJScript(QStringLiteral("kinds"), QStringLiteral(" 12 "), collect);
    // Quotes force a string: '12' arrives as the string 12, without the quotes.
    web.CallJScript(QStringLiteral("kinds"), QStringLiteral("-3"), QStringLiteral("'12'"), collect);
    // Unquoted text that is not wholly a number, such as abc or 12px, arrives as a string.
    web.CallJScript(QStringLiteral("kinds"), QStringLiteral("1.5"), QStringLiteral("abc"), QStringLiteral("12px"), collect);
    web.CallJScript(QStringLiteral("missing"), collect);
    ASSERT_TRUE(WaitFor([&answers] { return answers.size() == 5; }));
    EXPECT_EQ(answers[0], "none");
    EXPECT_EQ(answers[1], "number|12|undefined||undefined|");
    EXPECT_EQ(answers[2], "number|-3|string|12|undefined|");
    EXPECT_EQ(answers[3], "number|1.5|string|abc|string|12px");
    EXPECT_TRUE(answers[4].startsWith("JSCall Error:\n")) << answers[4].toStdString();

    bool read = false;
    QList<CWebPage::Script> scripts;
    // The flag takes the reported success, so the wait below also fails if the read does.
    web.GetScripts([&](bool ok, const QList<CWebPage::Script>& s) {
        read = ok;
        scripts = s;
    });
    ASSERT_TRUE(WaitFor([&read] { return read; }));
    ASSERT_EQ(scripts.size(), 3);
    EXPECT_TRUE(scripts[0].src.isEmpty());
    EXPECT_TRUE(scripts[0].text.startsWith("function none()"));
    EXPECT_EQ(scripts[1].src, "data:text/javascript,var fromSrc = 1;");
    EXPECT_EQ(scripts[2].text, "var late = 2;");

    CWebPage none;
    bool answered = false, ok = true;
    // Without a document the callback runs before GetScripts returns, as no event loop runs here.
    // The variable ok starts as true, so the false must come from the callback.
    none.GetScripts([&](bool success, const QList<CWebPage::Script>&) {
        answered = true;
        ok = success;
    });
    EXPECT_TRUE(answered);
    EXPECT_FALSE(ok);
}
}
