/*
 * Reads and replaces text in an editing control through Scintilla messages, in byte positions. An
 * insertion first records the selection as the shared mark, then replaces it, then selects
 * relative to the mark's start, because the replacement itself moves the selection. The mark
 * belongs to no particular control, so a later move by offset relies on the latest recording
 * having come from the same control.
 */
#include "editor/ui/scintillatext.h"

#include "editor/htmlinserts.h"

#include <Qsci/qsciscintillabase.h>

namespace {
// Positions (start, end) of the last insertion mark, shared by all views.
long theMarkStart = -1;
long theMarkEnd = -1;
}

QByteArray SciTextRange(const QsciScintillaBase* ctrl, long start, long end)
{
    const long length = ctrl->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    // Start is clamped first, since it is the lower bound for end; a reversed range therefore
    // comes out empty.
    start = qBound(0L, start, length);
    end = qBound(start, end, length);
    if (end <= start)
        return QByteArray();
    // One byte more than the text, for the zero that Scintilla writes behind it; chop removes it
    // again.
    QByteArray buffer(end - start + 1, '\0');
    ctrl->SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, start, end, buffer.data());
    buffer.chop(1);
    return buffer;
}

QByteArray SciGetSelectedText(const QsciScintillaBase* ctrl)
{
    return SciTextRange(ctrl, ctrl->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART),
                        ctrl->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND));
}

void SciReplaceSelection(QsciScintillaBase* ctrl, const QByteArray& text)
{
    if (!text.contains('\0')) {
        ctrl->SendScintilla(QsciScintillaBase::SCI_REPLACESEL, 0UL, text.constData());
        return;
    }
    // SCI_REPLACESEL stops at a NUL byte; documents may hold them, so such a
    // text goes in through the target, which takes a length, as one undo step.
    ctrl->SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    ctrl->SendScintilla(QsciScintillaBase::SCI_TARGETFROMSELECTION);
    const long start = ctrl->SendScintilla(QsciScintillaBase::SCI_GETTARGETSTART);
    ctrl->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<uintptr_t>(text.size()), text.constData());
    const long end = start + text.size();
    ctrl->SendScintilla(QsciScintillaBase::SCI_SETSEL, end, end);
    ctrl->SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
}

QByteArray SciIndentAtSelection(const QsciScintillaBase* ctrl)
{
    const long start = ctrl->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long line = ctrl->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start);
    const long lineStart = ctrl->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    // Only the text before the selection start is passed on, so indentation to the right of it is
    // not counted.
    return IndentFromLinePrefix(SciTextRange(ctrl, lineStart, start));
}

void SciApplyInsertion(QsciScintillaBase* ctrl, const CInsertion& insertion)
{
    SciMarkInsertion(ctrl, 0);
    SciReplaceSelection(ctrl, insertion.text);
    // Otherwise the offsets count from the mark: with a mark at 100, selStart 3 and selEnd 8
    // select 103 to 108.
    if (insertion.KeepsCaretAtEnd())
        return;
    ctrl->SendScintilla(QsciScintillaBase::SCI_SETSEL, theMarkStart + insertion.selStart,
                        theMarkStart + insertion.selEnd);
}

void SciMarkInsertion(QsciScintillaBase* ctrl, int offset)
{
    if (offset == 0) {
        theMarkStart = ctrl->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
        theMarkEnd = ctrl->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
        return;
    }
    // Moves add up: from 100, offsets 5 and 3 lead to 108. A selection must have been recorded
    // before.
    theMarkStart += offset;
    ctrl->SendScintilla(QsciScintillaBase::SCI_SETSEL, theMarkStart, theMarkStart);
}

void SciMoveCaretFromSelection(QsciScintillaBase* ctrl, int offset)
{
    // Counts from the selection's lower end, whichever end holds the caret.
    const long pos = ctrl->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART) + offset;
    ctrl->SendScintilla(QsciScintillaBase::SCI_SETSEL, pos, pos);
}
