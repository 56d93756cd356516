#pragma once
// The HTML style bar: a toolbar whose first three slots hold the block-format,
// font-name and font-size combo boxes. Accepting a combo's choice sends its id
// through the frame's command routing to the active view.
#include <QToolBar>

class QComboBox;
class CMDIFrameWnd;

class CStyleBar : public QToolBar {
    Q_OBJECT
public:
    explicit CStyleBar(CMDIFrameWnd* frame);
    // Builds the bar from toolbar resource 144; false when the resource is missing.
    bool Create();

    QComboBox* BlockFormat() const { return m_blockFormat; }
    QComboBox* FontName() const { return m_fontName; }
    QComboBox* FontSize() const { return m_fontSize; }

    // The bar's own update step, run on the frame's idle tick.
    void OnUpdateCmdUI();

    static const QStringList& BlockFormatItems();
    static const QList<int>& FontSizes();

private:
    QComboBox* MakeCombo(int id, int width, bool editable, bool sorted);

    CMDIFrameWnd* m_frame;
    QComboBox* m_blockFormat = nullptr;
    QComboBox* m_fontName = nullptr;
    QComboBox* m_fontSize = nullptr;
};
