/*
 * Asks for a function name and parameter values, and looks up earlier calls in a history kept per
 * page. The name, declared parameters and values exist twice, in members and in controls: handlers
 * set the members from the history and then refresh the controls, while Clear history and OK first
 * read the controls back. The history has to be loaded before the function list is filled, and OK
 * records the call before closing.
 */
#include "designer/ui/funcalldlg.h"

#include "designer/pageviewer_ids.h"
#include "foundation/files/appfolder.h"
#include "platform/prompt.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace pageviewer;

CFunCallDlg::CFunCallDlg(const QString& name, const QString& declared, const QString& page, QWidget* parent)
    : QDialog(parent), m_name(name), m_declared(declared), m_page(page)
{
    setObjectName(QString::number(IDD_FUNCTION_CALL));
    setWindowTitle(QStringLiteral("Call JavaScript function"));

    m_function = new QComboBox(this);
    m_function->setObjectName(QString::number(IDC_FUNCTION));
    m_function->setEditable(true);
    // The box is editable, but a typed name is not added to its list; the list shows history
    // entries only.
    m_function->setInsertPolicy(QComboBox::NoInsert);
    m_declaredEdit = new QLineEdit(this);
    m_declaredEdit->setObjectName(QString::number(IDC_DECLARED));
    m_declaredEdit->setEnabled(false);
    m_valuesEdit = new QLineEdit(this);
    m_valuesEdit->setObjectName(QString::number(IDC_VALUES));
    auto* clear = new QPushButton(QStringLiteral("Clear history"), this);
    clear->setObjectName(QString::number(IDC_CLEAR_HISTORY));
    clear->setAutoDefault(false);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QString::number(IDOK));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QString::number(IDCANCEL));
    buttons->addButton(clear, QDialogButtonBox::ResetRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CFunCallDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CFunCallDlg::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Function:"), m_function);
    form->addRow(QStringLiteral("Declared parameters:"), m_declaredEdit);
    form->addRow(QStringLiteral("Parameter values:"), m_valuesEdit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(420, sizeHint().height());

    m_history.Load(GetAppFolder() + QLatin1String(kHistoryFile));
    FillFunctions();
    if (!m_name.isEmpty()) {
        // Only the values come from the history here; the declared parameters stay those passed by
        // the caller.
        m_values = m_history.GetValues(m_page, m_name);
        ShowFields();
        FocusValues();
    } else {
        ShowFields();
    }
    connect(m_function, qOverload<int>(&QComboBox::activated), this, &CFunCallDlg::OnSelChangeFunction);
    connect(m_function, &QComboBox::editTextChanged, this, &CFunCallDlg::OnEditChangeFunction);
    connect(clear, &QPushButton::clicked, this, &CFunCallDlg::OnClearHistory);
}

int CFunCallDlg::DoModal() { return platform::Prompt().ExecDialog(*this); }

void CFunCallDlg::FillFunctions()
{
    // Clearing and refilling the box changes its edit text. Unblocked, that would run
    // OnEditChangeFunction and overwrite the name, parameters and values held in the members.
    const QSignalBlocker block(m_function);
    m_function->clear();
    QStringList names = m_history.GetFunctions(m_page);
    names.sort();
    m_function->addItems(names);
}

void CFunCallDlg::ShowFields()
{
    // Without the block, setting the name would trigger a history lookup that replaces the
    // declared parameters and values about to be shown.
    const QSignalBlocker block(m_function);
    m_function->setEditText(m_name);
    m_declaredEdit->setText(m_declared);
    m_valuesEdit->setText(m_values);
}

void CFunCallDlg::FocusValues()
{
    m_valuesEdit->selectAll();
    m_valuesEdit->setFocus();
}

void CFunCallDlg::OnSelChangeFunction(int index)
{
    if (index < 0)
        return;
    m_name = m_function->itemText(index);
    m_declared = m_history.GetDeclaredParameters(m_page, m_name);
    m_values = m_history.GetValues(m_page, m_name);
    ShowFields();
    FocusValues();
}

// Runs on each change of the text and looks the new name up at once. The name field itself is not
// rewritten, as ShowFields would do, because that would move the cursor while the user types.
void CFunCallDlg::OnEditChangeFunction(const QString& text)
{
    m_name = text;
    m_declared.clear();
    m_values.clear();
    if (!m_name.isEmpty()) {
        m_declared = m_history.GetDeclaredParameters(m_page, m_name);
        m_values = m_history.GetValues(m_page, m_name);
    }
    m_declaredEdit->setText(m_declared);
    m_valuesEdit->setText(m_values);
}

void CFunCallDlg::OnClearHistory()
{
    // Typing in the values field does not update m_values, so the controls are read first;
    // otherwise ShowFields below would restore stale text.
    m_name = m_function->currentText();
    m_declared = m_declaredEdit->text();
    m_values = m_valuesEdit->text();
    QString error;
    if (!m_history.Clear(&error)) {
        platform::MessageBox(QStringLiteral("The call history could not be deleted:\n") + error,
                             MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Refilling empties the edit text too, so ShowFields follows to put the current entries back.
    FillFunctions();
    ShowFields();
}

void CFunCallDlg::accept()
{
    m_name = m_function->currentText().trimmed();
    m_declared = m_declaredEdit->text();
    m_values = m_valuesEdit->text();
    // A name of blanks only counts as none, and OK then ends like Cancel with nothing recorded.
    if (m_name.isEmpty()) {
        reject();
        return;
    }
    m_history.Record(m_page, m_name, m_declared, m_values);
    m_history.Save();
    QDialog::accept();
}
