/*
 * Hands file transfers, one at a time, to a separate FTP program by way of a job file. PublishFile
 * checks that the program is there, waits until the previous job has been taken, writes the new
 * one, starts the program and notes both in LastJob. That record serves the wait, through
 * JobStillWaiting, and the timer that deletes the job after the program has ended. It has no lock,
 * so publishing belongs on the application's thread, whose event loop runs the timer.
 */
#include "shell/ftppublish.h"

#include "foundation/files/appfolder.h"
#include "foundation/settings/inifile.h"
#include "platform/prompt.h"
#include "shell/sitepasswords.h"
#include "shell/websites.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <sys/stat.h>

namespace websites {
namespace {
// The job the last call handed over: its file as written and the program started for it.
struct PendingJob {
    // The path alone cannot tell two jobs apart, as each is written under the same name; inode and
    // time identify the one written. A pid of 0 means that no job has been handed over yet.
    QString path;
    quint64 inode = 0;
    qint64 mtimeNs = 0;
    qint64 pid = 0;
};
PendingJob& LastJob()
{
    static PendingJob job;
    return job;
}

bool StatFile(const QString& path, struct stat& st)
{
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

// Whole seconds would not do: a job can be written and read within the same second.
qint64 Ns(const struct timespec& t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; }

// A program that ended but was not yet reaped is a zombie: it is done with the job.
bool ProcessEnded(qint64 pid)
{
    // Signal 0 sends nothing and only asks whether the process can be signalled.
    if (::kill(pid_t(pid), 0) != 0)
        return true;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The program's name stands in parentheses and may itself contain ')', so the last one is
    // searched. The state letter is two places further: in "812 (ftp) Z" the ')' is at 8 and the Z
    // at 10.
    const int close = line.lastIndexOf(')');
    return close >= 0 && close + 2 < line.size() && line.at(close + 2) == 'Z';
}

// The program has not yet taken the job while the file is still the one written,
// nobody has read it since, and the program started for it still runs.
bool JobStillWaiting(const QString& path)
{
    const PendingJob& job = LastJob();
    if (job.pid <= 0 || job.path != path)
        return false;
    struct stat st;
    // A missing, replaced or rewritten file is no longer the job that was handed over, so there is
    // nothing to wait for.
    if (!StatFile(path, st) || quint64(st.st_ino) != job.inode || Ns(st.st_mtim) != job.mtimeNs)
        return false;
    if (Ns(st.st_atim) > Ns(st.st_mtim))
        return false;
    return !ProcessEnded(job.pid);
}

// The job holds the password in clear: it goes as soon as the program started for
// it has ended, unless a later transfer has written a job of its own meanwhile.
void RemoveJobWhenProgramEnds(qint64 pid)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    auto* timer = new QTimer(app);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, pid] {
        if (!ProcessEnded(pid))
            return;
        const PendingJob& job = LastJob();
        if (job.pid == pid)
            QFile::remove(job.path);
        timer->deleteLater();
    });
    // Looks five times a second until the program has ended, then the timer deletes itself.
    timer->start(200);
}

void CopyHostValue(CIniFile& job, const CIniFile& settings, const QString& site, const char* key)
{
    job.SetString(QStringLiteral("Host"), QString::fromLatin1(key), GetSiteValue(settings, site, key));
}
}

bool BuildFtpJob(CIniFile& job, const CIniFile& settings, const QString& site, const QString& password,
                 const QString& file, bool upload)
{
    // The password is passed in by the caller, while the other host values are copied from the
    // site's settings.
    job.SetString(QStringLiteral("Host"), QString::fromLatin1(kKeyPassword), password);
    for (const char* key : {kKeyPort, kKeyRetries, kKeyHost, kKeyRetryDelay, kKeyUser, kKeyPassive})
        CopyHostValue(job, settings, site, key);
    const QString remoteDir = GetRemoteDir(settings, site, file);
    if (upload) {
        job.SetString(QStringLiteral("Upload"), QStringLiteral("LocalPath0"), file);
        job.SetString(QStringLiteral("Upload"), QStringLiteral("RemoteDir0"), remoteDir);
        job.SetString(QStringLiteral("Project"), QStringLiteral("Upload"), QStringLiteral("1"));
        return true;
    }
    QString path = file;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A download is split at the last '/': "/srv/site/a.png" gives the local folder "/srv/site/"
    // and the name "a.png". The name is appended to remoteDir as it stands, so remoteDir has to
    // end in '/'. A path without '/' names no folder and is refused.
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return false;
    job.SetString(QStringLiteral("Download"), QStringLiteral("LocalDir0"), path.left(slash + 1));
    job.SetString(QStringLiteral("Download"), QStringLiteral("RemotePath0"), remoteDir + path.mid(slash + 1));
    job.SetString(QStringLiteral("Project"), QStringLiteral("Upload"), QStringLiteral("0"));
    return true;
}

bool PublishFile(CIniFile& settings, const QString& site, const QString& file, bool upload, int waitMs)
{
    const QString jobPath = GetAppFolder() + QLatin1String(kFtpJobFile);
    const QString program = GetAppFolder() + QLatin1String(kFtpProgram);
    const QFileInfo programInfo(program);
    if (!programInfo.isFile() || !programInfo.isExecutable()) {
        platform::MessageBox(QStringLiteral("The FTP program %1 was not found. Files are transferred by an outside FTP "
                                            "program, which is not part of this editor: install one under that name.")
                                 .arg(program),
                             MB_OK | MB_ICONEXCLAMATION);
        return false;
    }

    QElapsedTimer waited;
    waited.start();
    // Blocks the calling thread for about waitMs at most, looking every 50 ms; with waitMs 0 it
    // does not sleep at all. The test after the loop tells a job that was taken from a wait that
    // ran out.
    while (JobStillWaiting(jobPath) && waited.elapsed() < waitMs)
        QThread::msleep(50);
    if (JobStillWaiting(jobPath)) {
        platform::MessageBox(QStringLiteral("The FTP program has not taken the previous transfer yet. Please try again "
                                            "when it has."),
                             MB_OK | MB_ICONEXCLAMATION);
        return false;
    }

    CIniFile job;
    // The job is built in memory before the old file is touched, so a refused path leaves the disk
    // as it was.
    if (!BuildFtpJob(job, settings, site, GetSitePassword(settings, site), file, upload))
        return false;
    if (QFileInfo::exists(jobPath) && !QFile::remove(jobPath)) {
        platform::MessageBox(QStringLiteral("%1 cannot be replaced.").arg(jobPath), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (!SavePrivateSettings(job, jobPath)) {
        platform::MessageBox(QStringLiteral("%1 cannot be written.").arg(jobPath), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    struct stat st {};
    // Taken before the program starts, because the program may read or remove the job at once.
    StatFile(jobPath, st);

    qint64 pid = 0;
    // The program gets no arguments; it is started in the folder that holds the job.
    if (!QProcess::startDetached(program, {}, GetAppFolder(), &pid)) {
        // Nobody will read the job, and it holds the password.
        QFile::remove(jobPath);
        platform::MessageBox(QStringLiteral("The FTP program %1 could not be started.").arg(program),
                             MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The timer deletes the file only while the pid noted here is still its own.
    LastJob() = {jobPath, quint64(st.st_ino), Ns(st.st_mtim), pid};
    RemoveJobWhenProgramEnds(pid);
    // True means that the program was started, not that the transfer has succeeded.
    return true;
}
}
