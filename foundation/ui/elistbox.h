#pragma once
// A list box that loads its lines from a settings section and writes them back
// ("Items" and the numbered keys "0", "1", ...).
#include <QListWidget>

class CIniFile;

class CEListBox : public QListWidget {
    Q_OBJECT
public:
    explicit CEListBox(QWidget* parent = nullptr);
    // Remembers store and section and adds their lines.
    void LoadItems(CIniFile* store, const QString& section);
    // False without a store or section. Only the store changes, not its file.
    bool SaveItems();

private:
    CIniFile* m_store = nullptr;
    QString m_section;
};
