/*
 * Two dialogs work on a folder of code templates, one text file per title: a picker that hands
 * back a chosen title, and a manager that creates, edits, tests and deletes them. In the manager
 * the edit box belongs to m_currentFile, not to the list's selection, and m_modified says whether
 * it differs from what was loaded or written. SaveQuestion therefore has to run before LoadTitle
 * refills the box, because by then the list may already stand on another title. While code changes
 * the list or the box, m_loading keeps their signals from being taken for the user's actions.
 */
#include "editor/ui/codetemplatedlgs.h"

#include "editor/codetemplates.h"
#include "editor/editor_ids.h"
#include "foundation/settings/appsettings.h"
#include "foundation/files/folderutil.h"
#include "foundation/files/pathutil.h"
#include "foundation/text/textbuffer.h"
#include "foundation/ui/getstr.h"
#include "foundation/ui/htmlhelp.h"
#include "foundation/ui/pickedit.h"
#include "foundation/ui/picklist.h"
#include "platform/prompt.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char kSaveFailed[] = "Save failed: please check your path and write permission";
const char kGeneral[] = "General";
const char kConfirmDel[] = "ConfirmDel";

// The object name is the command id in decimal, which is how OnUpdate finds the Close button again
// with findChild.
QPushButton* Button(QWidget* parent, const QString& text, int id)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::number(id));
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter could press one
    // of them.
    b->setAutoDefault(false);
    return b;
}

// Template files hold single-byte text; the edit box shows them byte for byte.
QString FromTemplateBytes(const QByteArray& bytes) { return QString::fromLatin1(bytes); }
// Characters above U+00FF have no single-byte form and do not survive this conversion; the caret
// mark U+00A9 becomes the one byte 0xA9.
QByteArray ToTemplateBytes(const QString& text) { return text.toLatin1(); }

// The edit box keeps its line breaks as LF; the files have CR LF.
QByteArray EditToFile(const QString& text)
{
    QByteArray bytes = ToTemplateBytes(text);
    // Existing CR LF pairs are reduced to LF first, otherwise the next step would turn "a\r\nb"
    // into "a\r\r\nb".
    bytes.replace("\r\n", "\n");
    bytes.replace("\n", "\r\n");
    return bytes;
}
QString FileToEdit(const QByteArray& bytes)
{
    // With LF alone each line break is one character, so an index into the result can be used as
    // an offset in the edit box, as InsertSnippet does.
    QByteArray b = bytes;
    b.replace("\r\n", "\n");
    return FromTemplateBytes(b);
}
}

// ---- picker ----------------------------------------------------------------------

ToolsPickDLG::ToolsPickDLG(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(IDD_CODE_TEMPLATE_PICK));
    setWindowTitle(QStringLiteral("Code templates"));
    auto* layout = new QVBoxLayout(this);
    m_edit = new CPickEdit(this);
    m_edit->setObjectName(QString::number(IDC_PICK_EDIT));
    m_list = new CPickList(this);
    m_list->setObjectName(QString::number(IDC_PICK_LIST));
    m_list->setSortingEnabled(true);
    layout->addWidget(m_edit);
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QString::number(IDOK));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QString::number(IDCANCEL));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    m_list->addItems(ListCodeTemplates());
    // Only the edit leads the list; the list never writes into the edit.
    m_edit->SetList(m_list);
    // The call reaches the override below, so a double click stores the chosen title just as the
    // OK button does.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    m_edit->setFocus();
}

int ToolsPickDLG::DoModal() { return platform::Prompt().ExecDialog(*this); }

// Takes the title before the dialog closes. Without a selected row the dialog still ends with OK
// and m_chosen is empty, so a caller has to test for that.
void ToolsPickDLG::accept()
{
    // A list can have a current item that is not selected, hence both tests.
    QListWidgetItem* item = m_list->currentItem();
    m_chosen = item && item->isSelected() ? item->text() : QString();
    QDialog::accept();
}

// ---- manager -----------------------------------------------------------------------

