/*
 * Shows the external tools in a list and lets the user add, edit, remove, reorder and script them.
 * The row number of the list is also the index into m_tools, so FillList rebuilds the list after
 * each change to the tools or their order. The fields on the left are a working copy: LoadFields
 * fills them from the selected tool, and StoreFields writes them back when the user presses
 * Update. m_editing tells whether they are open for input, and UpdateControls derives the state of
 * the controls from it, the selection and the check boxes. Code that changes any of these calls
 * UpdateControls afterwards.
 */
#include "langtools/ui/addtoolsdlg.h"

#include "foundation/files/appfolder.h"
#include "foundation/files/programfiles.h"
#include "foundation/app/toolmacros.h"
#include "foundation/ui/folderdialog.h"
#include "foundation/ui/getstr.h"
#include "langtools/langtools_ids.h"
#include "platform/prompt.h"
#include "platform/ui/winapp.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <iterator>

namespace {
using namespace langtools;

// One entry of a macro pop-up. A separator has nullptr in both members, and ShowMacroMenu tests
// text to find it.
struct MacroItem {
    const char* text;
    const char* macro; // nullptr: a separator
};
// Pop-up 149 (arguments) and 204 (initial folder).
const MacroItem kArgumentMacros[] = {
    {"File Path", "FilePath"},          {"Localhost File Path", "LocalhostFilePath"},
    {"Internet File Path", "InternetFilePath"}, {"File Directory", "FileDir"},
    {"File Name", "FileName"},          {nullptr, nullptr},
    {"Editor Directory ", "AppDir"},    {"Windows Directory", "WindowsDir"},
    {"System Directory", "SystemDir"},
};
const MacroItem kFolderMacros[] = {
    {"File Path", "FilePath"},       {"File Directory", "FileDir"},       {"File Name", "FileName"},
    {nullptr, nullptr},              {"Editor Directory ", "AppDir"},     {"Windows Directory", "WindowsDir"},
    {"System Directory", "SystemDir"},
};

// /opt/my tool/run becomes "/opt/my tool/run" with the quotes. A path that already starts with a
// quote stays as it is, so a second pass adds nothing.
QString ShortIfSpaces(const QString& path)
{
    // No short names here: a path with blanks is quoted, which the command
    // splitting reads as one argument.
    return path.contains(QLatin1Char(' ')) && !path.startsWith(QLatin1Char('"')) ? QLatin1Char('"') + path + QLatin1Char('"')
                                                                                : path;
}
}

CAddToolsDlg::CAddToolsDlg(QWidget* parent) : QDialog(parent)
{
    // Controls carry their numeric id as object name; UpdateControls and ShowMacroMenu find them
    // by it.
    setObjectName(QString::number(kIdAddToolsDlg));
    setWindowTitle(QStringLiteral("Add & Edit Tools"));
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Menu contents")));
    m_list = new QListWidget;
    m_list->setObjectName(QString::number(kIdToolList));
    left->addWidget(m_list);
    auto* moves = new QHBoxLayout;
    moves->addWidget(Button(kIdToolMoveUp, QStringLiteral("Up")));
    moves->addWidget(Button(kIdToolMoveDown, QStringLiteral("Down")));
    moves->addWidget(Button(kIdToolMoveTop, QStringLiteral("Top")));
    moves->addWidget(Button(kIdToolMoveBottom, QStringLiteral("Bottom")));
    left->addLayout(moves);

    auto* fields = new QGridLayout;
    m_command = new QLineEdit;
    m_command->setObjectName(QString::number(kIdToolCommand));
    m_arguments = new QLineEdit;
    m_arguments->setObjectName(QString::number(kIdToolArguments));
    m_folder = new QLineEdit;
    m_folder->setObjectName(QString::number(kIdToolFolder));
    fields->addWidget(new QLabel(QStringLiteral("Command")), 0, 0);
    fields->addWidget(m_command, 0, 1);
    fields->addWidget(Button(kIdToolCommandBrowse, QStringLiteral("...")), 0, 2);
    fields->addWidget(new QLabel(QStringLiteral("Arguments")), 1, 0);
    fields->addWidget(m_arguments, 1, 1);
    fields->addWidget(Button(kIdToolArgumentMacros, QStringLiteral(">")), 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("Initial directory")), 2, 0);
    fields->addWidget(m_folder, 2, 1);
    auto* folderButtons = new QHBoxLayout;
    folderButtons->addWidget(Button(kIdToolFolderMacros, QStringLiteral(">")));
    folderButtons->addWidget(Button(kIdToolFolderBrowse, QStringLiteral("...")));
    fields->addLayout(folderButtons, 2, 2);
    m_useOutput = new QCheckBox(QStringLiteral("Use output window"));
    m_useOutput->setObjectName(QString::number(kIdToolUseOutput));
    m_useScript = new QCheckBox(QStringLiteral("Use error-parsing script"));
    m_useScript->setObjectName(QString::number(kIdToolUseScript));
    fields->addWidget(m_useOutput, 3, 1);
    fields->addWidget(m_useScript, 4, 1);
    fields->addWidget(Button(kIdToolEditScript, QStringLiteral("Edit Script")), 4, 2);
    left->addLayout(fields);
    top->addLayout(left);

    auto* right = new QVBoxLayout;
    QPushButton* update = Button(kIdToolUpdate, QStringLiteral("Update"));
    // Enter presses this button while it is enabled. Button() switches autoDefault off for all of
    // them, so that focus on another button does not take that role away.
    update->setDefault(true);
    for (QPushButton* b : {update, Button(kIdToolCancelUpdate, QStringLiteral("Cancel Update")),
                           Button(kIdToolNew, QStringLiteral("New")), Button(kIdToolEdit, QStringLiteral("Edit")),
                           Button(kIdToolDelete, QStringLiteral("Delete")), Button(kIdToolClose, QStringLiteral("Close"))})
        right->addWidget(b);
    right->addStretch();
    top->addLayout(right);

    connect(m_list, &QListWidget::currentRowChanged, this, [this] { OnSelectionChanged(); });
    // The script reads the output window, so switching the window off also clears the script box.
    // StoreFields applies the same rule when it saves.
    connect(m_useOutput, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            m_useScript->setChecked(false);
        UpdateControls();
    });
    connect(m_useScript, &QCheckBox::toggled, this, [this] { UpdateControls(); });

    // The tools are loaded before the list is filled. Nothing is selected at first, so the fields
    // start empty.
    m_tools.Load(GetExternalToolsFile());
    FillList(-1);
}

