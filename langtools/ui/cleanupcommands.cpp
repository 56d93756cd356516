/*
 * Carries out the cleanup, reformat and XML commands of a code view, on the open document or on a
 * set of files the user picks. OnCmdMsg turns a command id into a flip of a stored switch or into
 * one of the action methods. The document actions take text from the view, hand it to the cleaner
 * or reformatter and put the result back through the selection; an empty result leaves the text
 * alone. The many-files actions share ChooseFiles and RunBatch, which report to the status bar and
 * the output. InstallCleanupCommands has to run before code views can reach any of this through
 * the extension list.
 */
#include "langtools/ui/cleanupcommands.h"

#include "editor/ui/scintillamdiview.h"
#include "foundation/settings/appsettings.h"
#include "foundation/files/appfolder.h"
#include "foundation/app/output.h"
#include "foundation/files/folderutil.h"
#include "foundation/app/frameroles.h"
#include "langtools/cleanup.h"
#include "langtools/cleanup_ids.h"
#include "langtools/filebatch.h"
#include "langtools/reformatter.h"
#include "langtools/tidyoptionset.h"
#include "langtools/ui/reformatcodedlg.h"
#include "langtools/ui/tidyhtmldlg.h"
#include "langtools/xmlmodule.h"
#include "platform/prompt.h"
#include "platform/ui/document.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>

namespace {
using namespace langtools;

// Larger XML files open as they stand: Tidy's tree of a file of tens of megabytes
// took seconds and most of a gigabyte to build, for a view the user did not ask for.
constexpr long kXmlAutoFormatLimit = 4L << 20;

QString General()
{
    return QString::fromLatin1(kSecGeneral);
}

// The value of a switch the settings do not hold yet: on, except for the two keys named here. An
// unset kKeyXmlAutoformat is therefore on, and XML files are formatted on opening until the user
// flips it.
bool DefaultOf(const char* key)
{
    // The designer's cleanup rewrites what the user wrote: the user switches it on.
    return qstrcmp(key, kKeyXmlListFatal) != 0 && qstrcmp(key, kKeyCleanupAfterVisual) != 0;
}

// Returns a reference because ChooseFiles both reads the folder and assigns the new one through
// it. Cleanup and reformat each keep their own, starting at the projects folder and lasting as
// long as the program runs.
QString& RememberedFolder(bool reformat)
{
    static QString cleanup = GetAppFolder() + QLatin1String(kProjectsFolder);
    static QString format = GetAppFolder() + QLatin1String(kProjectsFolder);
    return reformat ? format : cleanup;
}

void SetStatus(const QString& text)
{
    if (IStatusBar* bar = FrameRoles().statusBar)
        bar->SetStatusText(text);
}

// Esc pressed anywhere in the program while a many-files run goes on stops it
// before the next file.
class CEscapeWatch : public QObject {
public:
    // A filter on the application sees key presses before the widget they are meant for, whichever
    // has the focus. It lasts as long as this object, so outside a run Esc keeps its usual
    // meaning.
    CEscapeWatch() { qApp->installEventFilter(this); }
    ~CEscapeWatch() override { qApp->removeEventFilter(this); }
    bool pressed = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            pressed = true;
            // Swallows the key, so the Esc that stops the run does not also act on the focused
            // widget.
            return true;
        }
        return false;
    }
};

