/*
 * Saves a web page as an archive or as plain text by loading it in a browser page that is never
 * shown. DoModal starts the load and waits in a local event loop; OnLoadFinished then begins the
 * save for the chosen type. Load errors, download results, text results and the time limit all end
 * in Finish, which records the outcome and stops the loop. After that DoModal tells the user and
 * returns the result.
 */
#include "designer/ui/mhtml.h"

#include "designer/pageviewer_ids.h"
#include "foundation/ui/timedmsgdlg.h"
#include "platform/atomicfile.h"
#include "platform/prompt.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QUrl>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>

using namespace pageviewer;

CMHTML::CMHTML(const QString& page, const QString& target, int type, QWidget* parent)
    : m_pageAddress(page), m_target(target.isEmpty() ? QStringLiteral("untitled") : target), m_type(type),
      m_parent(parent)
{
    setObjectName(QString::number(IDD_SAVE_PAGE));
}

// Both pointers may still be null if DoModal stopped at the type check or never ran; deleting null
// does nothing.
CMHTML::~CMHTML()
{
    // The page must go before its profile.
    delete m_page;
    delete m_profile;
}

bool CMHTML::DoModal()
{
    if (m_type != kSaveWebArchive && m_type != kSaveText) {
        Finish(false, QStringLiteral("Unknown file type."));
        return false;
    }
    // A private profile: its downloads are this save's alone, and nothing of the
    // page stays behind.
    m_profile = new QWebEngineProfile;
    m_page = new QWebEnginePage(m_profile);
    m_page->setObjectName(QString::number(IDC_SAVE_BROWSER));
    connect(m_page, &QWebEnginePage::loadFinished, this, &CMHTML::OnLoadFinished);
    connect(m_profile, &QWebEngineProfile::downloadRequested, this, [this](QWebEngineDownloadRequest* request) {
        // Until OnLoadFinished sets m_saving, a download can only come from the page itself and is
        // not the archive.
        if (!m_saving)
            return;
        auto finished = [this, request] {
            if (!request->isFinished())
                return;
            // A finished request may also have been cancelled or interrupted, so its state decides
            // whether there is an archive to read.
            if (request->state() != QWebEngineDownloadRequest::DownloadCompleted) {
                Finish(false, request->interruptReasonString());
                return;
            }
            QFile archive(m_archive.filePath(QStringLiteral("page.mht")));
            QString error;
            if (!archive.open(QIODevice::ReadOnly))
                Finish(false, archive.errorString());
            else if (platform::WriteFileAtomically(m_target, archive.readAll(), &error))
                Finish(true);
            else
                Finish(false, error);
        };
        connect(request, &QWebEngineDownloadRequest::isFinishedChanged, this, finished);
        // Covers a request that is already finished and would send no further signal. Otherwise
        // this call returns at once and the signal does the work.
        finished();
    });

    QEventLoop loop;
    m_loop = &loop;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, this,
            [this] { Finish(false, QStringLiteral("The page was not saved within %1 seconds.").arg(kTimeLimitMs / 1000)); });
    limit.start(kTimeLimitMs);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A plain path is accepted as well as an address: relative names are resolved against the
    // current folder, and unclear ones are taken as local files.
    m_page->load(QUrl::fromUserInput(m_pageAddress, QDir::currentPath(), QUrl::AssumeLocalFile));
    // If Finish has already run, its quit() came before the loop started and had no effect, so
    // exec() would wait with nothing left to end it. User input is held back because the caller is
    // still in the middle of this call.
    if (!m_done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The loop is a local variable; a result arriving later must not reach it through m_loop.
    m_loop = nullptr;
    QApplication::restoreOverrideCursor();

    if (m_saved)
        ShowTimedMessage(QStringLiteral("File saved"), 2000, m_parent);
    else
        platform::MessageBox(QStringLiteral("The page could not be saved as %1:\n%2").arg(m_target, m_error),
                             MB_OK | MB_ICONEXCLAMATION);
    return m_saved;
}

void CMHTML::OnLoadFinished(bool ok)
{
    // A page can report loading more than once; the first report starts the save and later ones
    // are ignored, as is any report after the time limit.
    if (m_done || m_saving)
        return;
    if (!ok) {
        Finish(false, QStringLiteral("The page %1 could not be loaded.").arg(m_pageAddress));
        return;
    }
    // Set before save(), because the download handler ignores requests while it is false.
    m_saving = true;
    if (m_type == kSaveWebArchive) {
        // The engine writes into a folder of our own; the target is written by us, so
        // that a target that cannot be written is reported like any other failure.
        if (!m_archive.isValid()) {
            Finish(false, m_archive.errorString());
            return;
        }
        m_page->save(m_archive.filePath(QStringLiteral("page.mht")), QWebEngineDownloadRequest::MimeHtmlSaveFormat);
        return;
    }
    // The text arrives later through a callback, by which time this object may be gone; the
    // guarded pointer is then null.
    QPointer<CMHTML> self(this);
    m_page->toPlainText([self](const QString& text) {
        if (!self)
            return;
        QString error;
        if (platform::WriteFileAtomically(self->m_target, text.toUtf8(), &error))
            self->Finish(true);
        else
            self->Finish(false, error);
    });
}

// The first outcome counts. If the time limit strikes and the download completes afterwards, the
// failure stands and the later success is ignored.
void CMHTML::Finish(bool ok, const QString& error)
{
    if (m_done)
        return;
    m_done = true;
    m_saved = ok;
    m_error = error;
    if (m_loop)
        m_loop->quit();
}
