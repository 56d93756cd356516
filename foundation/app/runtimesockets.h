#pragma once
// Endpoint files that a program killed or crashed left in the user's runtime folder:
// its link endpoint ("ostrany-link-<pid>") and a debug session's relay
// ("ostrany-devtools-<port>"). Both programs clear them when they start.
#include <QString>

// Removes the link endpoints whose process is gone and the relays that nothing
// listens at; a socket something listens at stays. Folder: the runtime folder when
// empty. The number of files removed.
int RemoveStaleRuntimeSockets(const QString& folder = QString());
