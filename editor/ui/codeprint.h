#pragma once
// File/Print, Print Preview and Print Options of the code views: the text (or the
// selection) laid out page by page by the editing control, with an optional
// header (title, date and time) and footer (page number).
#include <QDialog>
#include <vector>

class CScintillaMDIView;
class QCheckBox;
class QPrinter;

// Registers the code-view extension; called once at start-up.
void InstallCodePrinting();

struct CodePrintFlags {
    bool header = true;
    bool footer = true;
};
// The view's flags, read from the settings when the view was opened.
CodePrintFlags& PrintFlagsOf(CScintillaMDIView& view);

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
