/*
 * Crawls a web site from a start address and reports the status of the links it finds. Start
 * queues the first page; worker threads running SpiderThreadProc take jobs from the queue, and a
 * CSpiderThread carries each one out over its own libcurl handle. The links of a page inside the
 * start folder are resolved to one canonical form, claimed in m_checked and queued as new jobs,
 * until queue and workers are empty. Queue, claims, counters and scope are shared under m_mutex.
 * Results leave as Qt signals, emitted with that mutex released; Stop shuts the open sockets down
 * and joins the threads.
 */
#include "shell/linkcrawler.h"

#include "foundation/text/linkscan.h"
#include "platform/prompt.h"
#include "shell/curlcalls.h"

#include <QStringDecoder>
#include <QUrl>

#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <set>

namespace {
const char kAgent[] = "RizuDir";
const int kRetryPauseMs = 1000;
// The body of a response that is not scanned is read up to here, so that a small
// answer keeps its connection open for the next request; a larger one is cut off.
const qint64 kDiscardLimit = 256 * 1024;
// Longer references are no usable address.
const int kMaxReferenceLength = 16 * 1024;


// Error numbers share the result's code field with HTTP statuses, so LinkStatusText can name both.
// A code not listed, CURLE_OK without any HTTP status included, ends as an invalid response.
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

// A reference split as RFC 3986 appendix B does; the fragment is dropped.
struct Reference {
    QString scheme; // lower case; empty for a relative reference
    bool hasAuthority = false;
    QString authority;
    QString path;
    // Tells "page?" (an empty query) from "page" (none): in ResolveLink a reference with an empty
    // path takes over the base's query unless this is set.
    bool hasQuery = false;
    QString query; // without its "?"
};

// Compares ASCII ranges by hand, since QChar::isLetter would also accept letters outside the
// scheme alphabet.
bool IsSchemeChar(QChar c, bool first)
{
    const char16_t u = c.unicode();
    const bool alpha = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
    if (first)
        return alpha;
    return alpha || (u >= '0' && u <= '9') || u == '+' || u == '-' || u == '.';
}

Reference SplitReference(const QString& s)
{
    Reference r;
    const int n = int(s.size());
    int i = 0;
    // A colon ends a scheme if everything before it could be one. In "/a:b" the slash stops the
    // search at once, so the colon stays in the path; a colon in first place starts no scheme
    // either.
    for (int k = 0; k < n; ++k) {
        const QChar c = s[k];
        if (c == QLatin1Char(':')) {
            if (k > 0) {
                r.scheme = s.left(k).toLower();
                i = k + 1;
            }
            break;
        }
        if (!IsSchemeChar(c, k == 0))
            break;
    }
    // The authority starts two characters on and runs to the first "/", "?" or "#", or to the end.
    // Without "//" nothing is consumed and i already stands at the path.
    if (QStringView(s).mid(i).startsWith(QLatin1String("//"))) {
        r.hasAuthority = true;
        int end = i + 2;
        while (end < n && s[end] != QLatin1Char('/') && s[end] != QLatin1Char('?') && s[end] != QLatin1Char('#'))
            ++end;
        r.authority = s.mid(i + 2, end - i - 2);
        i = end;
    }
    int end = i;
    while (end < n && s[end] != QLatin1Char('?') && s[end] != QLatin1Char('#'))
        ++end;
    r.path = s.mid(i, end - i);
    if (end < n && s[end] == QLatin1Char('?')) {
        r.hasQuery = true;
        int q = end + 1;
        while (q < n && s[q] != QLatin1Char('#'))
            ++q;
        r.query = s.mid(end + 1, q - end - 1);
    }
    return r;
}

// RFC 3986 section 5.2.4.
QString RemoveDotSegments(const QString& path)
{
    // Every segment removed below contains a dot, so a path without one is returned unchanged.
    if (!path.contains(QLatin1Char('.')))
        return path;
    const QStringView in(path);
    QString out;
    int i = 0;
    const int n = int(in.size());
    // With no slash left, lastIndexOf gives -1 and the text is emptied, so ".." above the root has
    // no effect instead of failing.
    auto dropLastSegment = [&out] { out.truncate(std::max(0, int(out.lastIndexOf(QLatin1Char('/'))))); };
    // Consumes the input from the left. For "/a/b/../c" the segments "/a" and "/b" are copied,
    // "/../" takes "/b" away again and leaves its last slash unread, and "/c" follows: "/a/c".
    while (i < n) {
        const QStringView rest = in.mid(i);
        if (rest.startsWith(QLatin1String("../"))) {
            i += 3;
        } else if (rest.startsWith(QLatin1String("./"))) {
            i += 2;
        } else if (rest.startsWith(QLatin1String("/./"))) {
            i += 2;
        } else if (rest == QLatin1String("/.")) {
            out += QLatin1Char('/');
            i = n;
        } else if (rest.startsWith(QLatin1String("/../"))) {
            i += 3;
            dropLastSegment();
        } else if (rest == QLatin1String("/..")) {
            dropLastSegment();
            out += QLatin1Char('/');
            i = n;
        } else if (rest == QLatin1String(".") || rest == QLatin1String("..")) {
            i = n;
        } else {
            // The search starts one character on, because a slash at i belongs to this segment.
            // That also moves i forward by at least one, so the loop ends even on "//".
            int end = int(in.indexOf(QLatin1Char('/'), i + 1));
            if (end < 0)
                end = n;
            out += in.mid(i, end - i);
            i = end;
        }
    }
    return out;
}

// RFC 3986 section 5.2.3.
QString MergePaths(const Reference& base, const QString& path)
{
    if (base.hasAuthority && base.path.isEmpty())
        return QLatin1Char('/') + path;
    // Everything after the base's last slash is replaced: "/a/b.html" with "c.html" gives
    // "/a/c.html". With no slash, -1 + 1 keeps nothing of the base.
    return base.path.left(base.path.lastIndexOf(QLatin1Char('/')) + 1) + path;
}

// Percent-encodes what may not stand in a request line; escapes already written stay.
QString EncodeForRequest(const QString& text)
{
    // Most of the work is skipped for text that needs no change. A "%" counts as suspicious here,
    // because whether it begins a valid escape is decided in the second pass.
    bool plain = true;
    for (QChar c : text)
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7F || c == QLatin1Char('%') || c == QLatin1Char('"')
            || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('\\') || c == QLatin1Char('^')
            || c == QLatin1Char('`') || c == QLatin1Char('{') || c == QLatin1Char('|') || c == QLatin1Char('}'))
            plain = false;
    if (plain)
        return text;
    // Escapes are written per UTF-8 byte, so one character can become several: "é" turns into
    // "%C3%A9".
    const QByteArray utf8 = text.toUtf8();
    QString out;
    out.reserve(utf8.size() + 16);
    const char* hex = "0123456789ABCDEF";
    for (int k = 0; k < utf8.size(); ++k) {
        const auto c = uchar(utf8[k]);
        // A "%" with two hex digits behind it passes through, which keeps a second encoding from
        // changing the address: "a b%20%zz" becomes "a%20b%20%25zz".
        const bool escape = c == '%' && k + 2 < utf8.size() && isxdigit(uchar(utf8[k + 1])) && isxdigit(uchar(utf8[k + 2]));
        // The range test has to come before strchr, which would find a NUL byte at the end of its
        // own string.
        if (!escape && (c <= 0x20 || c >= 0x7F || std::strchr("%\"<>\\^`{|}", c))) {
            out += QLatin1Char('%');
            out += QLatin1Char(hex[c >> 4]);
            out += QLatin1Char(hex[c & 15]);
        } else {
            out += QLatin1Char(char(c));
        }
    }
    return out;
}

