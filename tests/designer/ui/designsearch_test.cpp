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
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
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

// The text a PDF shows, as its fonts' ToUnicode maps give it, whitespace left out:
// enough for the one-font pages the engine writes for a simple page.
QString PdfText(const QByteArray& pdf)
{
    QList<QByteArray> streams;
    const QRegularExpression streamAt(QStringLiteral("/FlateDecode[^>]*>>\\s*stream\\r?\\n"));
    qsizetype from = 0;
    for (;;) {
        const QRegularExpressionMatch m = streamAt.match(QString::fromLatin1(pdf), from);
        if (!m.hasMatch())
            break;
        const qsizetype start = m.capturedEnd();
        const qsizetype end = pdf.indexOf("endstream", start);
        if (end < 0)
            break;
        // qUncompress wants the zlib data after a 4-byte size hint.
        QByteArray packed("\x00\x10\x00\x00", 4);
        packed += pdf.mid(start, end - start);
        streams << qUncompress(packed);
        from = end;
    }
    QHash<uint, QString> glyphs;
    const QRegularExpression pair(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>"));
    const QRegularExpression range(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>"));
    auto unicode = [](const QString& hex, uint offset) {
        return QString(QChar(char16_t(hex.toUInt(nullptr, 16) + offset)));
    };
    for (const QByteArray& s : streams) {
        const QString text = QString::fromLatin1(s);
        for (const QString& block : text.split(QStringLiteral("beginbfchar")).mid(1)) {
            auto it = pair.globalMatch(block.left(block.indexOf(QStringLiteral("endbfchar"))));
            while (it.hasNext()) {
                const QRegularExpressionMatch m = it.next();
                glyphs.insert(m.captured(1).toUInt(nullptr, 16), unicode(m.captured(2), 0));
            }
        }
        for (const QString& block : text.split(QStringLiteral("beginbfrange")).mid(1)) {
            auto it = range.globalMatch(block.left(block.indexOf(QStringLiteral("endbfrange"))));
            while (it.hasNext()) {
                const QRegularExpressionMatch m = it.next();
                for (uint g = m.captured(1).toUInt(nullptr, 16); g <= m.captured(2).toUInt(nullptr, 16); ++g)
                    glyphs.insert(g, unicode(m.captured(3), g - m.captured(1).toUInt(nullptr, 16)));
            }
        }
    }
    QString shown;
    const QRegularExpression hexString(QStringLiteral("<([0-9A-Fa-f]{4,})>"));
    for (const QByteArray& s : streams) {
        const QString text = QString::fromLatin1(s);
        if (!text.contains(QStringLiteral("BT")) || text.contains(QStringLiteral("begincmap")))
            continue;
        auto it = hexString.globalMatch(text);
        while (it.hasNext()) {
            const QString hex = it.next().captured(1);
            for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
                shown += glyphs.value(hex.mid(i, 4).toUInt(nullptr, 16));
        }
    }
    return shown.simplified().remove(QLatin1Char(' '));
}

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

using designertest::CGeneratorsInstalled;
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
    ASSERT_TRUE(WaitFor([&] { return Shown(designer::ID_EDIT_FIND); }));
    // The key's action takes the state the menu item shows at the frame's next idle tick.
    QAction* key = d->mainWnd->FindCommandAction(designer::ID_EDIT_FIND);
    ASSERT_NE(key, nullptr);
    ASSERT_TRUE(WaitFor([key] { return key->isEnabled(); }));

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
    // The page has the keys back, and the found text can be copied at once.
    EXPECT_TRUE(WaitFor([&] { return Shown(ID_EDIT_COPY); }));
    EXPECT_FALSE(Item(ID_EDIT_COPY)->isCheckable());

    // Edit > Find... clicked in the menu: the dialog again, with the selection to look for.
    ASSERT_TRUE(Click(designer::ID_EDIT_FIND));
    find = CDesignFindDlg::Current();
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->isVisible());
    EXPECT_EQ(Child<QLineEdit>(*find, IDC_FIND_WHAT)->text(), QStringLiteral("Gamma"));
    // The page did not change by being searched.
    EXPECT_FALSE(view->GetDocument()->IsModified());
    // The dialog goes with the designer window it searches.
    QPointer<CDesignFindDlg> open(find);
    d->app->CloseAllDocuments();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(WaitFor([&] { return !open || !open->isVisible(); }));
}

