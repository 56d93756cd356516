/*
 * Creates, picks, edits and runs AutoScripts, the *.js files in a folder under the application
 * folder. Choose turns the result of the list into a new script, an opened document or a run. A
 * run goes through m_path, which Choose sets and Run reads, so calling Run again repeats the last
 * script.
 */
#include "shell/ui/autoscripts.h"

#include "shell/openfilerules.h"
#include "shell/shell_ids.h"
#include "shell/ui/codeviewaccess.h"
#include "shell/ui/editmdiapp.h"

#include "foundation/files/appfolder.h"
#include "foundation/app/foundation_ids.h"
#include "foundation/ui/dirlist.h"
#include "foundation/ui/getstr.h"
#include "langtools/ui/codeviewscriptsite.h"
#include "platform/afxres.h"
#include "platform/prompt.h"
#include "platform/ui/mdiframe.h"
#include "platform/ui/view.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void CAutoScripts::New()
{
    CGetStr ask(QStringLiteral("AutoScript name"), QStringLiteral("Untitled"), m_frame);
    if (ask.DoModal() != IDOK)
        return;
    QString name = ask.GetText();
    if (name.trimmed().isEmpty())
        return;
    name = AutoScriptFileName(name);
    const QString folder = GetAppFolder() + QLatin1String(kAutoScriptsFolder);
    const QString target = folder + QLatin1Char('/') + name;
    if (QFileInfo::exists(target) &&
        platform::MessageBox(QStringLiteral("Script already exists. Overwrite?"), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // QFile::copy does not create folders, so the folder has to exist before the copy.
    QDir().mkpath(folder);
    const QString source = GetAppFolder() + QLatin1String(kAutoScriptTemplate);
    bool copied = QFileInfo::exists(source);
    if (copied) {
        // Replace only once the template is known to be there.
        QFile::remove(target);
        // QFile::copy refuses an existing target, hence the removal first. If the old file cannot
        // be removed, the copy fails too and the message below appears.
        copied = QFile::copy(source, target);
    }
    if (!copied) {
        platform::MessageBox(QStringLiteral("AutoScript creation failed"), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (CEditMDIApp* app = GetEditApp())
        app->OpenDocumentFile(target);
}

void CAutoScripts::Choose()
{
    const QString folder = GetAppFolder() + QLatin1String(kAutoScriptsFolder);
    CDirList list(QStringLiteral("AutoScripts"), QStringLiteral("Select AutoScript"), QStringLiteral("*.js"), folder,
                  m_frame);
    list.DoModal();
    const int result = list.GetResult();
    const QString chosen = list.GetSelectedName();
    // Handled before the check for an empty name, since a new script needs no selection.
    if (result == DIRLIST_NEW) {
        New();
        return;
    }
    if (chosen.isEmpty())
        return;
    const QString path = folder + QLatin1Char('/') + chosen;
    if (result == DIRLIST_RUN) {
        // Set only for a run: opening a script for editing leaves the last run script as the one
        // to repeat.
        m_path = path;
        Run();
    } else if (result == DIRLIST_EDIT) {
        if (CEditMDIApp* app = GetEditApp())
            app->OpenDocumentFile(path);
    }
}

void CAutoScripts::Run()
{
    CView* view = m_frame->GetActiveView();
    if (!codeview::IsCodeView(view) || m_path.isEmpty())
        return;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        platform::MessageBox(QStringLiteral("AutoScript %1 not found").arg(m_path), MB_OK | MB_ICONEXCLAMATION);
        // Forgetting the path makes the next Run return at once instead of showing the message
        // again.
        m_path.clear();
        return;
    }
    QByteArray text = file.readAll();
    // The file's text ends at a zero byte, as every text file read does.
    const int zero = text.indexOf('\0');
    // indexOf gives -1 when there is no zero byte. With one at index 4 of 6 bytes, the first 4 are
    // kept; at index 0 the text becomes empty and is still passed on.
    if (zero >= 0)
        text.truncate(zero);
    // m_path is kept here, so Run can be tried again once the view has a host.
    if (!CCodeViewScriptSite::HostOf(view)) {
        platform::MessageBox(QStringLiteral("Scripts cannot run in this window yet."), MB_OK | MB_ICONINFORMATION);
        return;
    }
    codeview::RunScript(view, text, m_path, true);
    // Set after the call whatever the script did; the early returns above leave the former text.
    m_runText = QStringLiteral("Run AutoScript: ") + FileTitleOf(m_path);
}