// Used both to fill in a missing port and to leave the default one out again in ToString, so the
// two forms of an address become equal.
int DefaultPort(const QString& scheme)
{
    return scheme == QLatin1String("https") ? 443 : 80;
}

// An absolute http or https reference as request parts; false when it names no usable host.
bool ToParts(const Reference& r, CUrlParts& parts)
{
    // The comparison relies on SplitReference having put the scheme in lower case. When false is
    // returned here or further down, parts may be half filled; the callers discard it then.
    if ((r.scheme != QLatin1String("http") && r.scheme != QLatin1String("https")) || !r.hasAuthority)
        return false;
    parts.scheme = r.scheme;
    QString authority = r.authority;
    // The last "@" separates the user part, so an "@" inside a password does not shift the host.
    const int at = int(authority.lastIndexOf(QLatin1Char('@')));
    if (at >= 0) {
        parts.userInfo = EncodeForRequest(authority.left(at));
        authority.remove(0, at + 1);
    }
    QString port;
    // A bracketed IPv6 address contains colons of its own, so the port is looked for behind the
    // bracket: "[::1]:8080" gives host "[::1]" and port "8080". The brackets stay in the host, as
    // ToString needs them there.
    if (authority.startsWith(QLatin1Char('['))) {
        const int close = int(authority.indexOf(QLatin1Char(']')));
        if (close < 0)
            return false;
        parts.host = authority.left(close + 1).toLower();
        const QString after = authority.mid(close + 1);
        if (!after.isEmpty() && !after.startsWith(QLatin1Char(':')))
            return false;
        port = after.mid(1);
    } else {
        const int colon = int(authority.lastIndexOf(QLatin1Char(':')));
        parts.host = colon < 0 ? authority : authority.left(colon);
        port = colon < 0 ? QString() : authority.mid(colon + 1);
        bool ascii = true;
        for (QChar c : parts.host)
            ascii = ascii && c.unicode() < 0x80;
        // International names are turned into their ASCII form, the one DNS knows. toAce returns
        // an empty text for a name it cannot convert, which the check for an empty host below
        // rejects.
        if (!ascii)
            parts.host = QString::fromLatin1(QUrl::toAce(parts.host));
        parts.host = parts.host.toLower();
        for (QChar c : parts.host)
            if (!(c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char('_')
                  || c == QLatin1Char('~') || c == QLatin1Char('%')))
                return false;
    }
    if (parts.host.isEmpty())
        return false;
    parts.port = DefaultPort(parts.scheme);
    // "host:" with nothing behind the colon is accepted and keeps the default port.
    if (!port.isEmpty()) {
        bool ok = false;
        const int p = port.toInt(&ok);
        // toInt also takes a sign or surrounding spaces, so "+80" would pass as 80; the digit test
        // turns such ports down.
        for (QChar c : port)
            ok = ok && c.isDigit() && c.unicode() < 0x80;
        if (!ok || p <= 0 || p > 65535)
            return false;
        parts.port = p;
    }
    parts.path = r.path.isEmpty() ? QStringLiteral("/") : EncodeForRequest(r.path);
    parts.query = r.hasQuery ? QLatin1Char('?') + EncodeForRequest(r.query) : QString();
    return true;
}