TEST_F(DesignSearchTest, PrintWritesThePageToAPdfFileAndPreviewShowsItsPages)
{
    CCEditView* view = d->OpenPage(QStringLiteral("print.htm"), kPage);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(d->mainWnd->GetShownMenuId(), 28254);
    // The File menu has Print, Print Preview and Print Setup.
    for (int id : {int(afx::ID_FILE_PRINT), int(afx::ID_FILE_PRINT_PREVIEW), int(afx::ID_FILE_PRINT_SETUP)})
        EXPECT_NE(Item(id), nullptr) << id;

    // The print dialog set to print into a file.
    const QString pdf = d->dir.filePath(QStringLiteral("page.pdf"));
    prompt.dialogHandlers[QString::number(afx::ID_FILE_PRINT)] = [pdf](QDialog& dialog) {
        QPrinter* printer = static_cast<QPrintDialog&>(dialog).printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    };
    QSignalSpy printed(view, &CCEditView::printedToFile);
    // The tag marks the designer shows are not part of the printed page.
    view->OnViewTags();
    struct TagsBack {
        CCEditView* view;
        ~TagsBack() { view->OnViewTags(); }
    } tagsBack{view};
    ASSERT_TRUE(Click(afx::ID_FILE_PRINT));
    // Rendering runs in the engine's own processes and takes long on a busy machine.
    ASSERT_TRUE(WaitFor([&] { return !printed.isEmpty(); }, 90000));
    EXPECT_TRUE(printed.first().at(1).toBool());
    const QByteArray bytes = testenv::ReadFile(pdf);
    EXPECT_TRUE(bytes.startsWith("%PDF-")) << bytes.left(16).toStdString();
    EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
    // The page's text is in the file as text.
    const QString text = PdfText(bytes);
    EXPECT_TRUE(text.contains(QStringLiteral("AlphabetaGamma")) && text.contains(QStringLiteral("onetwothree")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("<p>"))) << text.toStdString();

    // Cancelled, nothing is printed.
    prompt.dialogHandlers[QString::number(afx::ID_FILE_PRINT)] = [](QDialog&) { return int(QDialog::Rejected); };
    ASSERT_TRUE(Click(afx::ID_FILE_PRINT));
    QTest::qWait(100);
    EXPECT_EQ(printed.size(), 1);
    EXPECT_TRUE(prompt.messages.isEmpty());

    // A file that cannot be written: the user is told, not left with a missing file.
    const QString nowhere = d->dir.filePath(QStringLiteral("no/such/folder/page.pdf"));
    prompt.dialogHandlers[QString::number(afx::ID_FILE_PRINT)] = [nowhere](QDialog& dialog) {
        QPrinter* printer = static_cast<QPrintDialog&>(dialog).printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(nowhere);
        return int(QDialog::Accepted);
    };
    ASSERT_TRUE(Click(afx::ID_FILE_PRINT));
    ASSERT_TRUE(WaitFor([&] { return printed.size() == 2; }, 90000));
    EXPECT_FALSE(printed.last().at(1).toBool());
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_TRUE(prompt.messages.first().text.startsWith(QStringLiteral("The page could not be printed to")))
        << prompt.messages.first().text.toStdString();
    prompt.messages.clear();

    // Print Preview lays the page out on its pages through the engine.
    int pages = 0;
    prompt.dialogHandlers[QString::number(afx::ID_FILE_PRINT_PREVIEW)] = [&pages](QDialog& dialog) {
        auto* preview = dialog.findChild<QPrintPreviewWidget*>();
        EXPECT_NE(preview, nullptr);
        if (preview) {
            preview->updatePreview();
            pages = preview->pageCount();
        }
        return int(QDialog::Rejected);
    };
    ASSERT_TRUE(Click(afx::ID_FILE_PRINT_PREVIEW));
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(DesignSearchTest, APrintedWindows1252PageHasItsQuotesAndDashes)
{
    CCEditView* view = d->OpenPage(QStringLiteral("cp1252.htm"),
                                   "<html><body><p>\x93Hi\x94 \x96 it\x92s \x80" "5</p></body></html>");
    ASSERT_NE(view, nullptr);
    const QString pdf = d->dir.filePath(QStringLiteral("cp1252.pdf"));
    prompt.dialogHandlers[QString::number(afx::ID_FILE_PRINT)] = [pdf](QDialog& dialog) {
        QPrinter* printer = static_cast<QPrintDialog&>(dialog).printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    };
    QSignalSpy printed(view, &CCEditView::printedToFile);
    ASSERT_TRUE(Click(afx::ID_FILE_PRINT));
    ASSERT_TRUE(WaitFor([&] { return !printed.isEmpty(); }, 90000));
    ASSERT_TRUE(printed.first().at(1).toBool());
    EXPECT_EQ(PdfText(testenv::ReadFile(pdf)), QStringLiteral("\u201cHi\u201d\u2013it\u2019s\u20ac5"));
}

TEST_F(DesignSearchTest, LinkFontAndImageFromTheMenusUseTheProgramsOwnDialogs)
{
    CDesignerGenerators generators;
    CGeneratorsInstalled installed(&generators);
    CCEditView* view = OpenAndClick(QStringLiteral("dialogs.htm"), kPage);
    ASSERT_NE(view, nullptr);
    // With no selection in the page the commands that work on it are greyed and do
    // nothing; those on the whole page stay.
    designertest::Run(view, QStringLiteral("getSelection().removeAllRanges()"));
    ASSERT_TRUE(WaitSnapshot(view, [](const CCommandSnapshot& s) { return !s.IsEditable(); }));
    for (int id : {int(designer::ID_INSERT_LINK), int(designer::ID_FORMAT_FONT), int(designer::ID_INSERT_IMAGE),
                   int(ID_HEADING1), int(ID_HEADING2), int(ID_HEADING3), int(ID_BOLD), int(designer::ID_INSERT_TABLE)}) {
        ASSERT_NE(Item(id), nullptr) << id;
        EXPECT_FALSE(Shown(id)) << id;
        d->Execute(id);
    }
    d->Execute(designer::ID_FORWARD_FIRST);
    EXPECT_TRUE(prompt.dialogsShown.isEmpty()) << prompt.dialogsShown.join(' ').toStdString();
    for (int id : {int(designer::ID_EDIT_FIND), int(afx::ID_FILE_PRINT), int(afx::ID_FILE_PRINT_PREVIEW)})
        EXPECT_TRUE(Shown(id)) << id;

    // Insert > Link... over a selection: the program's Hyperlink dialog.
    Select(view, QStringLiteral("s"));
    ASSERT_TRUE(WaitFor([&] { return Shown(designer::ID_INSERT_LINK); }));
    prompt.dialogHandlers[QString::number(insdlg::IDD_HYPERLINK)] = [](QDialog& dialog) {
        dialog.show();
        QLineEdit* url = Child<QLineEdit>(dialog, insdlg::IDC_LINK_URL);
        url->selectAll();
        QTest::keyClicks(url, QStringLiteral("http://example.com/a?b=1&c=2"));
        return PressOk(dialog);
    };
    ASSERT_TRUE(Click(designer::ID_INSERT_LINK));
    EXPECT_TRUE(WaitFor([&] { return Markup(view).contains(QLatin1String("<a href=\"http://example.com/a?b=1&amp;c=2\">two</a>")); }))
        << Markup(view).toStdString();
    EXPECT_TRUE(Markup(view).contains(QLatin1String("one <span id=\"s\">"))) << Markup(view).toStdString();
    // Cancelled, the page stays as it was.
    const QString linked = Markup(view);
    Select(view, QStringLiteral("a"));
    prompt.dialogHandlers[QString::number(insdlg::IDD_HYPERLINK)] = [](QDialog&) { return int(QDialog::Rejected); };
    ASSERT_TRUE(Click(designer::ID_INSERT_LINK));
    EXPECT_EQ(Markup(view), linked);

    // Format > Font...: the program's Font dialog; what the user changed reaches the selection.
    Select(view, QStringLiteral("c"));
    ASSERT_TRUE(WaitFor([&] { return Shown(designer::ID_FORMAT_FONT); }));
    QString family;
    prompt.dialogHandlers[QString::number(fontdlg::IDD_DESIGN_FONT)] = [&family](QDialog& dialog) {
        dialog.show();
        auto* name = Child<QComboBox>(dialog, fontdlg::IDC_FONT_NAME);
        EXPECT_GT(name->count(), 0);
        // Families only, as a page names them.
        for (int i = 0; i < name->count(); ++i)
            EXPECT_FALSE(name->itemText(i).contains(QLatin1Char('['))) << name->itemText(i).toStdString();
        const int index = name->findText(QStringLiteral("DejaVu Sans Mono"));
        name->setCurrentIndex(index >= 0 ? index : 0);
        family = name->currentText();
        Child<QComboBox>(dialog, fontdlg::IDC_FONT_SIZE)->setCurrentIndex(5);
        EXPECT_FALSE(Child<QCheckBox>(dialog, fontdlg::IDC_FONT_BOLD)->isChecked());
        Child<QCheckBox>(dialog, fontdlg::IDC_FONT_BOLD)->click();
        return PressOk(dialog);
    };
    ASSERT_TRUE(Click(designer::ID_FORMAT_FONT));
    const QString fonted = Markup(view);
    EXPECT_TRUE(fonted.contains(QStringLiteral("face=\"%1\"").arg(family))) << fonted.toStdString();
    EXPECT_TRUE(fonted.contains(QLatin1String("size=\"5\""))) << fonted.toStdString();
    EXPECT_TRUE(fonted.contains(QLatin1String("<b>")) || fonted.contains(QLatin1String("<strong>"))) << fonted.toStdString();
    // The dialog starts from the selection's font; OK without a change changes nothing.
    Select(view, QStringLiteral("c"));
    prompt.dialogHandlers[QString::number(fontdlg::IDD_DESIGN_FONT)] = [&family](QDialog& dialog) {
        EXPECT_EQ(Child<QComboBox>(dialog, fontdlg::IDC_FONT_NAME)->currentText(), family);
        EXPECT_EQ(Child<QComboBox>(dialog, fontdlg::IDC_FONT_SIZE)->currentIndex(), 5);
        EXPECT_TRUE(Child<QCheckBox>(dialog, fontdlg::IDC_FONT_BOLD)->isChecked());
        return PressOk(dialog);
    };
    ASSERT_TRUE(Click(designer::ID_FORMAT_FONT));
    EXPECT_EQ(Markup(view), fonted);

    // Insert > Image: the program's Insert Image dialog, and the component's own
    // image command (which no menu carries) opens the same.
    const struct {
        int command;
        const char* source;
    } images[] = {{designer::ID_INSERT_IMAGE, "pics/one.gif"}, {designer::ID_FORWARD_FIRST, "pics/two.gif"}};
    for (const auto& image : images) {
        Select(view, QStringLiteral("a"));
        const QString source = QString::fromLatin1(image.source);
        prompt.dialogHandlers[QString::number(insdlg::IDD_INSERT_IMAGE)] = [source](QDialog& dialog) {
            dialog.show();
            QTest::keyClicks(Child<QLineEdit>(dialog, insdlg::IDC_IMAGE_SOURCE), source);
            return PressOk(dialog);
        };
        if (image.command == designer::ID_INSERT_IMAGE)
            ASSERT_TRUE(Click(image.command));
        else
            ASSERT_TRUE(d->Execute(image.command));
        EXPECT_TRUE(Markup(view).contains(QStringLiteral("<p id=\"a\"><img src=\"%1\"></p>").arg(source)))
            << Markup(view).toStdString();
    }
}

TEST_F(DesignSearchTest, CutAndCopyFollowTheSelectionNotTheLastClick)
{
    // No click into the page: the selection is made the way a find leaves it.
    CCEditView* view = d->OpenPage(QStringLiteral("copy.htm"), kPage);
    ASSERT_NE(view, nullptr);
    designertest::Run(view, QStringLiteral("(function(){const r=document.createRange();r.setStart(document.getElementById('a').firstChild,1);"
                                           "r.collapse(true);const s=getSelection();s.removeAllRanges();s.addRange(r);return true;})()"));
    ASSERT_TRUE(WaitSnapshot(view, [](const CCommandSnapshot& s) { return s.IsEditable(); }));
    EXPECT_FALSE(Shown(ID_EDIT_COPY));
    EXPECT_FALSE(Shown(ID_EDIT_CUT));
    Select(view, QStringLiteral("s"));
    ASSERT_TRUE(WaitFor([&] { return Shown(ID_EDIT_COPY); }));
    EXPECT_TRUE(Shown(ID_EDIT_CUT));
    // Copy chosen from the menu puts the text on the clipboard.
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(Click(ID_EDIT_COPY));
    EXPECT_TRUE(WaitFor([] { return QGuiApplication::clipboard()->text() == QLatin1String("two"); }))
        << QGuiApplication::clipboard()->text().toStdString();
}
