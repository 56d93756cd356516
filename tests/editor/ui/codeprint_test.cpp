// Printing a code window to PDF through File/Print, and the Print Options dialog.
#include "codewindowfixture.h"
#include "foundation/settings/appsettings.h"

#include "editor/editor_ids.h"
#include "editor/ui/codeprint.h"
#include "foundation/settings/inifile.h"
#include "platform/afxres.h"
#include "support/codewindowapp.h"

#include <QCheckBox>
#include <QLocale>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>

namespace {
using B = QsciScintillaBase;

// Counts page objects in the raw bytes of the PDF. The lookahead rejects a following "s", so the
// page tree's "/Type /Pages" node is not counted as a page. The count depends on the page
// dictionaries standing uncompressed in the file.
int PdfPageCount(const QString& path)
{
    // Latin-1 turns one byte into one character, so the binary streams of the PDF pass through the
    // pattern search without decoding errors.
    const QByteArray pdf = testenv::ReadFile(path);
    return int(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

// Builds short numbered statements that differ from line to line: Lines(2) gives "var line0 = 0;"
// and "var line1 = 7;". The text ends with a line break, so the control shows one more, empty,
// line after them.
QByteArray Lines(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += "var line" + QByteArray::number(i) + " = " + QByteArray::number(i * 7) + ";\n";
    return text;
}

// Gives the tests a code window whose print state starts from known values. The printer setup and
// the PRINT settings live outside the window, so a test that changes them would otherwise
// influence the next one in the same process.
class CodePrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallCodePrinting();
        AppPrinter() = AppPrinterSetup();
        // Views take their header and footer flags from these settings when they open, so both are
        // set to 1 before a test opens a script. PrintOptionsStoreTheFlags leaves a 0 in
        // PageHeader.
        theSettings.SetInt(QStringLiteral("PRINT"), QStringLiteral("PageHeader"), 1);
        theSettings.SetInt(QStringLiteral("PRINT"), QStringLiteral("PageFooter"), 1);
        win = std::make_unique<CCodeWindowApp>();
    }
    void TearDown() override
    {
        // The window goes first, while the fakes it was built with still exist. The printer setup
        // is then put back, since PrintSetupChoosesThePaperOfLaterJobs changes it.
        win.reset();
        AppPrinter() = AppPrinterSetup();
    }

    // Lines that fill one page of the default printer's PDF.
    int LinesPerPage(CScintillaMDIView* view)
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(win->dir.filePath(QStringLiteral("measure.pdf")));
        std::vector<long> starts;
        PrintCodeView(*view, printer, false, &starts);
        EXPECT_GE(starts.size(), 2u);
        // The text must be long enough to reach a second page. When it is not, the expectation
        // above has already failed the test, and 1 is returned rather than reading past the end of
        // the vector.
        return starts.size() < 2 ? 1 : int(view->GetCtrl().LineFromPosition(starts[1]));
    }

    // Answers File/Print's dialog by printing to this PDF file.
    void PrintToPdf(const QString& path, bool* offeredSelection = nullptr)
    {
        // The handler runs later, when the command opens its dialog, so the path is captured by
        // value. The pointer is kept as it is: the bool behind it must live until the command has
        // run.
        prompt.dialogHandlers[QString::number(afx::ID_FILE_PRINT)] = [path, offeredSelection](QDialog& dialog) {
            auto& print = static_cast<QPrintDialog&>(dialog);
            // Counts as offered when two things hold: the dialog allows the selection choice and
            // the printer's range is already set to it.
            if (offeredSelection)
                *offeredSelection = print.testOption(QAbstractPrintDialog::PrintSelection) &&
                                    print.printer()->printRange() == QPrinter::Selection;
            print.printer()->setOutputFormat(QPrinter::PdfFormat);
            print.printer()->setOutputFileName(path);
            return int(QDialog::Accepted);
        };
    }

    // The fakes are declared before the window, so they are constructed earlier and destroyed
    // later than it.
    CFakePrompt prompt;
    CFakeQuickHelp quickHelp;
    CFakeFunctionsList functions;
    CFakeStyleBar styleBar;
    std::unique_ptr<CCodeWindowApp> win;
};

