#include "shell/ui/sendmail.h"

#include "editor/editor_ids.h"
#include "shell/ui/mainframe.h"

#include "platform/archive.h"
#include "platform/prompt.h"
#include "platform/ui/document.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {
const char* const kMailProgram = "xdg-email";
}

void CSendMailCommand::Install(CMainFrame* frame)
{
    frame->MapCommand(ID_FILE_SEND_EMAIL, [frame] {
        if (CDocument* doc = frame->CMDIFrameWnd::GetActiveDocument())
            SendDocument(frame, doc);
    });
    frame->MapUpdate(ID_FILE_SEND_EMAIL, [frame](CCmdUI* ui) { ui->Enable(frame->CMDIFrameWnd::GetActiveDocument() != nullptr); });
}

QString CSendMailCommand::MakeCopyPath(CDocument* doc)
{
    // The composer reads the attachment after this program has handed it over,
    // so the folder has to outlive the command.
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/quarn-mail-XXXXXX"));
    if (!dir.isValid())
        return QString();
    dir.setAutoRemove(false);
    QString name = doc->GetPathName().isEmpty() ? doc->GetTitle() : QFileInfo(doc->GetPathName()).fileName();
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("document");
    return QDir(dir.path()).filePath(name);
}

bool CSendMailCommand::SendDocument(CMainFrame* frame, CDocument* doc)
{
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(kMailProgram));
    if (program.isEmpty()) {
        platform::MessageBox(QStringLiteral("No mail program is available: Send E-mail needs the program xdg-email "
                                            "(package xdg-utils), which was not found."),
                             MB_ICONEXCLAMATION);
        return false;
    }
    const QString copy = MakeCopyPath(doc);
    QSaveFile file(copy);
    if (copy.isEmpty() || !file.open(QIODevice::WriteOnly)) {
        platform::MessageBox(QStringLiteral("Unable to write a copy of the document for the e-mail.\n%1")
                                 .arg(copy.isEmpty() ? QDir::tempPath() : file.errorString()),
                             MB_ICONEXCLAMATION);
        return false;
    }
    // No path in the archive: writing the copy is not a save of the document (no
    // recent-file entry, no change to its watched file or modified mark).
    CArchive ar(&file, CArchive::store, QString());
    doc->Serialize(ar);
    if (ar.HasError() || !file.commit()) {
        platform::MessageBox(QStringLiteral("Unable to write a copy of the document for the e-mail.\n%1")
                                 .arg(ar.HasError() ? ar.ErrorString() : file.errorString()),
                             MB_ICONEXCLAMATION);
        return false;
    }

    auto* process = new QProcess(frame);
    process->setProgram(program);
    process->setArguments({QStringLiteral("--attach"), copy});
    QObject::connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            platform::MessageBox(QStringLiteral("The mail program could not be started.\n%1").arg(process->errorString()),
                                 MB_ICONEXCLAMATION);
            process->deleteLater();
        }
    });
    QObject::connect(process, &QProcess::finished, process, [process](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || code != 0)
            platform::MessageBox(QStringLiteral("No mail program could be opened to send the document "
                                                "(xdg-email ended with code %1).")
                                     .arg(code),
                                 MB_ICONEXCLAMATION);
        process->deleteLater();
    });
    process->start();
    return true;
}
