#include "designer/ui/designsite.h"
#include "designer/designer_ids.h"
#include "designer/scriptcall.h"
#include "designer/sourcesplice.h"
#include "designer/ui/designerscript.h"

#include "platform/atomicfile.h"
#include "platform/prompt.h"
#include "platform/ui/mdiframe.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineHistory>
#include <QWebEngineView>

#include <algorithm>

namespace {
constexpr int kLoadTimeoutMs = 60000;
constexpr int kCommandTimeoutMs = 10000;

const char kNewPage[] = "<html>\n<head>\n<title></title>\n</head>\n<body>\n</body>\n</html>\n";
// The document the page is written into; it carries the page's address.
const char kHolderPage[] = "<html><head></head><body></body></html>";

QString ScriptArgument(const QVariant& value)
{
    if (!value.isValid())
        return QStringLiteral("null");
    const QByteArray json = QJsonDocument(QJsonArray{QJsonValue::fromVariant(value)}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

QWebEngineScript MakeScript(const QString& name, const QString& source)
{
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(false);
    return script;
}

// Keys of the designer's own commands. The frame's key table gives them to commands
// of the code editor (F2: the next bookmark), which do nothing in a page.
struct DesignerKey {
    int key;
    int command;
};
constexpr DesignerKey kDesignerKeys[] = {{Qt::Key_F2, designer::ID_QUICK_PREVIEW}};

int DesignerKeyCommand(const QKeyEvent* key)
{
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier))
        return 0;
    for (const DesignerKey& k : kDesignerKeys)
        if (k.key == key->key())
            return k.command;
    return 0;
}

QString ChannelScriptSource()
{
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}
}

CDesignPage::CDesignPage(QObject* parent) : QWebEnginePage(parent), m_bridge(new CDesignBridge(this))
{
    QWebEngineSettings* s = settings();
    // The page's own scripts never run in the designer; the designer's script
    // runs in its own world regardless.
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    auto* channel = new QWebChannel(this);
    channel->registerObject(QStringLiteral("designer"), m_bridge);
    setWebChannel(channel, QWebEngineScript::ApplicationWorld);
    scripts().insert(MakeScript(QStringLiteral("quarn-webchannel"), ChannelScriptSource()));
    scripts().insert(MakeScript(QStringLiteral("quarn-designer"), DesignerScriptSource()));
}

namespace {
QPointer<CDesignPage>& SparePage()
{
    static QPointer<CDesignPage> spare;
    return spare;
}
}

CDesignPage* CDesignPage::Take(QObject* parent)
{
    CDesignPage* page = SparePage().data();
    if (!page)
        return new CDesignPage(parent);
    SparePage().clear();
    page->setParent(parent);
    return page;
}

void CDesignPage::PrepareSpare(QObject* owner)
{
    if (!owner || SparePage())
        return;
    // Once the events waiting now are handled, so that the window asking goes first.
    QTimer::singleShot(0, owner, [owner] {
        if (SparePage())
            return;
        auto* page = new CDesignPage(owner);
        SparePage() = page;
        page->m_starting = true;
        page->AllowNavigation(true);
        connect(
            page, &QWebEnginePage::loadFinished, page,
            [page] {
                page->AllowNavigation(false);
                page->m_starting = false;
            },
            Qt::SingleShotConnection);
        // A local address: the page's own document later comes from a local
        // folder and then stays with the same renderer.
        page->setHtml(QString::fromLatin1(kHolderPage), QUrl(QStringLiteral("file:///")));
    });
}

bool CDesignPage::HasSpare() { return SparePage(); }

bool CDesignPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    return m_allowNavigation || !isMainFrame;
}

CSite::CSite(QWidget* host, QObject* parent) : QObject(parent), m_host(host) {}

CSite::~CSite() { Close(); }

bool CSite::Create(const QString& path, int filterFlags)
{
    CreateComponent();
    return Load(path, filterFlags);
}

