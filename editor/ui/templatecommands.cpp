/*
 * Puts code templates into a code view. Expanding and inserting both first store a byte range and
 * an indentation in the view's m_nTemplateStart, m_nTemplateEnd and m_strTemplateIndent, and
 * InsertTitle then passes these to InsertTemplateFile. The range has to outlive the command,
 * because a completion list is answered only after ShowTemplateList has returned, through the
 * inserter set in OnViewInitialUpdate. CTemplateCommands routes the menu and key commands here
 * once InstallTemplateCommands has registered it.
 */
#include "editor/ui/templatecommands.h"

#include "editor/codetemplates.h"
#include "editor/completiondatabase.h"
#include "editor/editor_ids.h"
#include "editor/ui/codetemplatedlgs.h"
#include "editor/ui/codeviewextension.h"
#include "editor/ui/completioncontroller.h"
#include "editor/ui/doctemplatedlgs.h"
#include "editor/ui/scintilladoc.h"
#include "editor/ui/scintillamdiview.h"
#include "platform/wintypes.h"

namespace {
using B = QsciScintillaBase;

// The selection start's line before it, as the indentation of inserted text.
void SetRangeFromSelection(CScintillaMDIView& view)
{
    CScintillaCtrl& c = view.GetCtrl();
    const long start = c.send(B::SCI_GETSELECTIONSTART);
    const long end = c.send(B::SCI_GETSELECTIONEND);
    const long lineStart = c.PositionFromLine(c.LineFromPosition(start));
    view.m_nTemplateStart = start;
    view.m_nTemplateEnd = end;
    view.m_strTemplateIndent = TemplateIndent(c.GetTextRange(lineStart, start), int(start - lineStart));
}

// Relies on the range and indentation already stored in the view, so SetRangeFromSelection or
// OnExpandCodeTemplate has to run first.
void InsertTitle(CScintillaMDIView& view, const QString& title)
{
    view.InsertTemplateFile(CodeTemplatePath(title), view.m_nTemplateStart, view.m_nTemplateEnd, view.m_strTemplateIndent);
}

class CTemplateCommands : public ICodeViewExtension {
public:
    void OnViewInitialUpdate(CScintillaMDIView& view) override
    {
        CScintillaMDIView* v = &view;
        // Runs when a template is picked from the list, and reads the view's stored range at that
        // moment, not at the time of this call.
        view.Completion().SetTemplateInserter([v](const QByteArray& item) {
            InsertTitle(*v, QString::fromUtf8(item));
        });
    }

    QString CommandName(int id) const override
    {
        return id == ID_EXPAND_CODE_TEMPLATE ? QStringLiteral("Expand Code Template") : QString();
    }
    QList<int> CommandIds() const override { return {ID_EXPAND_CODE_TEMPLATE, ID_INSERT_CODE_TEMPLATE, ID_MANAGE_CODE_TEMPLATES, ID_FILE_SAVE_AS_TEMPLATE}; }
    bool OnCmdMsg(CScintillaMDIView& view, int id, CCmdTarget::Kind kind, CCmdUI* ui) override
    {
        if (id != ID_EXPAND_CODE_TEMPLATE && id != ID_INSERT_CODE_TEMPLATE && id != ID_MANAGE_CODE_TEMPLATES
            && id != ID_FILE_SAVE_AS_TEMPLATE)
            return false;
        // A probe only asks whether the id is handled here, so it is answered before anything can
        // run.
        if (kind == CCmdTarget::Kind::Probe)
            return true;
        if (kind == CCmdTarget::Kind::Update) {
            if (ui)
                ui->Enable(true);
            return true;
        }
        switch (id) {
        case ID_EXPAND_CODE_TEMPLATE: OnExpandCodeTemplate(view); break;
        case ID_INSERT_CODE_TEMPLATE: OnInsertCodeTemplate(view); break;
        case ID_MANAGE_CODE_TEMPLATES: OnManageCodeTemplates(view); break;
        case ID_FILE_SAVE_AS_TEMPLATE: SaveDocumentAsTemplate(view.GetDocument(), &view); break;
        }
        return true;
    }
};
}

// The caller sets the view's template range beforehand; prefix supplies the filter and the length
// of text already typed, not the range itself.
void ShowTemplateList(CScintillaMDIView& view, const QByteArray& prefix, bool insertSingle)
{
    const QStringList titles = ListCodeTemplates(QString::fromUtf8(prefix));
    if (titles.isEmpty())
        return;
    QByteArray list;
    for (const QString& title : titles)
        list = InsertCompletionItem(title.toUtf8() + "?" + QByteArray::number(COMPLETION_IMAGE_TEMPLATE), list, ' ');
    CScintillaCtrl& c = view.GetCtrl();
    c.send(B::SCI_AUTOCSETCHOOSESINGLE, insertSingle ? 1 : 0);
    // A lone match is inserted directly and no list is opened for it.
    if (insertSingle && titles.size() == 1)
        InsertTitle(view, titles.first());
    else
        c.CompletionLayer().ShowList(int(prefix.size()), list);
    // The setting belongs to the control and would otherwise carry over to its other completion
    // lists.
    c.send(B::SCI_AUTOCSETCHOOSESINGLE, 0);
}

void OnExpandCodeTemplate(CScintillaMDIView& view)
{
    CScintillaCtrl& c = view.GetCtrl();
    if (c.send(B::SCI_GETSELECTIONSTART) != c.send(B::SCI_GETSELECTIONEND))
        return;
    const long caret = c.send(B::SCI_GETCURRENTPOS);
    const long lineStart = c.PositionFromLine(c.LineFromPosition(caret));
    const QByteArray line = c.GetTextRange(lineStart, caret);
    const int col = int(caret - lineStart);
    // With the line "    fo" before the caret and a word start of 4, the range covers the two
    // bytes of "fo", the indentation comes from the part before column 4, and "fo" is the prefix
    // looked up.
    const int wordStart = TemplateWordStart(line, col);
    view.m_strTemplateIndent = TemplateIndent(line, wordStart);
    view.m_nTemplateStart = lineStart + wordStart;
    view.m_nTemplateEnd = caret;
    ShowTemplateList(view, line.mid(wordStart), true);
}

void OnInsertCodeTemplate(CScintillaMDIView& view)
{
    ToolsPickDLG dialog(&view);
    if (dialog.DoModal() != IDOK)
        return;
    // Taken after the dialog is accepted, so cancelling leaves the stored range as it was.
    SetRangeFromSelection(view);
    InsertTitle(view, dialog.GetChosen());
}

void OnManageCodeTemplates(CScintillaMDIView& view)
{
    CDlgEditTemplate dialog(view.GetSelectedText(), &view);
    dialog.DoModal();
}

void InstallTemplateCommands()
{
    static CTemplateCommands commands;
    AddCodeViewExtension(&commands);
}
