#pragma once
// A tree that builds its items from '\'-separated paths below its first top item.
// It can also let the user move items by dragging them onto another item (off
// until SetDragEnabled), and keep its first top item's subtree in a profile file.
#include <QIcon>
#include <QList>
#include <QTreeWidget>

#include <functional>

class CETreeCtrl : public QTreeWidget {
    Q_OBJECT
public:
    // An item's number (kept in the profile) and its images, as indices into the
    // tree's image list.
    static constexpr int kDataRole = Qt::UserRole;
    static constexpr int kImageRole = Qt::UserRole + 1;
    static constexpr int kSelectedImageRole = Qt::UserRole + 2;
    // The longest label an entry of the profile can carry back.
    static constexpr int kMaxProfileText = 255;

    explicit CETreeCtrl(QWidget* parent = nullptr);
    void AddPaths(const QStringList& paths);
    void AddPath(const QString& path);
    // The child of parent with exactly that text, or nullptr.
    static QTreeWidgetItem* FindChild(QTreeWidgetItem* parent, const QString& text);
    // Selects the child of the first top item with that text; false when there is none.
    bool SelectChild(const QString& text);
    // The selected item's texts from the top item down joined by '\'; empty without one.
    QString GetSelectedPath() const;

    // Images: the list the image roles index; an item shows its image, and its
    // selected image while selected.
    void SetImageList(const QList<QIcon>& images);
    void SetItemImage(QTreeWidgetItem* item, int image, int selectedImage);

    // Moving items. MoveItem puts a copy of item and its subtree under newParent
    // (nullptr: the top level) in sorted position (LastMoved gives it); the original
    // stays for the caller to delete. Refused (false) when newParent is the item,
    // lies in its subtree or already is its parent.
    void SetDragEnabled(bool on) { m_dragEnabled = on; }
    bool IsDragEnabled() const { return m_dragEnabled; }
    virtual bool MoveItem(QTreeWidgetItem* item, QTreeWidgetItem* newParent);
    // Copies item (text, images, number) under newParent, in sorted position or at
    // the end, and moves its children under the copy.
    QTreeWidgetItem* CopyBranch(QTreeWidgetItem* item, QTreeWidgetItem* newParent, bool sorted);
    // The first item the last move created.
    QTreeWidgetItem* LastMoved() const { return m_firstCreated; }

    // The profile: a file name (default "Contents"; a name without a folder lives
    // beside the per-user profile) and sections in it.
    void SetProfileFile(const QString& name) { m_profileFile = name; }
    QString ProfileFilePath() const;
    // Writes the first top item and its subtree into section; false when the file
    // could not be written.
    bool SaveItems(const QString& section);
    // Replaces every item by the entries of section; false when it holds none.
    bool LoadItems(const QString& section);
    void SetSelectItem(QTreeWidgetItem* item) { m_selectItem = item; }
    QTreeWidgetItem* GetSelectItem() const { return m_selectItem; }

protected:
    // Each item as SaveItems walks the subtree, parents before children.
    virtual void OnVisitItem(QTreeWidgetItem* item);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ShowItemImage(QTreeWidgetItem* item);
    void EndDrag(const QPoint& at);
    void Walk(QTreeWidgetItem* item, int depth);

    QList<QIcon> m_images;
    bool m_dragEnabled = false;
    bool m_dragging = false;
    QTreeWidgetItem* m_dragItem = nullptr;
    QTreeWidgetItem* m_dropTarget = nullptr;
    QPoint m_pressAt;
    QTreeWidgetItem* m_firstCreated = nullptr;
    QString m_profileFile = QStringLiteral("Contents");
    quint32 m_nextNumber = 1;
    QTreeWidgetItem* m_selectItem = nullptr;
    // While saving.
    class CIniFile* m_saving = nullptr;
    QString m_savingSection;
    int m_saveCount = 0;
    int m_visitDepth = 0;
};

// A tree that hands its commands to a target: a double-click or Enter on an item
// sends the command id, a right click the id + 2.
class CExTreeCtrl : public CETreeCtrl {
    Q_OBJECT
public:
    using Target = std::function<void(int commandId)>;
    explicit CExTreeCtrl(QWidget* parent = nullptr);
    void SetTarget(Target target, int commandId);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Send(int id);
    Target m_target;
    int m_commandId = 0;
};
