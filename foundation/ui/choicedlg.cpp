/*
 * Shows a modal question with five buttons and remembers which one was pressed. The buttons come
 * from a local table, and a click sends its table value to End, which stores it and closes the
 * dialog. The dialog's own result tells only a plain Yes from the rest, so a caller runs DoModal
 * first and then asks GetChoice for the exact answer.
 */
#include "foundation/ui/choicedlg.h"

#include "foundation/app/foundation_ids.h"
#include "platform/prompt.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

CChoiceDlg::CChoiceDlg(const QString& message, QWidget* parent) : QDialog(parent), m_message(message)
{
    setObjectName(QString::number(IDD_CHOICE));
    setWindowTitle(QApplication::applicationDisplayName());
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setObjectName(QString::number(IDI_CHOICE));
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    top->addWidget(icon, 0, Qt::AlignTop);
    auto* text = new QLabel(m_message, this);
    text->setObjectName(QString::number(IDC_CHOICE_TEXT));
    text->setWordWrap(true);
    top->addWidget(text, 1);
    layout->addLayout(top);

    auto* row = new QHBoxLayout;
    struct Button {
        int id;
        const char* text;
        int choice;
    };
    const Button buttons[] = {
        {IDOK, "&Yes", CHOICE_YES},
        {IDC_CHOICE_YES_ALL, "Yes to &all", CHOICE_YES_TO_ALL},
        {IDC_CHOICE_NO, "&No", CHOICE_NO},
        {IDC_CHOICE_NO_ALL, "No to all", CHOICE_NO_TO_ALL},
        {IDCANCEL, "Cancel", CHOICE_CANCEL},
    };
    for (const Button& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.text), this);
        button->setObjectName(QString::number(b.id));
        // With auto-default off, a focused button does not take over the Enter key; Enter stays
        // with Yes, the one default button.
        button->setAutoDefault(false);
        if (b.id == IDOK)
            button->setDefault(true);
        // Copied because the table is gone once the constructor returns, while the lambda lives
        // on.
        const int choice = b.choice;
        connect(button, &QPushButton::clicked, this, [this, choice] { End(choice); });
        row->addWidget(button);
    }
    layout->addLayout(row);
}

// Stores the choice before closing, so it is there when DoModal returns. The base class's reject
// is named explicitly: the override below calls End, and a plain reject() would recurse without
// end.
void CChoiceDlg::End(int choice)
{
    m_choice = short(choice);
    if (choice == CHOICE_YES)
        QDialog::accept();
    else
        QDialog::reject();
}

void CChoiceDlg::reject()
{
    // Escape and the close box are Cancel.
    End(CHOICE_CANCEL);
}

int CChoiceDlg::DoModal() { return platform::Prompt().ExecDialog(*this); }
