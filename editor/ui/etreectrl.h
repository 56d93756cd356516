#pragma once
// A tree that builds its items from '\'-separated paths below its first top item.
#include <QTreeWidget>

class CETreeCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit CETreeCtrl(QWidget* parent = nullptr);
    void AddPaths(const QStringList& paths);
    void AddPath(const QString& path);
    // The child of parent with exactly that text, or nullptr.
    static QTreeWidgetItem* FindChild(QTreeWidgetItem* parent, const QString& text);
    // Selects the child of the first top item with that text; false when there is none.
    bool SelectChild(const QString& text);
    // The selected item's texts from the top item down joined by '\'; empty without one.
    QString GetSelectedPath() const;
};