void CSite::CreateComponent()
{
    if (m_view)
        return;
    m_view = new QWebEngineView(m_host);
    m_page = CDesignPage::Take(m_view);
    m_bridge = m_page->Bridge();
    m_view->setPage(m_page);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_view->installEventFilter(this);
    // The keys: the widget the engine takes them in is made and remade by the engine
    // itself, so they are watched where every one of them passes.
    qApp->installEventFilter(this);
    if (m_host) {
        auto* layout = new QVBoxLayout(m_host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_view);
    }
    connect(m_bridge, &CDesignBridge::snapshotArrived, this, [this](const QByteArray& json) {
        if (!m_ready)
            return;
        m_snapshot = designer::CCommandSnapshot::FromJson(json);
        emit snapshotChanged();
    });
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        m_loaded = true;
        m_loadOk = ok;
    });
    connect(m_page, &QWebEnginePage::linkHovered, this, &CSite::statusText);
    connect(m_page, &QWebEnginePage::titleChanged, this, [this] {
        if (m_ready)
            emit titleRequested();
    });
    connect(m_view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { emit contextMenuRequested(m_view->mapToGlobal(pos)); });
}

bool CSite::WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QPointer<CSite> self(this);
    QElapsedTimer clock;
    clock.start();
    while (self && !done() && clock.elapsed() < timeoutMs) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return self;
}

bool CSite::WaitPageStarted()
{
    // A page made ahead first finishes its own empty document: a load started
    // over it would end with that one's report.
    return WaitUntil([this] { return !m_page || !m_page->IsStarting(); }, kLoadTimeoutMs) && m_page;
}

bool CSite::WaitLoaded(int timeoutMs)
{
    return WaitUntil([this] { return m_loaded; }, timeoutMs) && m_loaded && m_loadOk;
}

QVariant CSite::RunSync(const QString& script, int timeoutMs, bool* ok)
{
    if (ok)
        *ok = false;
    if (!m_page)
        return QVariant();
    struct Result {
        bool done = false;
        QVariant value;
    };
    auto result = std::make_shared<Result>();
    QEventLoop loop;
    QPointer<QEventLoop> guard(&loop);
    m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld, [result, guard](const QVariant& v) {
        result->done = true;
        result->value = v;
        if (guard)
            guard->quit();
    });
    if (!result->done) {
        // A page that goes (its window closed meanwhile) or whose renderer ended never
        // answers: the wait ends with it instead of running out its time.
        const QMetaObject::Connection gone = connect(m_page, &QObject::destroyed, &loop, &QEventLoop::quit);
        const QMetaObject::Connection ended =
            connect(m_page, &QWebEnginePage::renderProcessTerminated, &loop, &QEventLoop::quit);
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
        disconnect(gone);
        disconnect(ended);
    }
    if (ok)
        *ok = result->done;
    return result->value;
}

