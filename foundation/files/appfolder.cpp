/*
 * Passes on the platform layer's executable folder, asking again on each call.
 */
#include "foundation/files/appfolder.h"

#include "platform/appfolder.h"

QString GetAppFolder() { return platform::ExecutableFolder(); }

void FillAppFolder(QString& out) { out = GetAppFolder(); }