// Creates a button whose click is sent to a handler by its id. Ids without a case go to OnMove,
// which acts on the four move buttons and ignores the rest.
QPushButton* CAddToolsDlg::Button(int id, const QString& text)
{
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::number(id));
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, id] {
        switch (id) {
        case kIdToolNew: OnNew(); break;
        case kIdToolEdit: OnEdit(); break;
        case kIdToolDelete: OnDelete(); break;
        case kIdToolUpdate: OnUpdate(); break;
        case kIdToolCancelUpdate: OnCancelUpdate(); break;
        case kIdToolEditScript: OnEditScript(); break;
        case kIdToolClose: OnClose(); break;
        case kIdToolCommandBrowse: OnBrowseCommand(); break;
        case kIdToolFolderBrowse: OnBrowseFolder(); break;
        case kIdToolArgumentMacros:
        case kIdToolFolderMacros: ShowMacroMenu(id); break;
        default: OnMove(id); break;
        }
    });
    return b;
}

int CAddToolsDlg::DoModal() { return platform::Prompt().ExecDialog(*this); }

// -1 without a selection; callers must test for that before they index m_tools.
int CAddToolsDlg::Selected() const { return m_list->currentRow(); }

void CAddToolsDlg::FillList(int select)
{
    // Clearing and refilling would otherwise fire currentRowChanged and run OnSelectionChanged in
    // between. With the signal blocked, the fields and controls are refreshed by hand at the end.
    // m_editing is left to the caller.
    const QSignalBlocker block(m_list);
    m_list->clear();
    for (const CExeTool& t : m_tools.Tools())
        m_list->addItem(t.MenuText());
    m_list->setCurrentRow(select);
    if (select < 0)
        m_list->clearSelection();
    LoadFields();
    UpdateControls();
}

void CAddToolsDlg::OnSelectionChanged()
{
    // Choosing another row ends the edit, and LoadFields then overwrites what was typed without
    // asking.
    m_editing = false;
    LoadFields();
    UpdateControls();
}

void CAddToolsDlg::LoadFields()
{
    const int i = Selected();
    const bool has = i >= 0 && i < m_tools.GetSize();
    // Without the blockers, setting the boxes would run their toggled handlers, which change the
    // script box and the control states halfway through. Callers therefore call UpdateControls
    // themselves.
    const QSignalBlocker b1(m_useOutput), b2(m_useScript);
    m_command->setText(has ? m_tools[i].Command() : QString());
    m_arguments->setText(has ? m_tools[i].Arguments() : QString());
    m_folder->setText(has ? m_tools[i].Folder() : QString());
    m_useOutput->setChecked(has && m_tools[i].m_useOutput != 0);
    m_useScript->setChecked(has && m_tools[i].m_useScript != 0);
}

