/*
 * Wraps the Scintilla component for a code window. Calls go in through the send helpers, and the
 * component's signals come out as SCNotification records or command codes, delivered at once to a
 * single target. Text marked as single-byte gets its own path for painting, copying and pasting,
 * because its bytes mean Windows-1252 characters. A helper shared by all editors chooses which
 * accessibility interface Qt gets for them.
 */
#include "editor/ui/scintillactrl.h"

#include "editor/ui/autocompletelayer.h"
#include "editor/ui/singlebytetext.h"
#include "foundation/text/cp1252.h"
#include "platform/prompt.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QPointer>
#include <QUrl>

#include <utility>

namespace {

// Qt resolves a widget's accessible interface for every accessibility event, with
// or without an assistive tool listening, and the component's own interface then
// counts the characters from the start of the text to the caret after each caret
// move and edit: a key near the end of a 50 MB script took most of a second.
// While no assistive tool listens, the editors get a plain widget interface; when
// one starts, the plain ones go and the component's own take their place.
struct CPlainInterfaces {
    // Read by the factory and set by the activation observer, so both must work on the one shared
    // instance.
    bool toolListening = false;
    QList<QPointer<QWidget>> editors;
};

// A function-local static: it exists from the first use, whichever of the factory, the observer or
// the set-up comes first.
CPlainInterfaces& PlainInterfaces()
{
    static CPlainInterfaces plain;
    return plain;
}

// Qt calls this when an object has no interface yet. Returning nullptr passes the question on to
// the factories installed earlier, which is how other objects, and editors while a tool listens,
// get their usual interface.
QAccessibleInterface* PlainEditorInterface(const QString&, QObject* object)
{
    auto* editor = qobject_cast<QsciScintillaBase*>(object);
    CPlainInterfaces& plain = PlainInterfaces();
    if (!editor || plain.toolListening)
        return nullptr;
    // A QPointer turns null when its widget is destroyed; dropping those here keeps the list from
    // growing as editors come and go.
    plain.editors.removeAll(nullptr);
    plain.editors.append(editor);
    return new QAccessibleWidget(editor, QAccessible::EditableText);
}

// Qt reports here when accessibility is switched on or off. Switching off leaves existing
// interfaces as they are; only editors asked about for the first time afterwards get the plain
// one.
class CAccessibilityStart : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override
    {
        CPlainInterfaces& plain = PlainInterfaces();
        // Set before any interface is deleted, so that a new query finds the factory already
        // declining.
        plain.toolListening = active;
        if (!active)
            return;
        // The list is emptied as it is taken, so a later activation handles only editors that were
        // given a plain interface since.
        const QList<QPointer<QWidget>> editors = std::exchange(plain.editors, {});
        for (const QPointer<QWidget>& editor : editors)
            if (editor)
                if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(editor))
                    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
    }
};