// The reference as browsers read it: surrounding white space and inner tabs and line
// breaks go; false when any other control character is in it (a NUL is no site root).
bool CleanReference(const QString& reference, QString& clean)
{
    // A form feed is dropped at the ends but not inside, where it falls under the control
    // characters that make the reference unusable.
    auto space = [](char16_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
    int first = 0;
    int last = int(reference.size()) - 1;
    while (first <= last && space(reference[first].unicode()))
        ++first;
    while (last >= first && space(reference[last].unicode()))
        --last;
    clean.clear();
    for (int i = first; i <= last; ++i) {
        const char16_t c = reference[i].unicode();
        if (c == '\t' || c == '\n' || c == '\r')
            continue;
        if (c < 0x20 || c == 0x7F)
            return false;
        clean += QChar(c);
    }
    // The limit counts the cleaned text. An empty result is valid: it refers to the base itself.
    return clean.size() <= kMaxReferenceLength;
}

// Parameters are cut off before comparing, so "Text/HTML; charset=utf-8" is a page. A response
// without a content type is none.
bool IsPageType(const QByteArray& contentType)
{
    const int semicolon = int(contentType.indexOf(';'));
    const QByteArray media = (semicolon < 0 ? contentType : contentType.left(semicolon)).trimmed().toLower();
    return media == "text/html" || media == "application/xhtml+xml";
}

QString DecodePage(const QByteArray& body, const QByteArray& contentType)
{
    // The lower-case copy serves the search; its positions also fit the original, because lowering
    // bytes does not change their number.
    const int at = int(contentType.toLower().indexOf("charset="));
    if (at >= 0) {
        QByteArray name = contentType.mid(at + 8);
        const int end = int(name.indexOf(';'));
        if (end >= 0)
            name.truncate(end);
        name = name.trimmed();
        // Both quotes must be there, and the size test keeps a lone quote character from counting
        // as opening and closing at once.
        if (name.startsWith('"') && name.endsWith('"') && name.size() >= 2)
            name = name.mid(1, name.size() - 2);
        // A charset name the decoder does not know is no error: the body is then read as UTF-8, as
        // it is when none is named.
        QStringDecoder decoder(name.constData());
        if (decoder.isValid())
            return decoder.decode(body);
    }
    return QString::fromUtf8(body);
}

// The address as the result list shows it: plain HTTP without its scheme.
QString DisplayLink(const QString& url)
{
    return url.startsWith(QLatin1String("http://")) ? url.mid(7) : url;
}
}

// Takes HTTP statuses and the LINK_ERR_ numbers alike. Code 0, which a stopped request carries,
// falls through to "no connection".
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
    default:
        // Other HTTP statuses are no connection failure: they are named by their number.
        return code >= 100 && code < 600 ? QStringLiteral("HTTP status %1").arg(code) : QStringLiteral("no connection");
    }
}

// The argument appears in the texts for 10 and 11; for the other numbers it is ignored. An unknown
// number is shown as such.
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

QString CUrlParts::ToString() const
{
    QString s = scheme + QLatin1String("://");
    if (!userInfo.isEmpty())
        s += userInfo + QLatin1Char('@');
    s += host;
    if (port != DefaultPort(scheme))
        s += QLatin1Char(':') + QString::number(port);
    return s + path + query;
}

