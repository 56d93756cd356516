/*
 * Builds a toolbar from three combo boxes and the buttons that follow them in the toolbar
 * resource. Create must succeed before OnUpdateCmdUI runs, because the combos don't exist until
 * then and the update step uses them unchecked. A user's choice in a combo runs the combo's own id
 * as a command on the frame, while the code here changes the combos without running one.
 */
#include "shell/ui/stylebar.h"
#include "editor/editor_ids.h"
#include "shell/shell_ids.h"

#include "platform/resourcedata.h"
#include "platform/ui/mdiframe.h"
#include "platform/ui/resourceloader.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QMdiSubWindow>

CStyleBar::CStyleBar(CMDIFrameWnd* frame) : QToolBar(frame), m_frame(frame)
{
    setObjectName(QString::number(IDW_STYLE_BAR));
    setWindowTitle(QStringLiteral("HTML Style Toolbar"));
    setIconSize(QSize(16, 16));
}

const QStringList& CStyleBar::BlockFormatItems()
{
    static const QStringList items{"Normal",    "Heading 1", "Heading 2", "Heading 3", "Heading 4",
                                   "Heading 5", "Heading 6", "Formatted", "Address"};
    return items;
}

const QList<int>& CStyleBar::FontSizes()
{
    static const QList<int> sizes{8, 10, 12, 14, 18, 24, 36};
    return sizes;
}

// The id serves as object name and as the command to execute. The sorted argument is merely
// recorded as a property; the order of the items is up to whoever fills the combo.
QComboBox* CStyleBar::MakeCombo(int id, int width, bool editable, bool sorted)
{
    auto* combo = new QComboBox(this);
    combo->setObjectName(QString::number(id));
    combo->setEditable(editable);
    combo->setFixedWidth(width);
    combo->setMaxVisibleItems(12);
    // Text typed into an editable combo doesn't become a new item of its list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setFocusPolicy(Qt::StrongFocus);
    combo->setProperty("sorted", sorted);
    // The choice reaches the active view as the combo's command once accepted.
    connect(combo, QOverload<int>::of(&QComboBox::activated), this, [this, id] { m_frame->ExecuteCommand(id); });
    return combo;
}

bool CStyleBar::Create()
{
    // The first three buttons of the resource are placeholders for the combos, so fewer than three
    // means failure, before any widget is made.
    QList<platform::ToolbarButtonData> buttons;
    if (!platform::LoadToolbarResource(IDR_TOOLBAR_STYLE, buttons) || buttons.size() < 3)
        return false;
    m_blockFormat = MakeCombo(IDC_STYLE_BLOCK_FORMAT, 80, true, false);
    m_fontName = MakeCombo(ID_STYLEBAR_FONT_NAME, 150, true, true);
    m_fontSize = MakeCombo(ID_STYLEBAR_FONT_SIZE, 50, false, false);
    addWidget(m_blockFormat);
    addWidget(m_fontName);
    addWidget(m_fontSize);
    // The rest of the buttons start at index 3, after the placeholders.
    platform::FillToolBar(this, buttons.mid(3), m_frame);

    m_blockFormat->addItems(BlockFormatItems());
    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    m_fontName->addItems(families);
    for (int size : FontSizes())
        m_fontSize->addItem(QString::asprintf("%d", size));
    // Adding items to an empty combo selects the first one; the combos are to start blank instead.
    // Setting the index in code doesn't emit activated, so no command runs.
    for (QComboBox* combo : {m_blockFormat, m_fontName, m_fontSize}) {
        combo->setCurrentIndex(-1);
        if (combo->isEditable())
            combo->clearEditText();
    }
    return true;
}

void CStyleBar::OnUpdateCmdUI()
{
    CMDIChildWnd* child = m_frame->MDIGetActive();
    // A child window without an active view has no formatting to show. The first combo's enabled
    // state stands for all three, so later ticks skip the work once they are disabled.
    if (child && !child->GetActiveView() && m_blockFormat->isEnabled()) {
        for (QComboBox* combo : {m_blockFormat, m_fontName, m_fontSize}) {
            combo->setCurrentIndex(-1);
            if (combo->isEditable())
                combo->clearEditText();
            combo->setEnabled(false);
        }
    }
}
