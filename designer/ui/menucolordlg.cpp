/*
 * Edits a colour scheme held in m_scheme and shows it on sample buttons arranged like an open
 * menu. A click on a sample leads to PickColor, which changes one entry of the scheme's colour
 * array; ApplyColors then repaints the samples from that array, so the scheme is the master copy
 * and the buttons only mirror it. SetFolder has to come before DoModal, because loading and saving
 * both use m_folder. Presets are read and written at once, while the folder's own colours are
 * written only when the dialog is accepted.
 */
#include "designer/ui/menucolordlg.h"

#include "designer/webmenu_ids.h"
#include "foundation/text/colortext.h"
#include "foundation/ui/getstr.h"
#include "platform/prompt.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace webmenu;

namespace {

// A COLORREF keeps red in its lowest byte and blue above green, the reverse of Qt's packed colour.
// Pure red is 0x0000FF here, and handing that number straight to QColor would show blue, so the
// channels are passed one by one.
QColor ToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// The reverse of ToQColor. COLORREF has no alpha channel, so any transparency of the colour is
// dropped.
COLORREF FromQColor(const QColor& c)
{
    return RGB(c.red(), c.green(), c.blue());
}

} // namespace

CMenuColorDlg::CMenuColorDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(IDD_WEBMENU_COLORS));
    setWindowTitle(QStringLiteral("Web Menu Color Scheme"));
    const struct {
        int level;
        int id;
        const char* caption;
    } samples[] = {{0, IDC_SAMPLE0_HIGHLIGHT, "Highlighted"},
                   {0, IDC_SAMPLE0_ITEM1, "Item1"},
                   {0, IDC_SAMPLE0_ITEMS, "Item3   Item4   Item5   Item6   Item7 "},
                   {1, IDC_SAMPLE1_HIGHLIGHT, "Highlighted"},
                   {1, IDC_SAMPLE1_ITEM8, "Item8"},
                   {1, IDC_SAMPLE1_ITEM9, "Item9"},
                   {1, IDC_SAMPLE1_ITEM11, "Item11"},
                   {2, IDC_SAMPLE2_HIGHLIGHT, "Highlighted"},
                   {2, IDC_SAMPLE2_ITEM12, "Item12"},
                   {2, IDC_SAMPLE2_ITEM13, "Item13"},
                   {2, IDC_SAMPLE2_ITEM15, "Item15"}};
    auto* grid = new QGridLayout;
    grid->setSpacing(0);
    // The order of the table matters: the first entry of a level becomes its highlighted sample,
    // and ApplyColors relies on finding it at index 0.
    for (const auto& s : samples) {
        auto* button = new QPushButton(QString::fromLatin1(s.caption), this);
        button->setObjectName(QString::number(s.id));
        button->setFlat(true);
        button->setAutoFillBackground(true);
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then
        // open the colour picker instead of confirming the dialog.
        button->setAutoDefault(false);
        const int level = s.level;
        // Read before the button is appended below, so it is true just for the first sample of a
        // level.
        const bool highlighted = m_samples[level].isEmpty();
        connect(button, &QPushButton::clicked, this, [this, level, highlighted] { PickColor(level, highlighted); });
        // Each level starts one row lower than the one to its left, as an opened submenu would.
        // The first sample of level 2 lands in row 0 + 2, column 2, and the next one in row 3.
        grid->addWidget(button, m_samples[level].size() + level, level, 1, 1);
        m_samples[level] << button;
    }

    auto* hint = new QLabel(QStringLiteral("Click on the item to change its color"), this);
    hint->setObjectName(QString::number(IDC_COLOR_HINT));
    m_text = new QRadioButton(QStringLiteral("Text"), this);
    m_text->setObjectName(QString::number(IDC_TARGET_TEXT));
    m_background = new QRadioButton(QStringLiteral("Background"), this);
    m_background->setObjectName(QString::number(IDC_TARGET_BACKGROUND));
    m_background->setChecked(true);

    m_presets = new QComboBox(this);
    m_presets->setObjectName(QString::number(IDC_PRESETS));
    // activated fires only when the user picks an entry. The setCurrentIndex calls in
    // FillPresetList and SavePreset therefore do not load a preset over the current colours.
    connect(m_presets, QOverload<int>::of(&QComboBox::activated), this, &CMenuColorDlg::OnPresetChosen);
    auto* savePreset = new QPushButton(QStringLiteral("Save as pre-set"), this);
    savePreset->setObjectName(QString::number(IDC_SAVE_PRESET));
    savePreset->setAutoDefault(false);
    connect(savePreset, &QPushButton::clicked, this, &CMenuColorDlg::SavePreset);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QString::number(IDOK));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QString::number(IDCANCEL));
    connect(buttons, &QDialogButtonBox::accepted, this, &CMenuColorDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* target = new QHBoxLayout;
    target->addWidget(m_text);
    target->addWidget(m_background);
    target->addStretch();
    auto* presets = new QHBoxLayout;
    presets->addWidget(new QLabel(QStringLiteral("Select pre-set scheme"), this));
    presets->addWidget(m_presets, 1);
    presets->addWidget(savePreset);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(hint);
    layout->addLayout(target);
    layout->addLayout(presets);
    layout->addWidget(buttons);
}

