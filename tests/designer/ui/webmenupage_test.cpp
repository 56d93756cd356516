// The saved web menu in a real browser page: the preview page builds the menu's
// elements from the written script and opens the submenus.
#include "designer/menucolors.h"
#include "designer/menuctl.h"
#include "support/testenv.h"

#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The macro and the path are joined as string literals when compiled, so the files come from the
// source tree whatever directory the test runs in.
QString DataFile(const QString& name)
{
    return QStringLiteral(QUARN_SOURCE_DIR "/data/Bin/") + name;
}

// Keeps the page's script errors, so the test can check at its end that none occurred. An uncaught
// exception in a page script also arrives here as a console message of error level.
class RecordingPage : public QWebEnginePage {
public:
    explicit RecordingPage(QWebEngineProfile* profile) : QWebEnginePage(profile) {}
    QStringList errors;

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString&) override
    {
        if (level == ErrorMessageLevel)
            errors << QStringLiteral("%1 (line %2)").arg(message).arg(line);
    }
};

// runJavaScript answers later through its callback, so a local event loop runs until the answer
// comes. If none comes within 10 seconds, the result stays an invalid QVariant, which reads as an
// empty string or 0.
QVariant Evaluate(QWebEnginePage& page, const QString& script)
{
    QVariant result;
    QEventLoop loop;
    page.runJavaScript(script, [&](const QVariant& v) {
        result = v;
        loop.quit();
    });
    // With the loop as receiver, a timer still pending when the function returns has no effect.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    return result;
}

// Waits up to 30 seconds for the page. A failed load and a timeout both return false. The signal
// is connected before the load starts so that it cannot be missed, and the connection ends with
// the local loop.
bool Load(QWebEnginePage& page, const QString& path)
{
    bool ok = false;
    QEventLoop loop;
    QObject::connect(&page, &QWebEnginePage::loadFinished, &loop, [&](bool finished) {
        ok = finished;
        loop.quit();
    });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    page.load(QUrl::fromLocalFile(path));
    loop.exec();
    return ok;
}

// Three levels: 3 top items, 2 + 1 items below two of them, 2 items below one of those.
void BuildTree(CMenuCtl& top, bool vertical)
{
    top.SetVertical(vertical);
    top.AddItem("Home")->m_url = "index.htm";
    // The apostrophe would end a single-quoted script string, the backslash would start an escape,
    // and the tags would turn into elements if the text were used as markup. The text must
    // therefore be escaped on saving and inserted as plain text.
    CMenuItem* products = top.AddItem("It's \\ </script><b>bold</b>");
    CMenuCtl* level1 = products->GetSubMenu();
    top.ResetSubmenuGeometry(*level1);
    CMenuItem* editors = level1->AddItem("Editors");
    level1->AddItem("Tools")->m_frame = "_blank";
    CMenuCtl* level2 = editors->GetSubMenu();
    // The offset of 122 places this menu to the right of its 120 wide parent column, which the
    // page test checks with r2.left>r1.left.
    level2->m_left = "122";
    level2->m_top = "0";
    level2->m_width = "120";
    level2->AddItem("Quarn");
    level2->AddItem("Pavilo")->m_url = "pavilo.htm?a='1'";
    top.AddItem("Contact")->GetSubMenu()->AddItem("Mail");
}

class WebMenuPage : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The browser engine refuses to start as root with its sandbox on. The variable has to be
        // set before the engine starts, hence in the suite's setup and not in a test body.
        if (geteuid() == 0)
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
};

