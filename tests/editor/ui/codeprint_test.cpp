// Printing a code window to PDF through File/Print, and the Print Options dialog.
#include "codewindowfixture.h"

#include "editor/editor_ids.h"
#include "editor/ui/codeprint.h"
#include "foundation/inifile.h"
#include "platform/afxres.h"
#include "support/codewindowapp.h"

#include <QCheckBox>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>

namespace {
using B = QsciScintillaBase;

int PdfPageCount(const QString& path)
{
    const QByteArray pdf = testenv::ReadFile(path);
    return int(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

QByteArray Lines(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += "var line" + QByteArray::number(i) + " = " + QByteArray::number(i * 7) + ";\n";
    return text;
}

class CodePrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallCodePrinting();
        theSettings.SetInt(QStringLiteral("PRINT"), QStringLiteral("PageHeader"), 1);
        theSettings.SetInt(QStringLiteral("PRINT"), QStringLiteral("PageFooter"), 1);
        win = std::make_unique<CCodeWindowApp>();
    }
    void TearDown() override { win.reset(); }

    // Lines that fill one page of the default printer's PDF.
    int LinesPerPage(CScintillaMDIView* view)
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(win->dir.filePath(QStringLiteral("measure.pdf")));
        std::vector<long> starts;
        PrintCodeView(*view, printer, false, &starts);
        EXPECT_GE(starts.size(), 2u);
        return starts.size() < 2 ? 1 : int(view->GetCtrl().LineFromPosition(starts[1]));
    }

    // Answers File/Print's dialog by printing to this PDF file.
    void PrintToPdf(const QString& path, bool* offeredSelection = nullptr)
    {
        prompt.dialogHandlers[QString::number(afx::ID_FILE_PRINT)] = [path, offeredSelection](QDialog& dialog) {
            auto& print = static_cast<QPrintDialog&>(dialog);
            if (offeredSelection)
                *offeredSelection = print.testOption(QAbstractPrintDialog::PrintSelection) &&
                                    print.printer()->printRange() == QPrinter::Selection;
            print.printer()->setOutputFormat(QPrinter::PdfFormat);
            print.printer()->setOutputFileName(path);
            return int(QDialog::Accepted);
        };
    }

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
    ASSERT_GT(perPage, 5);
    view->GetCtrl().SetText(Lines(2 * perPage + perPage / 2));
    view->GetCtrl().send(B::SCI_SETSEL, 0, 0);
    const QString pdf = win->dir.filePath(QStringLiteral("three.pdf"));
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
            preview->updatePreview();
            previewPages = preview->pageCount();
        }
        return int(QDialog::Accepted);
    };
    ASSERT_TRUE(win->Execute(afx::ID_FILE_PRINT_PREVIEW));
    EXPECT_EQ(previewPages, 3);

    // Without header and footer more lines fit on a page.
    PrintFlagsOf(*view) = {false, false};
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
    EXPECT_EQ(PrintCodeView(*view, printer, true, &starts), 1);
    EXPECT_EQ(starts, std::vector<long>{start});

    // An empty text still prints one page (header and footer alone).
    view->GetCtrl().SetText("");
    EXPECT_EQ(PrintCodeView(*view, printer, false), 1);
}

TEST_F(CodePrintTest, PrintOptionsStoreTheFlags)
{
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

    // Cancel changes nothing; a view opened later reads the stored flags.
    prompt.dialogHandlers[QString::number(IDD_PRINT_OPTIONS)] = [](QDialog& dialog) {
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

} // namespace
