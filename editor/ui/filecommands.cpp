/*
 * Carries out the code view's file commands: showing the page in a designer or browser, moving it
 * to and from a web site, and publishing it. Most of them save the text first, because whatever
 * receives the page works from the file on disk. The save helpers return the path to use, and an
 * empty one makes the command stop. The web sites come from the frame's roles and may be absent.
 * One static handler is registered for the command ids it lists and passes each to its function.
 */
#include "editor/ui/filecommands.h"

#include "editor/editor_ids.h"
#include "editor/ui/codeviewextension.h"
#include "editor/ui/scintilladoc.h"
#include "editor/ui/scintillamdiview.h"
#include "foundation/settings/appsettings.h"
#include "foundation/app/resstrings.h"
#include "foundation/files/appfolder.h"
#include "foundation/app/foundation_ids.h"
#include "foundation/app/frameroles.h"
#include "foundation/settings/sectionnames.h"
#include "foundation/app/toolmacros.h"
#include "foundation/ui/fncdlg.h"
#include "platform/prompt.h"
#include "platform/ui/desktopopen.h"
#include "platform/ui/document.h"
#include "platform/ui/winapp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {
constexpr char kDesignerDocName[] = "Zolt";
constexpr char kKeyFennic[] = "Fennic";
constexpr char kKeyGetPut[] = "GetPut";
constexpr char kSaveAsFilter[] =
    "JavaScript File (*.js)|*.js|HTML File (*.htm)|*.htm|HTML Application (*.hta)|*.hta|ActionScript File "
    "(*.as)|*.as|Active Server Page (*.asp)|*.asp|Active Server Plus Page (*.aspx)|*.aspx|Cascading Style Sheet "
    "(*.css)|*.css|ColdFusion Template (*.cfm)|*.cfm|Fireworks File (*.jsf)|*.jsf|Java Server Page (*.jsp)|*.jsp|PHP "
    "File(*.php)|*.php|Server-Side Include (*.shtm)|*.shtm|Text File (*.txt)|*.txt|WML File (*.wml)|*.wml|XML File "
    "(*.xml)|*.xml|All Files (*.*)|*.*||";

// The file dialog's filter: the labels of the pairs, which carry their patterns.
QString QtFilter(const QString& pipeFilter)
{
    // For A (*.a)|*.a|| the parts are A (*.a), *.a and two empty ones. Even positions are labels,
    // and the empty one left by the closing bars is skipped.
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList labels;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        if (!parts.at(i).isEmpty())
            labels << parts.at(i);
    return labels.join(QStringLiteral(";;"));
}

int GeneralSetting(const char* key, int fallback)
{
    return theSettings.GetIntOr(QString::fromLatin1(kSecGeneral), QString::fromLatin1(key), fallback);
}

void OpenInViewer(const QString& fileOrAddress) { platform::OpenWithDesktop(fileOrAddress); }

void CloseDocument(CScintillaMDIView& view)
{
    // Callers make this their last use of the view, since closing a document can take its windows
    // with it.
    if (CDocument* doc = view.CView::GetDocument())
        doc->OnCloseDocument();
}

void OnViewDesigner(CScintillaMDIView& view)
{
    // A nonzero setting sends the command through OpenFileExternally, which does its own saving
    // and file checks and leaves the document open.
    if (GeneralSetting(kKeyFennic, 0) != 0) {
        view.OpenFileExternally(false);
        return;
    }
    // The designer opens the page by its path, so unsaved text would be missing there.
    const QString path = view.SaveIfModified();
    if (path.isEmpty())
        return;
    CWinApp* app = AfxGetApp();
    if (!app || !app->OpenWithTemplate(QString::fromLatin1(kDesignerDocName), path))
        platform::MessageBox(QStringLiteral("%1 could not be opened in the page designer.").arg(path),
                             MB_OK | MB_ICONEXCLAMATION);
    // The page lives on in the designer; the two editors share it only through its file.
    CloseDocument(view);
}

void OnViewInBrowserLocalhost(CScintillaMDIView& view)
{
    const QString path = view.SaveIfModified();
    if (path.isEmpty())
        return;
    // Cancel on the question for the server's root folder cancels the command.
    bool cancelled = false;
    const QString url = GetLocalhostUrl(path, &cancelled);
    if (!cancelled)
        platform::OpenInBrowser(url);
}

