// Find, the link, font and image dialogs and printing of the page designer, each
// reached as the user does: the designer's own menu bar, clicked, and the keys.
#include "designertest.h"

#include "designer/ui/designergenerators.h"
#include "designer/ui/designfind.h"
#include "designer/ui/designfontdlg.h"
#include "designer/ui/insertdlgs.h"
#include "designer/ui/insimagedlg.h"
#include "editor/editor_ids.h"
#include "editor/htmlgenerators.h"
#include "platform/afxres.h"
#include "platform/resourcedata.h"
#include "platform/ui/resourceloader.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

using namespace designer;
using designertest::CDesignerApp;
using designertest::Markup;
using designertest::WaitFor;
using designertest::WaitSnapshot;

namespace {
// The code editor's menu bar, the frame's own.
constexpr int kFrameMenu = 129;
constexpr int kAccelerators = 128;

const QByteArray kPage = "<!DOCTYPE html>\n<html>\n<head>\n<title>Search</title>\n</head>\n<body>\n"
                         "<p id=\"a\">Alpha beta Gamma</p>\n<p id=\"b\">one <span id=\"s\">two</span> three</p>\n"
                         "<p id=\"c\">beta again BETA</p>\n</body>\n</html>\n";

template <class T>
T* Child(QWidget& parent, int id)
{
    T* child = parent.findChild<T*>(QString::number(id));
    EXPECT_NE(child, nullptr) << id;
    return child;
}

int PressOk(QDialog& dialog)
{
    Child<QPushButton>(dialog, IDOK)->click();
    return dialog.result();
}

QString SelectedText(CCEditView* view)
{
    return designertest::Run(view, QStringLiteral("getSelection().toString()")).toString();
}

class CGeneratorsInstalled {
public:
    explicit CGeneratorsInstalled(IHtmlGenerators* g) : m_previous(GetHtmlGenerators()) { InstallHtmlGenerators(g); }
    ~CGeneratorsInstalled() { InstallHtmlGenerators(m_previous); }

private:
    IHtmlGenerators* m_previous;
};
}

class DesignSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The frame's menus and keys, as the main frame has them: a designer window
        // brings the designer's menu bar.
        ASSERT_TRUE(d->mainWnd->LoadFrameMenu(kFrameMenu));
        QList<platform::AccelData> accel;
        ASSERT_TRUE(platform::LoadAccelResource(kAccelerators, accel));
        platform::InstallAccelerators(accel, d->mainWnd);
    }
    void TearDown() override
    {
        if (CDesignFindDlg* find = CDesignFindDlg::Current())
            delete find;
        d.reset();
    }

    // Opens the page, and clicks into it the way a user starts: the selection is
    // made only after the renderer has taken the click, or the late click would
    // collapse it.
    CCEditView* OpenAndClick(const QString& name, const QByteArray& bytes)
    {
        CCEditView* view = d->OpenPage(name, bytes);
        if (!view)
            return nullptr;
        QWidget* target = view->GetWebView()->focusProxy();
        if (!target)
            return nullptr;
        QApplication::setActiveWindow(view->window());
        target->setFocus(Qt::OtherFocusReason);
        designertest::Run(view, QStringLiteral("window.__clicked = false; document.addEventListener('mouseup', "
                                               "function() { window.__clicked = true; });"));
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        EXPECT_TRUE(WaitFor([view] {
            return designertest::Run(view, QStringLiteral("document.hasFocus() && window.__clicked")).toBool();
        }));
        return view;
    }
    void Select(CCEditView* view, const QString& id)
    {
        designertest::Run(view, QStringLiteral("(function(){const e=document.getElementById('%1');const r=document.createRange();"
                                               "r.selectNodeContents(e);const s=getSelection();s.removeAllRanges();s.addRange(r);"
                                               "return true;})()")
                                    .arg(id));
        WaitSnapshot(view, [](const CCommandSnapshot& s) { return s.IsEditable(); });
    }
    QAction* Item(int id) { return platform::FindMenuAction(d->mainWnd->menuBar(), id); }
    // Opens the menu holding the item as the user does (its update handlers run);
    // the item's enabled state then.
    bool Shown(int id)
    {
        QAction* item = Item(id);
        auto* menu = item ? qobject_cast<QMenu*>(item->parent()) : nullptr;
        if (!menu)
            return false;
        emit menu->aboutToShow();
        return item->isEnabled();
    }
    // Clicks the item when it is enabled; false when it is greyed or missing.
    bool Click(int id)
    {
        if (!Shown(id))
            return false;
        Item(id)->trigger();
        QCoreApplication::processEvents();
        return true;
    }

    CFakePrompt prompt;
    std::unique_ptr<CDesignerApp> d = std::make_unique<CDesignerApp>();
};

