// The first designer window of a session: a page left idle in a code window has the
// web engine warmed up in the background, F7 takes the page made ahead, and F7 in the
// designer gives the page back to a code window unchanged.
#include "shell/ui/commandowners.h"
#include "shell/ui/debugcommands.h"
#include "shell/ui/editmdiapp.h"
#include "shell/ui/mainframe.h"
#include "shell/ui/webwarmup.h"

#include "designer/ui/ceditview.h"
#include "designer/ui/designsite.h"
#include "editor/htmlgenerators.h"
#include "editor/ui/scintilladoc.h"
#include "editor/ui/scintillamdiview.h"
#include "support/enginewait.h"
#include "support/fakeprompt.h"
#include "programtest.h"

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace {

// Line ends, a legacy encoding, server code and markup the designer would write
// otherwise: nothing of it may change on the way through an unedited designer window.
const QByteArray kLegacyPage = "<!-- kept -->\r\n<HTML>\r\n<HEAD>\r\n"
                               "<META http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">\r\n"
                               "<TITLE>Caf\xe9</TITLE>\r\n</HEAD>\r\n<BODY bgcolor=#ffffff>\r\n"
                               "<P ALIGN=center>Gr\xfc\xdf" "e <%= Date() %>\r\n<TABLE><TR><TD>a<TD>b</TABLE>\r\n"
                               "</BODY>\r\n</HTML>\r\n";

class DesignerWarmUp : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        SetWebWarmUpIdle(100);
        StartProgram();
    }
    void TearDown() override
    {
        ProgramTest::TearDown();
        SetWebWarmUpIdle(1000);
    }
    // The page made ahead that the frame keeps for the next designer window.
    CDesignPage* Spare() const
    {
        return app->GetMainFrame()->findChild<CDesignPage*>(QString(), Qt::FindDirectChildrenOnly);
    }
    QList<CDocument*> Documents(int templateIndex) const
    {
        CDocTemplate* t = app->GetDocTemplates().value(templateIndex);
        return t ? t->GetDocuments() : QList<CDocument*>();
    }

    CFakePrompt prompt;
};

TEST_F(DesignerWarmUp, F7OnAnIdlePageTakesThePageMadeAheadAndF7BackGivesTheSameBytes)
{
    const QString path = dir.filePath(QStringLiteral("legacy.asp"));
    ASSERT_TRUE(testenv::WriteFile(path, kLegacyPage));
    auto* code = qobject_cast<CScintillaMDIDoc*>(app->OpenDocumentFile(path));
    ASSERT_NE(code, nullptr);
    ASSERT_NE(code->GetView(), nullptr);

    // Left idle, the page in the active window has a page made ahead, its empty document in.
    ASSERT_TRUE(testenv::WaitFor([&] { return Spare() && !Spare()->IsStarting(); }));
    QPointer<CDesignPage> spare = Spare();

    // F7 as the user presses it in the code window.
    QTest::keyClick(code->GetView()->GetCtrl().viewport(), Qt::Key_F7);
    ASSERT_TRUE(testenv::WaitFor([&] { return Documents(1).size() == 1; }));
    auto* view = qobject_cast<CCEditView*>(Documents(1).first()->GetFirstView());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetSite(), nullptr);
    EXPECT_EQ(Documents(1).first()->GetPathName(), path);
    EXPECT_TRUE(testenv::WaitFor([&] { return Documents(0).isEmpty(); }));
    // The designer window took the page made ahead, and shows the page in it.
    ASSERT_FALSE(spare.isNull());
    EXPECT_EQ(spare->parent(), view->GetWebView());
    EXPECT_TRUE(view->GetSite()->WaitPainted(20000));
    EXPECT_EQ(view->GetSite()->RunSync(QStringLiteral("document.title"), 10000).toString(), QString::fromUtf8("Caf\u00e9"));
    EXPECT_TRUE(view->GetSite()
                    ->RunSync(QStringLiteral("document.body.innerText"), 10000)
                    .toString()
                    .contains(QString::fromUtf8("Gr\u00fc\u00dfe")));
    EXPECT_TRUE(prompt.messages.isEmpty());

    // F7 in the designer: the page goes back to a code window, byte for byte as it was.
    QPointer<CDocument> designed = Documents(1).first();
    QApplication::setActiveWindow(app->GetMainFrame());
    view->GetWebView()->setFocus();
    QTest::keyClick(view->GetWebView()->focusProxy(), Qt::Key_F7);
    ASSERT_TRUE(testenv::WaitFor([&] { return designed.isNull() && Documents(0).size() == 1; }));
    EXPECT_EQ(Documents(0).first()->GetPathName(), path);
    EXPECT_EQ(testenv::ReadFile(path), kLegacyPage);
    EXPECT_TRUE(prompt.messages.isEmpty());
}

}
