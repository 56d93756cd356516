/*
 * Saves documents as templates and lets the user choose one for a new document. A template is a
 * file in the template folder, and its description is an entry in a separate ini file under the
 * same file name, so the name ties the two together. Both dialogs list the folder and load the
 * descriptions when they are built. SaveDocumentAsTemplate writes the file and then the
 * description, while ChooseNewDocumentTemplate leaves the chosen path as the pending template.
 */
#include "editor/ui/doctemplatedlgs.h"

#include "editor/editor_ids.h"
#include "foundation/files/appfolder.h"
#include "foundation/app/sessionstate.h"
#include "foundation/files/folderutil.h"
#include "platform/prompt.h"
#include "platform/ui/document.h"
#include "platform/ui/dialogbuttons.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The ini section that holds the descriptions; each key is a template's file name.
const char kDescription[] = "Description";

QString DescriptionOf(const CIniFile& store, const QString& name)
{
    QString value;
    store.GetString(QLatin1String(kDescription), name, value);
    return value;
}
}

// The trailing slash is needed, because callers append a bare file name directly to this path.
QString DocTemplateFolder() { return GetAppFolder() + QStringLiteral("Template/"); }

// The descriptions lie beside the template folder rather than in it, so ListDocTemplates does not
// offer them as a template.
QString DocTemplateDescriptionFile() { return GetAppFolder() + QStringLiteral("Template.ini"); }

QStringList ListDocTemplates()
{
    CFolderUtil folders;
    QStringList names;
    folders.ListFiles(names, QStringLiteral("*.*"), DocTemplateFolder());
    QStringList files;
    // The names come without a folder, so the folder is put in front before asking what each one
    // is. Anything that is not a regular file, such as a subfolder, is left out.
    for (const QString& name : names)
        if (QFileInfo(DocTemplateFolder() + name).isFile())
            files << name;
    return files;
}

// ---- Save as Template --------------------------------------------------------------

