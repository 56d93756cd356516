#include "shell/linkcrawler.h"

#include "foundation/linkscan.h"

#include <curl/curl.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <set>

namespace {
const char kAgent[] = "RizuDir";
const int kRetryPauseMs = 1000;
const int kMaxRedirects = 10;

void GlobalCurlInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The address with "/" appended when it names only a host.
QString JobAddress(const QString& address)
{
    return address.count(QLatin1Char('/')) < 3 ? address + QLatin1Char('/') : address;
}

// The address without "scheme://", in its own case.
QString WithoutScheme(const QString& address)
{
    const int colon = int(address.indexOf(QLatin1Char(':')));
    return colon > 0 ? address.mid(colon + 3) : address;
}

// Host name of an address (no user, no port).
QString HostName(const QString& address)
{
    const int slashes = int(address.indexOf(QLatin1String("//")));
    const int start = slashes < 0 ? 0 : slashes + 2;
    int end = int(address.indexOf(QLatin1Char('/'), start));
    if (end < 0)
        end = int(address.size());
    QString authority = address.mid(start, end - start);
    const int at = int(authority.lastIndexOf(QLatin1Char('@')));
    if (at >= 0)
        authority.remove(0, at + 1);
    if (authority.startsWith(QLatin1Char('['))) {
        const int close = int(authority.indexOf(QLatin1Char(']')));
        return close < 0 ? authority : authority.left(close + 1);
    }
    const int colon = int(authority.indexOf(QLatin1Char(':')));
    return colon < 0 ? authority : authority.left(colon);
}

int MapCurlError(CURLcode rc)
{
    switch (rc) {
    case CURLE_OPERATION_TIMEDOUT: return LINK_ERR_TIMEOUT;
    case CURLE_URL_MALFORMAT: return LINK_ERR_INVALID_URL;
    case CURLE_UNSUPPORTED_PROTOCOL: return LINK_ERR_UNRECOGNIZED_SCHEME;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return LINK_ERR_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT: return LINK_ERR_CANNOT_CONNECT;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE: return LINK_ERR_CONNECTION_ABORTED;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_USE_SSL_FAILED: return LINK_ERR_SECURITY_CHANNEL;
    default: return LINK_ERR_INVALID_RESPONSE;
    }
}
}

QString LinkStatusText(int code)
{
    switch (code) {
    case 200: return QStringLiteral("OK");
    case 301: return QStringLiteral("Redirected to a new URL");
    case 302: return QStringLiteral("Resides under a different URL");
    case 400: return QStringLiteral("Unintelligble request");
    case 401: return QStringLiteral("Auth required");
    case 402: return QStringLiteral("Payment required");
    case 403: return QStringLiteral("Forbidden");
    case 404: return QStringLiteral("Not found");
    case 405: return QStringLiteral("Requested method not supported");
    case 500: return QStringLiteral("Unknown server error");
    case 501: return QStringLiteral("Not implemented on Server");
    case 502: return QStringLiteral("Server temporarily overloaded,busy");
    case 503: return QStringLiteral("Server capacity reached, busy");
    case LINK_ERR_TIMEOUT: return QStringLiteral("Connection timed out");
    case LINK_ERR_INVALID_URL: return QStringLiteral("URL is invalid");
    case LINK_ERR_NAME_NOT_RESOLVED:
    case LINK_ERR_CANNOT_CONNECT: return QStringLiteral("Could not resolve host name. Check it, and try again");
    case LINK_ERR_SHUTDOWN: return QStringLiteral("Win32 internet functions have been shut down");
    case LINK_ERR_CONNECTION_ABORTED: return QStringLiteral("Connection was aborted prematurely");
    default: return QStringLiteral("no connection");
    }
}