void OnViewInBrowserInternet(CScintillaMDIView& view)
{
    const QString path = view.SaveIfModified();
    IWebSites* sites = FrameRoles().webSites;
    if (path.isEmpty() || !sites)
        return;
    const QString address = sites->GetInternetFileURL(path, true);
    if (!address.isEmpty())
        platform::OpenInBrowser(address);
}

void OnFileTransfer(CScintillaMDIView& view, bool upload)
{
    // Saving matters in both directions: an upload has to send the current text, and a download
    // copies the file to the backup before replacing it.
    const QString path = view.SaveIfModified();
    if (path.isEmpty())
        return;
    TransferSiteFile(path, upload);
    // The download replaces the file under the window; the text was saved first.
    if (!upload)
        CloseDocument(view);
}

class CFileCommands : public ICodeViewExtension {
public:
    // This list and the two switches in OnCmdMsg belong together: an id missing from the first
    // switch is refused, and one missing only from the second is accepted but does nothing.
    QList<int> CommandIds() const override { return {ID_CODE_VIEW_DESIGNER, ID_CODE_VIEW_IN_BROWSER, ID_CODE_VIEW_IN_BROWSER_LOCALHOST, ID_CODE_VIEW_IN_BROWSER_INTERNET,
                ID_CODE_FILE_GET, ID_CODE_FILE_PUT, ID_CODE_PUBLISH_WITH_SKIFFER}; }
    bool OnCmdMsg(CScintillaMDIView& view, int id, CCmdTarget::Kind kind, CCmdUI* ui) override
    {
        switch (id) {
        case ID_CODE_VIEW_DESIGNER:
        case ID_CODE_VIEW_IN_BROWSER:
        case ID_CODE_VIEW_IN_BROWSER_LOCALHOST:
        case ID_CODE_VIEW_IN_BROWSER_INTERNET:
        case ID_CODE_FILE_GET:
        case ID_CODE_FILE_PUT:
        case ID_CODE_PUBLISH_WITH_SKIFFER: break;
        default: return false;
        }
        if (kind == CCmdTarget::Kind::Update && ui) {
            ui->Enable(true);
            if (id == ID_CODE_VIEW_DESIGNER)
                ui->SetCheck(0);
        }
        // Update requests end here as handled, with or without a ui object, so asking for a
        // command's state does not run it.
        if (kind != CCmdTarget::Kind::Execute)
            return true;
        switch (id) {
        case ID_CODE_VIEW_DESIGNER: OnViewDesigner(view); break;
        case ID_CODE_VIEW_IN_BROWSER: view.OpenFileExternally(true); break;
        case ID_CODE_VIEW_IN_BROWSER_LOCALHOST: OnViewInBrowserLocalhost(view); break;
        case ID_CODE_VIEW_IN_BROWSER_INTERNET: OnViewInBrowserInternet(view); break;
        case ID_CODE_FILE_GET: OnFileTransfer(view, false); break;
        case ID_CODE_FILE_PUT: OnFileTransfer(view, true); break;
        // Nothing is saved first; the path serves only to find the folder to show.
        case ID_CODE_PUBLISH_WITH_SKIFFER: PublishWithFtpProgram(view.GetDocPathName()); break;
        }
        return true;
    }
};
}

// ---- the view's helpers -----------------------------------------------------------

QString CScintillaMDIView::SaveIfModified()
{
    CDocument* doc = CView::GetDocument();
    if (!doc)
        return QString();
    QString path = doc->GetPathName();
    // An unmodified document gives back its path as it stands, which is empty for an untitled one.
    if (!doc->IsModified())
        return path;
    // A path whose file has vanished is treated like an untitled document, and the user is asked
    // for a name.
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        // A failed save has told the user; the command then stops with the text unsaved.
        if (!doc->OnSaveDocument(path))
            return QString();
    } else {
        path = SaveDocumentAs();
        if (path.isEmpty())
            return QString();
    }
    // Reached after either kind of save; SaveDocumentAs does not clear the flag itself.
    doc->SetModifiedFlag(false);
    return path;
}

