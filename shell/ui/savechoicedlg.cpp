/*
 * Builds the question as a message above one row of buttons taken from a table, so each button's
 * position, caption and result code sit in one entry. A click stores its code and closes the
 * dialog, after which the caller reads it through GetChoice.
 */
#include "shell/ui/savechoicedlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CSaveChoiceDlg::CSaveChoiceDlg(const QString& message, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("144"));
    setWindowTitle(QStringLiteral("Save"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(message, this));
    auto* buttons = new QHBoxLayout;
    const struct {
        int choice;
        const char* text;
    } list[] = {{Yes, "&Yes"}, {No, "&No"}, {YesToAll, "Yes to &all"}, {NoToAll, "No &to all"}, {Cancel, "Cancel"}};
    for (const auto& b : list) {
        auto* button = new QPushButton(QString::fromLatin1(b.text), this);
        button->setObjectName(QString::number(b.choice));
        // Copied out of the table entry because the table is gone once the constructor returns.
        const int choice = b.choice;
        connect(button, &QPushButton::clicked, this, [this, choice] {
            m_choice = choice;
            if (choice == Cancel)
                reject();
            else
                accept();
        });
        buttons->addWidget(button);
        if (b.choice == Yes)
            button->setDefault(true);
    }
    layout->addLayout(buttons);
}
