#pragma once
// File/Print, Print Preview and Print Options of the code views: the text (or the
// selection) laid out page by page by the editing control, with an optional
// header (title, date and time) and footer (page number).
#include "editor/printlayout.h"

#include <QDialog>
#include <QPageLayout>
#include <vector>

class CScintillaMDIView;
class QCheckBox;
class QPrinter;
class QWidget;

// Registers the code-view extension; called once at start-up.
void InstallCodePrinting();

struct CodePrintFlags {
    bool header = true;
    bool footer = true;
};
// The view's flags, taken from the program's print settings when the view was
// opened and changed by Print Options.
CodePrintFlags PrintFlagsOf(const CScintillaMDIView& view);
void SetPrintFlags(CScintillaMDIView& view, const CodePrintFlags& flags);
// The view's page margins from Page Setup; all 0 until it is used.
PrintMargins& PageMarginsOf(CScintillaMDIView& view);

// The program's printer: chosen in Print Setup, Page Setup or the print dialog
// and used by every later job. An empty name is the system's default printer.
struct AppPrinterSetup {
    QString printerName;
    QPageSize pageSize;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    bool chosen = false;
};
AppPrinterSetup& AppPrinter();
// Gives the printer the program's printer, paper and orientation.
void ApplyAppPrinter(QPrinter& printer);
// Keeps the printer's choice as the program's printer.
void StoreAppPrinter(const QPrinter& printer);
// File/Print Setup: the printer dialog on the program's printer; OK keeps the choice.
void OnFilePrintSetup(QWidget* parent);

// Prints the view's text, or its selection, on an open-for-use printer (its page
// range honoured); returns the number of pages printed. starts, when given,
// receives where each page began.
int PrintCodeView(CScintillaMDIView& view, QPrinter& printer, bool selectionOnly,
                  std::vector<long>* starts = nullptr);

// "Print Options": the two check boxes of header and footer.
class CScintillaPrintOptions : public QDialog {
    Q_OBJECT
public:
    explicit CScintillaPrintOptions(QWidget* parent = nullptr);
    void SetOptions(bool footer, bool header);
    void GetOptions(bool& footer, bool& header) const;

private:
    QCheckBox* m_header;
    QCheckBox* m_footer;
};
