/*
 * Runs the caller's function over a sorted list of files, gathers the failure messages and words
 * the question to ask beforehand.
 */
#include "langtools/filebatch.h"

#include "foundation/text/stringutil.h"

CFileBatchResult RunFileBatch(QStringList paths, const std::function<QString(const QString&)>& work,
                              const std::function<bool(int, int, const QString&)>& progress)
{
    // Sorts the function's own copy, so the caller's list keeps its order.
    SortStrings(paths, false);
    CFileBatchResult result;
    for (int i = 0; i < paths.size(); ++i) {
        if (progress && !progress(i, int(paths.size()), paths[i])) {
            result.cancelled = true;
            break;
        }
        const QString failure = work(paths[i]);
        if (!failure.isEmpty())
            result.failures << failure;
        // Failed files count too: 5 files with 2 failures give done 5.
        ++result.done;
    }
    return result;
}

QString BatchConfirmText(int count)
{
    return QStringLiteral("You are about to modify %1 file(s). This action cannot be undone! Make sure you have a "
                          "backup of your files before continuing. Press OK to continue or Cancel to exit.")
        .arg(count);
}
