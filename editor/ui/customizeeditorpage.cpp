/*
 * Edits a private copy of the editor's looks and writes it back only when the page is applied.
 * PreparePage fills the copy and the controls. After that the style, colour and font handlers
 * change the copy at once, while the tab width and the three switches stay in their controls until
 * UpdateData(true) reads them. ApplyPage runs that check first and then CommitSettings, which
 * saves the settings and passes them to the owner. The selected row of the element list decides
 * which style entry the colour box and the bold and italic boxes show and change.
 */
#include "editor/ui/customizeeditorpage.h"
#include "foundation/settings/appsettings.h"

#include "editor/editorpage.h"
#include "foundation/app/resstrings.h"
#include "editor/editorsettings.h"
#include "foundation/ui/bmpbtn.h"
#include "platform/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace {
// The string number and the row run in step: row 3 of the element list takes string 2023 and edits
// m_styles[3]. The order of the strings must therefore match the order of the style entries.
constexpr int IDS_ELEMENT_FIRST = 2020;
constexpr int IDS_PAGE_TITLE = 5000;
constexpr int IDS_PAGE_TOOLTIP = 5001;
// This has to stay Qt::UserRole, because QComboBox::addItem stores its user data under that role
// and PreparePage adds the colours that way.
constexpr int kColorRole = Qt::UserRole;

// A COLORREF keeps red in its lowest byte, the reverse of Qt's QRgb, so the channels are taken out
// one by one. 0x0000FF is red here but would be blue if read as a QRgb.
QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// A colour item: the highlight or window colour, a focus frame one pixel in, and
// the item's colour two pixels further in.
void PaintColorItem(QPainter& painter, QRect rect, const QColor& color, bool selected, bool focused,
                    const QPalette& palette)
{
    // The steps shrink the same rectangle, so their order matters. A 40 by 18 item is filled
    // whole, the frame goes around the inner 38 by 16, and the colour fills the 34 by 12 left in
    // the middle.
    painter.fillRect(rect, selected ? palette.highlight() : palette.base());
    rect.adjust(1, 1, -1, -1);
    if (focused) {
        painter.setPen(QPen(palette.text().color(), 1, Qt::DotLine));
        // A one-pixel pen draws a rectangle one pixel wider and taller than its size, so the right
        // and bottom edges are pulled in to keep the frame within the rectangle.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    rect.adjust(2, 2, -2, -2);
    painter.fillRect(rect, color);
}

// Paints a palette row from the colour in its data alone; the rows have no text.
class CColorItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        PaintColorItem(*painter, option.rect, ToQColor(index.data(kColorRole).toUInt()),
                       option.state & QStyle::State_Selected, option.state & QStyle::State_HasFocus,
                       option.palette);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // With empty text the default size says little about the room a colour needs, so 40 by 18
        // is the least an item gets.
        return QStyledItemDelegate::sizeHint(option, index).expandedTo(QSize(40, 18));
    }
};

// The closed box shows the chosen colour as its list items do.
class CColorCombo : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        option.currentText.clear();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        // Without a current item, as before PreparePage has filled the palette, only the empty box
        // is drawn.
        if (currentIndex() < 0)
            return;
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        PaintColorItem(painter, field, ToQColor(currentData(kColorRole).toUInt()), false, hasFocus(), palette());
    }
};

// The control's number becomes its object name, by which it can be found among the page's
// children.
QCheckBox* MakeCheck(QWidget* parent, int id, const QString& text)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::number(id));
    return box;
}
} // namespace

