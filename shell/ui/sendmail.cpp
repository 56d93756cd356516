/*
 * Sends the active document as an e-mail attachment by serializing it into a temporary folder of
 * its own and handing that file to xdg-email. The mapped command calls SendDocument, which gets a
 * path from MakeCopyPath, writes the copy and starts the process without waiting for it. The
 * folders are listed in PendingCopies: RemoveCopy drops one after a failure, RemoveCopies drops
 * the rest at the end.
 */
#include "shell/ui/sendmail.h"

#include "editor/editor_ids.h"
#include "shell/ui/mainframe.h"

#include "platform/archive.h"
#include "platform/atomicfile.h"
#include "platform/prompt.h"
#include "platform/ui/document.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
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
    // Cleanup hangs on both the frame's destruction and the application's quitting. Whichever
    // comes second finds the list already emptied, so running twice does no harm.
    QObject::connect(frame, &QObject::destroyed, [] { RemoveCopies(); });
    if (QCoreApplication* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, [] { RemoveCopies(); });
}

QString CSendMailCommand::MakeCopyPath(CDocument* doc)
{
    // The composer reads the attachment after this program has handed it over (a
    // running mail client may read it long after xdg-email ended), so the folder
    // outlives the command and goes when the program ends, or at once when no
    // composer took it.
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/quarn-mail-XXXXXX"));
    if (!dir.isValid())
        return QString();
    // Otherwise the folder would vanish when dir goes out of scope on return, before the caller
    // has written into it.
    dir.setAutoRemove(false);
    // Stored in the absolute form that RemoveCopy derives from the file's path, since the two are
    // compared as strings.
    PendingCopies().append(QFileInfo(dir.path()).absoluteFilePath());
    QString name = doc->GetPathName().isEmpty() ? doc->GetTitle() : QFileInfo(doc->GetPathName()).fileName();
    // A title may contain slashes: "a/b" becomes "a_b", which keeps the copy directly inside its
    // folder, where RemoveCopy looks for it.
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
    if (copy.isEmpty()) {
        platform::MessageBox(QStringLiteral("Unable to write a copy of the document for the e-mail.\n%1").arg(QDir::tempPath()),
                             MB_ICONEXCLAMATION);
        return false;
    }
    // No path in the archive: writing the copy is not a save of the document (no
    // recent-file entry, no change to its watched file or modified mark).
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CArchive ar(&buffer, CArchive::store, QString());
    doc->Serialize(ar);
    QString error = ar.ErrorString();
    // An archive error short-circuits the write, so a partly serialized document never reaches the
    // disk.
    if (ar.HasError() || !platform::WriteFileAtomically(copy, buffer.data(), &error)) {
        RemoveCopy(copy);
        platform::MessageBox(QStringLiteral("Unable to write a copy of the document for the e-mail.\n%1").arg(error),
                             MB_ICONEXCLAMATION);
        return false;
    }

    auto* process = new QProcess(frame);
    process->setProgram(program);
    process->setArguments({QStringLiteral("--attach"), copy});
    // A process that failed to start never emits finished, so this handler must clean up itself.
    // Other errors are left alone here; a crash, for example, still arrives at the finished
    // handler.
    QObject::connect(process, &QProcess::errorOccurred, process, [process, copy](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            RemoveCopy(copy);
            platform::MessageBox(QStringLiteral("The mail program could not be started.\n%1").arg(process->errorString()),
                                 MB_ICONEXCLAMATION);
            process->deleteLater();
        }
    });
    QObject::connect(process, &QProcess::finished, process, [process, copy](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || code != 0) {
            // Nobody took the copy.
            RemoveCopy(copy);
            platform::MessageBox(QStringLiteral("No mail program could be opened to send the document "
                                                "(xdg-email ended with code %1).")
                                     .arg(code),
                                 MB_ICONEXCLAMATION);
        }
        process->deleteLater();
    });
    process->start();
    // True means only that the start was requested; later failures are reported by the handlers
    // above.
    return true;
}

QStringList& CSendMailCommand::PendingCopies()
{
    static QStringList copies;
    return copies;
}

void CSendMailCommand::RemoveCopy(const QString& copy)
{
    const QString folder = QFileInfo(copy).absolutePath();
    // Deletes the folder only if it was still listed, so a repeated call does nothing.
    if (PendingCopies().removeAll(folder) > 0)
        QDir(folder).removeRecursively();
}

void CSendMailCommand::RemoveCopies()
{
    const QStringList folders = PendingCopies();
    PendingCopies().clear();
    for (const QString& folder : folders)
        QDir(folder).removeRecursively();
}
