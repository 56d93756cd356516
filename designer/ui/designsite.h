#pragma once
// The site of one designer view: it hosts the editing component (a web page in
// editing mode with the designer's own script), loads a page into it from a file,
// an address or through the source filter, saves it back with the encoding it was
// read with, and answers the component's needs for a context menu, dropped files
// and status texts.
#include "designer/designcommandtable.h"
#include "designer/pagecodec.h"
#include "designer/sourcefilter.h"
#include "designer/sourcemap.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QWebEnginePage>

#include <functional>

class QAction;
class QJsonObject;
class QKeyEvent;
class QWebEngineView;
class QWidget;

// What the designer script reports, through the web channel.
class CDesignBridge : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
public slots:
    void snapshot(const QString& json) { emit snapshotArrived(json.toUtf8()); }
signals:
    void snapshotArrived(const QByteArray& json);
};

// The component's page: the page's own scripts off, the designer's script and its
// channel in, and no navigation away from the page being designed.
class CDesignPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit CDesignPage(QObject* parent = nullptr);
    CDesignBridge* Bridge() const { return m_bridge; }
    void AllowNavigation(bool allow) { m_allowNavigation = allow; }
    // A page made ahead is still loading its empty document.
    bool IsStarting() const { return m_starting; }

    // The page made ahead for the next designer window, given to parent, when
    // there is one; else a new page.
    static CDesignPage* Take(QObject* parent);
    // Soon makes a page ahead (its renderer started), unless one is there, for
    // the next designer window to take; owner keeps it until then and ends it.
    static void PrepareSpare(QObject* owner);
    static bool HasSpare();

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    CDesignBridge* m_bridge;
    bool m_allowNavigation = false;
    bool m_starting = false;
};

class CSite : public QObject {
    Q_OBJECT
public:
    // The site creates the component as a child of host.
    explicit CSite(QWidget* host, QObject* parent = nullptr);
    ~CSite() override;

    // Creates the component, with no page yet, so that it can be shown first.
    void CreateComponent();
    // Creates the component and loads the page (an empty path: a new, empty page).
    bool Create(const QString& path, int filterFlags);
    // Loads a page into the existing component; false when the file cannot be read
    // or the component does not take it.
    bool Load(const QString& path, int filterFlags);
    // Writes the page to path (the current file when empty); on failure the file on
    // disk is left as it was and error says why (empty: the user chose not to save).
    bool Save(const QString& path, QString* error = nullptr);
    // Releases the component; the page is never saved by closing.
    void Close();

    // The file the page was loaded from or last saved to.
    const QString& GetCurFile() const { return m_curFile; }
    // The text of the last loaded page file mentions "webmenu.js".
    bool PageUsesWebMenu() const { return m_bWebMenu; }
    QWebEngineView* GetWebView() const { return m_view; }
    bool IsActive() const { return m_ready; }

    // The component's command states from its last snapshot.
    const designer::CCommandSnapshot& Snapshot() const { return m_snapshot; }
    int QueryStatus(int component) const { return m_ready ? m_snapshot.Flags(component) : 0; }
    // Runs a component command; false when it is not available or did not run.
    bool Exec(int component, const QVariant& argument = QVariant());
    // A value the component reports (font name 36, block format 27).
    QVariant QueryValue(int component);
    // Inserts markup at the selection.
    bool InsertHtml(const QString& html);
    // The content changed since it was loaded (asks the component, not the snapshot).
    bool IsDirty();
    // Waits until the page has been drawn once after the last load.
    bool WaitPainted(int timeoutMs);

    // Runs script in the designer's world and waits (bounded) for its result.
    QVariant RunSync(const QString& script, int timeoutMs, bool* ok = nullptr);

    // A drop target for files: given the local paths, answers whether it took them.
    void SetDropHandler(std::function<bool(const QStringList&)> handler) { m_dropHandler = std::move(handler); }

signals:
    // A new snapshot of command states arrived (also the first after every load).
    void snapshotChanged();
    void statusText(const QString& text);
    void contextMenuRequested(const QPoint& globalPos);
    void titleRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The key is an enabled command of the window the page is in.
    // The window's commands whose key this is; the engine must not take such a key.
    QList<QAction*> WindowCommandsFor(const QKeyEvent* key) const;
    void UpdateWindowCommands(const QList<QAction*>& actions);

private:
    // Both give the first command states.
    // server: the filter's marker and blocks for the designer script (a script
    // object), or empty.
    bool LoadText(const QString& html, const QString& marker, const QString& server, const QUrl& base, QString* first);
    // The bytes to write for the designer's report of the page; null when it is unusable.
    // Null with *unmapped set when an edit cannot be put back into the source.
    QByteArray PageBytes(const QJsonObject& reply, bool* unmapped) const;
    // Asks whether to save bytes, naming the lines that change; true: save.
    bool ConfirmRewrite(const QByteArray& bytes) const;
    bool LoadAddress(const QUrl& url, QString* first);
    bool WaitPageStarted();
    bool WaitLoaded(int timeoutMs);
    // Runs the event loop until done() or the time is out; false when the site went meanwhile.
    bool WaitUntil(const std::function<bool()>& done, int timeoutMs);
    // The page is in place: take its first command states.
    void Start(const QString& first);

    QWidget* m_host;
    QWebEngineView* m_view = nullptr;
    CDesignPage* m_page = nullptr;
    CDesignBridge* m_bridge = nullptr;
    QString m_curFile;
    bool m_bWebMenu = false;
    bool m_ready = false;
    bool m_loaded = false;
    bool m_loadOk = false;
    CPageCodec m_codec;
    CSourceFilter m_filter;
    CSourceMap m_map;
    int m_filterFlags = 0;
    // The page file as read, given back whole when the page is saved unchanged.
    QByteArray m_original;
    designer::CCommandSnapshot m_snapshot;
    std::function<bool(const QStringList&)> m_dropHandler;
};
