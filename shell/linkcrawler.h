#pragma once
// The link verifier's crawl engine: spider threads that fetch the pages of a site,
// resolve their links and check each link once over HTTP(S) with libcurl. Progress
// and results leave the threads as signals carrying value copies, so a window
// receives them queued on its own thread.
#include <QHash>
#include <QMetaType>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// One checked link.
struct CLinkResult {
    QString link;     // address without its scheme: host[:port] and path
    QString page;     // the address of the job that checked it
    QString status;   // text of the status code
    QString modified; // Last-Modified, Content-Type and Content-Length as sent
    QString type;
    QString size;
    int code = 0;     // an HTTP status, or one of the error numbers below
};
Q_DECLARE_METATYPE(CLinkResult)

// Failures that are not HTTP statuses keep the internet library's numbers, so that
// one table gives their texts.
enum : int {
    LINK_ERR_TIMEOUT = 12002,
    LINK_ERR_INVALID_URL = 12005,
    LINK_ERR_UNRECOGNIZED_SCHEME = 12006,
    LINK_ERR_NAME_NOT_RESOLVED = 12007,
    LINK_ERR_SHUTDOWN = 12012,
    LINK_ERR_CANNOT_CONNECT = 12029,
    LINK_ERR_CONNECTION_ABORTED = 12030,
    LINK_ERR_INVALID_RESPONSE = 12152,
    LINK_ERR_SECURITY_CHANNEL = 12157,
};

// The text shown for a status code.
QString LinkStatusText(int code);
// The text of a connection-progress event (internet status number and its argument).
QString ConnectionStatusText(int status, const QString& argument = QString());
// The key under which a checked link is kept: the address without its scheme, in lower case.
QString CheckedLinkKey(const QString& address);

// Cleans and resolves the links extracted from the page at pageUrl: drops what is not
// checked (fragments, blanks, escapes, ftp, relative-up), keeps each link once at its
// last place, and makes each an absolute address on the page's scheme, host and folder.
// folder receives the page's folder ("/" for the root). Returns the resolved links.
QStringList ResolvePageLinks(const QString& pageUrl, const QStringList& extracted, QString& folder);

struct CCrawlOptions {
    int connectTimeoutMs = 30000;
    int timeoutMs = 60000; // whole request
    int threadLimit = 20;
};

class CLinkCrawler : public QObject {
    Q_OBJECT
public:
    explicit CLinkCrawler(QObject* parent = nullptr);
    ~CLinkCrawler() override; // stops and joins every thread

    void SetOptions(const CCrawlOptions& options);
    CCrawlOptions Options() const;

    // Starts a check of the site at address. While jobs of an earlier check still run,
    // the address waits until they have all ended; the earlier queue of pages is dropped.
    // False when no spider thread could be started.
    bool Start(const QString& address);
    // Tells every running job to stop, drops every queued job and page, and returns
    // after all spider threads have ended. Returns the number of jobs told to stop.
    int Stop();
    // Forgets every checked link (the dialog closing).
    void ClearCheckedLinks();

    // Waits until no job runs and none is queued; false when timeoutMs passed first.
    bool WaitUntilIdle(int timeoutMs);
    bool IsBusy() const;
    int UrlCount() const;
    int CheckedLinkCount() const;
    int SpiderThreadCount() const;

signals:
    void urlShown(const QString& address);          // the address being requested
    void statusText(const QString& text);           // connection progress
    void urlCountChanged(int total);                // links found so far in this check
    void linkChecked(const CLinkResult& result);
    void threadCountChanged(int running);           // jobs being worked on
    void ready();                                   // the check has ended

private:
    struct Job {
        QString url;
        int kind; // 1 page, 2 link
    };
    class Spider;

    void WorkerLoop(Spider* spider);
    void RunPageJob(Spider& spider, const QString& url);
    void RunLinkJob(Spider& spider, const QString& url);
    void CheckLink(Spider& spider, const QString& url, const QString& page);
    bool EnsureWorkers();
    bool StartNextPageLocked();
    void QueuePageLocked(const QString& page);
    bool Stopped() const { return m_stopped.load(); }
    // Claims the links not yet known; the claimed ones are returned.
    QStringList ClaimUnknown(const QStringList& links);

    CCrawlOptions m_options;
    mutable std::mutex m_mutex;
    std::condition_variable m_work;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    int m_active = 0;
    bool m_quit = false;
    std::atomic<bool> m_stopped{false};
    std::vector<std::unique_ptr<Spider>> m_spiders;
    std::vector<std::thread> m_threads;

    // Checked links by key; a time-out is not kept, so it is tried again when met again.
    QSet<QString> m_known;
    int m_urlCount = 0;

    // Pages of the current check, in queue order, each queued once.
    QString m_startAddress;
    QStringList m_pageQueue;
    QHash<QString, int> m_pageNumbers;
    int m_nextPage = 0;
};
