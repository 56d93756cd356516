/*
 * Lets hand-placed controls follow the growth of their dialog and keeps its position and size in a
 * settings store. InitDialog takes the current size as the reference, and resize events then turn
 * the registered constraints into new control geometry. The controls' own starting rectangles are
 * captured only at the first such resize. Once initialisation has begun, moves and resizes also
 * write the placement to the store, if one is set.
 */
#include "foundation/ui/flexdialog.h"

#include "foundation/settings/inifile.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>

#include <climits>

// The factors are shares of the growth: Move shifts both edges by all of it, Stretch only the
// right or bottom edge.
const CNSFlexHorizontalConstraint CNSFlexHorizontalConstraint::Fixed(0.0f, 0.0f);
const CNSFlexHorizontalConstraint CNSFlexHorizontalConstraint::Move(1.0f, 1.0f);
const CNSFlexHorizontalConstraint CNSFlexHorizontalConstraint::Stretch(0.0f, 1.0f);
const CNSFlexVerticalConstraint CNSFlexVerticalConstraint::Fixed(0.0f, 0.0f);
const CNSFlexVerticalConstraint CNSFlexVerticalConstraint::Move(1.0f, 1.0f);
const CNSFlexVerticalConstraint CNSFlexVerticalConstraint::Stretch(0.0f, 1.0f);

namespace {
// The search covers nested children too, so a control may sit inside a container.
QWidget* Control(QWidget* dialog, int id)
{
    return dialog->findChild<QWidget*>(QString::number(id));
}

// Clamps before narrowing: 40000 becomes 32767, where a plain cast would give -25536.
short ToShort(int v) { return static_cast<short>(qBound(SHRT_MIN, v, SHRT_MAX)); }
}

bool CNSFlexConstraintEntry::Capture(CNSFlexDialog* dialog, int initialWidth, int initialHeight)
{
    QWidget* control = Control(dialog, id);
    if (!control)
        return false;
    initial = QRect(control->mapTo(dialog, QPoint(0, 0)), control->size());
    horizontal->Prepare(dialog, initialWidth);
    vertical->Prepare(dialog, initialHeight);
    return true;
}

void CNSFlexConstraintList::SetInitialSize(int width, int height)
{
    m_initialWidth = width;
    m_initialHeight = height;
}

void CNSFlexConstraintList::Add(int id, const CNSFlexHorizontalConstraint& h, const CNSFlexVerticalConstraint& v)
{
    auto entry = std::make_unique<CNSFlexConstraintEntry>();
    entry->id = id;
    // The entry owns copies, so callers may pass temporaries. A derived constraint has to override
    // Clone, or the copy is cut down to the base class.
    entry->horizontal.reset(h.Clone());
    entry->vertical.reset(v.Clone());
    m_entries.push_back(std::move(entry));
}

bool CNSFlexConstraintList::CaptureInitialRects()
{
    for (auto& entry : m_entries) {
        // One control that cannot be found fails the whole capture; nothing is moved then, and the
        // next resize tries again.
        if (!entry->Capture(m_dialog, m_initialWidth, m_initialHeight))
            return false;
    }
    // There is no second capture, so constraints have to be added before the first resize that
    // reaches this list.
    m_captured = true;
    return true;
}

void CNSFlexConstraintList::Resize(int width, int height)
{
    if (m_entries.empty())
        return;
    if (!m_captured && !CaptureInitialRects())
        return;
    const float dx = static_cast<float>(qMax(0, width - m_initialWidth));
    const float dy = static_cast<float>(qMax(0, height - m_initialHeight));
    for (auto& entry : m_entries) {
        QWidget* control = Control(m_dialog, entry->id);
        if (!control)
            continue;
        const QRect& r = entry->initial;
        const int left = r.left() + static_cast<int>(entry->horizontal->Left() * dx);
        // Left plus width is used because QRect::right() is one less. With left 10, width 80 and a
        // growth of 50, Move gives edges 60 and 140, Stretch 10 and 140.
        const int right = r.left() + r.width() + static_cast<int>(entry->horizontal->Right() * dx);
        const int top = r.top() + static_cast<int>(entry->vertical->Top() * dy);
        const int bottom = r.top() + r.height() + static_cast<int>(entry->vertical->Bottom() * dy);
        QWidget* parent = control->parentWidget();
        // The edges are in dialog co-ordinates, but setGeometry expects those of the control's
        // parent.
        const QPoint at = parent == m_dialog ? QPoint(left, top) : parent->mapFrom(m_dialog, QPoint(left, top));
        control->setGeometry(at.x(), at.y(), right - left, bottom - top);
    }
}

