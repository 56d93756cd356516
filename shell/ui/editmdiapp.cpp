/*
 * Brings a process up either as the first copy or as a messenger that passes its files to the copy
 * already running, and afterwards sends files to editor windows. InitInstance makes that choice:
 * it returns false after a complete hand-over, otherwise it adds both templates, creates the frame
 * and opens the files before showing it. Start-up and the recent-file menu both open files through
 * OpenDocumentFile, which ends in OpenWithTemplate. The frame is shared through m_pMainWnd, which
 * is null before start-up and after a failed creation, so the handlers here test for it.
 */
#include "shell/ui/editmdiapp.h"
#include "shell/filetypeaccess.h"
#include "shell/openfailure.h"
#include "shell/terminationsignals.h"
#include "shell/shell_ids.h"
#include "shell/ui/aboutdlg.h"
#include "shell/ui/dialogfit.h"
#include "shell/ui/childframe.h"
#include "shell/ui/mainframe.h"
#include "shell/ui/placeholderview.h"
#include "shell/ui/recentfilemenu.h"
#include "shell/ui/webwarmup.h"

#include "editor/ui/codeprint.h"
#include "foundation/app/foundation_ids.h"
#include "foundation/settings/historylist.h"
#include "platform/afxres.h"
#include "platform/appfolder.h"
#include "platform/instancechecker.h"
#include "platform/localmessage.h"
#include "foundation/app/applink.h"
#include "platform/prompt.h"
#include "platform/ui/document.h"
#include "platform/ui/view.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QSessionManager>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <csignal>

namespace {
// How long a second start keeps trying to reach a first copy that is busy or ending.
constexpr int kHandOverMs = 3000;

CMultiDocTemplate* MakeTemplate(int id, const char* docString, const CEditMDIApp::TemplateClasses& classes)
{
    // A pair with only one factory set is replaced as a whole, so a placeholder never meets a real
    // document or view. The factories are copied here, so classes installed after InitInstance do
    // not reach these templates.
    CDocTemplate::DocFactory doc = classes.document;
    CDocTemplate::ViewFactory view = classes.view;
    if (!doc || !view) {
        doc = [] { return new CPlaceholderDoc; };
        view = [] { return new CPlaceholderView; };
    }
    return new CMultiDocTemplate(
        id, QString::fromLatin1(docString), doc, [] { return new CChildFrame; }, view);
}

// Hands the file to the running copy. False when that copy cannot be reached; when
// it ended meanwhile this copy holds the instance lock and goes on as the first one.
bool HandOver(platform::CInstanceChecker& checker, const QString& file)
{
    // The closing zero byte means that even an empty path travels as a message of one byte.
    QByteArray text = QFile::encodeName(file);
    text.append('\0');
    QElapsedTimer clock;
    clock.start();
    // The clock is read only after an attempt and its pause, so at least one attempt is made, and
    // one that begins at 2900 ms is still carried through.
    do {
        if (checker.ActivatePreviousInstance(text, LINK_CODE_OPEN, kHandOverMs))
            return true;
        if (!checker.PreviousInstanceRunning())
            return false;
        QThread::msleep(100);
    } while (clock.elapsed() < kHandOverMs);
    return false;
}
}

CEditMDIApp::TemplateClasses& CEditMDIApp::CodeEditorClasses()
{
    static TemplateClasses classes;
    return classes;
}

CEditMDIApp::TemplateClasses& CEditMDIApp::DesignerClasses()
{
    static TemplateClasses classes;
    return classes;
}

CEditMDIApp* GetEditApp() { return qobject_cast<CEditMDIApp*>(AfxGetApp()); }

CEditMDIApp::CEditMDIApp()
{
    MapCommand(afx::ID_APP_ABOUT, &CEditMDIApp::OnAppAbout);
    MapCommand(afx::ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(m_pMainWnd); });
    // The range includes its last id, hence the minus one: a capacity of 4 ends it at
    // ID_FILE_MRU_FILE1 + 3.
    const int lastRecent = afx::ID_FILE_MRU_FILE1 + m_recentFiles.GetCapacity() - 1;
    MapCommandRange(afx::ID_FILE_MRU_FILE1, lastRecent, [this](int id) { OnOpenRecentFile(id); });
    MapUpdateRange(afx::ID_FILE_MRU_FILE1, lastRecent, [this](CCmdUI* ui) {
        // With two entries, offsets 0 and 1 are enabled and the remaining ids of the range are
        // disabled.
        ui->Enable(ui->m_nID - afx::ID_FILE_MRU_FILE1 < m_recentFiles.GetSize());
    });
}

