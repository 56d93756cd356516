#pragma once
// The debugger's windows: Stack Frames, Variables and Watch (modeless, hidden on
// Close, placements kept in the settings), and the Breakpoints and Connect Debugger
// dialogs. Values come from the session the windows are given (the debugger
// commands own it); an object's members are read when its item opens, so a cyclic
// object never expands without end. The windows know nothing of the commands: what
// they do to the session beyond reading it comes in as callbacks.
#include "langtools/debugwatchlist.h"
#include "langtools/jsdebugger.h"

#include <QDialog>
#include <QTreeWidget>

#include <functional>

class CScintillaMDIView;
class QComboBox;
class QCheckBox;
class QListWidget;
class QPushButton;

// What the windows are given by the owner of the debugging session.
struct DebugWindowSession {
    CJSDebugger& debugger;
    CDebugWatchList& watches;
    // Counts the breaks shown: object ids of an older break are no longer valid.
    std::function<int()> breakGeneration;
    // Add to Watch of the windows: the owner adds it and shows the Watch window.
    std::function<void(const QString&)> addWatch;
    // The file of a document address (the local server's addresses below its root).
    std::function<QString(const QString&)> documentPath;
    // Every enabled-breakpoint marker of the open code documents becomes a session breakpoint.
    std::function<void()> setBreakpoints;
};

// A two-column tree ("Variable", "Value") of values of the current break.
class CDebugValueTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit CDebugValueTree(const DebugWindowSession& session, QWidget* parent = nullptr);
    void Clear();
    // Appends an item; an object's members are read when its item opens.
    QTreeWidgetItem* AddValue(QTreeWidgetItem* parent, const QString& name, const CJSDebugger::DebugValue& value);
    // The locals of a frame of the current break.
    void FillLocals(int frame);
    QString SelectedName() const;

private:
    void FillMembers(QTreeWidgetItem* item);
    void OnExpanded(QTreeWidgetItem* item);

    const DebugWindowSession& m_session;
    int m_generation = 0; // the break whose object ids the items hold
};

// Base of the three windows: tree 346, Close 8, placement in a settings section.
class CDebugWindow : public QDialog {
    Q_OBJECT
public:
    CDebugWindow(const DebugWindowSession& session, int id, const QString& caption, const QString& section, QWidget* parent);
    CDebugValueTree* Tree() const { return m_tree; }
    void ShowPanel(bool visible);

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    virtual void OnShown() {}
    QPushButton* AddButton(int id, const QString& text);
    void StorePlacement();

    const DebugWindowSession& m_session;
    CDebugValueTree* m_tree;
    class QHBoxLayout* m_buttons;
    QString m_section;
    bool m_initialised = false;
};

class CStackFramesDialog : public CDebugWindow {
    Q_OBJECT
public:
    CStackFramesDialog(const DebugWindowSession& session, QWidget* parent);
    void RefreshFrames();
    void FillFrameVariables();
    void OnShowMe();

protected:
    void OnShown() override { RefreshFrames(); }

private:
    QComboBox* m_frames;
};

class CVariablesDialog : public CDebugWindow {
    Q_OBJECT
public:
    CVariablesDialog(const DebugWindowSession& session, QWidget* parent);
    void Refresh(bool explicitRefresh);
    bool IsAuto() const;

protected:
    void OnShown() override { Refresh(false); }

private:
    QCheckBox* m_auto;
    QPushButton* m_update;
};

class CWatchDlg : public CDebugWindow {
    Q_OBJECT
public:
    CWatchDlg(const DebugWindowSession& session, QWidget* parent);
    void AddWatch(const QString& name);
    // The watches again from the session's list, evaluated when at a break.
    void Refresh();
    void OnRemove();
    void OnRemoveAll();

protected:
    void OnShown() override { Refresh(); }

private:
    int m_fill = 0; // a newer fill or a removal drops the answers of an older one
};

// The breakpoint markers of the open code documents with a check box for enabled.
class CBreakpointsDlg : public QDialog {
    Q_OBJECT
public:
    CBreakpointsDlg(const DebugWindowSession& session, QWidget* parent);
    void accept() override;

private:
    void UpdateButtons();
    void SetAllChecked(bool checked);
    void OnShowMe();

    const DebugWindowSession& m_session;
    QListWidget* m_list;
};

// The applications with their documents; OK is enabled for a document item.
class CApplicationsDialog : public QDialog {
    Q_OBJECT
public:
    CApplicationsDialog(CJSDebugger& debugger, QWidget* parent);
    // The application of the chosen document, or -1.
    int SelectedApplication() const { return m_selected; }

private:
    QTreeWidget* m_tree;
    int m_selected = -1;
};

// "path [n]" items of every marker 1 (checked) and 2 of the open code documents, sorted.
QList<QPair<QString, bool>> CollectBreakpointEntries();
// The markers again from the items; the session's breakpoints follow when connected.
void ApplyBreakpointEntries(const DebugWindowSession& session, const QList<QPair<QString, bool>>& entries);
// The code views of the open documents, in template and document order.
QList<CScintillaMDIView*> OpenCodeViews();
// The code view of the open document with that path (compared without case as a
// second try: the debugger lower-cases paths), or nullptr.
CScintillaMDIView* FindEditorView(const QString& path);
// Activates the code view of the file and blinks marker 3 on the line; false when not open.
bool GoToLineAndFlash(const QString& path, int line);