CDlgEditTemplate::CDlgEditTemplate(const QByteArray& initialText, QWidget* parent)
    : QDialog(parent), m_initialText(initialText)
{
    setObjectName(QString::number(IDD_MANAGE_CODE_TEMPLATES));
    setWindowTitle(QStringLiteral("Manage code templates"));
    auto* grid = new QGridLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QString::number(IDC_TEMPLATE_LIST));
    m_list->setSortingEnabled(true);
    grid->addWidget(m_list, 0, 0, 2, 1);

    auto* codeBox = new QVBoxLayout;
    codeBox->addWidget(new QLabel(QStringLiteral("Template code"), this));
    m_code = new QPlainTextEdit(this);
    m_code->setObjectName(QString::number(IDC_TEMPLATE_CODE));
    m_code->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_code->setMinimumSize(420, 260);
    codeBox->addWidget(m_code);
    grid->addLayout(codeBox, 0, 1, 2, 1);

    auto* side = new QVBoxLayout;
    auto* newButton = Button(this, QStringLiteral("&New"), IDC_TEMPLATE_NEW);
    m_delete = Button(this, QStringLiteral("&Delete"), IDC_TEMPLATE_DELETE);
    m_confirm = new QCheckBox(QStringLiteral("Confirm delete"), this);
    m_confirm->setObjectName(QString::number(IDC_TEMPLATE_CONFIRM_DELETE));
    m_update = Button(this, QStringLiteral("&Update"), IDC_TEMPLATE_UPDATE);
    auto* close = Button(this, QStringLiteral("Close"), IDCANCEL);
    auto* help = Button(this, QStringLiteral("Help"), IDC_TEMPLATE_HELP);
    auto* test = Button(this, QStringLiteral("Test..."), IDC_TEMPLATE_TEST);
    auto* propTemplate = Button(this, QStringLiteral("Property template"), IDC_TEMPLATE_PROPERTY_TEMPLATE);
    auto* prop = Button(this, QStringLiteral("Property"), IDC_TEMPLATE_PROPERTY);
    auto* cursor = Button(this, QStringLiteral("Set \u00A9 cursor"), IDC_TEMPLATE_SET_CURSOR);
    for (QWidget* w : std::initializer_list<QWidget*>{newButton, m_delete, m_confirm, m_update, close, help, test,
                                                      propTemplate, prop, cursor})
        side->addWidget(w);
    side->addStretch();
    grid->addLayout(side, 0, 2, 2, 1);

    short confirm = 1;
    theSettings.GetInt(QLatin1String(kGeneral), QLatin1String(kConfirmDel), confirm);
    m_confirm->setChecked(confirm != 0);

    // Adding, selecting and removing rows from code also changes the current item. Without the
    // m_loading test those steps would ask to save and reload the box halfway through.
    connect(m_list, &QListWidget::currentItemChanged, this, [this] {
        if (!m_loading)
            OnSelChange();
    });
    // setPlainText and clear raise textChanged as well; the guard keeps a freshly loaded template
    // from counting as edited.
    connect(m_code, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_loading) {
            m_modified = true;
            RefreshEnabling();
        }
    });
    connect(newButton, &QPushButton::clicked, this, &CDlgEditTemplate::OnNew);
    connect(m_update, &QPushButton::clicked, this, &CDlgEditTemplate::OnUpdate);
    connect(m_delete, &QPushButton::clicked, this, &CDlgEditTemplate::OnDelete);
    // The clicked signal is not raised by setChecked, so showing the stored setting does not write
    // it back.
    connect(m_confirm, &QCheckBox::clicked, this, &CDlgEditTemplate::OnConfirmDelete);
    // Close goes through the overridden reject, as Esc does, so both offer to save unsaved edits.
    connect(close, &QPushButton::clicked, this, &CDlgEditTemplate::reject);
    connect(test, &QPushButton::clicked, this, &CDlgEditTemplate::OnTest);
    connect(propTemplate, &QPushButton::clicked, this, &CDlgEditTemplate::OnPropertyTemplate);
    connect(prop, &QPushButton::clicked, this, [this] { InsertSnippet(QStringLiteral("property")); });
    connect(cursor, &QPushButton::clicked, this, &CDlgEditTemplate::OnSetCursor);
    connect(help, &QPushButton::clicked, this, [this] {
        ShowHtmlHelp(parentWidget(), QStringLiteral("jsmanual.chm"), QStringLiteral("code templates"), true);
    });
}

// The list is filled here and not in the constructor, so the dialog has to be opened through this
// method; a plain exec() would show it empty. The title prompt for offered text also comes before
// the manager itself appears.
int CDlgEditTemplate::DoModal()
{
    OnInitDialog();
    return platform::Prompt().ExecDialog(*this);
}