bool CSite::LoadText(const QString& html, const QString& marker, const QString& server, const QUrl& base,
                     QString* first)
{
    if (!WaitPageStarted())
        return false;
    m_loaded = m_loadOk = false;
    m_page->AllowNavigation(true);
    // The holder carries the page's doctype: the document's rendering mode comes from it.
    static const QRegularExpression doctype(QStringLiteral("^\\s*(?:<!--.*?-->\\s*)*(<!DOCTYPE[^>]*>)"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = doctype.match(html);
    m_page->setHtml((m.hasMatch() ? m.captured(1) : QString()) + QString::fromLatin1(kHolderPage), base);
    // Made while the holder loads, appended into one buffer: the page is megabytes long.
    const QString text = ScriptString(html);
    const QString mark = marker.isEmpty() ? QStringLiteral("null") : ScriptString(marker);
    QString script = QStringLiteral("window.__quarnDesigner.load(");
    script.reserve(script.size() + text.size() + mark.size() + server.size() + 3);
    script += text;
    script += QLatin1Char(',');
    script += mark;
    script += QLatin1Char(',');
    script += server.isEmpty() ? QStringLiteral("null") : server;
    script += QLatin1Char(')');
    const bool loaded = WaitLoaded(kLoadTimeoutMs);
    if (!m_page)
        return false;
    m_page->AllowNavigation(false);
    if (!loaded)
        return false;
    // Nothing leads back to an earlier document (a page made ahead has one).
    m_page->history()->clear();
    bool ok = false;
    const QVariant states = RunSync(script, kLoadTimeoutMs, &ok);
    if (!ok || states.typeId() != QMetaType::QString)
        return false;
    *first = states.toString();
    return true;
}

bool CSite::LoadAddress(const QUrl& url, QString* first)
{
    if (!WaitPageStarted())
        return false;
    m_loaded = m_loadOk = false;
    m_page->AllowNavigation(true);
    m_page->load(url);
    const bool loaded = WaitLoaded(kLoadTimeoutMs);
    if (!m_page)
        return false;
    m_page->AllowNavigation(false);
    if (!loaded)
        return false;
    m_page->history()->clear();
    bool ok = false;
    const QVariant states = RunSync(QStringLiteral("window.__quarnDesigner.attach()"), kCommandTimeoutMs, &ok);
    if (!ok || states.typeId() != QMetaType::QString)
        return false;
    *first = states.toString();
    return true;
}

bool CSite::Load(const QString& path, int filterFlags)
{
    if (!m_page)
        return false;
    m_ready = false;
    m_snapshot = designer::CCommandSnapshot();
    m_bWebMenu = false;
    QString first;
    // Only the exact lower-case prefixes name an address.
    if (path.startsWith(QLatin1String("http:"))) {
        m_codec = CPageCodec();
        m_filter = CSourceFilter();
        m_map = CSourceMap();
        m_original.clear();
        if (!LoadAddress(QUrl(path), &first))
            return false;
        m_curFile = path;
        Start(first);
        return true;
    }
    const QString local = path.startsWith(QLatin1String("file:")) ? QUrl(path).toLocalFile() : path;
    QByteArray bytes;
    if (!local.isEmpty()) {
        QFile file(local);
        if (QFileInfo(local).isDir() || !file.open(QIODevice::ReadOnly))
            return false;
        bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return false;
    } else {
        bytes = kNewPage;
    }
    m_bWebMenu = bytes.contains("webmenu.js");
    m_codec = CPageCodec::Detect(bytes);
    const QString text = m_filter.FilterIn(m_codec.Decode(bytes), filterFlags);
    const QString marked = m_map.Mark(text);
    m_filterFlags = filterFlags;
    const QUrl base = local.isEmpty() ? QUrl(QStringLiteral("about:blank")) : QUrl::fromLocalFile(QFileInfo(local).absoluteFilePath());
    // The server blocks standing in markup are shown as glyphs, labelled with their code.
    QJsonArray labels;
    for (int i = 0; i < m_filter.GetBlockCount(); ++i)
        labels.append(m_filter.GetBlock(i));
    const QString server =
        m_filter.GetBlockCount() == 0
            ? QString()
            : QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("marker"), m_filter.GetMarker()},
                                                          {QStringLiteral("labels"), labels}})
                                    .toJson(QJsonDocument::Compact));
    if (!LoadText(marked, m_map.AttributeName(), server, base, &first))
        return false;
    m_original = bytes;
    m_curFile = local;
    Start(first);
    return true;
}

void CSite::Start(const QString& first)
{
    m_ready = true;
    m_snapshot = designer::CCommandSnapshot::FromJson(first.toUtf8());
    emit snapshotChanged();
    // Someone designs pages: the next window's page is made while this one is drawn.
    if (m_host)
        CDesignPage::PrepareSpare(m_host->window());
}

