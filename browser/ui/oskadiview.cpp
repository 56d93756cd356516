#include "browser/ui/oskadiview.h"
#include "browser/ui/paviloframe.h"

#include "browser/browser_ids.h"
#include "browser/pageaddress.h"
#include "foundation/app/applink.h"
#include "foundation/app/companionbrowser.h"
#include "foundation/app/foundation_ids.h"
#include "foundation/settings/inifile.h"
#include "platform/appfolder.h"
#include "platform/atomicfile.h"
#include "platform/prompt.h"
#include "platform/stringtable.h"
#include "platform/ui/desktopopen.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEngineNavigationRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>

namespace {
// Text sizes smallest .. largest as zoom factors.
const qreal kZoom[] = {0.75, 0.9, 1.0, 1.25, 1.5};
// The address of the Refresh link on the page shown after a renderer ended.
constexpr char kRefreshScheme[] = "pavilo-refresh";

QString Text(int id)
{
    const QString* s = platform::FindString(id);
    return s ? *s : QString();
}

QString SettingOf(const char* key, const QString& fallback)
{
    CIniFile ini;
    QString value;
    if (ini.Load(platform::ExecutableFolder() + QLatin1String(kSettingsFile), 0, 1) &&
        ini.GetString(QLatin1String(PAVILO_SECTION), QLatin1String(key), value) && !value.isEmpty())
        return value;
    return fallback;
}
}

COskadiView::COskadiView(pavilo::CMainFrame* frame) : QWebEngineView(frame), m_frame(frame)
{
    SetCommandContext(CommandContext::Pavilo);
    setObjectName(QStringLiteral("59648"));
    connect(this, &QWebEngineView::loadStarted, m_frame, &pavilo::CMainFrame::StartAnimation);
    connect(this, &QWebEngineView::loadFinished, this, &COskadiView::OnLoadFinished);
    connect(this, &QWebEngineView::titleChanged, m_frame, &pavilo::CMainFrame::SetPageTitle);
    connect(page(), &QWebEnginePage::linkHovered, m_frame, &pavilo::CMainFrame::SetMessageText);
    connect(this, &QWebEngineView::printFinished, this, [this](bool) { m_printer.reset(); });
    connect(this, &QWebEngineView::renderProcessTerminated, this, &COskadiView::OnRendererEnded);
    // Going anywhere else (Back, an address, a link) leaves the message page behind.
    connect(this, &QWebEngineView::urlChanged, this, [this](const QUrl& url) {
        if (url != QUrl(QStringLiteral("about:blank")))
            m_endedPage.clear();
    });
    connect(page()->profile(), &QWebEngineProfile::downloadRequested, this, &COskadiView::OnDownloadRequested);
    // The message page's Refresh link is the Refresh command.
    connect(page(), &QWebEnginePage::navigationRequested, this, [this](QWebEngineNavigationRequest& request) {
        if (request.url().scheme() != QLatin1String(kRefreshScheme))
            return;
        request.reject();
        QTimer::singleShot(0, this, &COskadiView::Refresh);
    });

    MapCommand(ID_GO_BACK, [this] { back(); });
    MapCommand(ID_GO_FORWARD, [this] { forward(); });
    MapUpdate(ID_GO_BACK, [this](CCmdUI* ui) { ui->Enable(history()->canGoBack()); });
    MapUpdate(ID_GO_FORWARD, [this](CCmdUI* ui) { ui->Enable(history()->canGoForward()); });
    MapCommand(ID_VIEW_STOP, [this] { stop(); });
    MapCommand(ID_VIEW_REFRESH, [this] { Refresh(); });
    MapCommand(ID_GO_START_PAGE, [this] { Navigate(SettingOf("Home", QStringLiteral("about:blank"))); });
    MapCommand(ID_GO_SEARCH_THE_WEB,
               [this] { Navigate(SettingOf("Search", QStringLiteral("https://duckduckgo.com/"))); });
    MapCommandRange(ID_VIEW_FONTS_LARGEST, ID_VIEW_FONTS_SMALLEST,
                    [this](int id) { SetTextSize(4 - (id - ID_VIEW_FONTS_LARGEST)); });
    MapUpdateRange(ID_VIEW_FONTS_LARGEST, ID_VIEW_FONTS_SMALLEST, [this](CCmdUI* ui) {
        ui->SetRadio(4 - (ui->m_nID - ID_VIEW_FONTS_LARGEST) == m_textSize);
    });
    MapCommand(ID_FILE_OPEN, [this] { OnOpen(); });
    MapCommand(ID_OPEN_IN_EDITOR, [this] { OnOpenInEditor(); });
    MapUpdate(ID_OPEN_IN_EDITOR, [this](CCmdUI* ui) { ui->Enable(!ExistingLocalFile(m_location).isEmpty()); });
    MapCommand(ID_FILE_PRINT, [this] { OnPrint(); });
    const struct {
        int command, text;
    } pages[] = {{ID_HELP_PRODUCT, IDS_PAGE_PRODUCT},     {ID_HELP_NEWSLETTER, IDS_PAGE_NEWSLETTER},
                 {ID_HELP_QUESTIONS, IDS_PAGE_QUESTIONS}, {ID_HELP_FORUM, IDS_PAGE_FORUM},
                 {ID_HELP_WEB_SITE, IDS_PAGE_WEB_SITE},   {ID_HELP_NEWS, IDS_PAGE_NEWS}};
    for (const auto& p : pages) {
        const int text = p.text;
        MapCommand(p.command, [this, text] { OpenMakerPage(text); });
    }
    MapCommand(ID_HELP_MAIL, [] { platform::OpenWithDesktop(Text(IDS_MAIL_ADDRESS)); });
}