TEST_F(WebMenuPage, PreviewBuildsAndOpensThreeLevels)
{
    // Each row pairs a script with its preview page. Both are copied under the same target names,
    // so the loop body is the same for the horizontal and the vertical menu.
    const struct {
        const char* script;
        const char* page;
        bool vertical;
    } kinds[] = {{"webmenu.js", "Preview.htm", false}, {"lwebmenu.js", "LPreview.htm", true}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.script);
        QTemporaryDir dir;
        const QString folder = dir.path() + "/";
        ASSERT_TRUE(QFile::copy(DataFile(kind.script), folder + "webmenu.js"));
        ASSERT_TRUE(QFile::copy(DataFile("webmenu.css"), folder + "webmenu.css"));
        ASSERT_TRUE(QFile::copy(DataFile(kind.page), folder + "Preview.htm"));

        CMenuCtl top;
        // The shipped script is loaded just for its orientation, which the test tree then takes
        // over before it replaces the menu block in the copy.
        ASSERT_TRUE(top.LoadMenuDef(folder + "webmenu.js"));
        EXPECT_EQ(top.IsVertical(), kind.vertical);
        CMenuCtl tree;
        BuildTree(tree, top.IsVertical());
        ASSERT_TRUE(tree.SaveMenuDef(folder + "webmenu.js"));
        CMenuColorScheme scheme;
        // Hex 12, 34, 56 is 18, 52, 86 in decimal, the form in which the browser reports the level
        // 1 background below.
        scheme.colors[CMenuColorScheme::Back1] = RGB(0x12, 0x34, 0x56);
        scheme.SaveColors(folder);

        QWebEngineProfile profile;
        // Declared after the profile and so destroyed before it, as a page must not outlive its
        // profile.
        RecordingPage page(&profile);
        ASSERT_TRUE(Load(page, folder + "Preview.htm"));
        // Links per level: 3 top items, 2 + 1 in the two level 1 menus, 2 in the level 2 menu. No
        // mouse event has been sent yet, so the elements of closed submenus must already exist.
        EXPECT_EQ(Evaluate(page, "[0,1,2].map(function(l){return document.querySelectorAll('.wmLevel'+l+' a').length;}).join()")
                      .toString(),
                  "3,3,2");
        EXPECT_EQ(Evaluate(page, "document.querySelectorAll('.wmLevel1').length").toInt(), 2);
        // Item texts are text: no element comes from them, and they read back exactly.
        EXPECT_EQ(Evaluate(page, "document.querySelectorAll('.wmMenu b, .wmMenu script').length").toInt(), 0);
        EXPECT_EQ(Evaluate(page, "document.querySelectorAll('.wmLevel0 a')[1].textContent").toString(),
                  "It's \\ </script><b>bold</b>");
        EXPECT_EQ(Evaluate(page, "document.querySelectorAll('.wmLevel2 a')[1].getAttribute('href')").toString(),
                  "pavilo.htm?a='1'");
        // In document order the level 1 links are Editors, Tools and Mail, so index 1 is Tools,
        // the one given a frame.
        EXPECT_EQ(Evaluate(page, "document.querySelectorAll('.wmLevel1 a')[1].getAttribute('target')").toString(),
                  "_blank");

        // Pointing at the item opens its submenu, pointing at the submenu item opens the third level.
        const QString open =
            "(function(){var cells=document.querySelectorAll('.wmLevel0 > div');"
            "cells[1].dispatchEvent(new MouseEvent('mouseover'));"
            "var l1=document.querySelectorAll('.wmLevel1');var shown=[];"
            "for(var i=0;i<l1.length;i++) if(l1[i].style.display==='block') shown.push(l1[i]);"
            "if(shown.length!==1) return 'level 1 shown: '+shown.length;"
            "shown[0].firstChild.dispatchEvent(new MouseEvent('mouseover'));"
            "var l2=document.querySelector('.wmLevel2');"
            "var r0=cells[1].getBoundingClientRect(), r1=shown[0].getBoundingClientRect(), r2=l2.getBoundingClientRect();"
            "return [l2.style.display, shown[0].style.backgroundColor, r1.left>=r0.left, r2.left>r1.left].join();})()";
        EXPECT_EQ(Evaluate(page, open).toString(), "block,rgb(18, 52, 86),true,true");
        EXPECT_TRUE(page.errors.isEmpty()) << page.errors.join('\n').toStdString();
    }
}

} // namespace