bool CSite::Save(const QString& path, QString* error)
{
    const QString target = path.isEmpty() ? m_curFile : path;
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (target.isEmpty())
        return fail(QStringLiteral("The page has no file name."));
    if (target.startsWith(QLatin1String("http:")))
        return fail(QStringLiteral("A page loaded from an address cannot be saved there."));
    if (!m_ready)
        return fail(QStringLiteral("The page is not loaded."));
    bool ok = false;
    // Without "Preserve Source Code Formatting On Save" the page is written as the
    // designer has it.
    const bool whole = !(m_filterFlags & kFilterKeepFormatting);
    const QVariant reply = RunSync(QStringLiteral("window.__quarnDesigner.savePieces(%1)").arg(whole ? "true" : "false"),
                                   kLoadTimeoutMs, &ok);
    if (!ok || reply.typeId() != QMetaType::QString)
        return fail(QStringLiteral("The designer did not return the page."));
    bool unmapped = false;
    QByteArray bytes = PageBytes(QJsonDocument::fromJson(reply.toString().toUtf8()).object(), &unmapped);
    if (unmapped) {
        // An edit fell where the parser moved the source's parts about: written into
        // one place, what was moved would stand twice. The page is written whole as
        // the designer has it, if the user agrees, having seen which lines change.
        const QVariant page = RunSync(QStringLiteral("window.__quarnDesigner.savePieces(true)"), kLoadTimeoutMs, &ok);
        if (!ok || page.typeId() != QMetaType::QString)
            return fail(QStringLiteral("The designer did not return the page."));
        bytes = PageBytes(QJsonDocument::fromJson(page.toString().toUtf8()).object(), nullptr);
        if (!bytes.isNull() && !ConfirmRewrite(bytes))
            return fail(QString());
    }
    if (bytes.isNull())
        return fail(QStringLiteral("The designer did not return the page."));
    QString why;
    if (!platform::WriteFileAtomically(target, bytes, &why))
        return fail(why);
    m_curFile = target;
    RunSync(QStringLiteral("window.__quarnDesigner.clean()"), kCommandTimeoutMs);
    return true;
}

bool CSite::ConfirmRewrite(const QByteArray& bytes) const
{
    // The lines that change: from the first that differs to the last.
    const QStringList was = m_codec.Decode(m_original).split(QLatin1Char('\n'));
    const QStringList now = m_codec.Decode(bytes).split(QLatin1Char('\n'));
    int first = 0;
    while (first < was.size() && first < now.size() && was.at(first) == now.at(first))
        ++first;
    int tail = 0;
    while (tail < was.size() - first && tail < now.size() - first &&
           was.at(was.size() - 1 - tail) == now.at(now.size() - 1 - tail))
        ++tail;
    const int last = std::max(first + 1, int(was.size()) - tail);
    QMessageBox box(m_host ? m_host->window() : nullptr);
    box.setObjectName(QStringLiteral("designerRewriteQuestion"));
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(QApplication::applicationDisplayName());
    box.setText(QStringLiteral("The browser rearranged part of this page when it opened it, and an edit falls there: "
                               "it cannot be put back where it was written.\n\nSaving writes %1 as the designer shows "
                               "them.")
                    .arg(last == first + 1 ? QStringLiteral("line %1").arg(first + 1)
                                           : QStringLiteral("lines %1 to %2").arg(first + 1).arg(last)));
    QPushButton* save = box.addButton(QStringLiteral("Save anyway"), QMessageBox::AcceptRole);
    box.setDefaultButton(box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole));
    platform::Prompt().ExecDialog(box);
    return box.clickedButton() == save;
}

