#pragma once
// An edit box with its own background and text colours and, when given, its own font.
#include "platform/wintypes.h"

#include <QLineEdit>

class CEEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CEEdit(QWidget* parent = nullptr);
    // fontSpec: "height,bold,italic,face" (a negative height is the character
    // height in pixels; bold and italic '0' off); empty keeps the font.
    void SetLook(const QString& fontSpec, COLORREF background, COLORREF text);

private:
    void ApplyLook();

    COLORREF m_textColor = RGB(0, 0, 0);
    COLORREF m_backColor = RGB(192, 192, 192);
    QString m_fontSpec;
};

// The font a spec stands for; false for a spec without four items.
bool FontFromSpec(const QString& spec, QFont& font);