QString ConnectionStatusText(int status, const QString& argument)
{
    switch (status) {
    case 10: return QStringLiteral("Resolving %1").arg(argument);
    case 11: return QStringLiteral("Resolved %1!").arg(argument);
    case 20: return QStringLiteral("Connecting to server...");
    case 21: return QStringLiteral("Connected");
    case 30: return QStringLiteral("Sending request");
    case 31: return QStringLiteral("Request sent");
    case 40: return QStringLiteral("Receiving response");
    case 41: return QStringLiteral("Response received");
    case 50:
    case 70: return QStringLiteral("Closing connection");
    case 51: return QStringLiteral("Connection closed");
    case 60: return QStringLiteral("Connection created");
    case 100: return QStringLiteral("Request complete");
    case 110: return QStringLiteral("Redirected");
    case 200: return QStringLiteral("Busy");
    default: return QStringLiteral("Unknown (%1)").arg(status);
    }
}

QString CheckedLinkKey(const QString& address)
{
    return WithoutScheme(address).toLower();
}

QStringList ResolvePageLinks(const QString& pageUrl, const QStringList& extracted, QString& folder)
{
    // Clean each link; each stands once, at the place of its last occurrence.
    QStringList cleaned;
    for (QString link : extracted) {
        if (link.size() <= 1)
            continue;
        // An address embedded in a longer link (go.cgi?to=http://host/x) is the one checked.
        const int embedded = int(std::max(link.lastIndexOf(QLatin1String("http://")),
                                          link.lastIndexOf(QLatin1String("https://"))));
        if (embedded > 0)
            link = link.mid(embedded);
        if (link.contains(QLatin1Char('#')) || link.contains(QLatin1Char(' ')) || link.contains(QLatin1Char('%'))
            || link.contains(QLatin1String("ftp:")) || link.startsWith(QLatin1Char('.')))
            continue;
        cleaned << link;
    }
    QHash<QString, int> last;
    for (int i = 0; i < cleaned.size(); ++i)
        last.insert(cleaned[i], i);

    QString page = pageUrl;
    if (page.count(QLatin1Char('/')) <= 2)
        page += QLatin1Char('/');
    const int schemeEnd = int(page.indexOf(QLatin1String("://")));
    const QString scheme = schemeEnd > 0 ? page.left(schemeEnd) : QStringLiteral("http");
    const int slashes = int(page.indexOf(QLatin1String("//")));
    const int hostStart = schemeEnd > 0 ? schemeEnd + 3 : slashes >= 0 ? slashes + 2 : 0;
    int pathStart = int(page.indexOf(QLatin1Char('/'), hostStart));
    if (pathStart < 0) {
        page += QLatin1Char('/');
        pathStart = int(page.size()) - 1;
    }
    const QString host = page.mid(hostStart, pathStart - hostStart);
    // The folder ends at the last "/" of the path; a query may hold "/" too.
    int pathEnd = int(page.indexOf(QLatin1Char('?'), pathStart));
    if (pathEnd < 0)
        pathEnd = int(page.size());
    const int lastSlash = int(page.lastIndexOf(QLatin1Char('/'), pathEnd - 1));
    folder = page.mid(pathStart, lastSlash - pathStart + 1);

    QStringList links;
    for (int i = 0; i < cleaned.size(); ++i) {
        if (last.value(cleaned[i]) != i)
            continue;
        QString link = cleaned[i];
        if (link.size() > 1 && link.startsWith(QLatin1Char('/')))
            link.remove(0, 1);
        if (!link.contains(QLatin1String("http")))
            link = scheme + QLatin1String("://") + host + folder + link;
        const int amp = int(link.indexOf(QLatin1String("amp;")));
        if (amp > 0)
            link.remove(amp, 4);
        links << link;
    }
    return links;
}

// One spider thread's HTTP client: one easy handle, reused from request to request
// so that the connection to a host stays open.
class CLinkCrawler::Spider {
public:
    struct Response {
        int code = 0;          // HTTP status, or an error number when no response came
        bool answered = false; // a response (status line) arrived
        bool complete = false; // the whole transfer succeeded
        QByteArray type, size, modified, body;
        bool wantBody = false;
        bool decided = false;
        bool keepBody = false;
        CURL* handle = nullptr;
    };