TEST_F(CodePrintTest, AThreePageFilePrintsThreePages)
{
    CScintillaMDIView* view = win->OpenScript(Lines(400));
    ASSERT_TRUE(view);
    const int perPage = LinesPerPage(view);
    // Stops the test when the measurement fell back to 1, and makes sure that half a page below is
    // at least a few lines.
    ASSERT_GT(perPage, 5);
    // Two and a half pages, so small differences in layout cannot tip the count. With 60 lines a
    // page this is 150 lines: 60, 60 and the rest on the third page.
    view->GetCtrl().SetText(Lines(2 * perPage + perPage / 2));
    // An empty selection at the start, so the dialog should not propose printing a selection.
    view->GetCtrl().send(B::SCI_SETSEL, 0, 0);
    const QString pdf = win->dir.filePath(QStringLiteral("three.pdf"));
    // Starts as the opposite of the expected answer, so the check below also fails if the dialog
    // handler never ran.
    bool offeredSelection = true;
    PrintToPdf(pdf, &offeredSelection);
    view->setFocus();
    ASSERT_TRUE(win->Execute(afx::ID_FILE_PRINT));
    EXPECT_FALSE(offeredSelection);
    EXPECT_EQ(PdfPageCount(pdf), 3);

    int previewPages = 0;
    prompt.dialogHandlers[QString::number(afx::ID_FILE_PRINT_PREVIEW)] = [&](QDialog& dialog) {
        auto* preview = dialog.findChild<QPrintPreviewWidget*>();
        if (preview) {
            // Asks the preview to produce its pages now, so the page count can be read inside the
            // handler.
            preview->updatePreview();
            previewPages = preview->pageCount();
        }
        return int(QDialog::Accepted);
    };
    ASSERT_TRUE(win->Execute(afx::ID_FILE_PRINT_PREVIEW));
    EXPECT_EQ(previewPages, 3);

    // Without header and footer more lines fit on a page.
    SetPrintFlags(*view, {false, false});
    // The text still has two and a half of the earlier pages, enough to reach a second page, which
    // LinesPerPage needs.
    EXPECT_GT(LinesPerPage(view), perPage);
}

TEST_F(CodePrintTest, TheSelectionAlonePrintsFromItsStart)
{
    CScintillaMDIView* view = win->OpenScript(Lines(400));
    ASSERT_TRUE(view);
    const long start = view->GetCtrl().PositionFromLine(100);
    const long end = view->GetCtrl().PositionFromLine(103);
    view->GetCtrl().send(B::SCI_SETSEL, start, end);
    const QString pdf = win->dir.filePath(QStringLiteral("sel.pdf"));
    bool offeredSelection = false;
    PrintToPdf(pdf, &offeredSelection);
    view->setFocus();
    ASSERT_TRUE(win->Execute(afx::ID_FILE_PRINT));
    EXPECT_TRUE(offeredSelection);
    EXPECT_EQ(PdfPageCount(pdf), 1);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(win->dir.filePath(QStringLiteral("sel2.pdf")));
    std::vector<long> starts;
    // Prints the selection directly, without the dialog. The single entry in starts must be the
    // selection's own start and not 0, which shows that the job begins at the selection.
    EXPECT_EQ(PrintCodeView(*view, printer, true, &starts), 1);
    EXPECT_EQ(starts, std::vector<long>{start});

    // An empty text still prints one page (header and footer alone).
    view->GetCtrl().SetText("");
    EXPECT_EQ(PrintCodeView(*view, printer, false), 1);
}