COXCustomizeEditorPage::COXCustomizeEditorPage(CEditorSettingsOwner* settings, QWidget* parent)
    : CCustomizePage(parent), m_owner(settings)
{
    setObjectName(QString::number(IDD));
    // These values only give the record a defined state until PreparePage copies the real settings
    // over them.
    for (auto& entry : m_settings.m_styles)
        entry = ScintillaStyleEntry();
    m_settings.m_font = ScintillaFont();
    m_settings.m_syntaxColouring = 1;
    m_settings.m_autoIndent = 1;
    m_settings.m_backgroundSpellChecking = 1;
    m_settings.m_tabWidth = 4;

    m_tabWidth = new QLineEdit(this);
    m_tabWidth->setObjectName(QString::number(IDC_TAB_WIDTH));
    m_tabWidth->setMaximumWidth(48);
    m_tabSpin = new QScrollBar(Qt::Vertical, this);
    m_tabSpin->setObjectName(QString::number(IDC_TAB_SPIN));
    // A vertical scroll bar has its minimum at the top by default; turned round, the larger tab
    // widths lie at the top, as on a spin button.
    m_tabSpin->setInvertedControls(true);
    m_tabSpin->setInvertedAppearance(true);
    m_tabSpin->setFixedHeight(m_tabWidth->sizeHint().height());
    // The bar writes into the edit field but not the other way round. The text of the field is
    // what UpdateData reads.
    connect(m_tabSpin, &QScrollBar::valueChanged, this,
            [this](int value) { m_tabWidth->setText(QString::number(value)); });
    auto* tabLabel = new QLabel(QStringLiteral("&Tab Width:"), this);
    tabLabel->setBuddy(m_tabWidth);
    m_autoIndent = MakeCheck(this, IDC_AUTO_INDENT, QStringLiteral("&Auto Indent"));
    m_syntaxColoring = MakeCheck(this, IDC_SYNTAX_COLORING, QStringLiteral("&Syntax Coloring"));
    m_spellChecker = MakeCheck(this, IDC_SPELL_CHECKER, QStringLiteral("S&pell Checker"));
    auto* font = new QPushButton(QStringLiteral("&Font..."), this);
    font->setObjectName(QString::number(IDC_FONT));
    connect(font, &QPushButton::clicked, this, &COXCustomizeEditorPage::OnFont);
    m_fontText = new QLabel(this);
    m_fontText->setObjectName(QString::number(IDC_FONT_TEXT));

    auto* colors = new QGroupBox(QStringLiteral("&Colors"), this);
    m_elements = new QListWidget(colors);
    m_elements->setObjectName(QString::number(IDC_ELEMENTS));
    // After the selection moved: the current row changes first, while the old entry is still selected.
    connect(m_elements, &QListWidget::itemSelectionChanged, this, &COXCustomizeEditorPage::OnElementSelChange);
    m_color = new CColorCombo(colors);
    m_color->setObjectName(QString::number(IDC_COLOR));
    m_color->setItemDelegate(new CColorItemDelegate(m_color));
    // The activated signal comes only from a choice by the user. Setting the index in
    // OnElementSelChange does not raise it, so showing an entry cannot write a colour back into
    // it.
    connect(m_color, &QComboBox::activated, this, &COXCustomizeEditorPage::OnColorSelEndOk);
    m_bold = MakeCheck(colors, IDC_BOLD, QStringLiteral("&Bold"));
    // The clicked signal, unlike toggled, is not sent by setChecked, so moving to another element
    // updates the boxes without changing the record.
    connect(m_bold, &QCheckBox::clicked, this, &COXCustomizeEditorPage::OnBold);
    m_italic = MakeCheck(colors, IDC_ITALIC, QStringLiteral("&Italic"));
    connect(m_italic, &QCheckBox::clicked, this, &COXCustomizeEditorPage::OnItalic);
    m_caret = new CBmpBtn(IDC_CARET, QStringLiteral("W:R0G0B0~"), colors);
    m_caret->setFixedSize(40, 20);
    connect(m_caret, &CBmpBtn::clicked, this, &COXCustomizeEditorPage::OnCaretColor);
    m_background = new CBmpBtn(IDC_BACKGROUND, QStringLiteral("W:R255G255B255~"), colors);
    m_background->setFixedSize(40, 20);
    connect(m_background, &CBmpBtn::clicked, this, &COXCustomizeEditorPage::OnBackgroundColor);

    auto* colorGrid = new QGridLayout(colors);
    colorGrid->addWidget(m_elements, 0, 0, 5, 1);
    colorGrid->addWidget(m_color, 0, 1, 1, 2);
    colorGrid->addWidget(m_bold, 1, 1, 1, 2);
    colorGrid->addWidget(m_italic, 2, 1, 1, 2);
    colorGrid->addWidget(new QLabel(QStringLiteral("Caret"), colors), 3, 1);
    colorGrid->addWidget(m_caret, 3, 2);
    colorGrid->addWidget(new QLabel(QStringLiteral("Background"), colors), 4, 1);
    colorGrid->addWidget(m_background, 4, 2);

    auto* functions = new QGroupBox(QStringLiteral("&Functions"), this);
    auto* switches = new QGridLayout(functions);
    switches->addWidget(tabLabel, 0, 0);
    switches->addWidget(m_tabWidth, 0, 1);
    switches->addWidget(m_tabSpin, 0, 2, Qt::AlignLeft);
    switches->addWidget(m_autoIndent, 1, 0, 1, 3);
    switches->addWidget(m_syntaxColoring, 2, 0, 1, 3);
    switches->addWidget(m_spellChecker, 3, 0, 1, 3);
    switches->addWidget(font, 4, 0);
    switches->addWidget(m_fontText, 4, 1, 1, 3);
    switches->setColumnStretch(3, 1);

    auto* layout = new QGridLayout(this);
    layout->addWidget(functions, 0, 0);
    layout->addWidget(colors, 0, 1);
    layout->setColumnStretch(1, 1);
}