CSaveAsTemplate::CSaveAsTemplate(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(IDD_SAVE_AS_TEMPLATE));
    setWindowTitle(QStringLiteral("Save as Template"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Template name:"), this));
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QString::number(IDC_SAVE_TEMPLATE_NAME));
    layout->addWidget(m_nameEdit);
    m_list = new QListWidget(this);
    m_list->setObjectName(QString::number(IDC_SAVE_TEMPLATE_LIST));
    m_list->setSortingEnabled(true);
    layout->addWidget(m_list);
    layout->addWidget(new QLabel(QStringLiteral("Description:"), this));
    m_descriptionEdit = new QPlainTextEdit(this);
    m_descriptionEdit->setObjectName(QString::number(IDC_SAVE_TEMPLATE_DESCRIPTION));
    m_descriptionEdit->setMaximumHeight(80);
    layout->addWidget(m_descriptionEdit);
    QDialogButtonBox* buttons = platform::MakeOkCancelButtons(this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    // The name field starts empty, and textChanged enables the button as soon as there is text.
    // Setting the name from the list goes through the same signal.
    m_ok->setEnabled(false);
    layout->addWidget(buttons);

    m_list->addItems(ListDocTemplates());
    m_store.Load(DocTemplateDescriptionFile());
    connect(m_list, &QListWidget::currentItemChanged, this, &CSaveAsTemplate::OnSelChange);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    connect(m_nameEdit, &QLineEdit::textChanged, this, [this](const QString& text) { m_ok->setEnabled(!text.isEmpty()); });
    m_nameEdit->setFocus();
}

int CSaveAsTemplate::DoModal() { return platform::Prompt().ExecDialog(*this); }

// Picking a template copies its name and description into the fields, so an existing template can
// be saved over or used as a starting point. With no current item the fields keep what the user
// typed.
void CSaveAsTemplate::OnSelChange()
{
    QListWidgetItem* item = m_list->currentItem();
    if (!item)
        return;
    m_descriptionEdit->setPlainText(DescriptionOf(m_store, item->text()));
    m_nameEdit->setText(item->text());
    m_ok->setEnabled(!m_nameEdit->text().isEmpty());
}

// Runs for the OK button and for a double click alike. The dialog closes only through
// QDialog::accept at the end, so each early return leaves it open for another try: "letter.txt"
// passes, while "a/b" and ".." are refused.
void CSaveAsTemplate::accept()
{
    m_name = m_nameEdit->text();
    m_description = m_descriptionEdit->toPlainText();
    if (m_name.isEmpty())
        return;
    // The name is a file in the template folder, never a path elsewhere.
    if (m_name.contains(QLatin1Char('/')) || m_name.contains(QLatin1Char('\\')) || m_name == QLatin1String(".")
        || m_name == QLatin1String("..")) {
        platform::MessageBox(QStringLiteral("A template name cannot contain a folder"), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    QDialog::accept();
}

// Returns true only when the document was written. A cancelled dialog or a failed save leaves the
// description file untouched, so no description is stored for a file that was not saved.
bool SaveDocumentAsTemplate(CDocument* doc, QWidget* parent)
{
    if (!doc)
        return false;
    CSaveAsTemplate dialog(parent);
    if (dialog.DoModal() != IDOK)
        return false;
    // The folder may not exist before the first template is saved, so it is made ahead of the
    // save.
    CreateFolderPath(DocTemplateFolder());
    if (!doc->DoSave(DocTemplateFolder() + dialog.GetName(), true))
        return false;
    // This store was loaded in the dialog's constructor and still holds the other templates'
    // descriptions. Saving it whole keeps them and adds or replaces just this one.
    CIniFile& store = dialog.Store();
    store.SetString(QLatin1String(kDescription), dialog.GetName(), dialog.GetDescription());
    store.SaveAs(DocTemplateDescriptionFile());
    return true;
}

// ---- New Document ------------------------------------------------------------------

CSelTemplateDlg::CSelTemplateDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(IDD_NEW_DOCUMENT));
    setWindowTitle(QStringLiteral("New Document"));
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QString::number(IDC_NEW_DOCUMENT_LIST));
    m_list->setSortingEnabled(true);
    layout->addWidget(m_list);
    m_description = new QLabel(this);
    m_description->setObjectName(QString::number(IDC_NEW_DOCUMENT_DESCRIPTION));
    m_description->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_description->setWordWrap(true);
    m_description->setMinimumHeight(48);
    layout->addWidget(m_description);
    layout->addWidget(platform::MakeOkCancelButtons(this));

    m_list->addItems(ListDocTemplates());
    m_store.Load(DocTemplateDescriptionFile());
    // Connected after the store is loaded and before the first row is chosen, since choosing that
    // row is what shows its description. A null item clears the text.
    connect(m_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        m_description->setText(item ? DescriptionOf(m_store, item->text()) : QString());
    });
    // The first template is chosen, and its description shown, until the user picks another.
    if (m_list->count() > 0) {
        m_list->setCurrentRow(0);
        m_list->item(0)->setSelected(true);
    }
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
}

int CSelTemplateDlg::DoModal() { return platform::Prompt().ExecDialog(*this); }

// An item can be current without being selected, and then counts as no choice. The dialog still
// closes with OK, and the empty name stands for a new document without a template.
void CSelTemplateDlg::accept()
{
    QListWidgetItem* item = m_list->currentItem();
    m_selected = item && item->isSelected() ? item->text() : QString();
    QDialog::accept();
}

// False means the user cancelled, and the pending template stays as it was. True with nothing
// selected sets an empty path, so a template left from an earlier call is not used again.
bool ChooseNewDocumentTemplate(QWidget* parent)
{
    CSelTemplateDlg dialog(parent);
    if (dialog.DoModal() != IDOK)
        return false;
    // The full path: the new view reads it without relying on a current directory.
    SetPendingTemplate(dialog.GetSelected().isEmpty() ? QString() : DocTemplateFolder() + dialog.GetSelected());
    return true;
}
