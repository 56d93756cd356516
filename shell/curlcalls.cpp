/*
 * Resolves the libcurl functions the crawler uses at run time and keeps them in one process-wide
 * record with the outcome and the error text. LoadCurl fills that record through Load once, so a
 * failed attempt is remembered and reported again rather than repeated. Curl returns the table
 * without checking it, so its pointers may be used only after LoadCurl has given a non-null
 * answer.
 */
#include "shell/curlcalls.h"

#include <dlfcn.h>

#include <mutex>

namespace {
const char kCurlLibrary[] = "libcurl.so.4";

struct Loaded {
    CurlCalls calls{};
    bool ok = false;
    QString error;
};

Loaded& State()
{
    static Loaded state;
    return state;
}

template <class F> bool Take(void* library, const char* name, F& call, QString& error)
{
    // Only the first failed lookup writes the error; later ones leave its text alone.
    call = reinterpret_cast<F>(dlsym(library, name));
    if (!call && error.isEmpty())
        error = QStringLiteral("%1 has no %2").arg(QLatin1String(kCurlLibrary), QLatin1String(name));
    return call != nullptr;
}

void Load()
{
    Loaded& state = State();
    // Kept for the rest of the run: the handles the crawler keeps belong to it.
    void* library = dlopen(kCurlLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        state.error = QString::fromLocal8Bit(why ? why : kCurlLibrary);
        return;
    }
    CurlCalls& c = state.calls;
    QString& e = state.error;
    // The single & has no short circuit, so each lookup runs even when another has failed.
    const bool all = Take(library, "curl_global_init", c.global_init, e) & Take(library, "curl_easy_init", c.easy_init, e)
        & Take(library, "curl_easy_setopt", c.easy_setopt, e) & Take(library, "curl_easy_perform", c.easy_perform, e)
        & Take(library, "curl_easy_getinfo", c.easy_getinfo, e) & Take(library, "curl_easy_cleanup", c.easy_cleanup, e);
    if (!all)
        return;
    // On failure here the pointers stay filled, but ok stays false and LoadCurl still answers
    // null.
    if (const CURLcode rc = c.global_init(CURL_GLOBAL_DEFAULT); rc != CURLE_OK) {
        e = QStringLiteral("libcurl could not be initialised (error %1)").arg(int(rc));
        return;
    }
    state.ok = true;
}
}

const CurlCalls* LoadCurl(QString* error)
{
    static std::once_flag once;
    std::call_once(once, Load);
    if (!State().ok && error)
        *error = State().error;
    return State().ok ? &State().calls : nullptr;
}

const CurlCalls& Curl() { return State().calls; }
