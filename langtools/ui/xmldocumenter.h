#pragma once
// XML documentation comments for a target editing control: an element with one
// attribute, an element around the selection, "///" line comments and a list
// template. Every code view owns one, with no target until one is set.
#include <QByteArray>
#include <QString>

class CScintillaCtrl;
class CScintillaMDIView;

class CXMLDocumenter {
public:
    enum ListType { Bullet, Number, Table };

    void SetTarget(CScintillaCtrl* target) { m_target = target; }
    CScintillaCtrl* GetTarget() const { return m_target; }

    // Asks for the attribute's value, then writes an empty element, or the element
    // around the selection; quotes are "'" unless doubleQuote. Without a selection
    // the caret goes between the tags. False without a target or when cancelled.
    bool InsertElementWithAttribute(const QByteArray& element, const QByteArray& attribute, bool doubleQuote,
                                    bool emptyElement);
    // <tag>selection</tag>, the caret between the tags when nothing was selected.
    bool WrapSelection(const QByteArray& tag);
    // Adds "///" before every selected line, or removes it when every one has it.
    bool ToggleLineComments();
    // The documentation list template of the type at the caret.
    bool InsertListTemplate(ListType type);

private:
    void ReplaceSelectionCaretAt(const QByteArray& text, int caretOffset);

    CScintillaCtrl* m_target = nullptr;
};

// Gives every code view its documenter; called once at start-up.
void InstallXmlDocumenter();
// The documenter of a code view, or none when the view has not been set up.
CXMLDocumenter* XmlDocumenterOf(CScintillaMDIView& view);