QString COXCustomizeEditorPage::GetTitle() { return LoadStr(IDS_PAGE_TITLE); }
QString COXCustomizeEditorPage::GetTooltip() { return LoadStr(IDS_PAGE_TOOLTIP); }
QString COXCustomizeEditorPage::GetGroup() { return QStringLiteral("Customize"); }

void COXCustomizeEditorPage::PreparePage()
{
    // The owner is held by a QPointer and may be null or already destroyed; the current settings
    // then take its place.
    m_settings.CopyFrom(m_owner ? m_owner->Get().m_looks : CurrentEditorSettings().m_looks);
    // Setting the range can move the bar's value and so write into the tab width field.
    // UpdateData(false) further down puts the record's width back.
    m_tabSpin->setRange(kMinTabWidth, kMaxTabWidth);
    m_color->clear();
    // The text stays empty and the colour travels as item data, which the delegate, the closed box
    // and OnColorSelEndOk read back as an unsigned number.
    for (int i = 0; i < kEditorPaletteSize; ++i)
        m_color->addItem(QString(), uint(EditorPaletteColor(i)));
    m_elements->clear();
    for (int i = 0; i < kEditorPageElements; ++i)
        m_elements->addItem(LoadStr(IDS_ELEMENT_FIRST + i));
    SetButtonColorCode(*m_background, m_settings.m_styles[ELEM_BACKGROUND].color);
    SetButtonColorCode(*m_caret, m_settings.m_styles[ELEM_CARET].color);
    m_elements->setCurrentRow(0);
    OnElementSelChange();
    ShowFontText();
    UpdateData(false);
    // From here on ApplyPage takes the controls seriously, so this comes after they have all been
    // filled.
    SetPrepared();
}

bool COXCustomizeEditorPage::UpdateData(bool toRecord)
{
    if (!toRecord) {
        m_tabWidth->setText(QString::number(m_settings.m_tabWidth));
        // The bar limits its value to its range. Without the blocker a stored width above
        // kMaxTabWidth would come back through valueChanged as the maximum and replace the stored
        // number just put in the field.
        const QSignalBlocker block(m_tabSpin);
        m_tabSpin->setValue(m_settings.m_tabWidth);
        m_autoIndent->setChecked(m_settings.m_autoIndent != 0);
        m_syntaxColoring->setChecked(m_settings.m_syntaxColouring != 0);
        m_spellChecker->setChecked(m_settings.m_backgroundSpellChecking != 0);
        return true;
    }
    int width = 0;
    // The width is the only input that can be refused, so it is checked before anything is
    // written. A refusal leaves the record as it was and puts the user back in the field with the
    // text selected.
    if (!ParseTabWidth(m_tabWidth->text(), width)) {
        platform::MessageBox(QStringLiteral("Please enter an integer between %1 and %2.").arg(kMinTabWidth).arg(kMaxTabWidth),
                             MB_OK | MB_ICONEXCLAMATION);
        m_tabWidth->setFocus();
        m_tabWidth->selectAll();
        return false;
    }
    m_settings.m_tabWidth = width;
    m_settings.m_autoIndent = m_autoIndent->isChecked() ? 1 : 0;
    m_settings.m_syntaxColouring = m_syntaxColoring->isChecked() ? 1 : 0;
    m_settings.m_backgroundSpellChecking = m_spellChecker->isChecked() ? 1 : 0;
    return true;
}

bool COXCustomizeEditorPage::ApplyPage()
{
    // A page that was never displayed holds only the constructor's defaults, and saving those
    // would overwrite the user's settings. It counts as applied so that it does not hold up the
    // dialog.
    if (!IsPrepared())
        return true;
    if (!UpdateData(true))
        return false;
    CommitSettings();
    return true;
}