// Includes the closing slash: "/docs/index.html" gives "/docs/", and "/docs" gives "/". InScope
// depends on that slash.
QString CUrlParts::Folder() const
{
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString ResolveLink(const QString& base, const QString& reference)
{
    QString clean;
    if (!CleanReference(reference, clean))
        return QString();
    const Reference r = SplitReference(clean);
    Reference t;
    // A reference with its own scheme does not look at the base at all. "http:page" therefore has
    // no host and is refused by ToParts.
    if (!r.scheme.isEmpty()) {
        t = r;
        t.path = RemoveDotSegments(r.path);
    } else {
        const Reference b = SplitReference(base);
        if (r.hasAuthority) {
            t.hasAuthority = true;
            t.authority = r.authority;
            t.path = RemoveDotSegments(r.path);
            t.hasQuery = r.hasQuery;
            t.query = r.query;
        } else {
            // With an empty path the page itself is meant. A reference like "#top" lost its
            // fragment in SplitReference and so resolves to the page's own address, query
            // included.
            if (r.path.isEmpty()) {
                t.path = b.path;
                t.hasQuery = r.hasQuery || b.hasQuery;
                t.query = r.hasQuery ? r.query : b.query;
            } else {
                t.path = RemoveDotSegments(r.path.startsWith(QLatin1Char('/')) ? r.path : MergePaths(b, r.path));
                t.hasQuery = r.hasQuery;
                t.query = r.query;
            }
            t.hasAuthority = b.hasAuthority;
            t.authority = b.authority;
        }
        t.scheme = b.scheme;
    }
    // Everything passes through ToParts and ToString, whatever branch built it. Addresses can be
    // compared as plain text elsewhere because of this step.
    CUrlParts parts;
    return ToParts(t, parts) ? parts.ToString() : QString();
}

// Inserting, finding and reporting all build their key here, so a change of the comparison rule
// reaches them together. "/A" and "/a" are two links.
QString CheckedLinkKey(const QString& address)
{
    // The resolution has already put scheme and host in lower case and the default
    // port aside; the path is compared as written.
    return address;
}

// The session of one spider thread: one libcurl handle, reused from request to
// request so that the connection to a host stays open, and the sockets it opened, so
// that a stop can cut a blocked transfer short.
class CMyInternetSession {
public:
    // Runs before the members go. Closing the handle closes its kept connections through
    // OnCloseSocket, which still needs the lock and the set below.
    ~CMyInternetSession() { Close(); }
    // The owner becomes the user pointer of the progress and socket callbacks, so it must stay at
    // its address as long as the handle lives. The callback functions themselves are set by
    // CSpiderThread::OpenSession.
    bool Open(const CCrawlOptions& options, void* owner)
    {
        if (!LoadCurl())
            return false;
        m_curl = Curl().easy_init();
        if (!m_curl)
            return false;
        // libcurl may otherwise use signals for its time-outs, which does not go together with
        // several threads.
        Curl().easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
        Curl().easy_setopt(m_curl, CURLOPT_USERAGENT, kAgent);
        Curl().easy_setopt(m_curl, CURLOPT_FOLLOWLOCATION, 1L);
        Curl().easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are followed inside libcurl without coming back here, so their schemes have to
        // be limited beforehand.
        Curl().easy_setopt(m_curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        Apply(options);
        // The progress callback is off by default. It has to be on, because it is one of the ways
        // a stop reaches a running transfer.
        Curl().easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
        Curl().easy_setopt(m_curl, CURLOPT_XFERINFODATA, owner);
        Curl().easy_setopt(m_curl, CURLOPT_OPENSOCKETDATA, owner);
        Curl().easy_setopt(m_curl, CURLOPT_CLOSESOCKETDATA, owner);
        return true;
    }
    // Limits that may change from one check to the next.
    void Apply(const CCrawlOptions& options)
    {
        // A negative number would mean "no limit" to libcurl; here it becomes 0, which follows no
        // redirect.
        Curl().easy_setopt(m_curl, CURLOPT_MAXREDIRS, long(std::max(0, options.maxRedirects)));
        Curl().easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT_MS, long(options.connectTimeoutMs));
        Curl().easy_setopt(m_curl, CURLOPT_TIMEOUT_MS, long(options.timeoutMs));
    }
    void Close()
    {
        // The null test lets Close run after a failed Open and more than once.
        if (m_curl)
            Curl().easy_cleanup(m_curl);
        m_curl = nullptr;
    }
    CURL* Handle() const { return m_curl; }

    // Guards the set below, which the spider's own thread changes in the socket callbacks while
    // the thread that calls Stop reads it in CloseAll.
    std::mutex socketLock;
    std::set<int> sockets;

private:
    CURL* m_curl = nullptr;
};

// One spider thread's worker: it runs page and link jobs one after the other.
class CSpiderThread {
public:
    struct Response {
        int code = 0;           // HTTP status, or an error number when no usable response came
        bool answered = false;  // a response (status line) arrived
        bool complete = false;  // the whole transfer succeeded
        bool truncated = false; // the page was larger than the scan limit
        QByteArray type, size, modified, body;
        QString effectiveUrl;   // after redirects
        bool wantBody = false;
        // Points to the scope of the running job, which outlives the request.
        const CLinkCrawler::Scope* scope = nullptr; // pages outside it are not kept; none: any page
        // Set with the first body bytes; until then keepBody has no meaning.
        bool decided = false;
        bool keepBody = false;
        // Body bytes received and thrown away, counted against kDiscardLimit.
        qint64 discarded = 0;
        // The static header and data callbacks get just the Response, and reach session, options
        // and crawler through this pointer.
        CSpiderThread* spider = nullptr;
    };

    explicit CSpiderThread(CLinkCrawler* owner) : m_owner(owner) {}
    // libcurl holds the address of this object, so a copy would leave the callbacks pointing at
    // the wrong one.
    CSpiderThread(const CSpiderThread&) = delete;
    CSpiderThread& operator=(const CSpiderThread&) = delete;

    // Done once, before the spider's thread starts. The header and data callbacks receive the
    // Response set in Perform; the progress and socket ones receive the spider set in Open.
    bool OpenSession(const CCrawlOptions& options)
    {
        m_options = options;
        if (!m_session.Open(options, this))
            return false;
        CURL* h = m_session.Handle();
        Curl().easy_setopt(h, CURLOPT_HEADERFUNCTION, &CSpiderThread::OnHeader);
        Curl().easy_setopt(h, CURLOPT_WRITEFUNCTION, &CSpiderThread::OnData);
        Curl().easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &CSpiderThread::OnProgress);
        Curl().easy_setopt(h, CURLOPT_OPENSOCKETFUNCTION, &CSpiderThread::OnOpenSocket);
        Curl().easy_setopt(h, CURLOPT_CLOSESOCKETFUNCTION, &CSpiderThread::OnCloseSocket);
        return true;
    }

    // Called between two jobs on the spider's own thread, because a libcurl handle may not be used
    // by two threads at once. Changed limits thus take effect with the next job.
    void SetOptions(const CCrawlOptions& options)
    {
        m_options = options;
        m_session.Apply(options);
    }

    // The address split into its request parts (invalid parts for anything but http(s)).
    static CUrlParts ParseJobURL(const QString& url)
    {
        CUrlParts parts;
        if (!ToParts(SplitReference(url), parts))
            return CUrlParts();
        return parts;
    }

    // The e-mail addresses in a text: around each "@" the longest run of letters,
    // digits, "-", "." and "_", kept when a "." follows the "@".
    static QStringList CollectEmailAddresses(const QString& text)
    {
        QStringList found;
        auto part = [](QChar c) {
            return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char('_');
        };
        for (int at = int(text.indexOf(QLatin1Char('@'))); at >= 0; at = int(text.indexOf(QLatin1Char('@'), at + 1))) {
            int first = at;
            while (first > 0 && part(text[first - 1]))
                --first;
            int last = at + 1;
            while (last < text.size() && part(text[last]))
                ++last;
            const QString domain = text.mid(at + 1, last - at - 1);
            if (first < at && domain.contains(QLatin1Char('.')))
                found << text.mid(first, last - first);
        }
        return found;
    }

    // A request with one retry on a fresh connection when no response came (a kept-alive
    // connection the server had closed, a lost packet); a time-out waits a second first.
    Response GetHttpStatus(const QString& url, bool wantBody, const CLinkCrawler::Scope* scope)
    {
        // An answer of any status, a 404 too, is final and not repeated.
        Response r = Perform(url, wantBody, scope, false);
        if (!r.answered && !m_owner->Stopped() && r.code != LINK_ERR_INVALID_URL
            && r.code != LINK_ERR_UNRECOGNIZED_SCHEME) {
            if (r.code == LINK_ERR_TIMEOUT)
                Pause(kRetryPauseMs);
            // Asked again because the stop may have come during the pause.
            if (!m_owner->Stopped())
                r = Reconnect(url, wantBody, scope);
        }
        // Wipes the error that the stop itself caused, so that it cannot pass for a fault of the
        // link.
        if (m_owner->Stopped())
            r.code = 0;
        return r;
    }

    Response Reconnect(const QString& url, bool wantBody, const CLinkCrawler::Scope* scope)
    {
        return Perform(url, wantBody, scope, true);
    }

    // A page job: fetches the page, reports it as a link of the page it was found on
    // (the start page only when it cannot be crawled), and crawls it when it is a page
    // of the site.
    void GetPage(const SpiderJob& job, CLinkCrawler::Scope scope)
    {
        // A job without a page it was found on is the one queued by Start. It has no scope yet, so
        // it passes none and any HTML page is accepted.
        const bool isStart = job.page.isEmpty();
        Response r = GetHttpStatus(job.url, true, isStart ? nullptr : &scope);
        if (m_owner->Stopped())
            return;
        // Both sides are in canonical form, which makes the comparison with job.url below
        // meaningful. An effective address that cannot be resolved leaves the requested one in
        // force.
        const QString effective = r.effectiveUrl.isEmpty() ? job.url : r.effectiveUrl;
        bool crawl = r.keepBody && r.complete && !r.truncated;
        if (crawl) {
            std::lock_guard<std::mutex> lock(m_owner->m_mutex);
            if (isStart) {
                // The site is where the start page ends up after its redirects.
                scope.start = ParseJobURL(effective);
                scope.folder = scope.start.Folder();
                scope.set = true;
                // Must be stored before CrawlPage queues the first links, because the workers copy
                // m_scope when they take a job. The local copy is changed as well, since CrawlPage
                // gets that one.
                m_owner->m_scope = scope;
                // Claims the typed address too, so that a link leading back to it starts no second
                // request.
                m_owner->AddCheckedLink(job.url);
            }
            // A redirected page is crawled once, by the job that claims its address.
            if (effective != job.url)
                crawl = m_owner->AddCheckedLink(effective);
        }
        if (!isStart || !crawl)
            Report(job.url, isStart ? job.url : job.page, r);
        // Stands outside the lock, because CrawlPage takes m_mutex itself and a std::mutex cannot
        // be locked twice by one thread.
        if (crawl)
            CrawlPage(effective, DecodePage(r.body, r.type), scope);
    }

    // Extracts, resolves and hands on the links of a fetched page of the site.
    void CrawlPage(const QString& pageUrl, const QString& text, const CLinkCrawler::Scope& scope)
    {
        QStringList extracted;
        QString base;
        if (!ExtractLinks(text, QStringLiteral("href"), extracted, &base) || m_owner->Stopped())
            return;
        // The page's own base address, if it declares one, takes the place of the page address in
        // resolving.
        const QStringList links = CLinkCrawler::NormalizeLinks(pageUrl, extracted, base);
        // Totals leave in the order they were counted, so the last one shown is the sum.
        std::lock_guard<std::mutex> order(m_owner->m_countOrder);
        int total;
        {
            // Taken after m_countOrder and released before the signal. m_countOrder stays locked
            // until the signal is out, while a slot that runs directly can still call methods that
            // need m_mutex.
            std::lock_guard<std::mutex> lock(m_owner->m_mutex);
            // Counts links per page, before known ones are sorted out: two pages with 10 links
            // each, 4 of them shared, give 20 here but 16 claims.
            m_owner->m_urlCount += int(links.size());
            total = m_owner->m_urlCount;
            for (const QString& link : links) {
                if (m_owner->m_stopped)
                    break;
                // Claiming and queuing happen under one lock, so two spiders that find the same
                // link cannot both queue it.
                if (!m_owner->AddCheckedLink(link))
                    continue;
                // A link inside the scope is fetched to be crawled; one outside gets its status
                // checked and leads no further.
                const int kind = m_owner->InScope(scope, ParseJobURL(link)) ? SpiderJob::Page : SpiderJob::Link;
                m_owner->StartSpiderThread({link, pageUrl, kind});
            }
        }
        emit m_owner->urlCountChanged(total);
    }

    // A link job: the link's status, reported.
    void CheckLink(const SpiderJob& job)
    {
        const Response r = GetHttpStatus(job.url, false, nullptr);
        if (!m_owner->Stopped())
            Report(job.url, job.page, r);
    }

    // Makes a blocked transfer return at once.
    void CloseAll()
    {
        // shutdown wakes the blocked transfer but leaves the descriptor open. It belongs to
        // libcurl, which closes it through OnCloseSocket; closing it here would free the number
        // for reuse while libcurl still holds it.
        std::lock_guard<std::mutex> lock(m_session.socketLock);
        for (int fd : m_session.sockets)
            ::shutdown(fd, SHUT_RDWR);
    }

private:
    void Report(const QString& url, const QString& page, const Response& r)
    {
        CLinkResult result;
        result.link = DisplayLink(url);
        result.page = page;
        result.code = r.code;
        result.status = LinkStatusText(r.code);
        // A limit of 1048576 bytes is shown as "over 1024 KB". The status itself stays that of the
        // answer.
        if (r.truncated)
            result.status += QStringLiteral(", too large to scan for links (over %1 KB)").arg(m_options.maxPageBytes / 1024);
        result.type = QString::fromLatin1(r.type);
        result.size = QString::fromLatin1(r.size);
        result.modified = QString::fromLatin1(r.modified);
        m_owner->Report(url, result);
    }

    // The callbacks fill the local Response while easy_perform runs, so headers and body are
    // complete when it returns. URL and both data pointers are set anew for each request, as the
    // handle keeps its options.
    Response Perform(const QString& url, bool wantBody, const CLinkCrawler::Scope* scope, bool fresh)
    {
        Response r;
        r.wantBody = wantBody;
        r.scope = scope;
        r.spider = this;
        CURL* h = m_session.Handle();
        const QByteArray address = url.toUtf8();
        Curl().easy_setopt(h, CURLOPT_URL, address.constData());
        Curl().easy_setopt(h, CURLOPT_HEADERDATA, &r);
        Curl().easy_setopt(h, CURLOPT_WRITEDATA, &r);
        // The option sticks to the handle, so it has to be reset to 0 after a retry, or later
        // requests would lose the kept connection.
        Curl().easy_setopt(h, CURLOPT_FRESH_CONNECT, fresh ? 1L : 0L);
        OnStatusCallback(30);
        const CURLcode rc = Curl().easy_perform(h);
        long http = 0;
        Curl().easy_getinfo(h, CURLINFO_RESPONSE_CODE, &http);
        char* effective = nullptr;
        if (Curl().easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
            r.effectiveUrl = ResolveLink(QString(), QString::fromUtf8(effective));
        // A status received at any point counts as an answer, even if the transfer broke off
        // afterwards; GetHttpStatus then does not retry.
        r.answered = http > 0;
        r.complete = rc == CURLE_OK;
        // A transfer cut short here, a redirect not followed (a loop, too many, a scheme
        // other than http and https) keeps the status of the last answer; a failure
        // while the answer came in counts as that failure.
        const bool ours = rc == CURLE_WRITE_ERROR || rc == CURLE_TOO_MANY_REDIRECTS || rc == CURLE_UNSUPPORTED_PROTOCOL;
        // A 200 page cut off by OnData ends with CURLE_WRITE_ERROR and keeps 200. A 200 page whose
        // connection breaks in the middle ends with CURLE_PARTIAL_FILE and is reported as an
        // aborted connection.
        r.code = http > 0 && (r.complete || ours) ? int(http) : MapCurlError(rc);
        // Part of a page is not scanned for links, so its text is freed at once.
        if (!r.complete)
            r.keepBody = false;
        if (!r.keepBody)
            r.body.clear();
        OnStatusCallback(100);
        return r;
    }

    void OnStatusCallback(int status, const QString& argument = QString())
    {
        // Emitted on the spider's thread; Qt queues it for receivers that live in another thread
        // unless they are connected directly.
        emit m_owner->statusText(ConnectionStatusText(status, argument));
    }

    void Pause(int ms)
    {
        // Sleeps in steps of 20 ms, so a stop is noticed after about one step and not after the
        // full pause.
        for (int waited = 0; waited < ms && !m_owner->Stopped(); waited += 20)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user)
    {
        auto* r = static_cast<Response*>(user);
        // The data has no terminating NUL, so the length must be given. libcurl hands over one
        // header line per call.
        const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
        // Each redirect brings a header block of its own. Clearing at the status line keeps the
        // type or size of a redirect answer from being attributed to the final one.
        if (line.startsWith("HTTP/")) {
            r->type.clear();
            r->size.clear();
            r->modified.clear();
            return size * count;
        }
        const int colon = int(line.indexOf(':'));
        // Skips the empty line that ends the headers. The full length is returned all the same,
        // because any other number makes libcurl abort.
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
        const qint64 length = qint64(size * count);
        if (!r->decided) {
            // Only a page of the site answered with 200 is kept for its links.
            CURL* h = r->spider->m_session.Handle();
            long http = 0;
            Curl().easy_getinfo(h, CURLINFO_RESPONSE_CODE, &http);
            r->keepBody = r->wantBody && http == 200 && IsPageType(r->type);
            // Looks at the address after the redirects, since a link inside the site can lead out
            // of it.
            if (r->keepBody && r->scope) {
                char* effective = nullptr;
                Curl().easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &effective);
                r->keepBody = effective
                              && r->spider->m_owner->InScope(*r->scope, ParseJobURL(QString::fromUtf8(effective)));
            }
            r->decided = true;
        }
        if (r->keepBody) {
            // Tested before appending, so the body does not grow beyond the limit. Returning 0 for
            // a non-empty block ends the transfer with CURLE_WRITE_ERROR, which Perform recognizes
            // as its own doing.
            if (r->body.size() + length > r->spider->m_options.maxPageBytes) {
                r->truncated = true;
                return 0;
            }
            r->body.append(data, qsizetype(length));
        } else if ((r->discarded += length) > kDiscardLimit) {
            return 0; // the status is known; the rest is not needed
        }
        return size * count;
    }

    static int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        // libcurl calls this regularly, also while no data flows; a value other than 0 aborts the
        // transfer.
        return static_cast<CSpiderThread*>(user)->m_owner->Stopped() ? 1 : 0;
    }

    static curl_socket_t OnOpenSocket(void* user, curlsocktype, curl_sockaddr* address)
    {
        auto* self = static_cast<CSpiderThread*>(user);
        std::lock_guard<std::mutex> lock(self->m_session.socketLock);
        // Tested under the socket lock. Stop sets its flag before it calls CloseAll, so a new
        // socket is either in the set by then or is refused here; none slips through between.
        if (self->m_owner->Stopped())
            return CURL_SOCKET_BAD;
        // SOCK_CLOEXEC keeps programs started by this one from inheriting the connection.
        const int fd = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
        if (fd >= 0)
            self->m_session.sockets.insert(fd);
        self->OnStatusCallback(20);
        return fd < 0 ? CURL_SOCKET_BAD : fd;
    }

    static int OnCloseSocket(void* user, curl_socket_t fd)
    {
        auto* self = static_cast<CSpiderThread*>(user);
        std::lock_guard<std::mutex> lock(self->m_session.socketLock);
        // Removed before it is closed, and under the lock: the system may give the number to
        // another file at once, and CloseAll must not shut that one down.
        self->m_session.sockets.erase(fd);
        return ::close(fd);
    }

    CLinkCrawler* m_owner;
    CCrawlOptions m_options;
    // As the last member it is destroyed first, while the rest of the spider that its callbacks
    // use still exists.
    CMyInternetSession m_session;
};

