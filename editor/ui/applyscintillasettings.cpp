/*
 * Turns a settings record into Scintilla messages for one control. The order matters: the default
 * style is set first, then copied to all styles, and only then do the lexer styles get their own
 * colours. Caret, colouring and tab width follow and do not depend on the styles.
 */
#include "editor/ui/applyscintillasettings.h"

#include "editor/scintillasettings.h"

#include <QWidget>
#include <Qsci/qsciscintillabase.h>

void CApplyScintillaSettings::SetStyle(QsciScintillaBase* ctrl, int style, COLORREF fore, COLORREF back, int size,
                                       const QString& face)
{
    ctrl->SendScintilla(QsciScintillaBase::SCI_STYLESETFORE, static_cast<unsigned long>(style), long(fore));
    ctrl->SendScintilla(QsciScintillaBase::SCI_STYLESETBACK, static_cast<unsigned long>(style), long(back));
    // The lexer styles pass neither size nor face and so keep the font copied from the default
    // style.
    if (size > 0)
        ctrl->SendScintilla(QsciScintillaBase::SCI_STYLESETSIZE, static_cast<unsigned long>(style), long(size));
    if (!face.isEmpty())
        ctrl->SendScintilla(QsciScintillaBase::SCI_STYLESETFONT, static_cast<unsigned long>(style),
                            face.toUtf8().constData());
}

CApplyScintillaSettings::CApplyScintillaSettings(const CScintillaSettings& settings, QsciScintillaBase* ctrl,
                                                 bool colourText)
{
    if (!ctrl)
        return;
    const int points = EditorFontHeightToPoints(settings.m_font.lfHeight);
    const COLORREF background = settings.ElementColor(ELEM_BACKGROUND);

    SetStyle(ctrl, QsciScintillaBase::STYLE_DEFAULT, settings.ElementColor(ELEM_DEFAULT), background, points,
             settings.m_font.lfFaceName);
    // Copies the default style over every other one, so it has to come after the default is set
    // and before the lexer styles, which it would wipe out.
    ctrl->SendScintilla(QsciScintillaBase::SCI_STYLECLEARALL);

    if (settings.m_syntaxColouring) {
        for (int style = 0; style < CScintillaSettings::kLexerStyles; ++style) {
            const int element = settings.m_styleTable[style];
            // Styles mapped to -1 or to an element without an entry keep the default look.
            const ScintillaStyleEntry* entry = element == -1 ? nullptr : settings.Element(element);
            if (!entry)
                continue;
            SetStyle(ctrl, style, entry->color, background);
            ctrl->SendScintilla(QsciScintillaBase::SCI_STYLESETBOLD, static_cast<unsigned long>(style),
                                long(entry->bold != 0));
            ctrl->SendScintilla(QsciScintillaBase::SCI_STYLESETITALIC, static_cast<unsigned long>(style),
                                long(entry->italic != 0));
        }
    }

    ctrl->SendScintilla(QsciScintillaBase::SCI_SETCARETFORE, static_cast<unsigned long>(settings.ElementColor(ELEM_CARET)));
    // From 0 to -1 means the whole document.
    if (colourText)
        ctrl->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
    // A damaged width below 1 leaves the control's own: the component takes a negative
    // one as a huge width.
    if (settings.m_tabWidth > 0) {
        ctrl->SendScintilla(QsciScintillaBase::SCI_SETTABWIDTH, static_cast<unsigned long>(settings.m_tabWidth));
        // One indent step is made as wide as a tab.
        ctrl->SendScintilla(QsciScintillaBase::SCI_SETINDENT, static_cast<unsigned long>(settings.m_tabWidth));
    }
}

void MeasureEditorPixelsPerInch(QWidget* widget)
{
    // Without a widget the value in use stays.
    if (widget)
        SetEditorPixelsPerInch(widget->logicalDpiY());
}
