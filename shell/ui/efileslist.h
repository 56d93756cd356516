#pragma once
// The Info pane's "Document Dir" list: the file names of the active document's
// folder, read again only when the folder changes.
#include "shell/ui/buildlist.h"

class CEFilesList : public CBuildList {
    Q_OBJECT
public:
    explicit CEFilesList(QWidget* parent = nullptr);

    // Lists the files (not folders) of the folder unless it is the folder shown.
    void ShowFolder(const QString& folder);
    // Reads the folder shown again (an empty list when none was shown).
    void Refresh();
    QString GetFolder() const { return m_folder; }
    // How often a folder was read (tests).
    int ReadCount() const { return m_reads; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // A single blank stands for no folder and never equals a real one.
    QString m_folder = QStringLiteral(" ");
    int m_reads = 0;
};
