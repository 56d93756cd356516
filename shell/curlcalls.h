#pragma once
// libcurl, with its TLS, LDAP, SSH and RTMP libraries, is loaded by the first link
// check rather than at start-up: the few calls the crawler makes are taken from it
// then.
#include <QString>

#include <curl/curl.h>

struct CurlCalls {
    CURLcode (*global_init)(long flags);
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL* handle, CURLoption option, ...);
    CURLcode (*easy_perform)(CURL* handle);
    CURLcode (*easy_getinfo)(CURL* handle, CURLINFO info, ...);
    void (*easy_cleanup)(CURL* handle);
};

// Loads libcurl and initialises it once; null when it cannot be loaded, with
// error (when given) saying why. Safe from any thread.
const CurlCalls* LoadCurl(QString* error = nullptr);
// The calls, once LoadCurl has answered them.
const CurlCalls& Curl();