COskadiView::~COskadiView()
{
    // The engine's print worker thread still paints into a running job's printer; freeing it
    // under the worker would crash, so an unfinished job keeps its printer.
    if (m_printer)
        (void)m_printer.release();
}

void COskadiView::OnInitialUpdate(const QString& commandLinePage)
{
    m_pageToOpen = commandLinePage;
    if (m_pageToOpen.isEmpty()) {
        CIniFile ini;
        if (ini.Load(platform::ExecutableFolder() + QLatin1String(kSettingsFile), 0, 1))
            ini.GetString(QLatin1String(PAVILO_SECTION), QLatin1String(PAVILO_KEY_OPEN), m_pageToOpen);
    }
    // A debug session may ask for an empty page first: its debugger attaches, sets the
    // breakpoints and opens the page itself, so that the page's first load can break.
    // Without it the page opens by itself a while later.
    if (qEnvironmentVariable(kCompanionHoldVariable) == QLatin1String("1") &&
        qEnvironmentVariableIsSet(PAVILO_DEBUG_VARIABLE)) {
        m_holding = true;
        connect(this, &QWebEngineView::urlChanged, this, [this](const QUrl& url) {
            if (url != QUrl(QStringLiteral("about:blank")))
                m_holding = false;
        });
        QTimer::singleShot(PAVILO_HOLD_LIMIT_MS, this, [this] {
            if (m_holding)
                Navigate(m_pageToOpen);
        });
        Navigate(QStringLiteral("about:blank"));
        return;
    }
    Navigate(m_pageToOpen);
}

void COskadiView::Navigate(const QString& address)
{
    const QUrl url = PageUrl(address);
    setUrl(url.isEmpty() ? QUrl(QStringLiteral("about:blank")) : url);
}

bool COskadiView::SendToEditor(quint32 code, const QString& text, bool startIfMissing)
{
    // Quarn removes its registration when it ends, so a missing one usually means
    // "not running": only the user's own hand-over says that the link failed.
    return SendToApp(QLatin1String(LINK_APP_QUARN), m_frame->GetLinkWindow(), code, text, startIfMissing,
                     code == LINK_CODE_OPEN ? IDS_NO_LINK_WITH_EDITOR : 0);
}

void COskadiView::Refresh()
{
    if (m_endedPage.isEmpty()) {
        reload();
        return;
    }
    // The ended renderer's page cannot reload itself: a new load gets a new renderer.
    const QUrl again = m_endedPage;
    m_endedPage.clear();
    setUrl(again);
}

void COskadiView::OnRendererEnded(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode)
{
    if (status == QWebEnginePage::NormalTerminationStatus)
        return;
    const QUrl shown = url();
    if (m_endedPage.isEmpty())
        m_endedPage = shown.isEmpty() ? m_location : shown;
    const QString why = status == QWebEnginePage::KilledTerminationStatus
                            ? QStringLiteral("was ended by the system (for instance when memory ran out)")
                            : QStringLiteral("stopped working (exit code %1)").arg(exitCode);
    const QString address = m_endedPage.toDisplayString().toHtmlEscaped();
    // A page of its own, shown in the new renderer that this load starts; its link
    // goes to the Refresh command.
    const QString html =
        QStringLiteral("<!DOCTYPE html><html><head><title>The page stopped</title></head><body>"
                       "<h3>The page stopped</h3><p>The process that showed <b>%1</b> %2.</p>"
                       "<p><a href=\"%3:again\">Refresh</a> shows the page again (F5 does the same).</p>"
                       "</body></html>")
            .arg(address, why, QLatin1String(kRefreshScheme));
    setHtml(html, QUrl(QStringLiteral("about:blank")));
    m_frame->SetMessageText(QStringLiteral("The page stopped: Refresh shows it again"));
}

