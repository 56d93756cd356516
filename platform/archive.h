#pragma once
// The byte stream a document serializes through: one open file, loading or storing.
// Every write is checked; the first failure is kept so the caller can report it
// and abandon the save instead of committing a short file.
#include <QString>

class QIODevice;

class CArchive {
public:
    enum Mode { load, store };
    CArchive(QIODevice* file, Mode mode, const QString& path);

    bool IsLoading() const { return m_mode == load; }
    bool IsStoring() const { return m_mode == store; }
    // The full path of the file being read or written.
    QString GetFilePath() const { return m_path; }

    // Reads up to max bytes; 0 at the end of the file or after an error.
    qint64 Read(char* buffer, qint64 max);
    // Writes exactly count bytes or records the failure.
    bool Write(const char* buffer, qint64 count);

    bool HasError() const { return !m_error.isEmpty(); }
    QString ErrorString() const { return m_error; }
    void SetError(const QString& error);

private:
    QIODevice* m_file;
    Mode m_mode;
    QString m_path;
    QString m_error;
};