CNSFlexDialog::CNSFlexDialog(int templateId, QWidget* parent, int applyParam)
    : QDialog(parent), m_constraints(this), m_applyParam(applyParam)
{
    setObjectName(QString::number(templateId));
    setSizeGripEnabled(true);
}

CNSFlexDialog::~CNSFlexDialog() = default;

void CNSFlexDialog::InitDialog()
{
    if (m_initialised)
        return;
    // Set before the call, so a show or another InitDialog from inside OnInitDialog does not start
    // it again.
    m_initialised = true;
    OnInitDialog();
}

bool CNSFlexDialog::OnInitDialog()
{
    // Taken before RestorePlacement, which may enlarge the dialog; otherwise the enlarged size
    // would become the minimum and the zero point of growth.
    m_minTrack = size();
    setMinimumSize(m_minTrack);
    m_constraints.SetInitialSize(width(), height());
    // UniqueConnection keeps one click from calling OnApply twice if this runs again.
    if (auto* apply = findChild<QAbstractButton*>(QString::number(kApplyId)))
        connect(apply, &QAbstractButton::clicked, this, &CNSFlexDialog::OnApply, Qt::UniqueConnection);
    SetModified(false);
    RestorePlacement();
    return true;
}

void CNSFlexDialog::showEvent(QShowEvent* event)
{
    InitDialog();
    QDialog::showEvent(event);
}

void CNSFlexDialog::AddConstraint(int id, const CNSFlexHorizontalConstraint& h, const CNSFlexVerticalConstraint& v)
{
    m_constraints.Add(id, h, v);
}

void CNSFlexDialog::SetPlacementStore(CIniFile* store, const QString& section)
{
    m_store = store;
    m_section = section;
}

void CNSFlexDialog::RestorePlacement()
{
    if (!m_store)
        return;
    short x = 0;
    // The "x" entry alone decides whether a placement is restored at all.
    if (!m_store->GetInt(m_section, QStringLiteral("x"), x))
        return;
    short y = static_cast<short>(pos().y()), w = static_cast<short>(width()), h = static_cast<short>(height());
    m_store->GetInt(m_section, QStringLiteral("y"), y);
    m_store->GetInt(m_section, QStringLiteral("w"), w);
    m_store->GetInt(m_section, QStringLiteral("h"), h);
    QSize size(qMax<int>(w, m_minTrack.width()), qMax<int>(h, m_minTrack.height()));
    QPoint at(x, y);
    // A placement kept from a larger or removed screen comes back where it can be seen.
    QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect avail = screen->availableGeometry();
        // The minimum is applied last, so it wins even over a smaller screen.
        size = size.boundedTo(avail.size()).expandedTo(m_minTrack);
        // On a screen from 0 to 1919 a dialog 500 wide starts at 1420 at most. The inner qMax
        // keeps the upper limit from falling below the lower one when the dialog is wider than the
        // screen.
        at.setX(qBound(avail.left(), at.x(), qMax(avail.left(), avail.right() + 1 - size.width())));
        at.setY(qBound(avail.top(), at.y(), qMax(avail.top(), avail.bottom() + 1 - size.height())));
    }
    move(at);
    resize(size);
}

void CNSFlexDialog::SavePlacement()
{
    if (!m_store)
        return;
    m_store->SetInt(m_section, QStringLiteral("x"), ToShort(pos().x()));
    m_store->SetInt(m_section, QStringLiteral("y"), ToShort(pos().y()));
    m_store->SetInt(m_section, QStringLiteral("w"), ToShort(width()));
    m_store->SetInt(m_section, QStringLiteral("h"), ToShort(height()));
}

void CNSFlexDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // An earlier resize has no reference size yet and would overwrite the stored placement before
    // it is read.
    if (!m_initialised)
        return;
    if (!isMinimized())
        m_constraints.Resize(width(), height());
    SavePlacement();
}

void CNSFlexDialog::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    if (m_initialised)
        SavePlacement();
}

void CNSFlexDialog::SetModified(bool modified)
{
    m_modified = modified;
    if (auto* apply = findChild<QAbstractButton*>(QString::number(kApplyId)))
        apply->setEnabled(modified);
}

bool CNSFlexDialog::ApplyData(int) { return true; }

void CNSFlexDialog::accept()
{
    if (ApplyData(m_applyParam))
        QDialog::accept();
}

void CNSFlexDialog::OnApply()
{
    // When ApplyData fails the modified state stays, so the user can apply again.
    if (ApplyData(m_applyParam))
        SetModified(false);
}
