#pragma once
// The base of resizable dialogs: the size a dialog has when it is initialised is
// its minimum size; each control registered with a pair of constraints follows the
// growth of the dialog (new edge = initial edge + factor x growth); the geometry
// can be kept in a settings store; an Apply button (id 12321) commits without
// closing. Controls are placed by hand (no Qt layout) and found by their numeric
// objectName.
#include <QDialog>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

class CIniFile;
class CNSFlexDialog;

class CNSFlexHorizontalConstraint {
public:
    CNSFlexHorizontalConstraint(float left, float right) : m_left(left), m_right(right) {}
    virtual ~CNSFlexHorizontalConstraint() = default;
    virtual CNSFlexHorizontalConstraint* Clone() const { return new CNSFlexHorizontalConstraint(*this); }
    virtual void Prepare(CNSFlexDialog*, int /*initialWidth*/) {}
    float Left() const { return m_left; }
    float Right() const { return m_right; }

    static const CNSFlexHorizontalConstraint Fixed;
    static const CNSFlexHorizontalConstraint Move;
    static const CNSFlexHorizontalConstraint Stretch;

private:
    float m_left, m_right;
};

class CNSFlexVerticalConstraint {
public:
    CNSFlexVerticalConstraint(float top, float bottom) : m_top(top), m_bottom(bottom) {}
    virtual ~CNSFlexVerticalConstraint() = default;
    virtual CNSFlexVerticalConstraint* Clone() const { return new CNSFlexVerticalConstraint(*this); }
    virtual void Prepare(CNSFlexDialog*, int /*initialHeight*/) {}
    float Top() const { return m_top; }
    float Bottom() const { return m_bottom; }

    static const CNSFlexVerticalConstraint Fixed;
    static const CNSFlexVerticalConstraint Move;
    static const CNSFlexVerticalConstraint Stretch;

private:
    float m_top, m_bottom;
};

struct CNSFlexConstraintEntry {
    int id = 0;
    QRect initial; // in the dialog's co-ordinates
    std::unique_ptr<CNSFlexHorizontalConstraint> horizontal;
    std::unique_ptr<CNSFlexVerticalConstraint> vertical;
    bool Capture(CNSFlexDialog* dialog, int initialWidth, int initialHeight);
};

class CNSFlexConstraintList {
public:
    explicit CNSFlexConstraintList(CNSFlexDialog* dialog) : m_dialog(dialog) {}
    virtual ~CNSFlexConstraintList() = default;
    void SetInitialSize(int width, int height);
    void Add(int id, const CNSFlexHorizontalConstraint& h, const CNSFlexVerticalConstraint& v);
    // Places every control for the client size; shrinking below the initial size
    // puts them back where they started.
    void Resize(int width, int height);

private:
    bool CaptureInitialRects();

    CNSFlexDialog* m_dialog;
    int m_initialWidth = 0;
    int m_initialHeight = 0;
    std::vector<std::unique_ptr<CNSFlexConstraintEntry>> m_entries;
    bool m_captured = false;
};

class CNSFlexDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kApplyId = 12321;

    CNSFlexDialog(int templateId, QWidget* parent, int applyParam = 0);
    ~CNSFlexDialog() override;

    // Runs OnInitDialog once; the first show does it when nobody did before.
    void InitDialog();
    void AddConstraint(int id, const CNSFlexHorizontalConstraint& h, const CNSFlexVerticalConstraint& v);
    void SetPlacementStore(CIniFile* store, const QString& section);
    // From the store's "x", "y", "w", "h"; missing values keep the current ones and
    // the result is kept on the available screen.
    void RestorePlacement();
    void SavePlacement();
    // Enables (or disables) the Apply button.
    void SetModified(bool modified);
    bool IsModified() const { return m_modified; }
    // Commits the dialog's values; false keeps it open.
    virtual bool ApplyData(int applyParam);
    virtual void SetApplyParam(int param) { m_applyParam = param; }
    int GetApplyParam() const { return m_applyParam; }
    QSize GetMinTrackSize() const { return m_minTrack; }

    void accept() override;
    void OnApply();

protected:
    // Derived dialogs call the base first, then AddConstraint and, with a store,
    // SetPlacementStore and RestorePlacement.
    virtual bool OnInitDialog();
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    CIniFile* m_store = nullptr;
    QString m_section;
    CNSFlexConstraintList m_constraints;
    QSize m_minTrack;
    bool m_modified = false;
    int m_applyParam;
    bool m_initialised = false;
};
