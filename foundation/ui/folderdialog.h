#pragma once
// The folder picker: asks for a folder through the prompt service's folder
// dialog and stores the choice in the caller's string.
#include <QString>

class CFolderDialog {
public:
    // result: the caller's string; it names the folder to start in and receives
    // the choice.
    CFolderDialog(QString* result, const QString& title);
    // IDOK with the chosen folder's full path (no trailing '/' but for the root);
    // IDCANCEL with the result left as it was.
    int DoModal();

private:
    QString* m_result;
    QString m_title;
};
