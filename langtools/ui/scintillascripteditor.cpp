/*
 * Lets a script read and edit a Scintilla control by sending it messages and waiting for their
 * answers. Positions and lengths are byte offsets into the control's text, not character counts.
 * The control is held weakly, so once it is destroyed the reads give empty text or a fixed number
 * and the edits do nothing. The document's path comes from a separate callback and does not depend
 * on the control.
 */
#include "langtools/ui/scintillascripteditor.h"

#include <Qsci/qsciscintillabase.h>

CScintillaScriptEditor::CScintillaScriptEditor(QsciScintillaBase* control, std::function<QString()> docPath)
    : m_control(control), m_docPath(std::move(docPath))
{
}

QByteArray CScintillaScriptEditor::GetText()
{
    if (!m_control)
        return QByteArray();
    const long length = m_control->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    // The control ends the text with a zero byte, so the buffer needs one byte more than the text
    // and drops it afterwards: 5 bytes of text are read into 6 and returned as 5.
    QByteArray text(int(length) + 1, '\0');
    m_control->SendScintilla(QsciScintillaBase::SCI_GETTEXT, (unsigned long)(length + 1), text.data());
    text.truncate(int(length));
    return text;
}

void CScintillaScriptEditor::SetText(const QByteArray& text)
{
    if (!m_control)
        return;
    // Through the target, so that zero bytes survive and the change is one undo step.
    m_control->SendScintilla(QsciScintillaBase::SCI_SETTARGETSTART, 0UL);
    m_control->SendScintilla(QsciScintillaBase::SCI_SETTARGETEND,
                             (unsigned long)m_control->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    m_control->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, (unsigned long)text.size(), text.constData());
}

QByteArray CScintillaScriptEditor::GetSelectedText()
{
    if (!m_control)
        return QByteArray();
    const long start = m_control->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long end = m_control->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    if (end <= start)
        return QByteArray();
    QByteArray text(int(end - start) + 1, '\0');
    m_control->SendScintilla(QsciScintillaBase::SCI_GETSELTEXT, 0UL, text.data());
    text.truncate(int(end - start));
    return text;
}

void CScintillaScriptEditor::ReplaceSelection(const QByteArray& text)
{
    if (!m_control)
        return;
    // The target takes the selection's range, and its start is kept to work out the new caret.
    // Replacing bytes 10 to 14 with 3 bytes puts the caret at 13, after the new text and with
    // nothing selected.
    m_control->SendScintilla(QsciScintillaBase::SCI_TARGETFROMSELECTION);
    const long start = m_control->SendScintilla(QsciScintillaBase::SCI_GETTARGETSTART);
    m_control->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, (unsigned long)text.size(), text.constData());
    const unsigned long caret = (unsigned long)(start + text.size());
    m_control->SendScintilla(QsciScintillaBase::SCI_SETSEL, caret, long(caret));
}

void CScintillaScriptEditor::GetSelection(int& anchor, int& caret)
{
    // Both results are set first, so the caller has defined values even without a control. The
    // anchor lies after the caret when the selection was made backwards.
    anchor = caret = 0;
    if (!m_control)
        return;
    anchor = int(m_control->SendScintilla(QsciScintillaBase::SCI_GETANCHOR));
    caret = int(m_control->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
}

int CScintillaScriptEditor::LineFromPosition(int pos)
{
    return m_control ? int(m_control->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, (unsigned long)pos)) : 0;
}

int CScintillaScriptEditor::PositionFromLine(int line)
{
    if (!m_control)
        return 0;
    const long pos = m_control->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, (unsigned long)line);
    // A line past the end gives -1: the end of the text is the nearest place.
    return pos < 0 ? int(m_control->SendScintilla(QsciScintillaBase::SCI_GETLENGTH)) : int(pos);
}

int CScintillaScriptEditor::LineEndPosition(int line)
{
    return m_control ? int(m_control->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, (unsigned long)line)) : 0;
}

void CScintillaScriptEditor::SetSelection(int anchor, int caret)
{
    if (m_control)
        m_control->SendScintilla(QsciScintillaBase::SCI_SETSEL, (unsigned long)anchor, long(caret));
}

void CScintillaScriptEditor::ShowCallTip(int pos, const QString& text)
{
    // The temporary UTF-8 bytes live until the end of this statement, which is long enough because
    // the message is handled before the call returns.
    if (m_control)
        m_control->SendScintilla(QsciScintillaBase::SCI_CALLTIPSHOW, (unsigned long)pos, text.toUtf8().constData());
}

int CScintillaScriptEditor::TabWidth()
{
    // Without a control the width is 4, not the 0 that the position queries give.
    return m_control ? int(m_control->SendScintilla(QsciScintillaBase::SCI_GETTABWIDTH)) : 4;
}

QString CScintillaScriptEditor::DocPathName() { return m_docPath ? m_docPath() : QString(); }