// When the folder yields no colours, the samples keep the look they were built with until a colour
// or preset is chosen.
void CMenuColorDlg::OnInitDialog()
{
    FillPresetList();
    if (m_scheme.LoadColors(m_folder))
        ApplyColors();
}

int CMenuColorDlg::DoModal()
{
    OnInitDialog();
    return platform::Prompt().ExecDialog(*this);
}

void CMenuColorDlg::FillPresetList()
{
    m_presets->clear();
    m_presets->addItems(CMenuColorScheme::ListPresets());
    // Adding items to an empty combo box selects the first one; -1 undoes that, so no preset
    // appears to be in use.
    m_presets->setCurrentIndex(-1);
}

void CMenuColorDlg::ApplyColors()
{
    for (int level = 0; level < 3; ++level) {
        for (int i = 0; i < m_samples[level].size(); ++i) {
            // Entries of one kind lie next to each other by level: the highlighted sample of level
            // 2 uses High0 + 2, its other samples Back0 + 2. The text colour is shared by all
            // samples of a level.
            const COLORREF face = m_scheme.colors[(i == 0 ? CMenuColorScheme::High0 : CMenuColorScheme::Back0) + level];
            QPalette p = m_samples[level][i]->palette();
            p.setColor(QPalette::Button, ToQColor(face));
            p.setColor(QPalette::Window, ToQColor(face));
            p.setColor(QPalette::ButtonText, ToQColor(m_scheme.colors[CMenuColorScheme::Text0 + level]));
            m_samples[level][i]->setPalette(p);
        }
    }
}

// The Text choice wins over highlighted, since a level has a single text colour. With Background
// chosen, a click on the "Highlighted" sample of level 1 edits High0 + 1 and a click on "Item8"
// edits Back0 + 1.
void CMenuColorDlg::PickColor(int level, bool highlighted)
{
    int index = CMenuColorScheme::Text0 + level;
    if (!m_text->isChecked())
        index = (highlighted ? CMenuColorScheme::High0 : CMenuColorScheme::Back0) + level;
    QColorDialog picker(ToQColor(m_scheme.colors[index]), this);
    picker.setObjectName(QStringLiteral("colorpicker"));
    if (platform::Prompt().ExecDialog(picker) == IDOK)
        m_scheme.colors[index] = FromQColor(picker.currentColor());
    ApplyColors();
}

void CMenuColorDlg::OnPresetChosen(int index)
{
    if (index < 0)
        return;
    m_scheme.LoadPreset(m_presets->itemText(index));
    ApplyColors();
}

void CMenuColorDlg::SavePreset()
{
    const int selected = m_presets->currentIndex();
    // The selected preset's name is offered as the default, which makes updating an existing
    // preset quick.
    CGetStr prompt(QStringLiteral("Enter name of pre-set"), selected >= 0 ? m_presets->itemText(selected) : QString(),
                   this);
    if (prompt.DoModal() != IDOK)
        return;
    const QString name = prompt.GetText();
    m_scheme.SavePreset(name);
    // The list is rebuilt to include the new name and comes back with nothing selected, so the
    // entry has to be looked up again by its text.
    FillPresetList();
    for (int i = 0; i < m_presets->count(); ++i) {
        if (m_presets->itemText(i).startsWith(name, Qt::CaseInsensitive)) {
            m_presets->setCurrentIndex(i);
            break;
        }
    }
}

// Saves before closing. Cancel goes to QDialog::reject instead and leaves the folder's colours as
// they were.
void CMenuColorDlg::accept()
{
    m_scheme.SaveColors(m_folder);
    QDialog::accept();
}
