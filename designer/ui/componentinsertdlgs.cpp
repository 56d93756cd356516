/*
 * Asks for a table's measures and texts, or for a piece of HTML, in two modal dialogs. Each copies
 * its fields into a result member only in accept(), so the getters give the user's input after OK,
 * while a cancel leaves the result as it was at construction. Texts of the table argument are
 * UTF-8 bytes outside the dialog and QString inside it, converted both ways here.
 */
#include "designer/ui/componentinsertdlgs.h"

#include "platform/prompt.h"
#include "platform/ui/dialogbuttons.h"
#include "platform/ui/named.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace compdlg;

CInsertTableDlg::CInsertTableDlg(const CInsertTableArg& start, QWidget* parent) : QDialog(parent), m_arg(start)
{
    setObjectName(QString::number(IDD_COMPONENT_TABLE));
    setWindowTitle(QStringLiteral("Insert Table"));
    auto spin = [this](int id, int value) {
        auto* box = platform::Named(new QSpinBox(this), id);
        box->setRange(1, 99);
        // A start count outside the range moves to the nearest end: 0 becomes 1 and 150 becomes
        // 99.
        box->setValue(qBound(1, value, 99));
        return box;
    };
    m_columns = spin(IDC_TABLE_COLUMNS, start.columns);
    m_rows = spin(IDC_TABLE_ROWS, start.rows);
    m_caption = platform::Named(new QLineEdit(QString::fromUtf8(start.caption), this), IDC_TABLE_CAPTION);
    m_cellAttributes =
        platform::Named(new QLineEdit(QString::fromUtf8(start.cellAttributes), this), IDC_CELL_ATTRIBUTES);
    m_tableAttributes =
        platform::Named(new QLineEdit(QString::fromUtf8(start.tableAttributes), this), IDC_TABLE_ATTRIBUTES);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Columns:"), m_columns);
    form->addRow(QStringLiteral("&Rows:"), m_rows);
    form->addRow(QStringLiteral("C&aption:"), m_caption);
    form->addRow(QStringLiteral("C&ell attributes:"), m_cellAttributes);
    form->addRow(QStringLiteral("&Table attributes:"), m_tableAttributes);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(platform::MakeOkCancelButtons(this));
}

int CInsertTableDlg::DoModal() { return platform::Prompt().ExecDialog(*this); }

// The spin boxes already hold the counts within 1 to 99, so nothing needs checking before the
// values are taken over.
void CInsertTableDlg::accept()
{
    m_arg.columns = m_columns->value();
    m_arg.rows = m_rows->value();
    m_arg.caption = m_caption->text().toUtf8();
    m_arg.cellAttributes = m_cellAttributes->text().toUtf8();
    m_arg.tableAttributes = m_tableAttributes->text().toUtf8();
    QDialog::accept();
}

CInsertHTMLDlg::CInsertHTMLDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(IDD_INSERT_HTML));
    setWindowTitle(QStringLiteral("Insert HTML"));
    m_edit = platform::Named(new QPlainTextEdit(this), IDC_HTML_TEXT);
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    layout->addWidget(platform::MakeOkCancelButtons(this));
}

int CInsertHTMLDlg::DoModal() { return platform::Prompt().ExecDialog(*this); }

void CInsertHTMLDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Puts the cursor in the text field at each showing, so the user can type at once.
    m_edit->setFocus();
}

void CInsertHTMLDlg::accept()
{
    // Not trimmed or checked, so an empty text is a valid result and callers must allow for it.
    m_html = m_edit->toPlainText();
    QDialog::accept();
}

// The values passed in arg are not shown: the dialog starts from a default-constructed argument.
// On cancel arg keeps what it held.
bool FillInsertTableArg(CInsertTableArg& arg, QWidget* parent)
{
    CInsertTableDlg dlg(CInsertTableArg{}, parent);
    if (dlg.DoModal() != QDialog::Accepted)
        return false;
    arg = dlg.GetArg();
    return true;
}
