/*
 * Keeps three things in step: the title list, the widget stack and m_pages hold the same page at
 * the same index. A change of row, whether by the user, AddPage or SetActivePage, reaches ShowPage
 * through the list's signal, and ShowPage prepares the page if need be before it raises it. Apply,
 * OK and Cancel loop over m_pages and pass over pages that were never prepared.
 */
#include "shell/ui/customizedlg.h"
#include "shell/shell_ids.h"

#include "platform/ui/customizepage.h"
#include "platform/ui/dialogbuttons.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

CCustomizeDlg::CCustomizeDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(IDD_CUSTOMIZE));
    setWindowTitle(tr("Customize"));

    m_list = new QListWidget(this);
    m_list->setObjectName(QString::number(IDC_CUST_PAGE_LIST));
    m_list->setMaximumWidth(160);
    m_stack = new QStackedWidget(this);
    m_caption = new QLabel(this);
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);

    QDialogButtonBox* buttons = platform::MakeOkCancelButtons(this);
    QPushButton* apply = buttons->addButton(QDialogButtonBox::Apply);
    apply->setObjectName(QString::number(IDC_CUST_APPLY));
    connect(apply, &QPushButton::clicked, this, [this] { ApplyAll(); });

    auto* right = new QVBoxLayout;
    right->addWidget(m_caption);
    right->addWidget(m_stack, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(m_list);
    body->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);

    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) { ShowPage(row); });
}

CCustomizePage* CCustomizeDlg::AsCustomizePage(QWidget* page) { return qobject_cast<CCustomizePage*>(page); }

int CCustomizeDlg::AddPage(QWidget* page, const QString& title, const QString& tooltip)
{
    if (!page)
        return -1;
    page->setParent(this);
    // The stack and m_pages take the page before the list gets its row, since selecting row 0
    // below runs ShowPage, which reads both.
    m_stack->addWidget(page);
    m_pages << page;
    auto* item = new QListWidgetItem(title, m_list);
    item->setToolTip(tooltip);
    if (m_pages.size() == 1)
        m_list->setCurrentRow(0);
    return int(m_pages.size()) - 1;
}

void CCustomizeDlg::SetActivePage(QWidget* page)
{
    const int index = int(m_pages.indexOf(page));
    if (index >= 0)
        m_list->setCurrentRow(index);
}

QWidget* CCustomizeDlg::GetActivePage() const { return m_stack->currentWidget(); }

QWidget* CCustomizeDlg::FindPage(const QString& title) const
{
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->text() == title)
            return m_pages.value(i);
    return nullptr;
}

QString CCustomizeDlg::GetPageTitle(QWidget* page) const
{
    const int index = int(m_pages.indexOf(page));
    return index >= 0 ? m_list->item(index)->text() : QString();
}

void CCustomizeDlg::ShowPage(int index)
{
    // A row of -1, which the list reports when nothing is current, gives nullptr here and changes
    // nothing.
    QWidget* page = m_pages.value(index);
    if (!page)
        return;
    if (CCustomizePage* p = AsCustomizePage(page); p && !p->IsPrepared()) {
        // Marked before the call, so that a ShowPage reached from within PreparePage cannot
        // prepare the page a second time.
        p->SetPrepared();
        p->PreparePage();
    }
    m_stack->setCurrentWidget(page);
    m_caption->setText(m_list->item(index)->text());
}

bool CCustomizeDlg::ApplyAll()
{
    // Stops at the first refusal: with three pages and the second refusing, the first stays
    // applied and the third is not asked.
    for (QWidget* page : m_pages)
        if (CCustomizePage* p = AsCustomizePage(page); p && p->IsPrepared() && !p->ApplyPage()) {
            SetActivePage(page);
            return false;
        }
    return true;
}

void CCustomizeDlg::accept()
{
    // The pages get OnManagerClose(true) here instead of ApplyPage, and one refusal keeps the
    // dialog open on that page.
    for (QWidget* page : m_pages)
        if (CCustomizePage* p = AsCustomizePage(page); p && p->IsPrepared() && !p->OnManagerClose(true)) {
            SetActivePage(page);
            return;
        }
    QDialog::accept();
}

void CCustomizeDlg::reject()
{
    // The answers are ignored, so a page cannot hold up Cancel, Escape or the close button.
    for (QWidget* page : m_pages)
        if (CCustomizePage* p = AsCustomizePage(page); p && p->IsPrepared())
            p->OnManagerClose(false);
    QDialog::reject();
}