QStringList CLinkCrawler::NormalizeLinks(const QString& pageUrl, const QStringList& extracted, const QString& base)
{
    QString against = pageUrl;
    if (!base.isEmpty()) {
        // A relative base is itself resolved against the page. One that gives no usable address is
        // ignored, and the page address stays in use.
        const QString resolved = ResolveLink(pageUrl, base);
        if (!resolved.isEmpty())
            against = resolved;
    }
    QStringList resolved;
    resolved.reserve(extracted.size());
    for (QString link : extracted) {
        // An address embedded in a longer link (go.cgi?to=http://host/x) is the one checked.
        const int embedded = int(std::max(link.lastIndexOf(QLatin1String("http://"), -1, Qt::CaseInsensitive),
                                          link.lastIndexOf(QLatin1String("https://"), -1, Qt::CaseInsensitive)));
        // Position 0 is an ordinary absolute link and -1 means there is none; both stay as they
        // are.
        if (embedded > 0)
            link = link.mid(embedded);
        const QString url = ResolveLink(against, link);
        if (!url.isEmpty())
            resolved << url;
    }
    // Each link once, at the place of its last occurrence.
    QHash<QString, int> last;
    // insert overwrites, so the highest position remains. For a, b, a the hash holds a=2 and b=1,
    // and the second loop yields b, a.
    for (int i = 0; i < resolved.size(); ++i)
        last.insert(resolved[i], i);
    QStringList links;
    for (int i = 0; i < resolved.size(); ++i)
        if (last.value(resolved[i]) == i)
            links << resolved[i];
    return links;
}

