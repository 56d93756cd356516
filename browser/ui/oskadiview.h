#pragma once
// Pavilo's view: the web page, the browsing commands, and the reports that keep
// Quarn in step (the page asked for has loaded; hand the shown file to the editor).
#include "platform/ui/cmdtarget.h"

#include <QUrl>
#include <QWebEngineView>

#include <memory>

class QPrinter;

namespace pavilo {
class CMainFrame;
}

class COskadiView : public QWebEngineView, public CCmdTarget {
    Q_OBJECT
public:
    explicit COskadiView(pavilo::CMainFrame* frame);
    ~COskadiView() override;

    // The page to open is the command line's when it names one, else Settings.ini's
    // "Pavilo" "Open"; the view navigates to it.
    void OnInitialUpdate(const QString& commandLinePage);
    void Navigate(const QString& address);

    // The address of the last page that finished loading.
    QUrl GetCurrentLocation() const { return m_location; }

    // The page whose renderer ended (crashed or killed), while its message page shows.
    QUrl GetEndedPage() const { return m_endedPage; }
    // Refresh: the page again; after a renderer ended, the page it showed, in a new renderer.
    void Refresh();

    // A message to Quarn; startIfMissing starts Quarn when it does not run.
    bool SendToEditor(quint32 code, const QString& text, bool startIfMissing = false);

signals:
    // Sent after the page asked for has loaded and Quarn was told (code 3).
    void pageReported(const QUrl& url);

private:
    void OnLoadFinished(bool ok);
    void OnRendererEnded(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode);
    void OnDownloadRequested(class QWebEngineDownloadRequest* download);
    void OnOpen();
    void OnOpenInEditor();
    void OnPrint();
    void SetTextSize(int level);
    void OpenMakerPage(int stringId);

    pavilo::CMainFrame* m_frame;
    QString m_pageToOpen;
    QUrl m_location;
    int m_textSize = 2;
    bool m_holding = false; // an empty page waits for the debugger to open the page
    QUrl m_endedPage;       // the page whose renderer ended, while the message shows
    std::unique_ptr<QPrinter> m_printer; // while a print job runs
};
