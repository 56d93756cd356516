/*
 * Shows named values in a two-column list and edits them in place or through colour, font and file
 * dialogs. Selecting a row sets m_current and opens the editor for the item's type; the editors
 * and dialogs pass their result to StoreValue, which writes it into that current item.
 * CPropertyListDlg fills the list from a parsed spec, and the prompter at the end runs the dialog
 * and hands the names and values back on OK. Editing works on the dialog's own copies, so Cancel
 * needs no undo.
 */
#include "foundation/ui/propertylistdlg.h"
#include "platform/ui/dialogbuttons.h"

#include "foundation/files/appfolder.h"
#include "foundation/text/colortext.h"
#include "foundation/files/pathutil.h"
#include "foundation/text/textbuffer.h"
#include "platform/prompt.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

namespace {

// These numbers become the object names of the dialog and its controls.
constexpr int kDialogTemplate = 5150;
constexpr int kListControl = 5151;
constexpr int kComboControl = 712;
constexpr int kEditControl = 713;
constexpr int kBrowseControl = 714;
// Template size for ten rows and more; fewer rows shrink it.
constexpr int kDialogWidth = 260;
constexpr int kFullRows = 10;

// The folder the file picker starts in when the item names none; shared by all
// property lists of the run.
QString& RememberedFolder()
{
    // Returned by reference so that OnBrowse can store the folder of the last picked file here. An
    // empty value falls back to the application folder on the next call.
    static QString folder;
    if (folder.isEmpty())
        folder = GetAppFolder();
    return folder;
}

QColor ColorFromText(const QString& text)
{
    const COLORREF c = RgbTextToColor(text);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

QFont EditorFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    return font;
}

} // namespace

CPropertyList::CPropertyList(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName(QString::number(kListControl));
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, move events arrive only while a button is down, and the cursor could not
    // change when the mouse merely passes over the divider.
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

CPropertyList::~CPropertyList()
{
    // The list owns its items. Rows made by AddString hold a null item, which delete accepts.
    for (const Row& row : m_rows)
        delete row.item;
}

// Takes ownership of the item, which must come from new and must not be deleted by the caller.
// Returns the index of the new row.
int CPropertyList::AddItem(CPropertyItem* item)
{
    m_rows.append(Row{QString(), item});
    UpdateScrollRange();
    viewport()->update();
    return GetCount() - 1;
}

int CPropertyList::AddString(const QString& text)
{
    m_rows.append(Row{text, nullptr});
    UpdateScrollRange();
    viewport()->update();
    return GetCount() - 1;
}

void CPropertyList::ClearItems()
{
    if (m_browse)
        m_browse->hide();
    // The editors belong to the current row, so they are hidden before its item is deleted.
    // Pointers obtained earlier from GetItem or Items are invalid after this call.
    HideEditors();
    for (const Row& row : m_rows)
        delete row.item;
    m_rows.clear();
    m_current = m_previous = -1;
    UpdateScrollRange();
    viewport()->update();
}

CPropertyItem* CPropertyList::GetItem(int row) const
{
    // Null means either a row out of range or a text-only row; callers such as StoreValue and
    // OpenEditor rely on this to ignore both.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).item : nullptr;
}

QList<CPropertyItem*> CPropertyList::Items() const
{
    QList<CPropertyItem*> items;
    for (const Row& row : m_rows)
        if (row.item)
            items << row.item;
    return items;
}

QRect CPropertyList::RowRect(int row) const
{
    // Gives viewport coordinates: scrolling down by one row height moves row 1 to the top and
    // gives row 0 a negative top.
    return QRect(0, row * kRowHeight - verticalScrollBar()->value(), viewport()->width(), kRowHeight);
}

QRect CPropertyList::ValueRect(int row) const
{
    QRect rect = RowRect(row);
    rect.setLeft(m_divider);
    return rect;
}

int CPropertyList::RowAt(int y) const
{
    const int row = (y + verticalScrollBar()->value()) / kRowHeight;
    // The sign of y needs its own test: integer division rounds towards zero, so a y slightly
    // above the viewport would otherwise give row 0 in an unscrolled list.
    return y >= 0 && row < GetCount() ? row : -1;
}

void CPropertyList::UpdateScrollRange()
{
    const int total = GetCount() * kRowHeight;
    // When all rows fit, the range is 0 to 0 and the scroll bar disappears under its as-needed
    // policy. The range depends on both the row count and the viewport height, so adding, clearing
    // and resizing all come here.
    verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(kRowHeight);
}

void CPropertyList::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRange();
}