QByteArray CSite::PageBytes(const QJsonObject& reply, bool* unmapped) const
{
    if (!reply.value(QStringLiteral("splice")).toBool()) {
        const QJsonValue text = reply.value(QStringLiteral("text"));
        if (!text.isString())
            return QByteArray();
        // Nothing changed: the page as it was read, byte for byte.
        if (reply.value(QStringLiteral("same")).toBool() && !m_original.isNull())
            return m_original;
        return m_codec.Encode(m_filter.FilterOut(text.toString()));
    }
    QVector<int> present;
    for (const QJsonValue& id : reply.value(QStringLiteral("present")).toArray())
        present.append(id.toInt());
    const QJsonArray pieces = reply.value(QStringLiteral("pieces")).toArray();
    // The pieces start at the same elements as loaded and now, in the source's order:
    // an unchanged one is its stretch of the source, a changed one that stretch with
    // the change put in where it belongs.
    bool same = true;
    QString out;
    out.reserve(m_map.GetTextSize() + 64);
    // The server blocks go back once, over the whole page: a pass per piece would be
    // one per element of the page.
    for (const QJsonValue& value : pieces) {
        const QJsonArray piece = value.toArray();
        const int id = piece.at(0).toInt();
        const QStringView own = m_map.StretchView(id, present);
        if (piece.at(1).isNull()) {
            out += own;
            continue;
        }
        same = false;
        QVector<sourcesplice::Segment> segments;
        if (piece.at(2).isString() &&
            sourcesplice::Splice(own.toString(), piece.at(2).toString(), piece.at(1).toString(), &segments)) {
            for (const sourcesplice::Segment& segment : segments)
                out += segment.fresh ? m_filter.LineEnds(segment.text) : segment.text;
            continue;
        }
        // The parser moved or repaired what the edit touched.
        if (unmapped)
            *unmapped = true;
        return QByteArray();
    }
    if (same && !m_original.isNull())
        return m_original;
    return m_codec.Encode(m_filter.RestoreBlocks(out));
}

void CSite::Close()
{
    m_ready = false;
    qApp->removeEventFilter(this);
    if (m_view) {
        m_view->removeEventFilter(this);
        // The page is a child of the view and goes with it.
        m_view->deleteLater();
        m_view = nullptr;
        m_page = nullptr;
        m_bridge = nullptr;
    }
}

bool CSite::Exec(int component, const QVariant& argument)
{
    if (!m_ready || !m_page)
        return false;
    // The clipboard goes through the engine's own actions, which may use it; they
    // work on the whole page, also while the rest of a large one is still going in.
    const QWebEnginePage::WebAction clipboard = component == designer::cmp::CUT    ? QWebEnginePage::Cut
                                                : component == designer::cmp::COPY ? QWebEnginePage::Copy
                                                : component == designer::cmp::PASTE ? QWebEnginePage::Paste
                                                                                    : QWebEnginePage::NoWebAction;
    if (clipboard != QWebEnginePage::NoWebAction) {
        RunSync(QStringLiteral("window.__quarnDesigner.finishLoad()"), kCommandTimeoutMs);
        if (!m_page)
            return false;
        m_page->triggerAction(clipboard);
        return true;
    }
    bool ok = false;
    const QByteArray result =
        RunSync(QStringLiteral("window.__quarnDesigner.exec(%1, %2)").arg(component).arg(ScriptArgument(argument)),
                kCommandTimeoutMs, &ok)
            .toString()
            .toUtf8();
    if (!ok || result.isEmpty())
        return false;
    m_snapshot = designer::CCommandSnapshot::FromJson(result);
    emit snapshotChanged();
    return QJsonDocument::fromJson(result).object().value(QStringLiteral("ok")).toBool();
}

QVariant CSite::QueryValue(int component)
{
    if (!m_ready)
        return QVariant();
    return RunSync(QStringLiteral("window.__quarnDesigner.value(%1)").arg(component), kCommandTimeoutMs);
}

bool CSite::InsertHtml(const QString& html)
{
    if (!m_ready)
        return false;
    return RunSync(QStringLiteral("window.__quarnDesigner.insertHtml(%1)").arg(ScriptArgument(html)), kCommandTimeoutMs)
        .toBool();
}

bool CSite::IsDirty()
{
    if (!m_ready)
        return false;
    return RunSync(QStringLiteral("window.__quarnDesigner.isDirty()"), kCommandTimeoutMs).toBool();
}