void CAddToolsDlg::StoreFields()
{
    const int i = Selected();
    if (i < 0 || i >= m_tools.GetSize())
        return;
    CExeTool& t = m_tools[i];
    // The whole command is quoted when it contains a blank, so arguments belong in their own field
    // and not behind the command.
    t.m_command = ShortIfSpaces(m_command->text()).toUtf8();
    t.m_arguments = m_arguments->text().toUtf8();
    t.m_folder = m_folder->text().toUtf8();
    t.m_useOutput = m_useOutput->isChecked() ? 1 : 0;
    t.m_useScript = m_useOutput->isChecked() && m_useScript->isChecked() ? 1 : 0;
}

// On failure the user gets a message, but the change stays in m_tools and the dialog goes on.
void CAddToolsDlg::Save()
{
    if (!m_tools.Save(GetExternalToolsFile()))
        platform::MessageBox(GetExternalToolsFile() + QStringLiteral(" could not be written."), MB_OK | MB_ICONEXCLAMATION);
}

void CAddToolsDlg::UpdateControls()
{
    const int n = m_tools.GetSize();
    const int i = Selected();
    const bool has = i >= 0 && i < n;
    // An id without a matching widget is skipped.
    auto enable = [this](int id, bool on) {
        if (auto* w = findChild<QWidget*>(QString::number(id)))
            w->setEnabled(on);
    };
    enable(kIdToolNew, !m_editing);
    enable(kIdToolEdit, has && !m_editing);
    enable(kIdToolDelete, has);
    for (int id : {kIdToolCommand, kIdToolArguments, kIdToolFolder, kIdToolCommandBrowse, kIdToolArgumentMacros,
                   kIdToolFolderMacros, kIdToolFolderBrowse, kIdToolUseOutput, kIdToolUpdate, kIdToolCancelUpdate})
        enable(id, m_editing);
    enable(kIdToolUseScript, m_editing && m_useOutput->isChecked());
    enable(kIdToolEditScript, m_editing && m_useOutput->isChecked() && m_useScript->isChecked());
    // With three tools and the first selected, Up and Top are off while Down and Bottom are on.
    // With a single tool all four are off.
    enable(kIdToolMoveUp, n >= 2 && has && i != 0);
    enable(kIdToolMoveDown, n >= 2 && has && i != n - 1);
    enable(kIdToolMoveBottom, n >= 2 && has && i != n - 1);
    enable(kIdToolMoveTop, has && i != 0);
}

// Adds a tool with the given menu text and opens it for editing at once. Cancelling the prompt or
// leaving it empty adds nothing.
void CAddToolsDlg::OnNew()
{
    CGetStr ask(QStringLiteral("Menu text for new tool"), QString(), this);
    if (ask.DoModal() != IDOK || ask.GetText().isEmpty())
        return;
    m_tools.AddTool(ask.GetText());
    // Saved before the fields are filled in, so Cancel Update afterwards drops only the typed
    // fields; the new entry itself stays.
    Save();
    FillList(m_tools.GetSize() - 1);
    m_editing = true;
    // Needed although FillList has just done it, because m_editing was set after that. It must
    // also precede setFocus, since a disabled field does not take the focus.
    UpdateControls();
    m_command->setFocus();
}

void CAddToolsDlg::OnEdit()
{
    if (Selected() < 0)
        return;
    m_editing = true;
    UpdateControls();
    m_command->setFocus();
    m_command->selectAll();
}

