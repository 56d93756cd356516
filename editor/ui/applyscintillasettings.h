#pragma once
// Pushes an editor settings record into one editing control: default style, lexer
// style colours, caret, tab width. Short-lived: the constructor does the work.
#include "platform/wintypes.h"

#include <QString>

class CScintillaSettings;
class QsciScintillaBase;
class QWidget;

class CApplyScintillaSettings {
public:
    // With colourText false the caller colours the text itself (a code view colours
    // only what is shown).
    CApplyScintillaSettings(const CScintillaSettings& settings, QsciScintillaBase* ctrl, bool colourText = true);

    // Foreground and background; the size only when positive, the face only when given.
    static void SetStyle(QsciScintillaBase* ctrl, int style, COLORREF fore, COLORREF back, int size = -1,
                         const QString& face = QString());
};

// Takes the vertical pixels per inch of the widget's screen for turning font
// heights into points and back.
void MeasureEditorPixelsPerInch(QWidget* widget);