    Spider(CLinkCrawler* owner, const CCrawlOptions& options) : m_owner(owner)
    {
        GlobalCurlInit();
        m_curl = curl_easy_init();
        if (!m_curl)
            return;
        curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(m_curl, CURLOPT_USERAGENT, kAgent);
        curl_easy_setopt(m_curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(m_curl, CURLOPT_MAXREDIRS, long(kMaxRedirects));
        curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(m_curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT_MS, long(options.connectTimeoutMs));
        curl_easy_setopt(m_curl, CURLOPT_TIMEOUT_MS, long(options.timeoutMs));
        curl_easy_setopt(m_curl, CURLOPT_HEADERFUNCTION, &Spider::OnHeader);
        curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &Spider::OnData);
        curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, &Spider::OnProgress);
        curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(m_curl, CURLOPT_OPENSOCKETFUNCTION, &Spider::OnOpenSocket);
        curl_easy_setopt(m_curl, CURLOPT_OPENSOCKETDATA, this);
        curl_easy_setopt(m_curl, CURLOPT_CLOSESOCKETFUNCTION, &Spider::OnCloseSocket);
        curl_easy_setopt(m_curl, CURLOPT_CLOSESOCKETDATA, this);
    }
    ~Spider()
    {
        if (m_curl)
            curl_easy_cleanup(m_curl);
    }
    Spider(const Spider&) = delete;
    Spider& operator=(const Spider&) = delete;

    bool IsValid() const { return m_curl != nullptr; }

    // A request with one retry when no response came; a time-out waits a second first.
    Response Request(const QString& url, bool wantBody)
    {
        Response r = Perform(url, wantBody);
        if (!r.answered && !m_owner->Stopped() && r.code != LINK_ERR_INVALID_URL
            && r.code != LINK_ERR_UNRECOGNIZED_SCHEME) {
            if (r.code == LINK_ERR_TIMEOUT)
                Pause(kRetryPauseMs);
            if (!m_owner->Stopped())
                r = Perform(url, wantBody);
        }
        if (m_owner->Stopped())
            r.code = 0;
        return r;
    }

    // Makes a blocked transfer return at once.
    void Abort()
    {
        std::lock_guard<std::mutex> lock(m_socketLock);
        for (int fd : m_sockets)
            ::shutdown(fd, SHUT_RDWR);
    }

private:
    Response Perform(const QString& url, bool wantBody)
    {
        Response r;
        r.wantBody = wantBody;
        r.handle = m_curl;
        const QByteArray address = url.toUtf8();
        curl_easy_setopt(m_curl, CURLOPT_URL, address.constData());
        curl_easy_setopt(m_curl, CURLOPT_HEADERDATA, &r);
        curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, &r);
        emit m_owner->statusText(ConnectionStatusText(30));
        const CURLcode rc = curl_easy_perform(m_curl);
        long http = 0;
        curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &http);
        r.answered = http > 0;
        r.complete = rc == CURLE_OK;
        // A redirect that fails (a loop, a scheme other than http and https) keeps the
        // status of the last answer.
        r.code = http > 0 ? int(http) : MapCurlError(rc);
        if (!r.complete)
            r.body.clear();
        emit m_owner->statusText(ConnectionStatusText(100));
        return r;
    }

    void Pause(int ms)
    {
        for (int waited = 0; waited < ms && !m_owner->Stopped(); waited += 20)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user)
    {
        auto* r = static_cast<Response*>(user);
        const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
        if (line.startsWith("HTTP/")) {
            r->type.clear();
            r->size.clear();
            r->modified.clear();
            return size * count;
        }
        const int colon = int(line.indexOf(':'));
        if (colon <= 0)
            return size * count;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-type")
            r->type = value;
        else if (name == "content-length")
            r->size = value;
        else if (name == "last-modified")
            r->modified = value;
        return size * count;
    }

    static size_t OnData(char* data, size_t size, size_t count, void* user)
    {
        auto* r = static_cast<Response*>(user);
        if (!r->decided) {
            // Only a text page answered with 200 is kept for its links.
            long http = 0;
            curl_easy_getinfo(r->handle, CURLINFO_RESPONSE_CODE, &http);
            r->keepBody = r->wantBody && http == 200 && r->type.contains("text");
            r->decided = true;
        }
        if (r->keepBody)
            r->body.append(data, qsizetype(size * count));
        return size * count;
    }

    static int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        return static_cast<Spider*>(user)->m_owner->Stopped() ? 1 : 0;
    }

    static curl_socket_t OnOpenSocket(void* user, curlsocktype, curl_sockaddr* address)
    {
        auto* self = static_cast<Spider*>(user);
        std::lock_guard<std::mutex> lock(self->m_socketLock);
        if (self->m_owner->Stopped())
            return CURL_SOCKET_BAD;
        const int fd = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
        if (fd >= 0)
            self->m_sockets.insert(fd);
        emit self->m_owner->statusText(ConnectionStatusText(20));
        return fd < 0 ? CURL_SOCKET_BAD : fd;
    }

    static int OnCloseSocket(void* user, curl_socket_t fd)
    {
        auto* self = static_cast<Spider*>(user);
        std::lock_guard<std::mutex> lock(self->m_socketLock);
        self->m_sockets.erase(fd);
        return ::close(fd);
    }

    CLinkCrawler* m_owner;
    CURL* m_curl = nullptr;
    std::mutex m_socketLock;
    std::set<int> m_sockets;
};