TEST_F(CodePrintTest, PrintOptionsStoreTheFlags)
{
    // Opened before the view under test, so it already holds its own flags when the dialog changes
    // the stored ones.
    CScintillaMDIView* other = win->OpenScript("o;\n");
    ASSERT_TRUE(other);
    CScintillaMDIView* view = win->OpenScript("x;\n");
    ASSERT_TRUE(view);
    EXPECT_TRUE(PrintFlagsOf(*view).header);
    bool shownHeader = false, shownFooter = false;
    prompt.dialogHandlers[QString::number(IDD_PRINT_OPTIONS)] = [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Print Options"));
        auto* header = dialog.findChild<QCheckBox*>(QString::number(IDC_PRINT_HEADER));
        auto* footer = dialog.findChild<QCheckBox*>(QString::number(IDC_PRINT_FOOTER));
        shownHeader = header->isChecked();
        shownFooter = footer->isChecked();
        // Unticks the header alone. The footer box stays as it was, so the checks can tell a
        // changed flag from an untouched one.
        header->setChecked(false);
        return int(QDialog::Accepted);
    };
    view->setFocus();
    ASSERT_TRUE(win->Execute(ID_FILE_PRINT_OPTIONS));
    EXPECT_TRUE(shownHeader && shownFooter);
    EXPECT_FALSE(PrintFlagsOf(*view).header);
    EXPECT_TRUE(PrintFlagsOf(*view).footer);
    int stored = -1;
    ASSERT_TRUE(theSettings.GetInt(QStringLiteral("PRINT"), QStringLiteral("PageHeader"), stored));
    EXPECT_EQ(stored, 0);
    // The program's value follows; a view already open keeps its own flags.
    EXPECT_FALSE(win->print.Get().m_header);
    EXPECT_TRUE(PrintFlagsOf(*other).header);

    // Cancel changes nothing; a view opened later reads the stored flags.
    prompt.dialogHandlers[QString::number(IDD_PRINT_OPTIONS)] = [](QDialog& dialog) {
        // Changes a box and then rejects the dialog. The footer must stay on both in the current
        // view and in the view opened afterwards.
        dialog.findChild<QCheckBox*>(QString::number(IDC_PRINT_FOOTER))->setChecked(false);
        return int(QDialog::Rejected);
    };
    ASSERT_TRUE(win->Execute(ID_FILE_PRINT_OPTIONS));
    EXPECT_TRUE(PrintFlagsOf(*view).footer);
    CScintillaMDIView* later = win->OpenScript("y;\n");
    ASSERT_TRUE(later);
    EXPECT_FALSE(PrintFlagsOf(*later).header);
    EXPECT_TRUE(PrintFlagsOf(*later).footer);
}

// Runs Page Setup twice on one view, first accepted and then cancelled, and measures the effect by
// counting lines per page. A second view with the same text then shows that the margins belong to
// the first view alone.
TEST_F(CodePrintTest, PageSetupMarginsShrinkTheTextAreaOfThatViewOnly)
{
    CScintillaMDIView* view = win->OpenScript(Lines(400));
    ASSERT_TRUE(view);
    const int perPage = LinesPerPage(view);
    // No real margin is negative, so the later comparison with zeros proves that the handler
    // filled this in.
    QMarginsF shown(-1, -1, -1, -1);
    const QString id = QString::number(afx::ID_FILE_PAGE_SETUP);
    prompt.dialogHandlers[id] = [&shown](QDialog& dialog) {
        QPrinter* printer = static_cast<QPageSetupDialog&>(dialog).printer();
        shown = printer->pageLayout().margins(QPageLayout::Millimeter);
        // QMarginsF takes left, top, right, bottom: 10 mm at both sides, 50 mm at the top and 40
        // mm at the bottom.
        printer->setPageMargins(QMarginsF(10, 50, 10, 40), QPageLayout::Millimeter);
        return int(QDialog::Accepted);
    };
    view->setFocus();
    ASSERT_TRUE(win->Execute(afx::ID_FILE_PAGE_SETUP));
    EXPECT_EQ(shown, QMarginsF(0, 0, 0, 0));
    const PrintMargins margins = PageMarginsOf(*view);
    // The stored unit follows the system locale: hundredths of a millimetre, so 50 mm is 5000, or
    // thousandths of an inch, where 50 / 25.4 is 1.9685 inches, rounded to 1969, and 10 mm becomes
    // 394.
    if (QLocale().measurementSystem() == QLocale::MetricSystem) {
        EXPECT_TRUE(margins.metric);
        EXPECT_EQ(margins.top, 5000);
        EXPECT_EQ(margins.bottom, 4000);
    } else {
        EXPECT_FALSE(margins.metric);
        EXPECT_EQ(margins.top, 1969);
        EXPECT_EQ(margins.left, 394);
    }
    // 90 mm less of the page's height for the text.
    const int fewer = LinesPerPage(view);
    // On A4, 297 mm high, taking 90 mm away leaves 207 mm, about 70 percent. The bounds of three
    // quarters and one third leave room for the header, the footer and other paper sizes.
    EXPECT_LT(fewer, perPage * 3 / 4);
    EXPECT_GT(fewer, perPage / 3);

    // The dialog opens on the view's margins; Cancel keeps them.
    prompt.dialogHandlers[id] = [&shown](QDialog& dialog) {
        QPrinter* printer = static_cast<QPageSetupDialog&>(dialog).printer();
        shown = printer->pageLayout().margins(QPageLayout::Millimeter);
        printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        return int(QDialog::Rejected);
    };
    ASSERT_TRUE(win->Execute(afx::ID_FILE_PAGE_SETUP));
    // The margins come back from rounded whole units, so an exact comparison could fail: 1969
    // thousandths of an inch are 50.01 mm.
    EXPECT_NEAR(shown.top(), 50, 0.1);
    EXPECT_NEAR(shown.left(), 10, 0.1);
    EXPECT_EQ(PageMarginsOf(*view).top, margins.top);
    EXPECT_EQ(LinesPerPage(view), fewer);

    CScintillaMDIView* other = win->OpenScript(Lines(400));
    ASSERT_TRUE(other);
    EXPECT_EQ(PageMarginsOf(*other).top, 0);
    EXPECT_EQ(LinesPerPage(other), perPage);
}