void CPropertyList::scrollContentsBy(int, int)
{
    viewport()->update();
}

void CPropertyList::paintEvent(QPaintEvent*)
{
    QPainter dc(viewport());
    const int width = viewport()->width();
    // 0 means the divider has no place yet. It is set here and not in the constructor, because the
    // viewport gets its real width only with the layout.
    if (m_divider == 0)
        m_divider = width / 2;
    dc.fillRect(viewport()->rect(), palette().base());
    for (int i = 0; i < GetCount(); ++i) {
        const QRect row = RowRect(i);
        // Rows wholly outside the viewport are skipped; the others are drawn in full and clipped
        // by the painter.
        if (row.bottom() < 0 || row.top() > viewport()->height())
            continue;
        const CPropertyItem* item = m_rows.at(i).item;
        const QRect name(row.left(), row.top(), m_divider - row.left(), row.height());
        dc.fillRect(name.adjusted(0, 0, -1, 0), QColor(192, 192, 192));
        // Sunken edges: the name cell's bottom and right, the value cell's bottom.
        dc.setPen(QColor(128, 128, 128));
        dc.drawLine(row.left(), row.bottom() - 1, width, row.bottom() - 1);
        dc.drawLine(m_divider - 2, row.top(), m_divider - 2, row.bottom());
        dc.setPen(QColor(255, 255, 255));
        dc.drawLine(row.left(), row.bottom(), width, row.bottom());
        dc.drawLine(m_divider - 1, row.top(), m_divider - 1, row.bottom());

        dc.setPen(palette().color(QPalette::Text));
        dc.setFont(font());
        const QString label = item ? item->name : m_rows.at(i).text;
        dc.drawText(QRect(row.left() + 3, row.top() + 3, m_divider - 7 - row.left(), row.height() - 3),
                    Qt::TextSingleLine, label);
        if (!item)
            continue;
        const QRect value(m_divider, row.top(), width - m_divider, row.height());
        // A colour item without a value takes the text branch and so shows an empty cell instead
        // of a swatch.
        if ((item->type == PROP_COLOR || item->type == PROP_COLOR_RGB) && !item->value.isEmpty()) {
            const QRect swatch = value.adjusted(3, 3, -3, -3);
            const QColor color = ColorFromText(item->value);
            if (color == QColor(255, 255, 255)) {
                // A white block would vanish on the white cell.
                dc.setPen(QColor(128, 128, 128));
                dc.setBrush(Qt::NoBrush);
                dc.drawRect(swatch.adjusted(0, 0, -1, -1));
            } else {
                dc.fillRect(swatch, color);
            }
        } else {
            dc.drawText(QRect(m_divider + 3, row.top() + 3, value.width() - 3, row.height() - 3),
                        Qt::TextSingleLine, item->value);
        }
    }
    if (m_tracking && m_trackX >= 0) {
        // Inverts the pixels under the line while the divider is dragged. It is drawn last so that
        // the cells do not cover it.
        dc.setCompositionMode(QPainter::RasterOp_NotDestination);
        dc.setPen(Qt::black);
        dc.drawLine(m_trackX, 0, m_trackX, viewport()->height());
    }
}

bool CPropertyList::NearDivider(int x) const
{
    // The grip is 11 pixels wide, 5 on each side of the divider. A divider still at 0 has no place
    // yet and cannot be gripped.
    return m_divider > 0 && x >= m_divider - 5 && x <= m_divider + 5;
}

