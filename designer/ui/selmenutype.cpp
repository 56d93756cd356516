/*
 * Asks which kind of web menu to add and keeps the answer as a number. The choice is read from the
 * radio buttons only in accept, so MenuKind tells the user's choice once DoModal has ended with
 * OK; after Cancel it still holds its earlier value.
 */
#include "designer/ui/selmenutype.h"

#include "designer/webmenu_ids.h"
#include "platform/prompt.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CSelMenuType::CSelMenuType(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(webmenu::IDD_SELECT_MENU_TYPE));
    setWindowTitle(QStringLiteral("Add Web menu"));
    m_top = new QRadioButton(QStringLiteral("Add top menu"), this);
    m_top->setObjectName(QString::number(webmenu::IDC_TOP_MENU));
    // The two buttons share a parent and so exclude each other; with one checked from the start,
    // accept need only test the left one.
    m_top->setChecked(true);
    m_left = new QRadioButton(QStringLiteral("Add left side menu"), this);
    m_left->setObjectName(QString::number(webmenu::IDC_LEFT_MENU));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QString::number(IDOK));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QString::number(IDCANCEL));
    connect(buttons, &QDialogButtonBox::accepted, this, &CSelMenuType::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_top);
    layout->addWidget(m_left);
    layout->addWidget(buttons);
}

int CSelMenuType::DoModal()
{
    return platform::Prompt().ExecDialog(*this);
}

void CSelMenuType::accept()
{
    m_kind = m_left->isChecked() ? 1 : 0;
    QDialog::accept();
}
