#pragma once
// What the insert and text commands of a code window need of the view that
// owns them (document path, going to a line, templates, pop-up menus); the
// code view implements it, tests use a small fake.
#include <QByteArray>
#include <QString>

class QWidget;

class ICodeViewHost {
public:
    virtual ~ICodeViewHost() = default;
    // Owner of the dialogs the commands open.
    virtual QWidget* DialogParent() = 0;
    // The document's path, empty for an untitled document.
    virtual QString GetDocPathName() = 0;
    // The document's folder ending in '/', empty when the path is empty or the file is missing.
    virtual QString GetDocFolder() = 0;
    // Makes the 0-based line visible and puts the caret at its start.
    virtual void GoToLine(int line) = 0;
    // Opens the selected or quoted item at the caret; false when it opened nothing.
    virtual bool OpenQuotedItem() = 0;
    // Inserts ready-made text over the range with the given indentation for its
    // line breaks, honouring a field header and the caret mark.
    virtual void InsertTemplate(const QByteArray& text, long rangeStart, long rangeEnd, const QByteArray& indent) = 0;
    // Shows a submenu of the code editor's menu at the mouse pointer.
    virtual void TrackCodeMenuAtCursor(int submenuIndex) = 0;
    // The file selected in the Resource Manager, empty when none.
    virtual QString GetResourceManagerFile() = 0;
};
