#pragma once
// The property list: a two-column list (name, value) with in-place editors and a
// movable divider, and the modal dialog that asks for the values of a property
// spec (the field header of code templates).
#include "foundation/settings/propertyitem.h"

#include <QAbstractScrollArea>
#include <QDialog>
#include <QList>
#include <QPointer>

class QComboBox;
class QLineEdit;
class QPushButton;

class CPropertyList : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 20;

    explicit CPropertyList(QWidget* parent = nullptr);
    ~CPropertyList() override;

    // Adds a row for the item, which the list then owns; returns its row.
    int AddItem(CPropertyItem* item);
    // A plain text row without an item.
    int AddString(const QString& text);
    // Hides the browse button, empties the list and deletes the items.
    void ClearItems();
    int GetCount() const { return static_cast<int>(m_rows.size()); }
    // The item of the row, nullptr for a plain row.
    CPropertyItem* GetItem(int row) const;
    // The items in row order.
    QList<CPropertyItem*> Items() const;

    int GetDivider() const { return m_divider; }
    // The row's rectangle in the viewport.
    QRect RowRect(int row) const;
    // Makes the row current and opens its editor, as a click on it does.
    void SelectRow(int row);
    // The "..." button on the right 25 pixels of the current row.
    void ShowBrowseButton();
    // Runs the colour, font or file choice of the current row's item.
    void OnBrowse();

signals:
    void ValueChanged(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        QString text;
        CPropertyItem* item = nullptr;
    };
    void UpdateScrollRange();
    int RowAt(int y) const;
    QRect ValueRect(int row) const;
    void HideEditors();
    void OpenEditor(int row);
    void StoreValue(const QString& value);
    bool NearDivider(int x) const;

    QList<Row> m_rows;
    QComboBox* m_combo = nullptr;
    QLineEdit* m_edit = nullptr;
    QPushButton* m_browse = nullptr;
    int m_current = -1;
    int m_previous = -1;
    int m_divider = 0;
    int m_trackX = -1;
    bool m_tracking = false;
};

// "Code Template Properties" (template 5150): the list over the client area with
// OK and Cancel below it, shrunk to fit fewer than ten items.
class CPropertyListDlg : public QDialog {
    Q_OBJECT
public:
    CPropertyListDlg(const QString& spec, QWidget* parent = nullptr);

    CPropertyList* GetList() const { return m_list; }

private:
    QString m_spec;
    CPropertyList* m_list;
};

// Makes template field headers ask through CPropertyListDlg (run through the
// prompt service); called once at start-up.
void InstallPropertyListPrompter();
