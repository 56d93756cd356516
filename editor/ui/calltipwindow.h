#pragma once
// A call tip drawn beside a shown completion list: the editing control closes
// its list when it shows its own tip, so this window stands in for that tip
// while a list is open.
#include <QByteArray>
#include <QWidget>

class CCallTipWindow : public QWidget {
    Q_OBJECT
public:
    explicit CCallTipWindow(QWidget* owner);
    // Takes the text (line feeds break lines) and sizes the window to it.
    void SetTipText(const QByteArray& text);
    QByteArray TipText() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QByteArray m_text;
    QStringList m_lines;
};