// Once the component has installed its interface factory: the factory installed
// last is asked first.
void UsePlainInterfacesWhileNoToolListens()
{
    // Qt keeps only the observer's address, so it has to outlive every editor; hence static.
    static CAccessibilityStart observer;
    // The initialiser of a static runs once, so further editors install nothing more.
    static const bool installed = [] {
        // The observer hears of changes only; a tool that is already listening has to be asked for
        // here.
        PlainInterfaces().toolListening = QAccessible::isActive();
        QAccessible::installFactory(PlainEditorInterface);
        QAccessible::installActivationObserver(&observer);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

CScintillaCtrl::CScintillaCtrl(QWidget* parent)
    : QsciScintillaBase(parent), m_completionLayer(new CAutoCompleteLayer(this, this))
{
    // Called from the body, after the base constructor has put in the component's own factory. In
    // the other order that factory would be the last one installed and would be asked first.
    UsePlainInterfacesWhileNoToolListens();
    setObjectName(QStringLiteral("scintilla"));
    // The component draws every pixel of its area (margins, lines and the space below
    // them): the background filled first is drawn over, a second fill of the whole
    // text area with every paint.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Connects to m_completionLayer too, so the layer must exist by now; the initialiser list has
    // created it.
    ConnectNotifications();
}

CScintillaCtrl::~CScintillaCtrl() { m_target = nullptr; }

// The component paints first and the high characters go on top, limited to the rectangle being
// repainted. In the other order the component's drawing would cover them.
void CScintillaCtrl::paintEvent(QPaintEvent* event)
{
    QsciScintillaBase::paintEvent(event);
    if (!singlebyte::IsSingleByte(*this))
        return;
    QPainter painter(viewport());
    singlebyte::PaintHighCharacters(*this, painter, event->rect());
}

QByteArray CScintillaCtrl::fromMimeData(const QMimeData* source, bool& rectangular) const
{
    if (!singlebyte::IsSingleByte(*this))
        return QsciScintillaBase::fromMimeData(source, rectangular);
    // The component would write '?' for every character beyond Latin-1.
    QsciScintillaBase::fromMimeData(source, rectangular);
    // The component's bytes were dropped above; that call was made for the rectangular flag, which
    // it sets by reference. The text is now converted anew, and on failure missing holds the
    // character that has no byte.
    QByteArray bytes;
    QString missing;
    if (singlebyte::ToBytes(source->text(), bytes, &missing))
        return bytes;
    // Told once the paste is over, not from inside the component's paste.
    const char32_t code = missing.size() == 2 ? QChar::surrogateToUcs4(missing.at(0), missing.at(1))
                                              : char32_t(missing.at(0).unicode());
    // Characters beyond U+FFFF arrive as two surrogates and were joined above: D83D and DE00 give
    // 1F600. Shorter codes are padded to four digits, so U+3B1 is shown as 03B1.
    const QString text = QObject::tr("The text was not pasted: this file is Windows-1252, which has no "
                                     "character \"%1\" (U+%2).")
                             .arg(missing, QString::number(uint(code), 16).toUpper().rightJustified(4, QLatin1Char('0')));
    // The lambda owns a copy of the text and is tied to the application object, so the message
    // still appears if this control is gone by then.
    QTimer::singleShot(0, qApp, [text] { platform::MessageBox(text, MB_OK | MB_ICONEXCLAMATION); });
    // All or nothing: one character without a byte keeps the whole text out.
    return QByteArray();
}

// Only the plain text is replaced; whatever else the component put into the data stays. Byte 0x80,
// for example, is the euro sign in Windows-1252 but a control character in Latin-1.
QMimeData* CScintillaCtrl::toMimeData(const QByteArray& text, bool rectangular) const
{
    QMimeData* data = QsciScintillaBase::toMimeData(text, rectangular);
    if (singlebyte::IsSingleByte(*this))
        data->setText(cp1252::Decode(text));
    return data;
}

// The casts pick the integer overload of SendScintilla among several that take pointers. Text
// should go through the const char* form of send() instead.
long CScintillaCtrl::SendInt(unsigned msg, uintptr_t wParam, intptr_t lParam) const
{
    return SendScintilla(msg, static_cast<unsigned long>(wParam), static_cast<long>(lParam));
}

// The length, where a message wants one, travels in wParam, as in SetText() and ReplaceSel().
long CScintillaCtrl::send(unsigned msg, uintptr_t wParam, const char* text) const
{
    return SendScintilla(msg, wParam, text);
}

void CScintillaCtrl::SetProperty(const char* key, const char* value) const
{
    SendScintilla(SCI_SETPROPERTY, key, value);
}

// Positions count bytes, not characters. Both ends are clamped, so callers may pass any values:
// with a length of 10, (-3, 50) becomes 0 to 10, while (8, 4) becomes 8 to 8 and gives an empty
// result.
QByteArray CScintillaCtrl::GetTextRange(long start, long end) const
{
    const long length = GetLength();
    start = qBound(0L, start, length);
    end = qBound(start, end, length);
    if (end <= start)
        return QByteArray();
    // The range copy writes a terminating zero behind the text.
    QByteArray buffer(int(end - start) + 1, '\0');
    SendScintilla(SCI_GETTEXTRANGE, start, end, buffer.data());
    // Removes just the terminator; zero bytes within the text are kept.
    buffer.chop(1);
    return buffer;
}

// The component returns start and end in order, whichever end the caret is on.
QByteArray CScintillaCtrl::GetSelText() const
{
    return GetTextRange(send(SCI_GETSELECTIONSTART), send(SCI_GETSELECTIONEND));
}

// SCI_ADDTEXT takes a length, so zero bytes survive, and it leaves the caret behind the new text.
// A read-only document ignores both messages, so the read-only state has to be lifted first.
void CScintillaCtrl::SetText(const QByteArray& text)
{
    send(SCI_CLEARALL);
    if (!text.isEmpty())
        send(SCI_ADDTEXT, uintptr_t(text.size()), text.constData());
}

void CScintillaCtrl::ReplaceSel(const QByteArray& text)
{
    // SCI_REPLACESEL stops at a zero byte; the target form takes the length.
    send(SCI_TARGETFROMSELECTION);
    send(SCI_REPLACETARGET, uintptr_t(text.size()), text.constData());
    // The target grows or shrinks with the replacement: 10 bytes put over the selection 5 to 8
    // leave the target at 5 to 15, and the caret goes to 15 with nothing selected.
    const long end = send(SCI_GETTARGETEND);
    send(SCI_SETSEL, uintptr_t(end), end);
    send(SCI_SCROLLCARET);
}

// The target is called directly, and the record lives on the caller's stack. A handler that needs
// the record or its text later must copy them. Without a target the notification is dropped.
void CScintillaCtrl::Emit(SCNotification& scn)
{
    scn.nmhdr.hwndFrom = this;
    if (m_target)
        m_target->OnScintillaNotify(scn);
}

// Each lambda fills in the fields its signal carries and leaves the others at zero. To be called
// once per control: a second call would deliver every notification twice.
void CScintillaCtrl::ConnectNotifications()
{
    using B = QsciScintillaBase;
    // Captured by value in the lambdas below, because this local is gone when they run.
    auto make = [](unsigned code) {
        SCNotification scn;
        scn.nmhdr.code = code;
        return scn;
    };
    connect(this, &B::SCN_STYLENEEDED, this, [this, make](int position) {
        SCNotification scn = make(sci::SCN_STYLENEEDED);
        scn.position = position;
        Emit(scn);
    });
    connect(this, &B::SCN_CHARADDED, this, [this, make](int ch) {
        SCNotification scn = make(sci::SCN_CHARADDED);
        scn.ch = ch;
        Emit(scn);
    });
    connect(this, &B::SCN_SAVEPOINTREACHED, this, [this, make] {
        SCNotification scn = make(sci::SCN_SAVEPOINTREACHED);
        Emit(scn);
    });
    connect(this, &B::SCN_SAVEPOINTLEFT, this, [this, make] {
        SCNotification scn = make(sci::SCN_SAVEPOINTLEFT);
        Emit(scn);
    });
    connect(this, &B::SCN_MODIFYATTEMPTRO, this, [this, make] {
        SCNotification scn = make(sci::SCN_MODIFYATTEMPTRO);
        Emit(scn);
    });
    connect(this, &B::SCN_DOUBLECLICK, this, [this, make](int position, int line, int modifiers) {
        SCNotification scn = make(sci::SCN_DOUBLECLICK);
        scn.position = position;
        scn.line = line;
        scn.modifiers = modifiers;
        Emit(scn);
    });
    connect(this, &B::SCN_UPDATEUI, this, [this, make](int updated) {
        SCNotification scn = make(sci::SCN_UPDATEUI);
        scn.updated = updated;
        Emit(scn);
    });
    // The text need not end in a zero byte, so handlers must go by length. The signal comes from
    // within the change itself; a handler must not alter the document here.
    connect(this, &B::SCN_MODIFIED, this,
            [this, make](int position, int modificationType, const char* text, int length, int linesAdded, int line,
                         int foldLevelNow, int foldLevelPrev, int token, int annotationLinesAdded) {
                SCNotification scn = make(sci::SCN_MODIFIED);
                scn.position = position;
                scn.modificationType = modificationType;
                scn.text = text;
                scn.length = length;
                scn.linesAdded = linesAdded;
                scn.line = line;
                scn.foldLevelNow = foldLevelNow;
                scn.foldLevelPrev = foldLevelPrev;
                scn.token = token;
                scn.annotationLinesAdded = annotationLinesAdded;
                Emit(scn);
            });
    // For messages that take text, lParam is a pointer carried as an integer, good only during the
    // call.
    connect(this, &B::SCN_MACRORECORD, this, [this, make](unsigned int message, unsigned long wParam, void* lParam) {
        SCNotification scn = make(sci::SCN_MACRORECORD);
        scn.message = int(message);
        scn.wParam = wParam;
        scn.lParam = reinterpret_cast<intptr_t>(lParam);
        Emit(scn);
    });
    connect(this, &B::SCN_MARGINCLICK, this, [this, make](int position, int modifiers, int margin) {
        SCNotification scn = make(sci::SCN_MARGINCLICK);
        scn.position = position;
        scn.modifiers = modifiers;
        scn.margin = margin;
        Emit(scn);
    });
    connect(this, &B::SCN_NEEDSHOWN, this, [this, make](int position, int length) {
        SCNotification scn = make(sci::SCN_NEEDSHOWN);
        scn.position = position;
        scn.length = length;
        Emit(scn);
    });
    connect(this, &B::SCN_PAINTED, this, [this, make] {
        SCNotification scn = make(sci::SCN_PAINTED);
        Emit(scn);
    });
    // The component publishes this signal with several parameter lists; qOverload names the one
    // meant.
    connect(this, qOverload<const char*, int, int, int, int>(&B::SCN_USERLISTSELECTION), this,
            [this, make](const char* selection, int id, int ch, int method, int position) {
                SCNotification scn = make(sci::SCN_USERLISTSELECTION);
                scn.text = selection;
                scn.listType = id;
                scn.ch = ch;
                scn.listCompletionMethod = method;
                scn.position = position;
                Emit(scn);
            });
    connect(this, &B::SCN_URIDROPPED, this, [this, make](const QUrl& url) {
        // This local holds the bytes scn.text points to and lives until Emit() has returned.
        const QByteArray text = url.toString().toUtf8();
        SCNotification scn = make(sci::SCN_URIDROPPED);
        scn.text = text.constData();
        Emit(scn);
    });
    connect(this, &B::SCN_DWELLSTART, this, [this, make](int position, int x, int y) {
        SCNotification scn = make(sci::SCN_DWELLSTART);
        scn.position = position;
        scn.x = x;
        scn.y = y;
        Emit(scn);
    });
    connect(this, &B::SCN_DWELLEND, this, [this, make](int position, int x, int y) {
        SCNotification scn = make(sci::SCN_DWELLEND);
        scn.position = position;
        scn.x = x;
        scn.y = y;
        Emit(scn);
    });
    connect(this, &B::SCN_ZOOM, this, [this, make] {
        SCNotification scn = make(sci::SCN_ZOOM);
        Emit(scn);
    });
    connect(this, &B::SCN_HOTSPOTCLICK, this, [this, make](int position, int modifiers) {
        SCNotification scn = make(sci::SCN_HOTSPOTCLICK);
        scn.position = position;
        scn.modifiers = modifiers;
        Emit(scn);
    });
    connect(this, &B::SCN_HOTSPOTDOUBLECLICK, this, [this, make](int position, int modifiers) {
        SCNotification scn = make(sci::SCN_HOTSPOTDOUBLECLICK);
        scn.position = position;
        scn.modifiers = modifiers;
        Emit(scn);
    });
    connect(this, &B::SCN_CALLTIPCLICK, this, [this, make](int direction) {
        SCNotification scn = make(sci::SCN_CALLTIPCLICK);
        // Not a text position: 1 is the up arrow, 2 the down arrow and 0 the rest of the call tip.
        scn.position = direction;
        Emit(scn);
    });
    // Sent before the chosen text is inserted, so a handler can still cancel the list and insert
    // something else.
    connect(this, qOverload<const char*, int, int, int>(&B::SCN_AUTOCSELECTION), this,
            [this, make](const char* selection, int position, int ch, int method) {
                SCNotification scn = make(sci::SCN_AUTOCSELECTION);
                scn.text = selection;
                scn.position = position;
                scn.ch = ch;
                scn.listCompletionMethod = method;
                Emit(scn);
            });
    // Highlight moves of a shown list reach the view as reports 2024 / 2023 by the
    // completion layer's rules (key moves and typed text only).
    connect(m_completionLayer, &CAutoCompleteLayer::itemChanged, this, [this, make](const CListItemReport& report) {
        SCNotification scn = make(report.code);
        m_itemReportText = report.text;
        // The pointer is taken after the assignment, which may change the buffer. List type and
        // position are each stored twice, so handlers find them in the named fields as well as in
        // wParam and lParam.
        scn.text = m_itemReportText.constData();
        scn.listType = report.listType;
        scn.wParam = uintptr_t(report.listType);
        scn.lParam = report.position;
        scn.position = report.position;
        Emit(scn);
    });
    connect(this, &B::SCN_AUTOCCANCELLED, this, [this, make] {
        SCNotification scn = make(sci::SCN_AUTOCCANCELLED);
        Emit(scn);
    });
    connect(this, &B::SCN_AUTOCCHARDELETED, this, [this, make] {
        SCNotification scn = make(sci::SCN_AUTOCCHARDELETED);
        Emit(scn);
    });
    // This and the two focus signals carry no data, so they bypass Emit() with a bare code and
    // test the target themselves.
    connect(this, &B::SCEN_CHANGE, this, [this] {
        if (m_target)
            m_target->OnScintillaCommand(sci::SCEN_CHANGE);
    });
    connect(this, &B::SCN_FOCUSIN, this, [this] {
        if (m_target)
            m_target->OnScintillaCommand(sci::SCEN_SETFOCUS);
    });
    connect(this, &B::SCN_FOCUSOUT, this, [this] {
        if (m_target)
            m_target->OnScintillaCommand(sci::SCEN_KILLFOCUS);
    });
}
