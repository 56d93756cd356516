#pragma once
// Single instance of a program per user: a start-up lock that orders copies started
// at the same moment, an instance lock held by the first copy for its whole run, and
// a small file beside it naming the first copy's message endpoint. A lock left by a
// copy that died is taken over.
#include <QByteArray>
#include <QString>

#include <memory>

class QLockFile;

namespace platform {

class CInstanceChecker {
public:
    // Takes the start-up lock (waiting while another copy is starting); it is released
    // when the checker goes away.
    explicit CInstanceChecker(const QString& instanceName);
    ~CInstanceChecker();
    CInstanceChecker(const CInstanceChecker&) = delete;
    CInstanceChecker& operator=(const CInstanceChecker&) = delete;

    // True when another copy holds the instance lock. When it does not, this copy
    // now holds it.
    bool PreviousInstanceRunning();
    // Sends the first copy's endpoint the code and text; true when it answered nonzero.
    bool ActivatePreviousInstance(const QByteArray& text, quint32 code, int timeoutMs = 5000);
    // Records this copy's endpoint for later starts; the instance lock is kept until
    // the process ends (or ReleaseFirstInstance).
    bool TrackFirstInstanceRunning(const QString& endpointPath);

    // The endpoint the first copy recorded, empty when none.
    QString FirstInstanceEndpoint() const;

    // Removes the instance lock and the endpoint file of a copy whose process no
    // longer runs (one that was killed cannot remove them itself).
    void RemoveStaleFiles();

private:
    QString FilePath(const char* suffix) const;

    QString m_name;
    std::unique_ptr<QLockFile> m_startup;
    std::unique_ptr<QLockFile> m_instance;
};

// Gives up the instance lock taken by TrackFirstInstanceRunning and removes the
// endpoint file it wrote (tests, orderly exit).
void ReleaseFirstInstance();
}
