#pragma once
// Addresses as Pavilo compares and hands them on: a page to open may be a local
// path or an address; the engine reports what it loaded as a URL.
#include <QString>
#include <QUrl>

// The URL to navigate to for a path (relative paths against folder) or an address.
QUrl PageUrl(const QString& pageOrAddress, const QString& folder = QString());

// Whether the loaded URL is the page asked for: a local path and its file URL are
// the same page; percent-encoding, "." segments and a fragment make no difference.
bool IsSamePage(const QString& pageToOpen, const QUrl& loaded);

// The local file a URL shows, when it is one that exists; otherwise empty.
QString ExistingLocalFile(const QUrl& url);

// A file-type filter in the "Name|patterns|...||" form as Qt's "Name (patterns);;..." form.
QString QtFileFilter(const QString& pipeFilter);
