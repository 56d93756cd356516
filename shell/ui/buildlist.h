#pragma once
// The list behind the Output and Functions lists: a single-selection list of text
// lines that sends a configured command to the main window on a double-click and
// shows a configured pop-up menu on a right-click. The Functions list keeps its
// lines sorted in byte order, the Output list in arrival order.
#include "foundation/app/output.h"
#include "foundation/app/frameroles.h"

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QTimer>
#include <QListView>
#include <QStringList>

// The lines of a CBuildList, one row each. The lines share their text with
// whoever passed them in: a script's hundred thousand functions cost the list
// one pointer each, not an item object and a copy.
class CLineListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const QStringList& Lines() const { return m_lines; }
    void InsertLine(int row, const QString& text);
    void RemoveLine(int row);
    void Reset(const QStringList& lines);

private:
    QStringList m_lines;
};

class CBuildList : public QListView, public IFunctionsList, public IOutputSink {
    Q_OBJECT
public:
    CBuildList(int controlId, bool sorted, QWidget* parent = nullptr);

    void Configure(int command, int menuId, int subMenu);
    int GetSubMenu() const { return m_subMenu; }

    // Appends (or, when sorted, inserts) the line and brings it to the top of the
    // view. The view is laid out and painted at most once a frame (16 ms), even
    // inside a blocking run, so a line costs the same however long the list is.
    void AddLine(const QString& text) override;
    // Shows the last added line now (the next frame would).
    void FlushLines();
    void Clear() override;
    QString GetSelectedText() const;
    int GetSelectedIndex() const;
    void SelectLine(int index);
    void CopyLine();
    void CopyAll();
    QString GetAllText() const;
    // Where line `index` is drawn in the viewport (empty when there is none).
    QRect LineRect(int index) const;

    // IFunctionsList / IOutputSink
    void ResetContent() override { Clear(); }
    int AddString(const QString& text) override;
    void ResetContentTo(const QList<QString>& texts) override;
    void ResetContentToSorted(const QList<QString>& texts, const QList<QString>& sorted) override;
    void DeleteString(int index) override;
    int GetCount() const override { return int(m_lines.Lines().size()); }
    QString GetText(int index) const override { return m_lines.Lines().value(index); }
    int FindString(const QString& text) const override;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    CLineListModel m_lines;
    bool m_sorted;
    int m_pendingLine = -1;
    QElapsedTimer m_lastFlush;
    QTimer m_flushTimer;
    int m_command = 0;
    int m_menuId = 0;
    int m_subMenu = 0;
};

// Shows sub-menu subMenu of the menu resource at the cursor moved 5 pixels right
// and down; the chosen command goes through the main frame's command routing.
// Returns when the menu has closed.
void ShowListPopupMenu(int menuId, int subMenu, const QPoint& globalPos);