bool CSite::WaitPainted(int timeoutMs)
{
    if (!m_ready)
        return false;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        bool ok = false;
        if (RunSync(QStringLiteral("window.__quarnDesigner.paintDone"), timeoutMs, &ok).toBool())
            return true;
        if (!ok || !m_page)
            return false;
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return false;
}

QList<QAction*> CSite::WindowCommandsFor(const QKeyEvent* key) const
{
    QList<QAction*> matched;
    if (!m_host || !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return matched;
    const QKeySequence pressed(key->keyCombination());
    for (QAction* action : m_host->window()->findChildren<QAction*>()) {
        if (action->shortcutContext() == Qt::WidgetShortcut)
            continue;
        for (const QKeySequence& shortcut : action->shortcuts())
            if (shortcut.matches(pressed) == QKeySequence::ExactMatch)
                matched.append(action);
    }
    return matched;
}

void CSite::UpdateWindowCommands(const QList<QAction*>& actions)
{
    if (auto* frame = qobject_cast<CMDIFrameWnd*>(m_host ? m_host->window() : nullptr))
        frame->UpdateActions(actions);
}

bool CSite::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ChildAdded) {
        if (auto* child = static_cast<QChildEvent*>(event)->child(); child && child->isWidgetType())
            child->installEventFilter(this);
        return false;
    }
    auto localFiles = [](const QMimeData* mime) {
        QStringList files;
        if (!mime || !mime->hasUrls())
            return files;
        for (const QUrl& url : mime->urls()) {
            if (!url.isLocalFile())
                return QStringList();
            files.append(url.toLocalFile());
        }
        return files;
    };
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        // Only keys going to this page's view.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !m_view || (widget != m_view && !m_view->isAncestorOf(widget)))
            return false;
    }
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        if (const int command = DesignerKeyCommand(static_cast<QKeyEvent*>(event))) {
            // Taken from the frame's key table, then run once the key is handled:
            // the command may show a modal window.
            if (event->type() == QEvent::KeyPress) {
                if (auto* frame = qobject_cast<CMDIFrameWnd*>(m_host ? m_host->window() : nullptr)) {
                    QPointer<CMDIFrameWnd> guard(frame);
                    QMetaObject::invokeMethod(
                        frame, [guard, command] { if (guard) guard->ExecuteCommand(command); }, Qt::QueuedConnection);
                }
            }
            event->accept();
            return true;
        }
    }
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // The engine claims keys for its own editing (under X, Ctrl+K deletes to the
        // end of the line): a key the window shows for a command is the window's. The
        // command's state may be from before the last click, as the idle update has
        // not run yet: it is brought up to date before the shortcut is looked up.
        if (const QList<QAction*> commands = WindowCommandsFor(static_cast<QKeyEvent*>(event));
            !commands.isEmpty()) {
            UpdateWindowCommands(commands);
            event->ignore();
            return true;
        }
        break;
    case QEvent::KeyPress:
        // The window's key reached the page: its command was off when pressed. The
        // page may have changed its selection since it last reported, so it is asked
        // now; the command runs if that turns it on, and the key never edits the page.
        if (const QList<QAction*> commands = WindowCommandsFor(static_cast<QKeyEvent*>(event));
            !commands.isEmpty()) {
            bool ok = false;
            const QByteArray state =
                RunSync(QStringLiteral("window.__quarnDesigner.snapshot()"), kCommandTimeoutMs, &ok).toString().toUtf8();
            if (ok && !state.isEmpty()) {
                m_snapshot = designer::CCommandSnapshot::FromJson(state);
                emit snapshotChanged();
            }
            UpdateWindowCommands(commands);
            for (QAction* command : commands)
                if (command->isEnabled()) {
                    command->trigger();
                    break;
                }
            return true;
        }
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (m_dropHandler && !localFiles(drag->mimeData()).isEmpty()) {
            drag->acceptProposedAction();
            return true;
        }
        break;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList files = localFiles(drop->mimeData());
        if (m_dropHandler && !files.isEmpty()) {
            if (m_dropHandler(files))
                drop->acceptProposedAction();
            else
                drop->ignore();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