CLinkCrawler::CLinkCrawler(QObject* parent) : QObject(parent)
{
    // Without the registration Qt could not carry a CLinkResult through a queued connection from a
    // spider thread.
    qRegisterMetaType<CLinkResult>();
}

CLinkCrawler::~CLinkCrawler()
{
    // No signal leaves a crawler being destroyed.
    blockSignals(true);
    // Joins the workers while the members they use still exist.
    Stop();
}

void CLinkCrawler::SetOptions(const CCrawlOptions& options)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Workers copy the options with each job. The thread limit is read when workers are created,
    // so a new value has no effect on those already running.
    m_options = options;
    if (m_options.threadLimit < 1)
        m_options.threadLimit = 1;
}

CCrawlOptions CLinkCrawler::Options() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_options;
}

// True means a check was begun, or that an unusable address was reported as its own result; false
// means nothing was started. The answers come later as signals.
bool CLinkCrawler::Start(const QString& typed)
{
    QString address = typed.trimmed();
    if (address.isEmpty())
        return false;
    QString why;
    if (!LoadCurl(&why)) {
        platform::MessageBox(QStringLiteral("The link check cannot start:\n%1").arg(why), MB_OK | MB_ICONSTOP);
        return false;
    }
    // A check still running belongs to the previous address: it ends here.
    if (IsBusy())
        Stop();
    if (!address.contains(QLatin1String("://")))
        address.prepend(QLatin1String("http://"));
    const QString url = ResolveLink(QString(), address);
    // Locked after Stop, which takes the same mutex. It is then held until the job is queued, so
    // no worker sees a half reset state.
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!EnsureWorkers())
        return false;
    // Must be cleared before the job is queued, because StartSpiderThread refuses while it is set.
    m_stopped = false;
    // Report stamps this number on the results, so one that arrives late can be told from those of
    // the new check.
    ++m_check;
    m_checked.clear();
    m_urlCount = 0;
    m_scope = Scope();
    if (url.isEmpty()) {
        // Nothing to request: the address itself is the result.
        CLinkResult result;
        result.link = address;
        result.page = address;
        result.code = LINK_ERR_INVALID_URL;
        result.status = LinkStatusText(result.code);
        result.check = m_check;
        // Released before the signals, so that a slot running directly can call back into the
        // crawler.
        lock.unlock();
        emit linkChecked(result);
        emit ready();
        return true;
    }
    return StartSpiderThread({url, QString(), SpiderJob::Page});
}

