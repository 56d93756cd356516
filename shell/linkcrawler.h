#pragma once
// The link verifier's crawl engine: spider threads that fetch the pages of a site,
// resolve their links and check each link once over HTTP(S) with libcurl. Progress
// and results leave the threads as signals carrying value copies, so a window
// receives them queued on its own thread.
#include <QHash>
#include <QMetaType>
#include <QObject>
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
    QString link;     // the address as shown: without "http://"; an https address whole
    QString page;     // the page on which it was found (the start page's own address for its result)
    QString status;   // text of the status code
    QString modified; // Last-Modified, Content-Type and Content-Length as sent
    QString type;
    QString size;
    int code = 0;     // an HTTP status, or one of the error numbers below
    int check = 0;    // the check that produced it (CLinkCrawler::CurrentCheck)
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

// An http or https address split for requests: scheme and host in lower case, the
// port always set, the path at least "/", the query with its "?" (empty when none).
struct CUrlParts {
    QString scheme, userInfo, host, path, query;
    int port = 0;
    bool IsValid() const { return !host.isEmpty(); }
    // The address as requested: default ports left out, no fragment.
    QString ToString() const;
    // The page's folder: the path up to and including its last "/".
    QString Folder() const;
};

// Resolves reference against base as RFC 3986 section 5 says (dot segments removed,
// percent-escapes kept as written) and makes the result fit for a request: blanks,
// quotes and non-ASCII characters percent-encoded, the host in its ASCII form, the
// fragment dropped. Leading and trailing white space and every tab and line break of
// the reference are ignored, as browsers do. Empty for a reference holding any other
// control character, and for anything but an http or https address with a host.
QString ResolveLink(const QString& base, const QString& reference);

// The key under which a checked link is kept: the resolved address, whose scheme and
// host are already in lower case; the path keeps its case.
QString CheckedLinkKey(const QString& address);

// The checked-links cache: one entry per resolved address.
struct CEntry {
    int code = 0; // 0 while the check runs
};

struct CCrawlOptions {
    int connectTimeoutMs = 30000;
    int timeoutMs = 60000;       // whole request
    int threadLimit = 20;
    int maxRedirects = 10;       // redirects followed, http and https only
    qint64 maxPageBytes = 4 << 20; // larger pages are checked but not scanned for links
};

// One job of a spider thread: a page to fetch and crawl, or a link to check.
struct SpiderJob {
    enum Kind { Page = 1, Link = 2 };
    QString url;  // resolved
    QString page; // where it was found; empty for the start page
    int kind = Page;
};

class CSpiderThread;

class CLinkCrawler : public QObject {
    Q_OBJECT
public:
    explicit CLinkCrawler(QObject* parent = nullptr);
    ~CLinkCrawler() override; // stops and joins every thread

    void SetOptions(const CCrawlOptions& options);
    CCrawlOptions Options() const;

    // Starts a new check of the site at address: a check still running is stopped
    // first, and the checked links and the URL count of the earlier check are
    // forgotten. Pages are crawled when they lie on the start page's scheme, host and
    // port, below its folder. False when no spider thread could be started.
    bool Start(const QString& address);
    // Tells every running job to stop, drops every queued job, and returns after all
    // spider threads have ended. Returns the number of jobs told to stop.
    int Stop();
    // Forgets every checked link (the dialog closing).
    void ClearCheckedLinks();

    // Waits until no job runs and none is queued; false when timeoutMs passed first.
    bool WaitUntilIdle(int timeoutMs);
    bool IsBusy() const;
    int UrlCount() const;
    int CheckedLinkCount() const;
    int SpiderThreadCount() const;
    // The number of the check Start began last; results carry it.
    int CurrentCheck() const;

    // Resolves the links extracted from the page at pageUrl against it (or against
    // base, the page's <base href>, when that is an address): each link once, at the
    // place of its last occurrence, without fragment. An address embedded in a longer
    // link (go.cgi?to=http://host/x) is the one taken. Links that are not http or https
    // (mailto:, javascript:, data:, tel:, ftp:, ...) and links with control characters
    // are left out.
    static QStringList NormalizeLinks(const QString& pageUrl, const QStringList& extracted,
                                      const QString& base = QString());

signals:
    void urlShown(const QString& address);          // the address being requested
    void statusText(const QString& text);           // connection progress
    void urlCountChanged(int total);                // links found so far in this check
    void linkChecked(const CLinkResult& result);
    void threadCountChanged(int running);           // jobs being worked on
    void ready();                                   // the check has ended

private:
    friend class CSpiderThread;
    struct Scope {
        CUrlParts start;
        QString folder;
        bool set = false;
    };

    void SpiderThreadProc(CSpiderThread* spider);
    bool EnsureWorkers();
    // Queues a job for a free spider thread; the caller holds the lock.
    bool StartSpiderThread(SpiderJob job);
    bool Stopped() const { return m_stopped.load(); }
    // Claims an address for checking; false when it is known already (caller holds the lock).
    bool AddCheckedLink(const QString& url);
    const CEntry* FindCheckedLink(const QString& url) const;
    bool InScope(const Scope& scope, const CUrlParts& url) const;
    void Report(const QString& url, CLinkResult result);

    CCrawlOptions m_options;
    mutable std::mutex m_mutex;
    std::mutex m_countOrder; // taken before m_mutex, held while the URL count is sent
    std::condition_variable m_work;
    std::condition_variable m_idle;
    std::deque<SpiderJob> m_jobs;
    int m_active = 0;
    bool m_quit = false;
    std::atomic<bool> m_stopped{false};
    std::vector<std::unique_ptr<CSpiderThread>> m_spiders;
    std::vector<std::thread> m_threads;

    QHash<QString, CEntry> m_checked;
    int m_urlCount = 0;
    int m_check = 0;
    Scope m_scope;
};

// True when the site at url answers /robots.txt with 200.
bool SiteHasRobotsFile(const QString& url, int timeoutMs = 30000);