CLinkCrawler::CLinkCrawler(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<CLinkResult>();
}

CLinkCrawler::~CLinkCrawler()
{
    // No signal leaves a crawler being destroyed.
    blockSignals(true);
    Stop();
}

void CLinkCrawler::SetOptions(const CCrawlOptions& options)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_options = options;
    if (m_options.threadLimit < 1)
        m_options.threadLimit = 1;
}

CCrawlOptions CLinkCrawler::Options() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_options;
}

bool CLinkCrawler::Start(const QString& typed)
{
    if (typed.isEmpty())
        return false;
    const QString address = JobAddress(typed);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!EnsureWorkers())
        return false;
    m_stopped = false;
    m_startAddress = address;
    m_pageQueue.clear();
    m_pageNumbers.clear();
    m_nextPage = 0;
    m_urlCount = 0;
    QueuePageLocked(address);
    if (m_active == 0 && m_jobs.empty())
        StartNextPageLocked();
    return true;
}

bool CLinkCrawler::EnsureWorkers()
{
    if (!m_threads.empty())
        return true;
    m_quit = false;
    for (int i = 0; i < m_options.threadLimit; ++i) {
        auto spider = std::make_unique<Spider>(this, m_options);
        if (!spider->IsValid())
            break;
        try {
            Spider* raw = spider.get();
            m_threads.emplace_back([this, raw] { WorkerLoop(raw); });
            pthread_setname_np(m_threads.back().native_handle(), "linkspider");
        } catch (const std::system_error&) {
            break;
        }
        m_spiders.push_back(std::move(spider));
    }
    return !m_threads.empty();
}

int CLinkCrawler::Stop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_stopped = true;
    m_jobs.clear();
    m_pageQueue.clear();
    m_pageNumbers.clear();
    m_nextPage = 0;
    const int told = m_active;
    const bool had = !m_threads.empty();
    m_quit = true;
    for (auto& spider : m_spiders)
        spider->Abort();
    std::vector<std::thread> threads;
    threads.swap(m_threads);
    lock.unlock();
    m_work.notify_all();
    for (std::thread& t : threads)
        t.join();
    lock.lock();
    m_spiders.clear();
    m_quit = false;
    m_active = 0;
    lock.unlock();
    m_idle.notify_all();
    if (had) {
        emit threadCountChanged(0);
        emit ready();
    }
    return told;
}

void CLinkCrawler::ClearCheckedLinks()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_known.clear();
    m_known.squeeze();
}

bool CLinkCrawler::WaitUntilIdle(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_idle.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [this] { return m_active == 0 && m_jobs.empty(); });
}

bool CLinkCrawler::IsBusy() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_active != 0 || !m_jobs.empty();
}

int CLinkCrawler::UrlCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_urlCount;
}

int CLinkCrawler::CheckedLinkCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_known.size());
}

int CLinkCrawler::SpiderThreadCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_threads.size());
}