void CPropertyList::mousePressEvent(QMouseEvent* event)
{
    const int x = event->position().toPoint().x();
    if (event->button() == Qt::LeftButton && NearDivider(x)) {
        // The editors are placed by the old divider position, so they are hidden before a drag
        // changes it.
        HideEditors();
        m_tracking = true;
        // Without a later move this is also where the divider lands on release, so a click beside
        // it shifts it by up to 5 pixels.
        m_trackX = x;
        viewport()->update();
        return;
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void CPropertyList::mouseMoveEvent(QMouseEvent* event)
{
    const int x = event->position().toPoint().x();
    if (m_tracking) {
        // The divider stays 10 pixels inside the list.
        m_trackX = std::clamp(x, 10, std::max(10, viewport()->width() - 10));
        viewport()->update();
        return;
    }
    viewport()->setCursor(NearDivider(x) ? Qt::SizeHorCursor : Qt::ArrowCursor);
    QAbstractScrollArea::mouseMoveEvent(event);
}

void CPropertyList::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_tracking) {
        m_tracking = false;
        // The divider takes its new place only now; during the drag just the tracking line moves.
        // Returning here keeps the end of a drag from selecting the row under the mouse.
        m_divider = m_trackX;
        m_trackX = -1;
        viewport()->update();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        const int row = RowAt(event->position().toPoint().y());
        if (row >= 0)
            SelectRow(row);
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void CPropertyList::SelectRow(int row)
{
    if (row < 0 || row >= GetCount())
        return;
    // A row can be selected before the first paint, and ValueRect needs the divider to place the
    // editor.
    if (m_divider == 0)
        m_divider = viewport()->width() / 2;
    m_previous = m_current;
    // Must be set before OpenEditor, because StoreValue and OnBrowse find their item through
    // m_current and not through a parameter.
    m_current = row;
    OpenEditor(row);
}

void CPropertyList::HideEditors()
{
    if (m_edit)
        m_edit->hide();
    if (m_combo)
        m_combo->hide();
}

void CPropertyList::StoreValue(const QString& value)
{
    CPropertyItem* item = GetItem(m_current);
    if (!item)
        return;
    item->value = value;
    // Emitted after the item holds the new value, so a receiver can read it from the row. For a
    // text item this happens with each edit the user types.
    emit ValueChanged(m_current);
    viewport()->update();
}

void CPropertyList::OpenEditor(int row)
{
    CPropertyItem* item = GetItem(row);
    if (!item)
        return;
    const QRect rect = ValueRect(row);
    if (item->type == PROP_EDIT) {
        // One line edit and one combo box serve all rows: each is made on first use, then moved
        // and refilled for the row being opened.
        if (!m_edit) {
            m_edit = new QLineEdit(viewport());
            m_edit->setObjectName(QString::number(kEditControl));
            m_edit->setFont(EditorFont());
            m_edit->installEventFilter(this);
            // textEdited is emitted for the user's changes only, so the setText below does not
            // store the value again or raise ValueChanged.
            connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& text) { StoreValue(text); });
        }
        m_edit->setGeometry(rect.adjusted(0, 0, 0, -3));
        m_edit->setText(item->value);
        m_edit->show();
        m_edit->setFocus();
        return;
    }
    if (item->type == PROP_LIST) {
        if (!m_combo) {
            m_combo = new QComboBox(viewport());
            m_combo->setObjectName(QString::number(kComboControl));
            m_combo->setFont(EditorFont());
            m_combo->installEventFilter(this);
            // activated comes only from a choice by the user. Clearing and refilling the combo box
            // for another row therefore does not overwrite that row's value.
            connect(m_combo, &QComboBox::activated, this,
                    [this](int index) { StoreValue(m_combo->itemText(index)); });
        }
        m_combo->setGeometry(rect);
        m_combo->clear();
        m_combo->addItems(item->ListEntries());
        // Entry 0 is shown when the value matches none, which is why the search starts at 1. With
        // entries a, b, c and the value c, index 2 is selected. Showing an entry does not store
        // it: the item keeps its value until the user picks one.
        int selected = 0;
        for (int i = 1; i < m_combo->count(); ++i)
            if (m_combo->itemText(i) == item->value) {
                selected = i;
                break;
            }
        m_combo->setCurrentIndex(selected);
        m_combo->show();
        m_combo->setFocus();
        // The entries drop down at once so that one click on the row is enough; a list that is not
        // visible opens no popup.
        if (isVisible())
            m_combo->showPopup();
        return;
    }
    // The other types have no editor in the cell and go straight to their dialog.
    OnBrowse();
}

bool CPropertyList::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && (watched == m_edit || watched == m_combo)) {
        // The combo box can lose focus to its own drop-down list. Hiding it then would take the
        // list away before the user could choose.
        const bool popupOpen = watched == m_combo && m_combo->view() && m_combo->view()->isVisible();
        if (!popupOpen) {
            static_cast<QWidget*>(watched)->hide();
            viewport()->update();
        }
    }
    // The event is passed on to the base class, so the editor still handles its own loss of focus.
    return QAbstractScrollArea::eventFilter(watched, event);
}

void CPropertyList::ShowBrowseButton()
{
    if (m_current < 0)
        return;
    QRect rect = RowRect(m_current);
    // QRect counts both edges, so the button is 26 pixels wide at the right end of the row.
    rect.setLeft(rect.right() - 25);
    if (!m_browse) {
        m_browse = new QPushButton(QStringLiteral("..."), viewport());
        m_browse->setObjectName(QString::number(kBrowseControl));
        connect(m_browse, &QPushButton::clicked, this, &CPropertyList::OnBrowse);
    }
    m_browse->setGeometry(rect);
    m_browse->show();
    m_browse->setFocus();
}

