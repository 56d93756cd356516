#include "editor/ui/textprompt.h"

#include "platform/prompt.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QVBoxLayout>

bool AskForText(QWidget* parent, const QString& caption, const QString& initial, QString* answer)
{
    QDialog dialog(parent);
    dialog.setObjectName(kTextPromptName);
    dialog.setWindowTitle(caption);
    auto* layout = new QVBoxLayout(&dialog);
    auto* edit = new QLineEdit(initial, &dialog);
    edit->setObjectName(QStringLiteral("edit"));
    edit->selectAll();
    layout->addWidget(edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (platform::Prompt().ExecDialog(dialog) != IDOK)
        return false;
    *answer = edit->text();
    return true;
}