TEST_F(CodePrintTest, PrintSetupChoosesThePaperOfLaterJobs)
{
    const QString id = QString::number(afx::ID_FILE_PRINT_SETUP);
    prompt.dialogHandlers[id] = [](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Print Setup"));
        QPrinter* printer = static_cast<QPrintDialog&>(dialog).printer();
        printer->setPageSize(QPageSize(QPageSize::A5));
        printer->setPageOrientation(QPageLayout::Landscape);
        return int(QDialog::Accepted);
    };
    OnFilePrintSetup(win->mainWnd);
    EXPECT_EQ(AppPrinter().orientation, QPageLayout::Landscape);

    // Cancel keeps the choice.
    prompt.dialogHandlers[id] = [](QDialog& dialog) {
        // The handler first checks that the dialog opens with the accepted orientation, then
        // changes it and rejects, so the check after it covers the cancelled change.
        EXPECT_EQ(static_cast<QPrintDialog&>(dialog).printer()->pageLayout().orientation(), QPageLayout::Landscape);
        static_cast<QPrintDialog&>(dialog).printer()->setPageOrientation(QPageLayout::Portrait);
        return int(QDialog::Rejected);
    };
    OnFilePrintSetup(win->mainWnd);
    EXPECT_EQ(AppPrinter().orientation, QPageLayout::Landscape);

    // File/Print starts from the chosen paper: a landscape A5 page.
    CScintillaMDIView* view = win->OpenScript(Lines(20));
    ASSERT_TRUE(view);
    const QString pdf = win->dir.filePath(QStringLiteral("landscape.pdf"));
    // This handler sets the output format and the file name but not the paper, so the page size in
    // the PDF comes from the setup chosen earlier.
    PrintToPdf(pdf);
    view->setFocus();
    ASSERT_TRUE(win->Execute(afx::ID_FILE_PRINT));
    // Captures the width and height, in points, of the first page box in the PDF.
    const QRegularExpressionMatch box = QRegularExpression(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)"))
                                            .match(QString::fromLatin1(testenv::ReadFile(pdf)));
    ASSERT_TRUE(box.hasMatch());
    // A5 is 148 by 210 mm. Lying on its side it is 210 / 25.4 * 72 = 595.3 points wide and 419.5
    // high. The tolerance of one point allows for a box rounded to whole points.
    EXPECT_NEAR(box.captured(1).toDouble(), 595.3, 1.0);
    EXPECT_NEAR(box.captured(2).toDouble(), 419.5, 1.0);
}

} // namespace
