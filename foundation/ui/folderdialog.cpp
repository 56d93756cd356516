/*
 * Starts the folder picker in the caller's folder if it exists and writes a cleaned path back only
 * after a choice.
 */
#include "foundation/ui/folderdialog.h"

#include "platform/prompt.h"

#include <QDir>
#include <QFileInfo>

CFolderDialog::CFolderDialog(QString* result, const QString& title) : m_result(result), m_title(title) {}

int CFolderDialog::DoModal()
{
    QString start;
    if (m_result && QFileInfo(*m_result).isDir())
        start = *m_result;
    QString chosen = platform::Prompt().GetExistingDirectory(m_title, start);
    if (chosen.isEmpty())
        return IDCANCEL;
    chosen = QDir::cleanPath(QDir::fromNativeSeparators(chosen));
    // Without a result string the choice is dropped, yet IDOK is returned.
    if (m_result)
        *m_result = chosen;
    return IDOK;
}