CEditMDIApp::~CEditMDIApp()
{
    // The signal handler looks up the frame, so its source goes before the frame is deleted.
    m_signals.reset();
    delete m_pMainWnd;
    m_pMainWnd = nullptr;
}

void CEditMDIApp::InstallSessionHandlers()
{
    // Both parts are guarded separately, so a repeated call does not connect a handler twice and
    // the user is not asked twice.
    if (!m_signals) {
        m_signals = std::make_unique<CTerminationSignals>(std::initializer_list<int>{SIGTERM, SIGHUP});
        connect(m_signals.get(), &CTerminationSignals::received, this, [this](int) {
            if (CMainFrame* frame = GetMainFrame())
                frame->EndSession();
            else
                QCoreApplication::exit(0);
        });
    }
    // Null under a plain QCoreApplication, which has no session manager; m_sessionHandled then
    // stays false.
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (gui && !m_sessionHandled) {
        m_sessionHandled = true;
        connect(gui, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
            CMainFrame* frame = GetMainFrame();
            // Without permission to interact no question may be shown, so the session end goes on
            // unopposed. Once permission is granted, release() must follow on both answers,
            // because other programs wait for their turn to interact.
            if (!frame || !manager.allowsInteraction())
                return;
            if (!frame->AnswerSessionCommit())
                manager.cancel();
            manager.release();
        });
    }
}

QStringList CEditMDIApp::FilesFromCommandLine(const QStringList& args)
{
    QStringList files;
    for (const QString& a : args) {
        // A file whose name starts with a dash has to be given as "./-name" to be taken as a file.
        if (a.isEmpty() || a.startsWith('-'))
            continue;
        // The running copy has another current folder: hand over an absolute path.
        files << QDir::cleanPath(QFileInfo(a).absoluteFilePath());
    }
    return files;
}

bool CEditMDIApp::InitInstance(const QStringList& args)
{
    QStringList files = FilesFromCommandLine(args);
    QString runtimeProblem;
    if (platform::RuntimeFolder(&runtimeProblem).isEmpty())
        platform::MessageBox(runtimeProblem + QStringLiteral("\nQuarn starts without its link to the companion "
                                                             "programs, and every start opens a window of its own."),
                             MB_OK | MB_ICONEXCLAMATION);
    platform::CInstanceChecker checker(QString::fromLatin1(kInstanceName));
    // Under the start-up lock: what killed copies left behind goes before anyone looks.
    platform::RemoveStaleEndpoints(platform::RuntimeFolder(), QString::fromLatin1(kLinkEndpointPrefix));
    checker.RemoveStaleFiles();
    const bool first = !checker.PreviousInstanceRunning();
    if (!first) {
        // Every file named goes to the running copy, one message each (a start without
        // a file only brings it to the front).
        qsizetype handed = 0;
        bool reached = true;
        if (files.isEmpty())
            reached = HandOver(checker, QString());
        // The counter also advances past the file that failed, which is why one is subtracted
        // below. With three files and a failure at the second, handed is 2 and mid(1) keeps the
        // second and third; without files it is 0 and qMax stops it from going negative.
        for (; handed < files.size() && reached; ++handed)
            reached = HandOver(checker, files.at(handed));
        if (reached) {
            // Lets the caller tell this false from a failed start-up.
            m_handedOver = true;
            return false;
        }
        // That copy ended meanwhile: this one opens what it did not take.
        files = files.mid(qMax<qsizetype>(0, handed - 1));
    }

    CDialogFitter::Install();
    // The code editor's template must be added first: CMainFrame::OnFileChanged takes the first
    // template's documents as the ones to reload.
    AddDocTemplate(MakeTemplate(IDR_CODE_EDITOR, kCodeDocString, CodeEditorClasses()));
    AddDocTemplate(MakeTemplate(IDR_DESIGNER, kDesignerDocString, DesignerClasses()));

    auto* frame = new CMainFrame;
    // Set before Create so that code running during the creation can already find the frame.
    m_pMainWnd = frame;
    if (!frame->Create()) {
        // The pointer is cleared along with the delete, or the destructor would delete the frame a
        // second time.
        delete frame;
        m_pMainWnd = nullptr;
        return false;
    }
    InstallWebWarmUp(frame);
    // A file that fails does not reset the result: if a.js opens and b.js does not, a.js stays the
    // command-line document.
    for (const QString& file : files)
        if (CDocument* doc = OpenDocumentFile(file))
            m_commandLineDoc = doc;
    frame->show();
    frame->setAcceptDrops(true);
    // Without the instance lock (a first copy that could not be reached) this copy
    // runs on its own and is not the one later starts find.
    checker.TrackFirstInstanceRunning(frame->GetLinkEndpoint());
    return true;
}