// The caller holds m_mutex. New threads wait for it at the top of SpiderThreadProc and begin work
// when Start lets go. Workers left idle by an earlier check are reused.
bool CLinkCrawler::EnsureWorkers()
{
    if (!m_threads.empty())
        return true;
    m_quit = false;
    for (int i = 0; i < m_options.threadLimit; ++i) {
        auto spider = std::make_unique<CSpiderThread>(this);
        // A session or thread that cannot be created ends the loop but not the check: fewer
        // workers than the limit are enough, and only none at all is a failure.
        if (!spider->OpenSession(m_options))
            break;
        try {
            // The thread gets the bare pointer. Moving the unique_ptr into m_spiders later does
            // not move the object, so the pointer stays valid until Stop clears the list.
            CSpiderThread* raw = spider.get();
            m_threads.emplace_back([this, raw] { SpiderThreadProc(raw); });
            pthread_setname_np(m_threads.back().native_handle(), "linkspider");
        } catch (const std::system_error&) {
            break;
        }
        m_spiders.push_back(std::move(spider));
    }
    return !m_threads.empty();
}

// Returns how many jobs were running when it was called. It joins the workers, so it must not run
// on one of them, for instance in a directly connected slot.
int CLinkCrawler::Stop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_stopped = true;
    m_jobs.clear();
    const int told = m_active;
    const bool had = !m_threads.empty();
    m_quit = true;
    // Comes after the flags are set, so a transfer woken here finds the stop and is not retried.
    for (auto& spider : m_spiders)
        spider->CloseAll();
    std::vector<std::thread> threads;
    // The threads are taken out under the lock and joined without it, because a worker needs
    // m_mutex to finish its job and to leave its loop.
    threads.swap(m_threads);
    lock.unlock();
    m_work.notify_all();
    for (std::thread& t : threads)
        t.join();
    lock.lock();
    // Freed after the join, since until then the workers use them.
    m_spiders.clear();
    m_quit = false;
    m_active = 0;
    lock.unlock();
    m_idle.notify_all();
    // A second call finds no threads and stays silent.
    if (had) {
        emit threadCountChanged(0);
        emit ready();
    }
    return told;
}