bool COXCustomizeEditorPage::OnManagerClose(bool ok)
{
    return !ok || ApplyPage();
}

void COXCustomizeEditorPage::CommitSettings()
{
    // Starting from the full current settings keeps the parts this page does not edit, since only
    // m_looks is replaced. The change to unused colours below is made to this local copy, not to
    // the page's record.
    CEditorSettings settings = m_owner ? m_owner->Get() : CurrentEditorSettings();
    settings.m_looks.CopyFrom(m_settings);
    // What reading the section back would give the keyless kinds.
    settings.m_looks.ColourUnusedAsDefault();
    settings.Save(theSettings);
    // The settings are saved even when the owner is gone; only handing them over is skipped.
    if (m_owner)
        m_owner->Set(settings);
}

// Returns the row of the first selected item, which is also its index in m_styles, or -1 when
// nothing is selected. Callers must test for -1 before indexing.
int COXCustomizeEditorPage::SelectedElement() const
{
    const QList<QListWidgetItem*> selected = m_elements->selectedItems();
    return selected.isEmpty() ? -1 : m_elements->row(selected.first());
}

void COXCustomizeEditorPage::OnElementSelChange()
{
    const int s = SelectedElement();
    if (s < 0)
        return;
    const ScintillaStyleEntry& entry = m_settings.m_styles[s];
    m_bold->setChecked(entry.bold != 0);
    m_italic->setChecked(entry.italic != 0);
    // A stored colour need not be in the palette, so the box shows the closest one. The record
    // keeps the exact colour until the user picks another.
    m_color->setCurrentIndex(NearestPaletteIndex(entry.color));
}

void COXCustomizeEditorPage::OnColorSelEndOk()
{
    const int s = SelectedElement();
    if (s >= 0 && m_color->currentIndex() >= 0)
        m_settings.m_styles[s].color = COLORREF(m_color->currentData(kColorRole).toUInt());
}

void COXCustomizeEditorPage::OnBold()
{
    const int s = SelectedElement();
    if (s >= 0)
        m_settings.m_styles[s].bold = m_bold->isChecked() ? 1 : 0;
}

void COXCustomizeEditorPage::OnItalic()
{
    const int s = SelectedElement();
    if (s >= 0)
        m_settings.m_styles[s].italic = m_italic->isChecked() ? 1 : 0;
}

// Writes the fixed background entry, whichever element is selected in the list; OnCaretColor does
// the same for the caret.
void COXCustomizeEditorPage::OnBackgroundColor()
{
    m_settings.m_styles[ELEM_BACKGROUND].color = ChooseButtonColor(*m_background);
}

void COXCustomizeEditorPage::OnCaretColor()
{
    m_settings.m_styles[ELEM_CARET].color = ChooseButtonColor(*m_caret);
}

void COXCustomizeEditorPage::OnFont()
{
    QFont initial(m_settings.m_font.lfFaceName);
    const int points = EditorFontHeightToPoints(m_settings.m_font.lfHeight);
    // QFont accepts only point sizes above zero; otherwise the dialog opens with the font's
    // default size.
    if (points > 0)
        initial.setPointSize(points);
    QFontDialog dialog(initial, this);
    dialog.setObjectName(QStringLiteral("FontDialog"));
    dialog.setOptions(QFontDialog::DontUseNativeDialog | QFontDialog::MonospacedFonts);
    if (platform::Prompt().ExecDialog(dialog) == QDialog::Accepted) {
        const QFont chosen = dialog.currentFont();
        m_settings.m_font.lfFaceName = chosen.family().left(ScintillaFont::kMaxFaceLength);
        // A font whose size was set in pixels reports a point size of -1. The size from before the
        // dialog is then kept, and the height is worked out from that.
        const int size = chosen.pointSize() > 0 ? chosen.pointSize() : points;
        m_settings.m_font.lfHeight = EditorPointsToFontHeight(size);
    }
    // After a cancelled dialog the record is unchanged, so this just shows the same text again.
    ShowFontText();
}

void COXCustomizeEditorPage::ShowFontText()
{
    m_fontText->setText(QStringLiteral("%1, %2 pt")
                            .arg(m_settings.m_font.lfFaceName)
                            .arg(EditorFontHeightToPoints(m_settings.m_font.lfHeight)));
}
