/*
 * Builds documentation markup as UTF-8 bytes and puts it in place of the target control's
 * selection, or adds and strips "///" at line starts. Each edit first checks for a target and
 * returns false without touching anything when there is none. The insertions share one helper, so
 * each is a single undo step. One extension object, registered once, makes a documenter when a
 * view starts and drops it when the view goes; lookups by view go through its hash.
 */
#include "langtools/ui/xmldocumenter.h"

#include "editor/ui/codeviewextension.h"
#include "editor/ui/scintillactrl.h"
#include "foundation/ui/getstr.h"

#include <QHash>
#include <Qsci/qsciscintillabase.h>

#include <memory>

using B = QsciScintillaBase;

// caretOffset counts bytes from the start of the selection, as Scintilla positions do; a negative
// value leaves the caret where ReplaceSel put it. The start is read first because the replacement
// changes the selection.
void CXMLDocumenter::ReplaceSelectionCaretAt(const QByteArray& text, int caretOffset)
{
    const long start = m_target->send(B::SCI_GETSELECTIONSTART);
    m_target->send(B::SCI_BEGINUNDOACTION);
    m_target->ReplaceSel(text);
    m_target->send(B::SCI_ENDUNDOACTION);
    if (caretOffset >= 0)
        m_target->send(B::SCI_GOTOPOS, uintptr_t(start + caretOffset));
}

bool CXMLDocumenter::InsertElementWithAttribute(const QByteArray& element, const QByteArray& attribute,
                                                bool doubleQuote, bool emptyElement)
{
    if (!m_target)
        return false;
    CGetStr ask(QStringLiteral("Value of %1").arg(QString::fromUtf8(attribute)), QString(), m_target);
    // Asking comes before the selection is read or replaced, so cancelling leaves the document as
    // it was.
    if (ask.DoModal() != QDialog::Accepted)
        return false;
    const QByteArray quote = doubleQuote ? "\"" : "'";
    const QByteArray open = "<" + element + " " + attribute + "=" + quote + ask.GetText().toUtf8() + quote;
    if (emptyElement) {
        ReplaceSelectionCaretAt(open + "/>", -1);
        return true;
    }
    const QByteArray selection = m_target->GetSelText();
    const QByteArray text = open + ">" + selection + "</" + element + ">";
    // open still lacks its closing bracket here, hence the extra 1: with 13 bytes in open, the
    // caret goes 14 bytes after the start, between the two tags.
    ReplaceSelectionCaretAt(text, selection.isEmpty() ? int(open.size()) + 1 : -1);
    return true;
}

bool CXMLDocumenter::WrapSelection(const QByteArray& tag)
{
    if (!m_target)
        return false;
    const QByteArray selection = m_target->GetSelText();
    const QByteArray open = "<" + tag + ">";
    // Here open already has its closing bracket, so its size alone is the offset: the tag "code"
    // gives 6.
    ReplaceSelectionCaretAt(open + selection + "</" + tag + ">", selection.isEmpty() ? int(open.size()) : -1);
    return true;
}

bool CXMLDocumenter::ToggleLineComments()
{
    if (!m_target)
        return false;
    const long selStart = m_target->send(B::SCI_GETSELECTIONSTART);
    const long selEnd = m_target->send(B::SCI_GETSELECTIONEND);
    const long first = m_target->LineFromPosition(selStart);
    long last = m_target->LineFromPosition(selEnd);
    // A selection that ends at a line's start does not take that line.
    if (last > first && m_target->PositionFromLine(last) == selEnd)
        --last;
    // Stays true only while each line has "///" at its very first column; indented slashes do not
    // count. A mixed selection therefore gets one more "///" on every line, and the next toggle
    // takes exactly those away again. qMin keeps the range inside the document when the last line
    // is shorter than three bytes.
    bool all = true;
    for (long line = first; line <= last && all; ++line) {
        const long at = m_target->PositionFromLine(line);
        all = m_target->GetTextRange(at, qMin(at + 3, m_target->GetLength())) == "///";
    }
    m_target->send(B::SCI_BEGINUNDOACTION);
    // From the last line up, so earlier positions stay valid.
    for (long line = last; line >= first; --line) {
        const long at = m_target->PositionFromLine(line);
        if (all) {
            // Replacing the three-byte target with an empty text deletes the marker.
            m_target->send(B::SCI_SETTARGETSTART, uintptr_t(at));
            m_target->send(B::SCI_SETTARGETEND, uintptr_t(at + 3));
            m_target->send(B::SCI_REPLACETARGET, 0, "");
        } else {
            m_target->send(B::SCI_INSERTTEXT, uintptr_t(at), "///");
        }
    }
    m_target->send(B::SCI_ENDUNDOACTION);
    return true;
}

bool CXMLDocumenter::InsertListTemplate(ListType type)
{
    if (!m_target)
        return false;
    // Indexed by ListType, so the order must follow the enum: Bullet is 0, Number 1, Table 2.
    static const char* const kTypes[] = {"bullet", "number", "table"};
    const QByteArray entry = "\r\n///\t\t<term></term>\r\n///\t\t<description></description>";
    // The text starts with a line break, so the list begins below the caret's line; header and
    // item share the same entry.
    QByteArray text = QByteArray("\r\n/// <list type=\"") + kTypes[type] + "\">";
    text += "\r\n///\t<listheader>" + entry + "\r\n///\t</listheader>";
    text += "\r\n///\t<item>" + entry + "\r\n///\t</item>";
    text += "\r\n/// </list>";
    ReplaceSelectionCaretAt(text, -1);
    return true;
}

namespace {

class CXmlDocumenterExtension : public ICodeViewExtension {
public:
    void OnViewInitialUpdate(CScintillaMDIView& view) override { m_documenters[&view] = std::make_shared<CXMLDocumenter>(); }
    void OnViewDestroyed(CScintillaMDIView& view) override { m_documenters.remove(&view); }
    CXMLDocumenter* Of(CScintillaMDIView& view) const
    {
        const auto it = m_documenters.constFind(&view);
        return it == m_documenters.constEnd() ? nullptr : it->get();
    }

private:
    // Shared pointers because QHash needs values it can copy. Removing a view's entry destroys its
    // documenter, so a pointer from Of must not be kept past the view.
    QHash<CScintillaMDIView*, std::shared_ptr<CXMLDocumenter>> m_documenters;
};

// Created on first use and kept until the program ends, so the pointer registered with the code
// views stays valid.
CXmlDocumenterExtension& Extension()
{
    static CXmlDocumenterExtension extension;
    return extension;
}

} // namespace

void InstallXmlDocumenter()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    AddCodeViewExtension(&Extension());
}

CXMLDocumenter* XmlDocumenterOf(CScintillaMDIView& view) { return Extension().Of(view); }