void CAddToolsDlg::OnDelete()
{
    const int i = Selected();
    // The question appears only when a row is selected, because the first test ends the condition
    // early.
    if (i < 0 || platform::MessageBox(QStringLiteral("Remove selected item?"), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    m_tools.RemoveAt(i);
    // The edited tool is gone, so an open edit ends with it; FillList(-1) then empties the fields.
    m_editing = false;
    FillList(-1);
    Save();
}

void CAddToolsDlg::OnUpdate()
{
    if (!m_editing)
        return;
    StoreFields();
    Save();
    m_editing = false;
    // Reads the stored values back, so the user sees them as saved, for example with quotes around
    // a command that has blanks.
    LoadFields();
    UpdateControls();
}

void CAddToolsDlg::OnCancelUpdate()
{
    // m_tools was not touched while typing, so loading the fields again is enough to undo the
    // edit.
    m_editing = false;
    LoadFields();
    UpdateControls();
}

void CAddToolsDlg::OnMove(int controlId)
{
    const int i = Selected();
    const int n = m_tools.GetSize();
    if (i < 0 || i >= n)
        return;
    // With four tools and row 1 selected, Up and Top give 0, Down gives 2 and Bottom gives 3. A
    // target outside the list or equal to the present row ends the method below.
    int to = i;
    switch (controlId) {
    case kIdToolMoveUp: to = i - 1; break;
    case kIdToolMoveDown: to = i + 1; break;
    case kIdToolMoveTop: to = 0; break;
    case kIdToolMoveBottom: to = n - 1; break;
    default: return;
    }
    if (to < 0 || to >= n || to == i)
        return;
    m_tools.Move(i, to);
    m_editing = false;
    // The selection follows the tool to its new row. The fields are loaded again as well, so text
    // typed in an open edit is dropped.
    FillList(to);
}

void CAddToolsDlg::OnEditScript()
{
    const int i = Selected();
    if (i < 0)
        return;
    const QString script = m_tools[i].GetScriptPath();
    // An existing script is opened as it is. A missing one starts as a copy of the template, or as
    // an empty file if the copy fails.
    if (!QFileInfo::exists(script)) {
        // QFile::copy does not create folders, so the target folder has to exist first.
        QDir().mkpath(QFileInfo(script).absolutePath());
        QFile::copy(GetAppFolder() + QLatin1String(kToolsScriptTemplate), script);
        if (!QFileInfo::exists(script)) {
            QFile empty(script);
            // Opening for writing creates the file; it is closed again when empty goes out of
            // scope, before the script is opened as a document.
            if (!empty.open(QIODevice::WriteOnly)) {
                platform::MessageBox(script + QStringLiteral(" could not be created."), MB_OK | MB_ICONEXCLAMATION);
                return;
            }
        }
    }
    if (CWinApp* app = AfxGetApp())
        app->OpenDocumentFile(script);
}

void CAddToolsDlg::OnClose()
{
    // Yes stores and saves through OnUpdate, No closes without storing, and Cancel returns to the
    // dialog with the edit still open.
    if (m_editing) {
        const int answer = platform::MessageBox(QStringLiteral("Save changes before closing the dialog?"),
                                                MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return;
        if (answer == IDYES)
            OnUpdate();
    }
    done(IDOK);
}

// Opens the macro pop-up for the arguments or the initial folder, depending on which button was
// pressed. The chosen macro goes in at the cursor of that field and replaces selected text.
void CAddToolsDlg::ShowMacroMenu(int controlId)
{
    const bool folder = controlId == kIdToolFolderMacros;
    QLineEdit* edit = folder ? m_folder : m_arguments;
    QMenu menu(this);
    const MacroItem* items = folder ? kFolderMacros : kArgumentMacros;
    const int count = folder ? int(std::size(kFolderMacros)) : int(std::size(kArgumentMacros));
    for (int k = 0; k < count; ++k) {
        if (!items[k].text) {
            menu.addSeparator();
            continue;
        }
        const QString token = MakeMacroToken(QLatin1String(items[k].macro));
        // The token is captured by value, because the action runs from menu.exec, when this pass
        // of the loop is long over.
        menu.addAction(QLatin1String(items[k].text), edit, [edit, token] { edit->insert(token); });
    }
    auto* button = findChild<QWidget*>(QString::number(controlId));
    // Opens at the top right corner of the button, or at the mouse pointer if the button is not
    // found.
    menu.exec(button ? button->mapToGlobal(QPoint(button->width(), 0)) : QCursor::pos());
}

void CAddToolsDlg::OnBrowseCommand()
{
    const QString chosen = platform::Prompt().GetOpenFileName(QStringLiteral("Command"), m_command->text(),
                                                             QStringLiteral("All Files (*)"));
    // An empty result means nothing was chosen, and the field stays as it was. The choice reaches
    // the tool only with Update.
    if (!chosen.isEmpty())
        m_command->setText(ShortIfSpaces(chosen));
}

void CAddToolsDlg::OnBrowseFolder()
{
    // The dialog works on a local copy, so cancelling leaves the field alone. Unlike a command, a
    // folder with blanks is not quoted.
    QString folder = m_folder->text();
    CFolderDialog dialog(&folder, QStringLiteral("Select the initial folder"));
    if (dialog.DoModal() == IDOK)
        m_folder->setText(folder);
}
