#include "designer/ui/designsite.h"
#include "designer/designer_ids.h"
#include "designer/scriptcall.h"
#include "designer/ui/designerscript.h"

#include "platform/atomicfile.h"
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
#include <QMimeData>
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
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (ok)
        *ok = result->done;
    return result->value;
}

bool CSite::LoadText(const QString& html, const QString& marker, const QUrl& base, QString* first)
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
    script.reserve(script.size() + text.size() + mark.size() + 2);
    script += text;
    script += QLatin1Char(',');
    script += mark;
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
    const QUrl base = local.isEmpty() ? QUrl(QStringLiteral("about:blank")) : QUrl::fromLocalFile(QFileInfo(local).absoluteFilePath());
    if (!LoadText(marked, m_map.AttributeName(), base, &first))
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
    const QVariant reply = RunSync(QStringLiteral("window.__quarnDesigner.savePieces()"), kLoadTimeoutMs, &ok);
    if (!ok || reply.typeId() != QMetaType::QString)
        return fail(QStringLiteral("The designer did not return the page."));
    const QByteArray bytes = PageBytes(QJsonDocument::fromJson(reply.toString().toUtf8()).object());
    if (bytes.isNull())
        return fail(QStringLiteral("The designer did not return the page."));
    QString why;
    if (!platform::WriteFileAtomically(target, bytes, &why))
        return fail(why);
    m_curFile = target;
    RunSync(QStringLiteral("window.__quarnDesigner.clean()"), kCommandTimeoutMs);
    return true;
}

namespace {
// A changed last piece ends with the body and root end tags the parser made, and
// with the line ends after them moved into the body: the page keeps its own end
// (end tags as written, or none, and its final line end) from the source.
void TakeSourceEnd(QString* piece, const QString& source, QString* tail)
{
    static const QString end = QStringLiteral("</body></html>");
    if (!piece->endsWith(end))
        return;
    int cut = source.lastIndexOf(QLatin1String("</body"), -1, Qt::CaseInsensitive);
    if (cut < 0)
        cut = source.lastIndexOf(QLatin1String("</html"), -1, Qt::CaseInsensitive);
    if (cut < 0)
        cut = source.size();
    while (cut > 0 && source.at(cut - 1).isSpace())
        --cut;
    int keep = piece->size() - end.size();
    while (keep > 0 && piece->at(keep - 1).isSpace())
        --keep;
    piece->truncate(keep);
    *tail = source.mid(cut);
}
}

// Markup added just after an element and before the line end that followed it
// (a table inserted after a paragraph) leaves the element as written: the piece
// becomes the source up to that line end (head), the new markup, and the source's
// own line end (tail).
bool TakeSourceAround(QString* piece, const QString& before, const QString& source, QString* head, QString* tail)
{
    if (before.isEmpty() || piece->size() <= before.size())
        return false;
    int end = before.size();
    while (end > 0 && before.at(end - 1).isSpace())
        --end;
    const QString after = before.mid(end);
    if (after.isEmpty() || end == 0 || before.at(end - 1) != QLatin1Char('>') ||
        !piece->startsWith(QStringView(before).left(end)) || !piece->endsWith(after))
        return false;
    // The parser made every CR LF of the source a LF.
    QString sourceAfter = after;
    sourceAfter.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (!source.endsWith(sourceAfter)) {
        sourceAfter = after;
        if (!source.endsWith(sourceAfter) || source.endsWith(QLatin1Char('\r') + sourceAfter))
            return false;
    }
    *head = source.left(source.size() - sourceAfter.size());
    *tail = sourceAfter;
    *piece = piece->mid(end, piece->size() - end - after.size());
    return true;
}

QByteArray CSite::PageBytes(const QJsonObject& reply) const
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
    // The loaded elements still on the page. A changed piece now runs over the
    // elements the edit removed (a paragraph made a heading is a new element), so its
    // source runs to the next element still there, end tags and final line end included.
    QVector<int> kept;
    for (const QJsonValue& p : pieces) {
        const int id = p.toArray().at(0).toInt();
        if (id >= 0 && std::binary_search(present.begin(), present.end(), id))
            kept.append(id);
    }
    std::sort(kept.begin(), kept.end());
    // Unchanged when the pieces are those loaded, in their order, all left alone.
    bool same = pieces.size() == present.size();
    QString out;
    for (int i = 0; i < pieces.size(); ++i) {
        const QJsonArray piece = pieces.at(i).toArray();
        const int id = piece.at(0).toInt();
        if (same && (id != present.value(i) || !piece.at(1).isNull()))
            same = false;
        if (piece.at(1).isNull()) {
            out += m_filter.RestoreBlocks(m_map.Stretch(id, present));
            continue;
        }
        QString text = piece.at(1).toString();
        // Markup added after the element keeps the element's own source; the source
        // of elements the edit removed (a paragraph made a heading, a deleted row)
        // is not the element's and goes with them.
        const QString own = m_map.Stretch(id, present);
        QString head;
        QString tail;
        if (!TakeSourceAround(&text, piece.at(2).toString(), own, &head, &tail) && i == pieces.size() - 1)
            TakeSourceEnd(&text, m_map.Stretch(id, kept), &tail);
        out += m_filter.RestoreBlocks(head) + m_filter.FilterOut(text) + m_filter.RestoreBlocks(tail);
    }
    if (same && !m_original.isNull())
        return m_original;
    return m_codec.Encode(out);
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