bool CLinkCrawler::StartNextPageLocked()
{
    if (m_stopped || m_nextPage >= m_pageQueue.size())
        return false;
    m_jobs.push_back({m_pageQueue.at(m_nextPage++), 1});
    m_work.notify_one();
    return true;
}

void CLinkCrawler::QueuePageLocked(const QString& page)
{
    if (m_pageNumbers.contains(page))
        return;
    m_pageNumbers.insert(page, int(m_pageQueue.size()));
    m_pageQueue << page;
}

void CLinkCrawler::WorkerLoop(Spider* spider)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_work.wait(lock, [this] { return m_quit || !m_jobs.empty(); });
        if (m_quit)
            return;
        const Job job = m_jobs.front();
        m_jobs.pop_front();
        int running = ++m_active;
        lock.unlock();
        emit threadCountChanged(running);
        if (!Stopped() && !job.url.isEmpty()) {
            const QString url = JobAddress(job.url);
            emit urlShown(url);
            if (job.kind == 1)
                RunPageJob(*spider, url);
            else
                CheckLink(*spider, url, url);
        }
        lock.lock();
        running = --m_active;
        bool ended = false;
        if (m_active == 0 && m_jobs.empty() && !m_quit)
            ended = !StartNextPageLocked();
        lock.unlock();
        emit threadCountChanged(running);
        if (ended) {
            emit statusText(ConnectionStatusText(51));
            emit ready();
        }
        lock.lock();
        if (ended)
            m_idle.notify_all();
    }
}

QStringList CLinkCrawler::ClaimUnknown(const QStringList& links)
{
    QStringList fresh;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const QString& link : links) {
        const QString key = CheckedLinkKey(link);
        if (!m_known.contains(key)) {
            m_known.insert(key);
            fresh << link;
        }
    }
    return fresh;
}

void CLinkCrawler::RunPageJob(Spider& spider, const QString& url)
{
    Spider::Response page = spider.Request(url, true);
    if (Stopped() || page.code != 200 || !page.complete || !page.type.contains("text"))
        return;
    QStringList extracted;
    {
        const QString text = QString::fromUtf8(page.body);
        page.body = QByteArray();
        if (!ExtractLinks(text, QStringLiteral("href"), extracted))
            return;
    }
    if (Stopped())
        return;
    QString folder;
    const QStringList links = ResolvePageLinks(url, extracted, folder);
    extracted = QStringList();
    const QStringList fresh = ClaimUnknown(links);
    int total;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_urlCount += int(links.size());
        total = m_urlCount;
    }
    emit urlCountChanged(total);
    if (Stopped() || links.isEmpty())
        return;

    const QString server = HostName(url);
    // Links off the site each get a job of their own.
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const QString& link : fresh)
            if (!link.contains(server) && !m_stopped)
                m_jobs.push_back({link, 2});
    }
    m_work.notify_all();
    // Links on the site are checked here, in page order.
    for (const QString& link : fresh) {
        if (Stopped())
            return;
        if (link.indexOf(server) > 0)
            CheckLink(spider, link, url);
    }
    // Pages of the same folder tree are crawled in turn.
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const QString& link : fresh)
        if (!m_stopped && link.indexOf(server) > 0 && link.indexOf(folder) > 0 && link != url)
            m_jobs.push_back({link, 1});
    m_work.notify_all();
}

void CLinkCrawler::CheckLink(Spider& spider, const QString& url, const QString& page)
{
    const Spider::Response r = spider.Request(url, false);
    if (Stopped())
        return;
    CLinkResult result;
    result.link = WithoutScheme(url);
    result.page = page;
    result.code = r.code;
    result.status = LinkStatusText(r.code);
    result.type = QString::fromLatin1(r.type);
    result.size = QString::fromLatin1(r.size);
    result.modified = QString::fromLatin1(r.modified);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (r.code == LINK_ERR_TIMEOUT)
            m_known.remove(CheckedLinkKey(url));
        else
            m_known.insert(CheckedLinkKey(url));
        // The page on which an HTML link was found joins the queue of start pages.
        if (!m_stopped && result.type.contains(QLatin1String("html")) && page.startsWith(m_startAddress))
            QueuePageLocked(page);
    }
    emit linkChecked(result);
}