void CDlgEditTemplate::OnInitDialog()
{
    m_loading = true;
    m_list->addItems(ListCodeTemplates());
    m_loading = false;
    m_modified = false;
    bool offered = false;
    // Offered text needs a title first. When the prompt is cancelled, the text is dropped and the
    // dialog opens on the first template instead.
    if (!m_initialText.isEmpty()) {
        const QString title = AskNewTitle();
        if (!title.isEmpty()) {
            m_loading = true;
            m_list->addItem(title);
            SelectTitle(title);
            m_code->setPlainText(FileToEdit(m_initialText));
            m_loading = false;
            m_currentFile = title + QStringLiteral(".txt");
            // Nothing has been written yet: marking the text as modified enables Update and makes
            // closing ask about it.
            m_modified = true;
            offered = true;
        }
    }
    // The selection is made under the guard, so its signal loads nothing and LoadTitle has to be
    // called directly.
    if (!offered && m_list->count() > 0) {
        m_loading = true;
        m_list->setCurrentRow(0);
        m_loading = false;
        LoadTitle(m_list->item(0)->text());
    }
    RefreshEnabling();
    m_code->setFocus();
}

QString CDlgEditTemplate::SelectedTitle() const
{
    QListWidgetItem* item = m_list->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

// The list sorts itself, so a title just added may stand in any row and is looked up by its text.
// An unknown title leaves the selection as it was.
void CDlgEditTemplate::SelectTitle(const QString& title)
{
    const QList<QListWidgetItem*> found = m_list->findItems(title, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!found.isEmpty())
        m_list->setCurrentItem(found.first());
}

// Repeats the prompt until the title is not in the list. OK on an empty title also returns an
// empty string, which callers treat like Cancel.
QString CDlgEditTemplate::AskNewTitle()
{
    for (;;) {
        CGetStr prompt(QStringLiteral("Enter title for new template"), QString(), this);
        if (prompt.DoModal() != IDOK)
            return QString();
        const QString title = prompt.GetText();
        if (m_list->findItems(title, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty())
            return title;
        platform::MessageBox(QStringLiteral("Code template exists. Please choose another name"), MB_OK | MB_ICONEXCLAMATION);
    }
}

// Replaces the box's contents without asking, so callers settle unsaved edits first. A title
// without a file, such as one that was added but never saved, gives an empty box.
void CDlgEditTemplate::LoadTitle(const QString& title)
{
    QByteArray bytes;
    const QString path = CodeTemplatePath(title);
    if (FileExists(path))
        ReadFileToString(path, bytes);
    m_loading = true;
    m_code->setPlainText(FileToEdit(bytes));
    m_loading = false;
    m_currentFile = title + QStringLiteral(".txt");
    m_modified = false;
    RefreshEnabling();
}

// The list already stands on the new title here, while the box and m_currentFile still belong to
// the old one; saving has to come before loading.
void CDlgEditTemplate::OnSelChange()
{
    SaveQuestion();
    LoadTitle(SelectedTitle());
}

// Writes the box to m_currentFile and tells the user when that fails. It leaves m_modified alone;
// OnUpdate clears it after a success.
bool CDlgEditTemplate::WriteCurrent()
{
    CreateFolderPath(CodeTemplateFolder());
    // The folder and the file name are joined as they are, so the folder has to end in a
    // separator.
    if (m_currentFile.isEmpty() || !WriteStringToFile(EditToFile(m_code->toPlainText()), CodeTemplateFolder() + m_currentFile)) {
        platform::MessageBox(QLatin1String(kSaveFailed), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

// OK writes and Cancel goes on without writing; neither answer holds the caller back.
void CDlgEditTemplate::SaveQuestion()
{
    if (!m_modified)
        return;
    QString title = m_currentFile;
    // The question shows the title, so "loop.txt" appears as "loop".
    StripExtension(title);
    if (platform::MessageBox(QStringLiteral("Would you like to save changes to template ") + title, MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
        WriteCurrent();
}

void CDlgEditTemplate::OnNew()
{
    SaveQuestion();
    const QString title = AskNewTitle();
    if (title.isEmpty())
        return;
    m_loading = true;
    m_list->addItem(title);
    SelectTitle(title);
    m_code->clear();
    m_loading = false;
    m_currentFile = title + QStringLiteral(".txt");
    // An empty new template is not an edit: until something is typed, leaving it asks nothing and
    // creates no file.
    m_modified = false;
    RefreshEnabling();
    m_code->setFocus();
}

void CDlgEditTemplate::OnUpdate()
{
    // The write goes to the selected title; without a selection the file name in use is kept.
    const QString title = SelectedTitle();
    if (!title.isEmpty())
        m_currentFile = title + QStringLiteral(".txt");
    // After a failed write the text still counts as modified, which keeps Update enabled for
    // another try.
    if (WriteCurrent())
        m_modified = false;
    RefreshEnabling();
    // Update has usually just been disabled, so the focus moves on to Close.
    if (QWidget* close = findChild<QWidget*>(QString::number(IDCANCEL)))
        close->setFocus();
}

void CDlgEditTemplate::OnDelete()
{
    const QString title = SelectedTitle();
    if (title.isEmpty())
        return;
    if (m_confirm->isChecked()
        && platform::MessageBox(QStringLiteral("Are you sure you want to delete ") + title, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    const QString path = CodeTemplatePath(title);
    // A missing file is no error, since a title made by New has none until it is saved. If removal
    // fails, the row stays in the list.
    if (FileExists(path) && !QFile::remove(path)) {
        platform::MessageBox(QStringLiteral("Cannot delete %1").arg(path), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Edits to the deleted template go with it; otherwise closing the dialog would still ask to
    // save them.
    m_modified = false;
    const int row = m_list->currentRow();
    m_loading = true;
    // takeItem hands the item over to the caller, which has to delete it.
    delete m_list->takeItem(row);
    m_loading = false;
    if (m_list->count() == 0) {
        m_loading = true;
        m_list->setCurrentRow(-1);
        m_code->clear();
        m_loading = false;
        m_currentFile.clear();
        RefreshEnabling();
        return;
    }
    m_loading = true;
    // The row above takes over: deleting row 3 selects row 2, and deleting row 0 selects the new
    // row 0.
    m_list->setCurrentRow(row > 0 ? row - 1 : 0);
    m_loading = false;
    LoadTitle(SelectedTitle());
}

void CDlgEditTemplate::OnConfirmDelete()
{
    // Stored at once, so the choice holds however the dialog is closed.
    theSettings.SetInt(QLatin1String(kGeneral), QLatin1String(kConfirmDel), m_confirm->isChecked() ? 1 : 0);
    theSettings.Save();
}

// Works on a copy of the box's text, unsaved edits included, so neither the box nor the file
// changes. It ends without a message when PromptTemplateFields returns false.
void CDlgEditTemplate::OnTest()
{
    QByteArray text = ToTemplateBytes(m_code->toPlainText());
    if (!CTextBuffer(text).PromptTemplateFields())
        return;
    platform::MessageBox(QStringLiteral("Text to insert (\u00A9 represents cursor position):\r\n\r\n") + FromTemplateBytes(text),
                         MB_OK | MB_ICONINFORMATION);
}

void CDlgEditTemplate::OnPropertyTemplate()
{
    // A leading "[[" marks a field header, and a text that starts with one does not get a second.
    if (m_code->toPlainText().startsWith(QLatin1String("[[")))
        platform::MessageBox(QStringLiteral("Property template already inserted"), MB_OK | MB_ICONINFORMATION);
    else
        InsertSnippet(QStringLiteral("template"));
}

// The inserted text is not guarded by m_loading, so it counts as an edit. A missing file inserts
// nothing but still replaces a selection with the empty text.
void CDlgEditTemplate::InsertSnippet(const QString& title)
{
    QByteArray text;
    const QString path = CodeTemplatePath(title);
    if (FileExists(path))
        ReadFileToString(path, text);
    // Only a text with a field header asks for fields; a false answer leaves the box untouched.
    if (text.startsWith("[[") && !CTextBuffer(text).PromptTemplateFields())
        return;
    QString insert = FileToEdit(text);
    const int mark = int(insert.indexOf(QChar(0xA9)));
    insert.remove(QChar(0xA9));
    QTextCursor cursor = m_code->textCursor();
    // Read before inserting, because insertText replaces the selection and moves the cursor.
    const int at = cursor.selectionStart();
    cursor.insertText(insert);
    if (mark >= 0) {
        cursor.setPosition(at + mark);
        // textCursor() returned a copy, so the new position takes effect only when it is set back.
        m_code->setTextCursor(cursor);
        m_code->ensureCursorVisible();
    }
}

void CDlgEditTemplate::OnSetCursor() { m_code->textCursor().insertText(QString(QChar(0xA9))); }

// Has to be called after each change to m_modified or to the selection, as the buttons do not
// follow them by themselves.
void CDlgEditTemplate::RefreshEnabling()
{
    m_update->setEnabled(m_modified);
    m_delete->setEnabled(!SelectedTitle().isEmpty());
}

void CDlgEditTemplate::reject()
{
    SaveQuestion();
    QDialog::reject();
}
