/*
 * Builds a small modal dialog on the stack around one text field, hands it to the prompt service,
 * and copies the field's text back to the caller when that returns IDOK.
 */
#include "editor/ui/textprompt.h"

#include "platform/prompt.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

bool AskForText(QWidget* parent, const QString& caption, const QString& initial, QString* answer,
                const QString& label)
{
    QDialog dialog(parent);
    dialog.setObjectName(kTextPromptName);
    dialog.setWindowTitle(caption);
    auto* layout = new QVBoxLayout(&dialog);
    auto* edit = new QLineEdit(initial, &dialog);
    edit->setObjectName(QStringLiteral("edit"));
    // With the initial text selected, the first typed character replaces it.
    edit->selectAll();
    // The field says what it asks for: a window manager may show no caption.
    auto* name = new QLabel(label.isEmpty() ? caption : label, &dialog);
    name->setObjectName(QStringLiteral("label"));
    name->setBuddy(edit);
    layout->addWidget(name);
    layout->addWidget(edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // On any other result answer keeps its old value. After IDOK it may still be empty, as the
    // text is not checked here.
    if (platform::Prompt().ExecDialog(dialog) != IDOK)
        return false;
    *answer = edit->text();
    return true;
}