QString CScintillaMDIView::SaveDocumentAs()
{
    CDocument* doc = CView::GetDocument();
    if (!doc)
        return QString();
    QString path = platform::Prompt().GetSaveFileName(QStringLiteral("Save as"), doc->GetPathName(),
                                                       QtFilter(QString::fromLatin1(kSaveAsFilter)));
    if (path.isEmpty())
        return QString();
    // The name menu becomes menu.js, while menu.htm stays as typed. The filter picked in the
    // dialog plays no part.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".js");
    if (!doc->OnSaveDocument(path))
        return QString();
    // The new name is taken only after a successful write, so a failed save leaves the document
    // under its old one.
    doc->SetPathName(path);
    return path;
}

QString CScintillaMDIView::GetBrowsableFilePath()
{
    CDocument* doc = CView::GetDocument();
    if (!doc)
        return QString();
    if (theSettings.GetIntOr(QString::fromLatin1(kSecInit), LoadStr(IDS_KEY_SAVEONCOMPILE), 1) != 0 && doc->IsModified())
        doc->SaveModified(); // whatever the answer, the file on disk is what the browser shows
    // Taken after the save, which may have named an untitled document.
    const QString path = doc->GetPathName();
    // Stops for a document that is still untitled after the question above, and for one whose file
    // is gone.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return QString();
    // Both targets of OpenFileExternally pass through here, so a .js file is refused for either,
    // whatever the case of its suffix.
    if (QFileInfo(path).suffix().compare(QLatin1String("js"), Qt::CaseInsensitive) == 0) {
        platform::MessageBox(QStringLiteral("The browser cannot view .js files"), MB_OK | MB_ICONINFORMATION);
        return QString();
    }
    return path;
}

void CScintillaMDIView::OpenFileExternally(bool inBrowser)
{
    const QString path = GetBrowsableFilePath();
    if (path.isEmpty())
        return;
    if (inBrowser)
        platform::OpenInBrowser(path);
    else
        HandToFennic(path, 0);
}

// ---- transfers and publishing -----------------------------------------------------

bool TransferSiteFile(const QString& path, bool upload)
{
    IWebSites* sites = FrameRoles().webSites;
    if (!sites)
        return false;
    // A file that belongs to no site ends the transfer before the user is asked anything.
    const QString site = sites->FindSiteOfFile(path, true);
    if (site.isEmpty())
        return false;
    // The question is asked unless the setting is 0; a missing setting counts as 1. An answer
    // other than OK ends the transfer before the backup or the file is touched.
    if (GeneralSetting(kKeyGetPut, 1) != 0) {
        const QString question = upload ? QStringLiteral("Upload your local file to the Internet?")
                                         : QStringLiteral("Replace your local file with the version from the Internet?");
        if (platform::MessageBox(question, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return false;
    }
    if (!upload) {
        const QString backup = GetAppFolder() + QLatin1String(kTransferBackupFile);
        QDir().mkpath(QFileInfo(backup).absolutePath());
        // QFile::copy does not overwrite, so the previous backup has to go first. Only the file
        // replaced by the latest download is kept.
        QFile::remove(backup);
        QFile::copy(path, backup); // a failed copy only loses the backup
    }
    return sites->PublishFile(site, path, upload);
}

void PublishWithFtpProgram(const QString& path)
{
    if (QFileInfo::exists(path)) {
        // The path /site/a/index.htm gives /site/a. A file directly under / gives an empty folder,
        // which the next test skips.
        const QString folder = path.left(path.lastIndexOf(QLatin1Char('/')));
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            OpenInViewer(folder);
    }
    const QString program = GetAppFolder() + QLatin1String(kSkifferProgram);
    // The program is started without arguments, so it is not told which file is meant; it runs
    // detached and can outlive the editor. A missing program fails the first test and gets the
    // same message.
    if (!QFileInfo(program).isExecutable() || !QProcess::startDetached(program, {}, GetAppFolder()))
        platform::MessageBox(QStringLiteral("The FTP program %1 could not be started. It is an outside program, "
                                            "which is not part of this editor.")
                                 .arg(program),
                             MB_OK | MB_ICONEXCLAMATION);
}

void InstallFileCommands()
{
    // The object is registered by its address, so it must outlive this call, which being static
    // ensures.
    static CFileCommands commands;
    AddCodeViewExtension(&commands);
}