void CPropertyList::OnBrowse()
{
    CPropertyItem* item = GetItem(m_current);
    if (!item)
        return;
    if (item->type == PROP_COLOR || item->type == PROP_COLOR_RGB) {
        // An item without a value starts the dialog at black.
        QColorDialog dialog(item->value.isEmpty() ? QColor(Qt::black) : ColorFromText(item->value), this);
        dialog.setObjectName(QStringLiteral("ColorDialog"));
        if (platform::Prompt().ExecDialog(dialog) == IDOK) {
            const QColor c = dialog.currentColor();
            // The colour is stored as RGB text for both colour types. StoreValue looks up the
            // current item afresh after the dialog has closed.
            StoreValue(ColorToRgbText(RGB(c.red(), c.green(), c.blue())));
        }
        return;
    }
    if (item->type == PROP_FONT) {
        QFontDialog dialog(QFont(item->value), this);
        dialog.setObjectName(QStringLiteral("FontDialog"));
        // Only the family name is kept; a size or style chosen in the dialog is dropped.
        if (platform::Prompt().ExecDialog(dialog) == IDOK)
            StoreValue(dialog.currentFont().family());
        return;
    }
    if (item->type == PROP_FILE) {
        QString start = item->value;
        // Backslashes are turned first so that one search finds the folder: "C:\tpl\a.php" starts
        // the picker in "C:/tpl". A bare file name has no slash and starts in the remembered
        // folder. Only the local copy changes, not the item's value.
        start.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const qsizetype slash = start.lastIndexOf(QLatin1Char('/'));
        start = slash < 0 ? RememberedFolder() : start.left(slash);
        const QString chosen =
            platform::Prompt().GetOpenFileName(tr("Select file"), start, QStringLiteral("All Files (*)"));
        if (chosen.isEmpty())
            return;
        // Later items without a folder of their own start here, in other property lists too.
        RememberedFolder() = GetPathFolder(chosen);
        StoreValue(chosen);
    }
}

CPropertyListDlg::CPropertyListDlg(const QString& spec, QWidget* parent) : QDialog(parent), m_spec(spec)
{
    setObjectName(QString::number(kDialogTemplate));
    setWindowTitle(tr("Code Template Properties"));
    m_list = new CPropertyList(this);
    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QString::number(IDOK));
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QString::number(IDCANCEL));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The parsed items are temporary, so the list receives copies on the heap, which it deletes
    // itself.
    for (const CPropertyItem& item : ParsePropertySpec(spec))
        m_list->AddItem(new CPropertyItem(item));

    // With more than ten items the dialog stops growing and the list scrolls. The 67 pixels below
    // the rows hold 10 spare for the list, a gap of 6, the buttons of 23 and 28 beneath them.
    const int rows = std::min(m_list->GetCount(), kFullRows);
    const int listHeight = CPropertyList::kRowHeight * rows + 10;
    // Wide enough for the whole caption; the buttons keep their place from the right.
    const int width = std::max(kDialogWidth, platform::CaptionWidth(*this));
    setFixedSize(width, CPropertyList::kRowHeight * rows + 67);
    m_list->setGeometry(0, 0, width, listHeight);
    // At the width of 260 the buttons start at 83 and 168. At 300 they start at 123 and 208, so
    // Cancel ends 17 pixels from the right edge either way.
    ok->setGeometry(width - kDialogWidth + 83, listHeight + 6, 75, 23);
    cancel->setGeometry(width - kDialogWidth + 168, listHeight + 6, 75, 23);
    m_list->setFocus();
}

namespace {

class CPropertyListPrompter : public ITemplateFieldPrompter {
public:
    // Appends one pair of name and value per item, in list order. After anything but OK it returns
    // false and leaves values as it was.
    bool PromptFields(const QString& spec, QList<QPair<QString, QString>>& values) override
    {
        CPropertyListDlg dialog(spec, nullptr);
        if (platform::Prompt().ExecDialog(dialog) != IDOK)
            return false;
        // The items belong to the dialog's list and go with it at the end of this method, so the
        // names and values are copied out here.
        for (const CPropertyItem* item : dialog.GetList()->Items())
            values << qMakePair(item->name, item->GetValue());
        return true;
    }
};

} // namespace

void InstallPropertyListPrompter()
{
    // Static because a pointer to it is handed over and has to stay valid after this function
    // returns. Calling again passes the same object.
    static CPropertyListPrompter prompter;
    InstallTemplateFieldPrompter(&prompter);
}
