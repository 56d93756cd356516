/*
 * Implements a label whose setters return the label itself, so calls can be chained. The font
 * setters and SetTextColor go through Redraw, which puts the colour into the palette and repaints
 * at once. One timer serves both kinds of blinking, so starting one ends the other, and m_phase
 * tells which half of the blink is showing. A left click runs Follow, which picks the action from
 * the prefix of the target.
 */
#include "foundation/ui/linklabel.h"

#include "platform/ui/desktopopen.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

namespace {
QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
}

CLinkLabel::CLinkLabel(QWidget* parent) : QLabel(parent)
{
    // Markup in the text is shown literally rather than interpreted.
    setTextFormat(Qt::PlainText);
    const QColor text = QApplication::palette().color(QPalette::WindowText);
    m_textColor = RGB(text.red(), text.green(), text.blue());
    m_timer.setInterval(kBlinkMs);
    connect(&m_timer, &QTimer::timeout, this, &CLinkLabel::OnTimer);
}

CLinkLabel::CLinkLabel(int id, const QString& text, QWidget* parent) : CLinkLabel(parent)
{
    setObjectName(QString::number(id));
    setText(text);
}

// The colour is held as a COLORREF and reaches QLabel only through the palette's WindowText role.
void CLinkLabel::Redraw()
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, ToQColor(m_textColor));
    setPalette(pal);
    repaint();
}

CLinkLabel& CLinkLabel::SetText(const QString& text)
{
    setText(text);
    return *this;
}

CLinkLabel& CLinkLabel::SetTextColor(COLORREF color)
{
    m_textColor = color;
    Redraw();
    return *this;
}

CLinkLabel& CLinkLabel::SetBkColor(COLORREF color)
{
    m_hasBrush = true;
    m_brushColor = color;
    return *this;
}

CLinkLabel& CLinkLabel::SetFontName(const QString& face)
{
    QFont f = font();
    // A longer face name is cut to its first 31 characters.
    f.setFamily(face.left(31));
    setFont(f);
    Redraw();
    return *this;
}

// Size is in pixels, at most 1000; zero or a negative value keeps the current size. For example,
// 5000 becomes 1000.
CLinkLabel& CLinkLabel::SetFontSize(int size)
{
    QFont f = font();
    if (size > 0)
        f.setPixelSize(qMin(size, 1000));
    setFont(f);
    Redraw();
    return *this;
}

CLinkLabel& CLinkLabel::SetBold(bool on)
{
    QFont f = font();
    f.setBold(on);
    setFont(f);
    Redraw();
    return *this;
}

CLinkLabel& CLinkLabel::SetItalic(bool on)
{
    QFont f = font();
    f.setItalic(on);
    setFont(f);
    Redraw();
    return *this;
}

CLinkLabel& CLinkLabel::SetUnderline(bool on)
{
    QFont f = font();
    f.setUnderline(on);
    setFont(f);
    Redraw();
    return *this;
}

// SetSunken and SetBorder both replace the whole frame style, so the last call wins, and switching
// either off removes the other's frame too.
CLinkLabel& CLinkLabel::SetSunken(bool on)
{
    setFrameStyle(on ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
    return *this;
}

CLinkLabel& CLinkLabel::SetBorder(bool on)
{
    setFrameStyle(on ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
    return *this;
}

CLinkLabel& CLinkLabel::SetLink(bool on, const QString& target)
{
    m_link = on;
    m_target = target;
    // A later SetNotify can still change whether clicks are taken, without touching the target.
    m_notify = on;
    return *this;
}

CLinkLabel& CLinkLabel::SetLinkCursor(const QCursor& cursor)
{
    setCursor(cursor);
    return *this;
}

CLinkLabel& CLinkLabel::SetBlinkText(bool on)
{
    if (m_timerRunning) {
        // Blinking may have left the text hidden; it comes back once, and only once.
        if (m_blinkMode == 1)
            setText(m_savedText);
        m_timer.stop();
        m_timerRunning = false;
    }
    if (on) {
        // Read after the restore above; otherwise a call during the hidden half would save the
        // empty string as the text.
        m_savedText = text();
        // The text starts visible, and the first tick, after 500 ms, hides it.
        m_phase = false;
        m_timerRunning = true;
        m_timer.start();
        m_blinkMode = 1;
    }
    return *this;
}

CLinkLabel& CLinkLabel::SetBlinkBackground(bool on)
{
    if (m_timerRunning) {
        // Text blinking may be in its hidden half when the background takes over the timer, so the
        // text is put back first.
        if (m_blinkMode == 1)
            setText(m_savedText);
        m_timer.stop();
        m_timerRunning = false;
    }
    if (on) {
        m_phase = false;
        m_timerRunning = true;
        m_timer.start();
        m_blinkMode = 2;
    }
    return *this;
}

// The phase flips before it is used: starting from false, the first tick sets it to true, which
// hides the text in mode 1 and paints the brush in mode 2.
void CLinkLabel::OnTimer()
{
    m_phase = !m_phase;
    if (m_blinkMode == 1)
        setText(m_phase ? QString() : m_savedText);
    else if (m_blinkMode == 2)
        repaint();
}

// The prefixes are tested before '@', so a web address that contains '@' still opens as a web
// page. A target that fits no case returns false.
bool CLinkLabel::Follow()
{
    const QString target = m_target.isEmpty() ? text() : m_target;
    if (target.startsWith(QLatin1String("http:"), Qt::CaseInsensitive) ||
        target.startsWith(QLatin1String("https:"), Qt::CaseInsensitive))
        return platform::OpenWithDesktop(target);
    if (target.startsWith(QLatin1String("msg:"), Qt::CaseInsensitive)) {
        bool ok = false;
        // Spaces around the number are accepted: "msg: 42" emits command(42), while "msg:abc"
        // emits nothing and returns false.
        const int id = target.mid(4).trimmed().toInt(&ok);
        if (!ok)
            return false;
        emit command(id);
        return true;
    }
    if (target.contains(u'@')) {
        // The address is the path of a mailto: URL, so '?' or '&' in it cannot add
        // headers or a body to the message.
        QUrl mail;
        mail.setScheme(QStringLiteral("mailto"));
        mail.setPath(target.trimmed(), QUrl::DecodedMode);
        return platform::OpenWithDesktop(mail.toString(QUrl::FullyEncoded));
    }
    return false;
}

void CLinkLabel::mousePressEvent(QMouseEvent* event)
{
    if (m_notify && event->button() == Qt::LeftButton)
        Follow();
    QLabel::mousePressEvent(event);
}

void CLinkLabel::paintEvent(QPaintEvent* event)
{
    // The fill comes before QLabel's own painting so that the text lands on top of it. In mode 2
    // it is drawn in the true phase only.
    if (m_hasBrush && (m_blinkMode != 2 || m_phase)) {
        QPainter painter(this);
        painter.fillRect(rect(), ToQColor(m_brushColor));
    }
    QLabel::paintEvent(event);
}

void CLinkLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::ApplicationPaletteChange)
        update();
}
