#pragma once
// A static label with its own font, colours and borders that can act as a link:
// a click opens a web address or a mail address through the desktop, or sends a
// command ("msg:N") to its parent through the command signal. It can blink its
// text or its background.
#include "platform/wintypes.h"

#include <QCursor>
#include <QLabel>
#include <QTimer>

class CLinkLabel : public QLabel {
    Q_OBJECT
public:
    static constexpr int kBlinkMs = 500;

    explicit CLinkLabel(QWidget* parent = nullptr);
    CLinkLabel(int id, const QString& text, QWidget* parent);

    CLinkLabel& SetText(const QString& text);
    CLinkLabel& SetTextColor(COLORREF color);
    CLinkLabel& SetBkColor(COLORREF color);
    CLinkLabel& SetFontName(const QString& face);
    CLinkLabel& SetFontSize(int size);
    CLinkLabel& SetBold(bool on);
    CLinkLabel& SetItalic(bool on);
    CLinkLabel& SetUnderline(bool on);
    CLinkLabel& SetSunken(bool on);
    CLinkLabel& SetBorder(bool on);
    // The flag also makes the label take clicks; an empty target is the label's text.
    CLinkLabel& SetLink(bool on, const QString& target = QString());
    CLinkLabel& SetLinkCursor(const QCursor& cursor);
    CLinkLabel& SetBlinkText(bool on);
    CLinkLabel& SetBlinkBackground(bool on);

    // Whether the label takes clicks (a template's notify style).
    void SetNotify(bool on) { m_notify = on; }
    QString GetTarget() const { return m_target; }
    COLORREF GetTextColor() const { return m_textColor; }
    // What a click does with the target: the desktop opens http(s) and mail
    // addresses, "msg:N" emits command(N); true when something was done.
    bool Follow();

signals:
    void command(int id);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Redraw();
    void OnTimer();

    COLORREF m_textColor;
    bool m_hasBrush = false;
    COLORREF m_brushColor = 0;
    QString m_savedText;
    bool m_phase = false;
    bool m_timerRunning = false;
    bool m_link = true;
    bool m_notify = false;
    int m_blinkMode = 0;
    QString m_target;
    QTimer m_timer;
};