void CLinkCrawler::ClearCheckedLinks()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_checked.clear();
    // clear may keep the table allocated; squeeze gives the memory back. During a running check
    // the links already seen would count as new again.
    m_checked.squeeze();
}

// False on a time-out. Idle means that no job runs and none waits, as in IsBusy.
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
    return int(m_checked.size());
}

int CLinkCrawler::SpiderThreadCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Counts the workers that exist, idle ones included; it stays above 0 after a check has ended
    // by itself.
    return int(m_threads.size());
}

int CLinkCrawler::CurrentCheck() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_check;
}

// Starts no thread but queues a job for those that exist; the caller holds m_mutex. Jobs are taken
// from the front, so pages are visited in the order they were found.
bool CLinkCrawler::StartSpiderThread(SpiderJob job)
{
    if (m_stopped || m_threads.empty())
        return false;
    m_jobs.push_back(std::move(job));
    m_work.notify_one();
    return true;
}

// The caller holds m_mutex, which makes the look-up and the insertion one step: of several spiders
// that meet a link, one gets true.
bool CLinkCrawler::AddCheckedLink(const QString& url)
{
    if (FindCheckedLink(url))
        return false;
    m_checked.insert(CheckedLinkKey(url), CEntry());
    return true;
}

// The pointer is good while the caller keeps the lock and m_checked is unchanged.
const CEntry* CLinkCrawler::FindCheckedLink(const QString& url) const
{
    const auto it = m_checked.constFind(CheckedLinkKey(url));
    return it == m_checked.constEnd() ? nullptr : &it.value();
}

// Works on its arguments alone and needs no lock; OnData calls it without one. The folder "/docs/"
// admits "/docs/a" but not "/docs2/a", thanks to its closing slash.
bool CLinkCrawler::InScope(const Scope& scope, const CUrlParts& url) const
{
    return scope.set && url.IsValid() && url.scheme == scope.start.scheme && url.host == scope.start.host
           && url.port == scope.start.port && url.path.startsWith(scope.folder);
}

void CLinkCrawler::Report(const QString& url, CLinkResult result)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Tested under the lock that Stop takes to set the flag, so a result that comes too late
        // is dropped.
        if (m_stopped)
            return;
        result.check = m_check;
        const auto entry = m_checked.find(CheckedLinkKey(url));
        // The entry can be gone after ClearCheckedLinks; the result is still reported.
        if (entry != m_checked.end())
            entry->code = result.code;
    }
    emit linkChecked(result);
}

void CLinkCrawler::SpiderThreadProc(CSpiderThread* spider)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // m_quit is tested first after waking, so a stop wins over jobs that still wait.
        m_work.wait(lock, [this] { return m_quit || !m_jobs.empty(); });
        if (m_quit)
            return;
        const SpiderJob job = m_jobs.front();
        m_jobs.pop_front();
        const Scope scope = m_scope;
        const CCrawlOptions options = m_options;
        // Raised under the same lock that removed the job; otherwise IsBusy could see an empty
        // queue and no running job while this one is in hand.
        int running = ++m_active;
        lock.unlock();
        spider->SetOptions(options);
        emit threadCountChanged(running);
        // The stop may have come after the lock was released; the job is then skipped, but the
        // count below is still taken back.
        if (!Stopped()) {
            emit urlShown(job.url);
            if (job.kind == SpiderJob::Page)
                spider->GetPage(job, scope);
            else
                spider->CheckLink(job);
        }
        lock.lock();
        running = --m_active;
        // A job queues its links before it is counted off here, so no running job and an empty
        // queue mean that nothing can follow. On a stop, Stop emits ready itself.
        const bool ended = m_active == 0 && m_jobs.empty() && !m_quit;
        lock.unlock();
        emit threadCountChanged(running);
        if (ended) {
            emit statusText(ConnectionStatusText(51));
            emit ready();
        }
        lock.lock();
        // WaitUntilIdle sleeps on this condition; the lock has been taken again for it and for the
        // next round of the loop.
        if (ended)
            m_idle.notify_all();
    }
}

// Blocks the calling thread for up to timeoutMs and uses a handle of its own, independent of any
// crawler. The address needs its scheme, because none is added here.
bool SiteHasRobotsFile(const QString& url, int timeoutMs)
{
    const CUrlParts site = CSpiderThread::ParseJobURL(ResolveLink(QString(), url));
    if (!site.IsValid())
        return false;
    CUrlParts robots = site;
    robots.path = QStringLiteral("/robots.txt");
    robots.query.clear();
    if (!LoadCurl())
        return false;
    CURL* h = Curl().easy_init();
    if (!h)
        return false;
    const QByteArray address = robots.ToString().toUtf8();
    Curl().easy_setopt(h, CURLOPT_URL, address.constData());
    Curl().easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    Curl().easy_setopt(h, CURLOPT_USERAGENT, "Robot");
    Curl().easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    Curl().easy_setopt(h, CURLOPT_TIMEOUT_MS, long(timeoutMs));
    // Without a write function libcurl would print the body to standard output. The plus turns the
    // lambda into the plain function pointer that libcurl calls.
    Curl().easy_setopt(h, CURLOPT_WRITEFUNCTION, +[](char*, size_t size, size_t count, void*) { return size * count; });
    long http = 0;
    if (Curl().easy_perform(h) == CURLE_OK)
        Curl().easy_getinfo(h, CURLINFO_RESPONSE_CODE, &http);
    Curl().easy_cleanup(h);
    // Redirects are not followed on this handle, so a 301 counts as no file, as does a failed
    // request, which leaves http at 0.
    return http == 200;
}
