#pragma once
// File/Send E-mail: a copy of the active document, written as it stands (saved
// or not), goes to the desktop's mail composer as an attachment (xdg-email).
#include <QStringList>

class CMainFrame;
class CDocument;

class CSendMailCommand {
public:
    static void Install(CMainFrame* frame);
    // Writes the copy and starts the composer; false (after a message) when it can't.
    static bool SendDocument(CMainFrame* frame, CDocument* doc);
    // Where the copy of a document goes; empty when no folder could be made.
    static QString MakeCopyPath(CDocument* doc);
    // Removes the folders of every copy made so far (the program ends).
    static void RemoveCopies();

private:
    // The folders of the copies made and not yet removed.
    static QStringList& PendingCopies();
    static void RemoveCopy(const QString& copy);
};
