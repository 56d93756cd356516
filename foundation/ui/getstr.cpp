/*
 * Builds a one-line prompt, fills it with the initial text and keeps what the user typed. The OK
 * button and accept both refuse an empty text. The stored text changes only in accept, so a
 * cancelled prompt still returns the initial one.
 */
#include "foundation/ui/getstr.h"

#include "foundation/app/foundation_ids.h"
#include "platform/prompt.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CGetStr::CGetStr(const QString& prompt, const QString& text, QWidget* parent)
    : QDialog(parent), m_text(text), m_prompt(prompt)
{
    setObjectName(QString::number(IDD_GETSTR));
    auto* layout = new QVBoxLayout(this);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QString::number(IDC_GETSTR_TEXT));
    m_edit->setMinimumWidth(340);
    layout->addWidget(m_edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setObjectName(QString::number(IDOK));
    m_ok->setEnabled(false);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QString::number(IDCANCEL));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(m_edit, &QLineEdit::textChanged, this, &CGetStr::OnChangeText);
    // Runs last because it uses the edit and the OK button created above.
    OnInitDialog();
}

void CGetStr::OnInitDialog()
{
    m_edit->setText(m_text);
    setWindowTitle(m_prompt);
    // With everything selected, typing replaces the initial text.
    m_edit->selectAll();
    m_edit->setFocus();
    // An empty initial text causes no textChanged, so the button state is set here directly.
    m_ok->setEnabled(!m_text.isEmpty());
}

// Spaces are not trimmed, so they count as text.
void CGetStr::OnChangeText() { m_ok->setEnabled(!m_edit->text().isEmpty()); }

void CGetStr::accept()
{
    // Enter reaches accept even while OK is greyed out.
    if (m_edit->text().isEmpty())
        return;
    m_text = m_edit->text();
    QDialog::accept();
}

int CGetStr::DoModal() { return platform::Prompt().ExecDialog(*this); }
