/*
 * Builds a notice of two texts, a check box and OK and Cancel in code, and mirrors the box in
 * m_check. Both constructors lead to Build; SetCheck writes the member and the box together, and
 * accept and reject copy the box back before the dialog closes. DoModal hands the run to the
 * prompt service instead of calling exec itself.
 */
#include "foundation/ui/zvmessage.h"

#include "foundation/app/resstrings.h"
#include "foundation/app/foundation_ids.h"
#include "platform/prompt.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CZVMessage::CZVMessage(int captionId, int textId, int secondTextId, QWidget* parent)
    : CZVMessage(LoadStr(captionId), LoadStr(textId), LoadStr(secondTextId), parent)
{
}

CZVMessage::CZVMessage(const QString& caption, const QString& text, const QString& secondText, QWidget* parent)
    : QDialog(parent), m_text(text), m_secondText(secondText), m_caption(caption)
{
    Build();
}

void CZVMessage::Build()
{
    setObjectName(QString::number(IDD_ZVMESSAGE));
    // An empty caption, whether passed in or loaded by id, falls back to this title.
    setWindowTitle(m_caption.isEmpty() ? QStringLiteral("Run application through console") : m_caption);
    auto* layout = new QVBoxLayout(this);
    const int ids[] = {IDC_ZV_TEXT1, IDC_ZV_TEXT2};
    const QString texts[] = {m_text, m_secondText};
    for (int i = 0; i < 2; ++i) {
        auto* label = new QLabel(texts[i], this);
        label->setObjectName(QString::number(ids[i]));
        label->setWordWrap(true);
        label->setMinimumWidth(360);
        layout->addWidget(label);
    }
    m_box = new QCheckBox(QStringLiteral("Do not show this message again"), this);
    m_box->setObjectName(QString::number(IDC_ZV_CHECK));
    m_box->setChecked(m_check != 0);
    layout->addWidget(m_box);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QString::number(IDOK));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QString::number(IDCANCEL));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CZVMessage::SetCheck(int check)
{
    m_check = check;
    // Build has already created the box in the constructor, so a preset before DoModal is shown.
    m_box->setChecked(check != 0);
}

// Until this runs, a click on the box does not change what GetCheck returns.
void CZVMessage::UpdateData() { m_check = m_box->isChecked() ? 1 : 0; }

void CZVMessage::accept()
{
    UpdateData();
    QDialog::accept();
}

// Escape and the title bar's close button end here as well, so the tick is kept for them too.
void CZVMessage::reject()
{
    UpdateData();
    QDialog::reject();
}

int CZVMessage::DoModal() { return platform::Prompt().ExecDialog(*this); }