int CEditMDIApp::ExitInstance()
{
    platform::ReleaseFirstInstance();
    return 0;
}

// A QPointer, so it turns null by itself when the document is destroyed.
CDocument* CEditMDIApp::GetCommandLineDocument() const { return m_commandLineDoc; }

// The cast is unchecked and relies on InitInstance storing a CMainFrame there; null passes
// through.
CMainFrame* CEditMDIApp::GetMainFrame() const { return static_cast<CMainFrame*>(m_pMainWnd); }

CDocument* CEditMDIApp::OpenDocumentFile(const QString& path)
{
    // Every failure says what it is; an open document is activated whatever its file became.
    if (!FindOpenDocument(path)) {
        // A refusal returns before the history, m_strLastPath and m_bAspFile are touched.
        const QString failure = OpenFailureText(path);
        if (!failure.isEmpty()) {
            platform::MessageBox(failure, MB_OK | MB_ICONEXCLAMATION);
            return nullptr;
        }
    }
    theMruHistory.Add(path, true);
    m_strLastPath = path;
    // The whole path is searched, so "Page.ASPX" counts, and so does a script inside a folder
    // named "old.asp".
    m_bAspFile = path.toLower().contains(QStringLiteral(".asp")) ? 1 : 0;
    CDocument* doc = OpenWithTemplate(QString::fromLatin1(kCodeDocName), path);
    if (doc)
        emit documentOpened(doc->GetPathName());
    return doc;
}

CDocument* CEditMDIApp::OpenWithTemplate(const QString& docName, const QString& path)
{
    // Stored before the base class opens anything, so the designer can read it while its document
    // is being made. An unknown docName leaves it alone; a new document sets it to empty.
    if (FindTemplate(docName))
        m_strLastPath = path;
    return CWinApp::OpenWithTemplate(docName, path);
}

void CEditMDIApp::OnFileNew() { OpenWithTemplate(QString::fromLatin1(kCodeDocName), QString()); }

void CEditMDIApp::OnAppAbout()
{
    CAboutDlg dlg(m_pMainWnd);
    platform::Prompt().ExecDialog(dlg);
}

bool CEditMDIApp::RegisterJsFileType() { return RegisterJsFileTypeFor(QCoreApplication::applicationFilePath()); }

bool CEditMDIApp::IsJsFileTypeRegistered() { return IsJsFileTypeRegisteredFor(); }

void CEditMDIApp::AddToRecentFileList(const QString& path)
{
    m_recentFiles.Add(path);
    UpdateRecentFileMenu();
}

void CEditMDIApp::UpdateRecentFileMenu() { ShowRecentFileMenu(m_pMainWnd, m_recentFiles.Entries()); }

void CEditMDIApp::OnOpenRecentFile(int id)
{
    const int index = id - afx::ID_FILE_MRU_FILE1;
    // A copy, because opening the file can add to the list and move its entries.
    const QString path = m_recentFiles[index];
    if (path.isEmpty())
        return;
    // An entry that no longer opens leaves the list.
    if (!OpenDocumentFile(path)) {
        // Searched by path, since the index from the menu may be out of date after the attempt to
        // open.
        for (int i = 0; i < m_recentFiles.GetSize(); ++i)
            if (m_recentFiles[i] == path) {
                m_recentFiles.Remove(i);
                break;
            }
        UpdateRecentFileMenu();
    }
}