TEST_F(DesignSearchTest, FindSearchesThePageInTheProgramsOwnDialog)
{
    CCEditView* view = OpenAndClick(QStringLiteral("find.htm"), kPage);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(d->mainWnd->GetShownMenuId(), 28254);
    ASSERT_TRUE(WaitFor([&] { return Shown(ID_EDIT_FIND); }));

    // Ctrl+F in the page opens the dialog: the program's own, not the engine's.
    QTest::keyClick(view->GetWebView()->focusProxy(), Qt::Key_F, Qt::ControlModifier);
    CDesignFindDlg* find = CDesignFindDlg::Current();
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->isVisible());
    EXPECT_FALSE(find->isModal());
    QSignalSpy found(find, &CDesignFindDlg::Found);
    auto findNext = [&] {
        const int before = found.count();
        QTest::mouseClick(Child<QPushButton>(*find, IDC_FIND_NEXT), Qt::LeftButton);
        EXPECT_TRUE(WaitFor([&] { return found.count() > before; }));
        return found.isEmpty() ? std::pair<int, int>(-1, -1)
                               : std::pair<int, int>(found.last().at(0).toInt(), found.last().at(1).toInt());
    };
    // Next and next again; at the end the search goes round to the start.
    QTest::keyClicks(Child<QLineEdit>(*find, IDC_FIND_WHAT), QStringLiteral("beta"));
    EXPECT_EQ(findNext(), std::make_pair(1, 3));
    EXPECT_EQ(findNext(), std::make_pair(2, 3));
    EXPECT_EQ(findNext(), std::make_pair(3, 3));
    EXPECT_EQ(findNext(), std::make_pair(1, 3));
    EXPECT_EQ(find->findChild<QLabel*>(QStringLiteral("status"))->text(), QStringLiteral("Match 1 of 3"));
    // Upwards from the first match: the last one.
    Child<QRadioButton>(*find, IDC_FIND_UP)->click();
    EXPECT_EQ(findNext(), std::make_pair(3, 3));
    // Match case leaves BETA out.
    Child<QRadioButton>(*find, IDC_FIND_DOWN)->click();
    Child<QCheckBox>(*find, IDC_FIND_MATCH_CASE)->click();
    EXPECT_EQ(findNext().second, 2);
    EXPECT_TRUE(prompt.messages.isEmpty());

    // A text that is not there: the user is told, and nothing is selected.
    Child<QLineEdit>(*find, IDC_FIND_WHAT)->selectAll();
    QTest::keyClicks(Child<QLineEdit>(*find, IDC_FIND_WHAT), QStringLiteral("gamma"));
    EXPECT_EQ(findNext(), std::make_pair(0, 0));
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages.first().text, QStringLiteral("Cannot find \"gamma\"."));
    EXPECT_EQ(find->findChild<QLabel*>(QStringLiteral("status"))->text(), QStringLiteral("Not found"));
    // Without match case it is found; closing the dialog leaves it selected in the page.
    Child<QCheckBox>(*find, IDC_FIND_MATCH_CASE)->click();
    EXPECT_EQ(findNext(), std::make_pair(1, 1));
    QTest::mouseClick(Child<QPushButton>(*find, IDC_FIND_CANCEL), Qt::LeftButton);
    EXPECT_TRUE(WaitFor([&] { return SelectedText(view) == QLatin1String("Gamma"); })) << SelectedText(view).toStdString();
    EXPECT_TRUE(WaitFor([] { return !CDesignFindDlg::Current() || !CDesignFindDlg::Current()->isVisible(); }));

    // Edit > Find... clicked in the menu: the dialog again, with the selection to look for.
    ASSERT_TRUE(Click(ID_EDIT_FIND));
    find = CDesignFindDlg::Current();
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->isVisible());
    EXPECT_EQ(Child<QLineEdit>(*find, IDC_FIND_WHAT)->text(), QStringLiteral("Gamma"));
    // The page did not change by being searched.
    EXPECT_FALSE(view->GetDocument()->IsModified());
}