void COskadiView::OnDownloadRequested(QWebEngineDownloadRequest* download)
{
    if (!download || download->page() != page() || download->state() != QWebEngineDownloadRequest::DownloadRequested)
        return;
    const QString target =
        platform::Prompt().GetSaveFileName(QString(), download->suggestedFileName(), QStringLiteral("All Files (*)"));
    if (target.isEmpty()) {
        download->cancel();
        return;
    }
    // The engine writes into a private folder; the finished file goes to the chosen
    // place through the checked writer, so that a full disk or a refused folder is told.
    auto folder = std::make_shared<QTemporaryDir>();
    if (!folder->isValid()) {
        download->cancel();
        platform::MessageBox(QStringLiteral("The file cannot be downloaded: no temporary folder could be made."),
                             MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    download->setDownloadDirectory(folder->path());
    download->setDownloadFileName(QStringLiteral("download"));
    QPointer<QWebEngineDownloadRequest> guard(download);
    connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this, [guard, folder, target] {
        if (!guard || !guard->isFinished())
            return;
        QString error;
        if (guard->state() != QWebEngineDownloadRequest::DownloadCompleted) {
            if (guard->state() == QWebEngineDownloadRequest::DownloadInterrupted)
                error = guard->interruptReasonString();
        } else {
            QFile file(QDir(folder->path()).filePath(QStringLiteral("download")));
            if (!file.open(QIODevice::ReadOnly))
                error = file.errorString();
            else if (!platform::WriteFileAtomically(target, file.readAll(), &error) && error.isEmpty())
                error = QStringLiteral("The file could not be written");
        }
        if (!error.isEmpty())
            platform::MessageBox(QStringLiteral("%1 could not be downloaded:\n%2").arg(target, error),
                                 MB_OK | MB_ICONEXCLAMATION);
    });
    download->accept();
}

void COskadiView::OnLoadFinished(bool ok)
{
    const QUrl loaded = url();
    if (!ok)
        return m_frame->SetAddress(loaded.toDisplayString());
    // The message page after a renderer ended stands for the page that ended.
    if (!m_endedPage.isEmpty())
        return m_frame->SetAddress(m_endedPage.isLocalFile() ? m_endedPage.toLocalFile() : m_endedPage.toDisplayString());
    m_location = loaded;
    m_frame->SetAddress(loaded.isLocalFile() ? loaded.toLocalFile() : loaded.toDisplayString());
    if (!IsSamePage(m_pageToOpen, loaded))
        return;
    SendToEditor(LINK_CODE_PAGE_LOADED, loaded.toString(QUrl::FullyEncoded));
    emit pageReported(loaded);
}

void COskadiView::OnOpen()
{
    const QString path =
        platform::Prompt().GetOpenFileName(QString(), QString(), QtFileFilter(Text(IDS_OPEN_FILTER)));
    if (!path.isEmpty())
        Navigate(QFileInfo(path).absoluteFilePath());
}

void COskadiView::OnOpenInEditor()
{
    // The editor opens files, not addresses: it gets the file's own path.
    const QString file = ExistingLocalFile(m_location);
    if (!file.isEmpty())
        SendToEditor(LINK_CODE_OPEN, file, true);
}

void COskadiView::OnPrint()
{
    if (m_printer)
        return; // the engine prints one job at a time
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        // Without a printer the page goes to a PDF file of the user's choice.
        const QString file = platform::Prompt().GetSaveFileName(QString(), QStringLiteral("page.pdf"),
                                                                QStringLiteral("PDF Files (*.pdf)"));
        if (file.isEmpty())
            return;
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
    } else {
        QPrintDialog dialog(printer.get(), this);
        if (platform::Prompt().ExecDialog(dialog) != QDialog::Accepted)
            return;
    }
    m_printer = std::move(printer);
    print(m_printer.get());
}

void COskadiView::SetTextSize(int level)
{
    m_textSize = qBound(0, level, 4);
    setZoomFactor(kZoom[m_textSize]);
}

void COskadiView::OpenMakerPage(int stringId) { Navigate(Text(stringId)); }
