#pragma once
// Saving a page as a web archive (MHTML) or as its plain text: a hidden page
// loads the file or address, then the engine writes the archive, or the page's
// text is written. "File saved" is shown only once the file is really written.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>

class QEventLoop;
class QWebEnginePage;
class QWebEngineProfile;
class QWidget;

class CMHTML : public QObject {
    Q_OBJECT
public:
    // type: pageviewer::kSaveWebArchive or pageviewer::kSaveText.
    CMHTML(const QString& page, const QString& target, int type, QWidget* parent = nullptr);
    ~CMHTML() override;

    // Loads, saves and reports (the notice or an error box); true when written.
    // Returns when done; user input waits meanwhile.
    bool DoModal();
    QString GetError() const { return m_error; }

    // How long loading and saving may take together.
    static constexpr int kTimeLimitMs = 60000;

private:
    void OnLoadFinished(bool ok);
    void Finish(bool ok, const QString& error = QString());

    QString m_pageAddress, m_target;
    int m_type;
    QPointer<QWidget> m_parent;
    QWebEngineProfile* m_profile = nullptr;
    QWebEnginePage* m_page = nullptr;
    QEventLoop* m_loop = nullptr;
    QTemporaryDir m_archive;
    bool m_done = false, m_saved = false, m_saving = false;
    QString m_error;
};
