#include "shell/ui/errorjumps.h"

#include "shell/shell_ids.h"
#include "shell/ui/buildlist.h"
#include "shell/ui/codeviewaccess.h"
#include "shell/ui/editmdiapp.h"
#include "shell/ui/mainframe.h"

#include "foundation/app/resstrings.h"
#include "foundation/app/foundation_ids.h"

#include <QFileInfo>

namespace {
// The line field of an error entry: an optional sign and the leading digits; 0 without digits.
int LineNumberOf(const QString& text)
{
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+')))
        negative = t.at(i++) == QLatin1Char('-');
    long long value = 0;
    for (; i < t.size() && t.at(i).isDigit() && value < 100000000; ++i)
        value = value * 10 + t.at(i).digitValue();
    return int(negative ? -value : value);
}
}

void CErrorJumps::JumpToError(const QString& entry)
{
    const QString noErrors = LoadStr(IDS_NO_ERRORS_FOUND);
    QString file, line;
    CErrHandler::SplitEntry(entry, file, line);
    CBuildList* output = m_frame.GetOutputList();
    if (!file.isEmpty() && QFileInfo(file).isFile()) {
        CEditMDIApp* app = GetEditApp();
        if (!app || !app->OpenDocumentFile(file)) {
            m_frame.SetStatusText(noErrors);
            return;
        }
    } else {
        // Nothing to open: the caret of whatever window is active stays where it is.
        if (output)
            output->SelectLine(m_frame.GetErrHandler().GetCurrentOutputIndex());
        m_frame.SetStatusText(noErrors);
        return;
    }
    CView* view = m_frame.GetActiveView();
    if (!codeview::IsCodeView(view)) {
        m_frame.SetStatusText(noErrors);
        return;
    }
    codeview::GoToLine(view, LineNumberOf(line) - 1);
    if (output)
        output->SelectLine(m_frame.GetErrHandler().GetCurrentOutputIndex());
    codeview::Focus(view);
}

void CErrorJumps::OnErrorCommand(int id)
{
    CErrHandler& errors = m_frame.GetErrHandler();
    if (errors.GetCount() == 0)
        return;
    QString entry;
    switch (id) {
    case ID_ERROR_FIRST: entry = errors.First(); break;
    case ID_ERROR_PREVIOUS: entry = errors.Previous(); break;
    case ID_ERROR_NEXT: entry = errors.Next(); break;
    default: entry = errors.Last(); break;
    }
    JumpToError(entry);
}

void CErrorJumps::OnOutputGoToError()
{
    CBuildList* output = m_frame.GetOutputList();
    const int index = output ? output->GetSelectedIndex() : -1;
    if (index < 0)
        return;
    // The entry the line reported, when one was recorded with its index; else the
    // line's own text, which works for lines of the form file;line;column.
    QString entry = m_frame.GetErrHandler().FindByOutputIndex(index);
    if (entry.isEmpty())
        entry = output->GetSelectedText();
    JumpToError(entry);
}