// Asks for the files and the go-ahead; empty when the user stopped.
QStringList ChooseFiles(const QString& title, bool reformat)
{
    const QStringList files = platform::Prompt().GetOpenFileNames(title, RememberedFolder(reformat),
                                                                  QStringLiteral("All Files (*)"));
    if (files.isEmpty())
        return {};
    // Stored before the question below, so the next file dialog starts here even if the user then
    // declines the run.
    RememberedFolder(reformat) = QFileInfo(files.first()).absolutePath();
    if (platform::MessageBox(BatchConfirmText(int(files.size())), MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return {};
    return files;
}

// Runs work on the files and reports the outcome. For each path, work returns the text of its
// failure, or an empty string when there is none. The callback returns false to ask for a stop.
void RunBatch(const QStringList& files, const QString& verb, const std::function<QString(const QString&)>& work)
{
    CEscapeWatch escape;
    const CFileBatchResult result = RunFileBatch(files, work, [&](int i, int count, const QString& path) {
        // The loop keeps the user interface thread busy, so a waiting Esc reaches CEscapeWatch
        // when events are handled here. It has to come before the test of pressed, or the key
        // would count one file later.
        QApplication::processEvents();
        if (escape.pressed)
            return false;
        // The index starts at 0, so the first of 3 files reads "1 of 3". The path is filled in
        // last: a "%1" inside a file name would otherwise be taken for a placeholder by a later
        // arg().
        SetStatus(QStringLiteral("%1 file %2 of %3 (Esc cancels): %4").arg(verb).arg(i + 1).arg(count).arg(path));
        return true;
    });
    WriteOutput(QString());
    for (const QString& failure : result.failures)
        WriteOutput(failure);
    if (result.cancelled)
        WriteOutput(QStringLiteral("Cancelled after %1 of %2 file(s)").arg(result.done).arg(files.size()));
    WriteOutput(QStringLiteral("Done"));
    SetStatus(result.cancelled ? QStringLiteral("Cancelled") : QStringLiteral("Done"));
}

void SelectAll(CScintillaMDIView& view)
{
    // Scintilla takes a negative end position as the end of the document, so 0 and -1 select all
    // of it.
    view.GetCtrl().send(QsciScintillaBase::SCI_SETSEL, 0, -1);
}
}

bool CCleanupCommands::IsSwitchOn(const char* key)
{
    short v = 0;
    // GetInt returning false means there is no stored value, which is different from a stored 0:
    // the first asks DefaultOf, the second is off.
    if (!theSettings.GetInt(General(), QString::fromLatin1(key), v))
        return DefaultOf(key);
    return v > 0;
}

// Flips the value in effect, not the stored one. With nothing stored, kKeyXmlListFatal counts as
// off and becomes 1, while kKeyXmlAutoformat counts as on and becomes 0.
void CCleanupCommands::FlipSwitch(const char* key)
{
    theSettings.SetInt(General(), QString::fromLatin1(key), IsSwitchOn(key) ? 0 : 1);
    theSettings.Save();
}

// These are the same ids that OnCmdMsg accepts. A new command needs an entry here, in the first
// switch of OnCmdMsg and in the part that runs it.
QList<int> CCleanupCommands::CommandIds() const
{
    return {kIdAutoCleanupAfterDesigner, kIdXmlAutoFormat, kIdXmlListFatalOnly, kIdCleanup, kIdRepeatCleanup,
            kIdCleanupFiles, kIdReformatCode, kIdRepeatReformat, kIdReformatFiles, kIdXmlCheck, kIdXmlValidate,
            kIdXmlFormat};
}

// Returns false for an id that is not in the list, and true for its own ids whatever the kind.
// Update sets the state of the menu item, Probe just confirms that the id is handled, and any
// other kind runs the command.
bool CCleanupCommands::OnCmdMsg(CScintillaMDIView& view, int id, CCmdTarget::Kind kind, CCmdUI* ui)
{
    const char* switchKey = nullptr;
    switch (id) {
    case kIdAutoCleanupAfterDesigner: switchKey = kKeyCleanupAfterVisual; break;
    case kIdXmlAutoFormat: switchKey = kKeyXmlAutoformat; break;
    case kIdXmlListFatalOnly: switchKey = kKeyXmlListFatal; break;
    case kIdCleanup:
    case kIdRepeatCleanup:
    case kIdCleanupFiles:
    case kIdReformatCode:
    case kIdRepeatReformat:
    case kIdReformatFiles:
    case kIdXmlCheck:
    case kIdXmlValidate:
    case kIdXmlFormat: break;
    default: return false;
    }
    if (kind == CCmdTarget::Kind::Update) {
        if (ui) {
            ui->Enable(true);
            if (switchKey)
                ui->SetCheck(IsSwitchOn(switchKey) ? 1 : 0);
        }
        return true;
    }
    if (kind == CCmdTarget::Kind::Probe)
        return true;
    // Both cases return, so the general flip below is left with kIdAutoCleanupAfterDesigner.
    switch (id) {
    case kIdXmlAutoFormat: OnXmlAutoFormat(); return true;
    case kIdXmlListFatalOnly: OnXmlListFatalOnly(); return true;
    }
    if (switchKey) {
        FlipSwitch(switchKey);
        return true;
    }
    // The true or false passed on is showDialog: the Repeat commands run without asking for
    // options again.
    switch (id) {
    case kIdCleanup: CleanupDocument(view, true); break;
    case kIdRepeatCleanup: CleanupDocument(view, false); break;
    case kIdCleanupFiles: OnCleanupFiles(); break;
    case kIdReformatCode: ReformatSelection(view, true); break;
    case kIdRepeatReformat: ReformatSelection(view, false); break;
    case kIdReformatFiles: OnReformatFiles(); break;
    case kIdXmlCheck: OnXmlCheck(view); break;
    case kIdXmlValidate: OnXmlValidate(view); break;
    case kIdXmlFormat: OnXmlFormat(view); break;
    }
    return true;
}

// Formats a document on opening when its suffix is xml in any letter case and the switch is on.
void CCleanupCommands::OnViewInitialUpdate(CScintillaMDIView& view)
{
    if (QFileInfo(view.GetDocPathName()).suffix().compare(QLatin1String("xml"), Qt::CaseInsensitive) != 0
        || !IsSwitchOn(kKeyXmlAutoformat))
        return;
    // The limit is 4 << 20 = 4194304; a document of exactly that length is still formatted.
    // Shifting back by 20 gives the 4 shown in the message.
    if (view.GetCtrl().GetLength() > kXmlAutoFormatLimit) {
        if (IStatusBar* status = FrameRoles().statusBar)
            status->SetStatusText(QStringLiteral("The XML file is larger than %1 MB: shown as it is, not formatted "
                                                 "(XML > Format formats it)")
                                      .arg(kXmlAutoFormatLimit >> 20));
        return;
    }
    // Kept for the comparison after formatting: a document that OnXmlFormat left as it was,
    // ill-formed or already in shape, gets no message about a change.
    const QByteArray before = view.GetCtrl().GetText();
    OnXmlFormat(view);
    // The format is an edit like any other, made for the user: the document shows it
    // as a change, and one Undo gives back the file as it is on disk.
    if (view.GetCtrl().GetText() == before)
        return;
    if (IStatusBar* status = FrameRoles().statusBar)
        status->SetStatusText(QStringLiteral("%1 was formatted on opening (XML > Auto-format on File Open): Undo "
                                             "shows the file as it is")
                                  .arg(QFileInfo(view.GetDocPathName()).fileName()));
}

void CCleanupCommands::CleanupDocument(CScintillaMDIView& view, bool showDialog)
{
    CScintillaCtrl& ctrl = view.GetCtrl();
    // Read before SelectAll, which overwrites both. If there is no result they are put back in
    // this order, so a selection made backwards stays backwards.
    const long anchor = ctrl.send(QsciScintillaBase::SCI_GETANCHOR);
    const long caret = ctrl.send(QsciScintillaBase::SCI_GETCURRENTPOS);
    SelectAll(view);
    const QByteArray text = view.GetSelectedText();
    QByteArray result;
    RunCleanup(text, showDialog, IsXmlPath(view.GetDocPathName()), result);
    if (!result.isEmpty())
        view.ReplaceSelection(result);
    else
        ctrl.send(QsciScintillaBase::SCI_SETSEL, uintptr_t(anchor), caret);
}

// Works on the selection, or on the whole document when nothing is selected. In the second case
// the document is selected only once there is a result, so a refused or cancelled run leaves the
// caret where it was.
void CCleanupCommands::ReformatSelection(CScintillaMDIView& view, bool showDialog)
{
    QByteArray text = view.GetSelectedText();
    const bool whole = text.isEmpty();
    if (whole)
        text = view.GetCtrl().GetText();
    QByteArray result;
    QString refusal;
    // The false says that text holds the code itself; OnReformatFiles passes true together with a
    // path.
    RunCodeReformatter(text, false, showDialog, result, &refusal);
    if (!refusal.isEmpty())
        platform::MessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
    if (result.isEmpty())
        return;
    if (whole)
        SelectAll(view);
    view.ReplaceSelection(result);
}

void CCleanupCommands::OnCleanupFiles()
{
    const QStringList files = ChooseFiles(QStringLiteral("Select files to cleanup / reformat"), false);
    if (files.isEmpty())
        return;
    if (IToolOutput* output = FrameRoles().toolOutput)
        output->ShowOutputTab();
    WriteOutput(QString());
    WriteOutput(QStringLiteral("Cleaning / reformatting multiple files..."));
    WriteOutput(QString());
    RunBatch(files, QStringLiteral("Cleaning"), [](const QString& path) {
        WriteOutput(QStringLiteral("Processing ") + path);
        QByteArray result;
        QString error;
        CleanupFile(path, false, result, true, QString(), &error);
        return error;
    });
}

void CCleanupCommands::OnReformatFiles()
{
    const QStringList files = ChooseFiles(QStringLiteral("Select files to reformat"), true);
    if (files.isEmpty())
        return;
    if (IToolOutput* output = FrameRoles().toolOutput)
        output->ShowOutputTab();
    WriteOutput(QString());
    WriteOutput(QStringLiteral("Reformatting multiple files..."));
    WriteOutput(QString());
    // The reformatter gets the path and hands back the new text, which is written to the file
    // here. An empty result counts as a failure, so a file is not replaced by nothing. The failure
    // goes to the output right under its "Processing" line and is also returned to the batch.
    RunBatch(files, QStringLiteral("Reformatting"), [](const QString& path) {
        WriteOutput(QStringLiteral("Processing ") + path);
        QByteArray result;
        QString refusal;
        RunCodeReformatter(path.toUtf8(), true, false, result, &refusal);
        QString failure;
        if (result.isEmpty())
            failure = QStringLiteral("Error: %1 has not been reformatted").arg(path)
                + (refusal.isEmpty() ? QString() : QStringLiteral(": ") + refusal);
        else if (!WriteStringToFile(result, path))
            failure = QStringLiteral("Error: %1 could not be written").arg(path);
        if (!failure.isEmpty())
            WriteOutput(failure);
        return failure;
    });
}

void CCleanupCommands::OnXmlFormat(CScintillaMDIView& view)
{
    const QByteArray text = view.GetCtrl().GetText();
    QByteArray result;
    CTidyOptionSet options = LoadCleanupOptions(GetAppFolder() + QLatin1String(kXmlOptionsFile));
    // Without its options file (or its keys) the cleaner's own defaults would read the
    // XML as HTML and put an HTML page, empty for an ill-formed file, in its place:
    // XML in, XML out, and an ill-formed document left as it is.
    if (options.inputType < 0)
        options.inputType = 1;
    // The two options number their choices differently: XML is 1 as input but 0 as output. Only
    // negative, that is unset, values are filled in, so what the options file says stays in force.
    if (options.outputType < 0)
        options.outputType = 0;
    if (options.onError < 0)
        options.onError = CTidyOptionSet::kStopOnErrors;
    RunCleanupWith(options, text, true, result);
    if (result.isEmpty())
        return;
    SelectAll(view);
    view.ReplaceSelection(result);
}

void CCleanupCommands::OnXmlAutoFormat() { FlipSwitch(kKeyXmlAutoformat); }

void CCleanupCommands::OnXmlListFatalOnly() { FlipSwitch(kKeyXmlListFatal); }

// Sends the text as it stands in the view, unsaved edits included, with the path beside it.
// Without an XML module the command does nothing.
void CCleanupCommands::RunXmlCommand(CScintillaMDIView& view, bool check)
{
    if (IXmlModule* xml = GetXmlModule())
        xml->RunXmlCommand(view.GetDocPathName(), view.GetCtrl().GetText(), check);
}

// The command object is static because the extension list is given its address. The flag keeps a
// second call from registering it again.
void InstallCleanupCommands()
{
    static CCleanupCommands commands;
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    AddCodeViewExtension(&commands);
    SetCleanupDialogHook(ShowCleanupDialog);
    SetReformatDialogHook(ShowReformatDialog);
    InstallDesignerCleanup();
}
