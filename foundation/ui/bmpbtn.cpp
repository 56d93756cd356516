/*
 * Runs and paints a button whose kind, caption, pictures and colours come from a string of codes.
 * SetCodes parses the string into m_parsed, which the event handlers and the painting read. Qt's
 * pressed, released and clicked signals lead to handlers that change m_state or emit command, and
 * paintEvent turns the state into a look for DrawState, which paints the face first and the
 * picture over it. The decimal id in the object name ties buttons into groups. The free functions
 * change a button by editing its code string and setting it again.
 */
#include "foundation/ui/bmpbtn.h"

#include "foundation/files/appfolder.h"
#include "foundation/images/imagefile.h"
#include "foundation/ui/bmp.h"
#include "foundation/ui/drawhelpers.h"
#include "foundation/ui/mediaplayer.h"
#include "platform/prompt.h"

#include <QApplication>
#include <QColorDialog>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QResource>

namespace {

// How far a group is searched on either side by id: from button 100, the ids 83 to 117.
constexpr int kGroupReach = 17;

// A decoded picture file with the time and size it had when read; a change in either causes a new
// read. The initial size of -1 matches no real file, so a fresh entry is read.
struct CachedImage {
    QDateTime modified;
    qint64 size = -1;
    QImage image;
};

QImage LoadProgramImage(const QString& name)
{
    static QHash<QString, QImage> cache;
    const auto it = cache.constFind(name);
    if (it != cache.constEnd())
        return *it;
    // The leading mark is dropped for the button folder but kept for the fallback: "<ok" is tried
    // as ":/images/buttons/ok.png", then as ":/images/<ok".
    QImage image(QStringLiteral(":/images/buttons/") + name.mid(1) + QStringLiteral(".png"));
    if (image.isNull())
        image = QImage(QStringLiteral(":/images/") + name);
    // A null image is stored as well, so a missing name is looked up only once.
    cache.insert(name, image);
    return image;
}

QImage LoadFileImage(const QString& path)
{
    static QHash<QString, CachedImage> cache;
    const QFileInfo info(path);
    if (!info.isFile())
        return QImage();
    CachedImage& entry = cache[path];
    if (entry.size == info.size() && entry.modified == info.lastModified())
        return entry.image;
    // The stamp is stored before reading, so a file that cannot be opened or decoded counts as a
    // null image and is not tried again at every paint, only after it changes.
    entry.modified = info.lastModified();
    entry.size = info.size();
    entry.image = QImage();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return entry.image;
    LoadedImage loaded;
    // The decoder's own texts are dropped: a paint must never ask the user anything.
    QString message, caption;
    bool error = false;
    if (DecodeImageBytes(ImageExtension(path), file.readAll(), loaded, &message, &caption, &error))
        entry.image = PixelsToBitmap(std::move(loaded.pixels));
    return entry.image;
}

int FrameStyleOf(char style)
{
    switch (style) {
    case 'T': return 0;
    case 'R': return 1;
    case 'D': return 2;
    default: return 3;
    }
}

// Null also when the id belongs to another kind of widget. WalkGroup compares this with
// HasSiblingWithId to tell a gap in the ids from a foreign control. Nested widgets are not
// searched, since ids are looked up within one parent.
CBmpBtn* ButtonWithId(QWidget* parent, int id)
{
    return parent->findChild<CBmpBtn*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

bool HasSiblingWithId(QWidget* parent, int id)
{
    return parent->findChild<QWidget*>(QString::number(id), Qt::FindDirectChildrenOnly) != nullptr;
}

} // namespace

CBmpBtn::CBmpBtn(QWidget* parent) : QAbstractButton(parent)
{
    // Parsing an empty string gives the members their defaults, so the button can be measured and
    // painted before any codes are set.
    m_parsed = ParseButtonCodes(QString());
    setAttribute(Qt::WA_Hover);
    connect(this, &QAbstractButton::pressed, this, &CBmpBtn::OnPressed);
    connect(this, &QAbstractButton::released, this, &CBmpBtn::OnReleased);
    connect(this, &QAbstractButton::clicked, this, &CBmpBtn::OnClicked);
    connect(&m_repeat, &QTimer::timeout, this, &CBmpBtn::OnRepeat);
}

CBmpBtn::CBmpBtn(int id, const QString& codes, QWidget* parent) : CBmpBtn(parent)
{
    setObjectName(QString::number(id));
    SetCodes(codes);
}

void CBmpBtn::SetCodes(const QString& codes)
{
    m_codes = codes;
    m_parsed = ParseButtonCodes(codes);
    // For kind 'S' the state is the repeat digit that OnPressed turns into the timer interval. For
    // other kinds a check mark survives new codes, while a digit left from an earlier 'S' falls
    // back to unchecked.
    if (m_parsed.kind == 'S')
        m_state = m_parsed.repeatDigit;
    else if (m_state != 'C')
        m_state = 'U';
    // text() carries the caption only, so that the mnemonic works and nothing
    // that reads the text sees the codes.
    setText(m_parsed.caption);
    UpdateCursor();
    update();
}

// A name that is not a number gives 0.
int CBmpBtn::GetId() const { return objectName().toInt(); }

void CBmpBtn::UpdateCursor()
{
    // Only the first cursor code counts: a cursor once set stays.
    if (m_cursorSet || m_parsed.cursor.isEmpty())
        return;
    m_cursorSet = true;
    const QString name = m_parsed.cursor.toUpper();
    if (name == QLatin1String("HAND") || name == QLatin1String("IDC_HAND")) {
        setCursor(Qt::PointingHandCursor);
        return;
    }
    // LoadProgramImage drops the first character of a name, so a mark is put in front of the
    // cursor's name.
    const QImage image = LoadProgramImage(QLatin1Char('<') + m_parsed.cursor);
    if (!image.isNull())
        setCursor(QCursor(QPixmap::fromImage(image)));
}

void CBmpBtn::SetCheck(bool check)
{
    // Nothing happens unless the state changes, and no command is emitted. Checking clears the
    // rest of the group whatever the kind of button; unchecking leaves the others alone.
    if (check) {
        if (m_state != 'C') {
            m_state = 'C';
            UncheckGroup();
            update();
        }
    } else if (m_state != 'U') {
        m_state = 'U';
        update();
    }
}

// Visits the other buttons of the group, first towards lower ids, then towards higher ones; the
// button itself is left out. Missing ids are skipped, but a widget of another type ends the
// direction. When visit returns false, only the current direction stops.
template <class Visit> void CBmpBtn::WalkGroup(Visit visit) const
{
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    const int id = GetId();
    if (!m_groupStart) {
        for (int other = id - 1; other >= id - kGroupReach; --other) {
            if (!HasSiblingWithId(parent, other))
                continue;
            // Going down, a group start still belongs to this group, so it is visited before the
            // loop ends. With starts at 10 and 14, button 12 reaches 11 and 10 here.
            CBmpBtn* button = ButtonWithId(parent, other);
            if (!button || !visit(*button) || button->m_groupStart)
                break;
        }
    }
    for (int other = id + 1; other <= id + kGroupReach; ++other) {
        if (!HasSiblingWithId(parent, other))
            continue;
        CBmpBtn* button = ButtonWithId(parent, other);
        // Going up, a group start opens the next group and is not visited: from 12 the walk takes
        // 13 and stops at 14.
        if (!button || button->m_groupStart || !visit(*button))
            break;
    }
}

// The calling button is not visited, so its own state may be set before or after this call.
void CBmpBtn::UncheckGroup()
{
    WalkGroup([](CBmpBtn& button) {
        if (button.m_state == 'C') {
            button.m_state = 'U';
            button.update();
        }
        return true;
    });
}

int CBmpBtn::GetCheckedInGroup() const
{
    if (!parentWidget())
        return -1;
    if (m_state == 'C')
        return GetId();
    // The button's own check mark has been tested already; -1 remains when no other button of the
    // group has one.
    int found = -1;
    WalkGroup([&found](CBmpBtn& button) {
        if (button.m_state == 'C')
            found = button.GetId();
        return found < 0;
    });
    return found;
}

bool CBmpBtn::IsMouseOver() const
{
    return rect().contains(mapFromGlobal(QCursor::pos()));
}

void CBmpBtn::OnPressed()
{
    // The first command goes out at once and the timer adds the repeats. The return comes before
    // the sound, so a repeat button plays none.
    if (m_parsed.kind == 'S') {
        emit command(GetId(), kRepeatNotify);
        m_repeat.start(RepeatIntervalMs(m_state));
        return;
    }
    if (!m_parsed.sound.isEmpty())
        PlayWaveFile(m_parsed.sound);
}

void CBmpBtn::OnReleased() { m_repeat.stop(); }

void CBmpBtn::OnRepeat()
{
    // Held outside the button, QAbstractButton is no longer down: no tick then.
    if (isDown())
        emit command(GetId(), kRepeatNotify);
}

void CBmpBtn::OnClicked()
{
    // A check button toggles, while a radio button stays checked when clicked again. Other kinds
    // keep their state, which protects the repeat digit of kind 'S'.
    switch (m_parsed.kind) {
    case 'C':
        m_state = m_state == 'C' ? 'U' : 'C';
        break;
    case 'R':
        m_state = 'C';
        UncheckGroup();
        break;
    default:
        break;
    }
    update();
}

void CBmpBtn::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    // A cursor code takes over the whole event: the command carries the shifted id, and neither
    // the 'P' notice nor the hover picture follows.
    if (!m_parsed.cursor.isEmpty()) {
        emit command(GetId() + kCursorNotifyOffset, 0);
        return;
    }
    if (m_parsed.kind == 'P')
        emit command(GetId(), kRepeatNotify);
    // Hover is recorded only when there is a picture for it, because DrawState has no fallback
    // picture for that look.
    if (!m_parsed.hoverImage.isEmpty()) {
        m_hover = true;
        update();
    }
}

void CBmpBtn::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    if (m_hover) {
        m_hover = false;
        update();
    }
}

QSize CBmpBtn::sizeHint() const
{
    // Both frame sides and one pixel more on each: a frame width of 2 gives 6. A caption of 80 x
    // 16 then needs 98 x 28, which replaces the minimum of 75 x 23.
    const int frame = 2 * m_parsed.look[ButtonLook::FrameWidth] + 2;
    QSize size(75, 23);
    if (!m_parsed.caption.isEmpty()) {
        const QFontMetrics metrics(m_parsed.fontSpec.isEmpty() ? font() : CreateFontFromSpec(m_parsed.fontSpec, font()));
        const QSize text = metrics.size(Qt::TextShowMnemonic, m_parsed.caption);
        size = size.expandedTo(text + QSize(frame + 12, frame + 6));
    }
    const QImage image = LoadButtonImage(m_parsed.normalImage);
    if (!image.isNull())
        size = size.expandedTo(image.size() + QSize(frame + 12, frame + 1));
    return size;
}

void CBmpBtn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Disabled comes before held down, and held down before checked; a checked button does not
    // show its hover look.
    if (!isEnabled()) {
        DrawState(painter, LookDisabled);
        return;
    }
    if (isDown()) {
        // While held down, a checked 'C' button already shows the unchecked look it will have
        // after the release.
        const bool checkWillClear = m_parsed.kind == 'C' && m_state == 'C';
        const int frame = DrawState(painter, checkWillClear ? LookNormal : LookPressed);
        if (frame > 0)
            FrameRectInclusive(painter, CRect(1, 1, width() - 2, height() - 2), RGB(0, 0, 0));
        return;
    }
    if (m_state == 'C')
        DrawState(painter, LookPressed);
    else
        DrawState(painter, m_hover ? LookHover : LookNormal);
}

namespace {

// The look is a copy that DrawFace adjusts freely, but the codes are a reference and must outlive
// the call.
struct FaceInput {
    const ButtonCodes& codes;
    ButtonLook look;
    CRect rect;
    QFont font;
};

void DrawFace(QPainter& dc, FaceInput& in)
{
    ButtonLook& look = in.look;
    CRect rect = in.rect;
    const ButtonCodes& codes = in.codes;
    const QString& caption = codes.caption;
    int format = Qt::AlignHCenter | Qt::TextShowMnemonic;
    if (!caption.isEmpty()) {
        // Captions at the side keep 4 pixels from the edge: the shift is positive on the left and
        // negative on the right.
        if (codes.align == 'L') {
            format = Qt::AlignLeft | Qt::TextShowMnemonic;
            look[ButtonLook::CaptionX] += 4;
        } else if (codes.align == 'R') {
            format = Qt::AlignRight | Qt::TextShowMnemonic;
            look[ButtonLook::CaptionX] -= 4;
        }
        if (!caption.contains(u'\n')) {
            format |= Qt::AlignVCenter | Qt::TextSingleLine;
        } else {
            // A caption with line breaks is centred by hand: 26 pixels of text in a height of 40
            // move down by 7.
            const QRect measured = QFontMetrics(in.font).boundingRect(
                QRect(rect.left, rect.top, rect.Width(), rect.Height()), format, caption);
            look[ButtonLook::CaptionY] += (rect.Height() - measured.height()) / 2;
        }
        if (look[ButtonLook::FrameWidth] == 0 || codes.frameStyle == 'R')
            look[ButtonLook::Outline] = 0;
    } else {
        // Without a caption, a frame width of -1 means no face at all. A width of 0 means the same
        // for a radio button, whose surroundings DrawButtonBitmap fills instead.
        if (look[ButtonLook::FrameWidth] == -1)
            return;
        if (look[ButtonLook::FrameWidth] == 0) {
            if (codes.kind == 'R')
                return;
            look[ButtonLook::Outline] = 0;
        }
        if (codes.frameStyle == 'R')
            look[ButtonLook::Outline] = 0;
    }
    const int style = FrameStyleOf(codes.frameStyle);
    dc.setFont(in.font);
    if (codes.align != 'G') {
        DrawFramedBox(dc, look, rect, style, caption, format);
        return;
    }
    // Alignment 'G' draws a group box with its title on the top edge. A title 16 pixels high puts
    // the top of the box at 8, and the strip above gets the face colour. The title is drawn last,
    // without frame or outline, so that it lies over the edge.
    const QRect measured =
        QFontMetrics(in.font).boundingRect(QRect(10, 0, 90, 50), Qt::AlignLeft | Qt::TextShowMnemonic, caption);
    const int half = measured.height() / 2;
    FillRectSolid(dc, CRect(0, 0, rect.right + 1, half), static_cast<COLORREF>(look[ButtonLook::Face]));
    rect.top = half;
    DrawFramedBox(dc, look, rect, style, QString(), Qt::AlignCenter | Qt::TextSingleLine);
    ButtonLook title = look;
    title[ButtonLook::FrameWidth] = 0;
    title[ButtonLook::Outline] = 0;
    DrawFramedBox(dc, title, CRect(measured.left(), measured.top(), measured.right(), measured.bottom()), 3, caption,
                  Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic);
}

void DrawButtonBitmap(QPainter& dc, const QImage& image, const ButtonCodes& codes, int frameWidth, const CRect& rect)
{
    // Pattern '1' tiles the picture over the whole area. The rectangle's right and bottom are
    // inclusive, hence the added pixel.
    if (codes.pattern == '1') {
        dc.fillRect(QRect(rect.left, rect.top, rect.Width() + 1, rect.Height() + 1), QBrush(image));
        return;
    }
    const int spaceW = rect.Width() - (2 * frameWidth + 2);
    const int spaceH = rect.Height() - (2 * frameWidth + 2);
    int w = image.width(), h = image.height();
    const bool natural = w <= spaceW && h < spaceH;
    if (!natural) {
        if (spaceW <= 0 || spaceH <= 0)
            return;
        // The picture is fitted to the width first, and to the height if that comes out too tall.
        // For 200 x 100 in a space of 94 x 40 the height would be 47, so it becomes 80 x 40. The
        // 64-bit products cannot overflow for int sizes.
        const int scaledH = int(qint64(h) * spaceW / w);
        if (scaledH > spaceH) {
            w = int(qint64(w) * spaceH / h);
            h = spaceH;
        } else {
            w = spaceW;
            h = scaledH;
        }
        // A very flat or narrow picture can round down to nothing: 1000 x 1 in a width of 94 has
        // height 0.
        if (w <= 0 || h <= 0)
            return;
    }
    const int top = rect.top + (rect.Height() - h) / 2;
    int left;
    if (codes.placement == 'L')
        left = rect.left + frameWidth + 6;
    else if (codes.placement == 'R')
        left = rect.right - frameWidth - w - 6;
    else
        left = rect.left + (rect.Width() - w) / 2;
    if (natural)
        dc.drawImage(left, top, image);
    else
        dc.drawImage(QRect(left, top, w, h), image);
    // DrawFace paints nothing for a radio button with neither frame nor caption, so the four
    // strips around the picture are filled here.
    if (codes.kind == 'R' && frameWidth == 0 && codes.caption.isEmpty()) {
        const COLORREF silver = RGB(192, 192, 192);
        FillRectSolid(dc, CRect(rect.left, rect.top, rect.right + 1, top), silver);
        FillRectSolid(dc, CRect(rect.left, top + h, rect.right + 1, rect.bottom + 1), silver);
        FillRectSolid(dc, CRect(rect.left, top, left, top + h), silver);
        FillRectSolid(dc, CRect(left + w, top, rect.right + 1, top + h), silver);
    }
}

} // namespace

int CBmpBtn::DrawState(QPainter& painter, int lookKind)
{
    const ButtonCodes& codes = m_parsed;
    const ButtonLook normal = codes.look;
    CRect rect(0, 0, width() - 1, height() - 1);
    // Without an outline the rectangle grows by a pixel on each side, so the outline's place falls
    // outside the widget: 75 x 23 becomes -1, -1 to 75, 23.
    if (normal[ButtonLook::Outline] == 0)
        rect = CRect(-1, -1, width(), height());

    ButtonLook pressed = normal;
    // The edge colours each move one step darker, from highlight to shadow and from shadow to
    // face, for a sunken edge. The caption also moves by a pixel, except for kinds 'C' and 'R',
    // whose checked state uses this look too.
    pressed[ButtonLook::Highlight] = normal[ButtonLook::Shadow];
    pressed[ButtonLook::Shadow] = normal[ButtonLook::Face];
    if (codes.kind != 'C' && codes.kind != 'R') {
        pressed[ButtonLook::CaptionX] += 1;
        pressed[ButtonLook::CaptionY] += 1;
    }
    ButtonLook disabled = normal;
    // Kind 'I' shows the disabled state by swapping its edge colours and keeps its caption colour.
    // Other kinds turn grey and take the caption colour from the code letter kept in the look.
    if (codes.kind == 'I') {
        disabled[ButtonLook::Highlight] = normal[ButtonLook::Shadow];
        disabled[ButtonLook::Shadow] = normal[ButtonLook::Highlight];
    } else {
        disabled[ButtonLook::Face] = static_cast<std::int32_t>(RGB(192, 192, 192));
        disabled[ButtonLook::CaptionColor] =
            static_cast<std::int32_t>(ColorFromCode(QChar(normal[ButtonLook::DisabledCaption])));
    }

    const QFont captionFont = codes.fontSpec.isEmpty() ? font() : CreateFontFromSpec(codes.fontSpec, font());
    const bool bitmapStyle = codes.frameStyle == 'B';
    QString imageName;
    // Stays null when only the picture is to be painted: in the normal look of frame style 'B',
    // and in the disabled look with a pattern other than '0'.
    const ButtonLook* faceLook = nullptr;
    switch (lookKind) {
    case LookPressed:
        faceLook = &pressed;
        imageName = codes.pressedImage.isEmpty() ? codes.normalImage : codes.pressedImage;
        break;
    case LookDisabled:
        if (codes.pattern == '0')
            faceLook = &disabled;
        imageName = codes.disabledImage.isEmpty() ? codes.normalImage : codes.disabledImage;
        break;
    case LookHover:
        faceLook = &normal;
        imageName = codes.hoverImage;
        break;
    default:
        if (!bitmapStyle)
            faceLook = &normal;
        imageName = codes.normalImage;
        break;
    }
    if (faceLook) {
        FaceInput in{codes, *faceLook, rect, captionFont};
        DrawFace(painter, in);
    }
    const QImage image = LoadButtonImage(imageName);
    if (!image.isNull()) {
        if (bitmapStyle) {
            painter.drawImage(0, 0, image);
            // The image gives the button its size; done after the paint, not inside it.
            if (lookKind == LookNormal && image.size() != size()) {
                const QSize target = image.size();
                // The resize causes another paint, which finds the sizes equal and queues nothing
                // more. With the button as context object, Qt drops the call if the button is
                // destroyed first.
                QMetaObject::invokeMethod(this, [this, target] { resize(target); }, Qt::QueuedConnection);
            }
        } else {
            DrawButtonBitmap(painter, image, codes, normal[ButtonLook::FrameWidth], rect);
        }
    }
    return normal[ButtonLook::FrameWidth];
}

void SetButtonCode(CBmpBtn& button, const QString& code)
{
    // Going through SetCodes parses the whole string again, so caption, cursor and state follow
    // the change.
    button.SetCodes(SetButtonCodeValue(button.GetCodes(), code));
}

QString GetButtonCode(const CBmpBtn& button, QChar letter)
{
    return GetButtonCodeValue(button.GetCodes(), letter);
}

void SetButtonColorCode(CBmpBtn& button, COLORREF color)
{
    SetButtonCode(button, ButtonColorCode(color));
}

COLORREF GetButtonColor(const CBmpBtn& button)
{
    COLORREF color = RGB(192, 192, 192);
    ParseButtonColor(button.GetCodes(), color);
    return color;
}

COLORREF ChooseButtonColor(CBmpBtn& button)
{
    const COLORREF old = GetButtonColor(button);
    QColorDialog dialog(button.window());
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setCurrentColor(QColor(GetRValue(old), GetGValue(old), GetBValue(old)));
    // Cancelling returns the old colour and leaves the codes untouched; the caller cannot tell
    // this from choosing the same colour again.
    if (platform::Prompt().ExecDialog(dialog) != IDOK)
        return old;
    const QColor c = dialog.currentColor();
    const COLORREF chosen = RGB(c.red(), c.green(), c.blue());
    SetButtonColorCode(button, chosen);
    return chosen;
}

void SetButtonTextColorCode(CBmpBtn& button, int color)
{
    // Colour 255 gives the code "f:5#255~".
    SetButtonCode(button, QStringLiteral("f:5#%1~").arg(color));
}

void SetButtonFontCode(CBmpBtn& button, int color) { SetButtonTextColorCode(button, color); }

void SetButtonCaption(CBmpBtn& button, const QString& caption)
{
    SetButtonCode(button, QStringLiteral("C:") + caption + u'~');
}

namespace {
void SendMouse(CBmpBtn& button, QEvent::Type type)
{
    const QPointF local(1, 1);
    // The button mask describes the state after the event, so it is empty for a release. sendEvent
    // delivers at once, and the handlers have run when it returns.
    QMouseEvent event(type, local, button.mapToGlobal(local), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &event);
}
}

void ClickButton(CBmpBtn& button)
{
    SendMouse(button, QEvent::MouseButtonPress);
    SendMouse(button, QEvent::MouseButtonRelease);
}

void ClickAndCheck(CBmpBtn& button)
{
    SendMouse(button, QEvent::MouseButtonPress);
    // For a radio button the check mark is set and the group cleared before the release, so a
    // handler of the released signal already finds both.
    button.SetCheck(true);
    SendMouse(button, QEvent::MouseButtonRelease);
}

QFont CreateFontFromSpec(const QString& spec, const QFont& base)
{
    const ButtonFontSpec parsed = ParseButtonFontSpec(spec);
    QFont font = base;
    if (!parsed.face.isEmpty())
        font.setFamily(parsed.face);
    // The sign of the height is ignored: -12 and 12 both mean 12 pixels, and 0 keeps the base
    // font's size. Bold and italic come from the spec even when the base font has them.
    if (parsed.height != 0)
        font.setPixelSize(qMin(qAbs(parsed.height), 1000));
    font.setBold(parsed.bold);
    font.setItalic(parsed.italic);
    return font;
}

namespace {
// A loaded image library: a Qt resource file mapped under its own root.
struct ImageLibrary {
    // Empty while nothing is loaded.
    QString path;
    QString root;
};

ImageLibrary& Library(bool resources)
{
    // The two libraries have separate roots, so the same picture name in both does not clash.
    static ImageLibrary library{QString(), QStringLiteral("/quarn-button-library")};
    static ImageLibrary fixed{QString(), QStringLiteral("/quarn-button-resources")};
    return resources ? fixed : library;
}

void FreeLibrary(ImageLibrary& library)
{
    if (!library.path.isEmpty())
        QResource::unregisterResource(library.path, library.root);
    library.path.clear();
}

bool LoadLibrary(ImageLibrary& library, const QString& path)
{
    // The old library goes first, so a failed load leaves none. The path is stored only after
    // registration succeeds, and FreeLibrary relies on that.
    FreeLibrary(library);
    if (path.isEmpty() || !QFileInfo(path).isFile() || !QResource::registerResource(path, library.root))
        return false;
    library.path = path;
    return true;
}

// An image of a loaded library by name, as stored or with a picture extension.
QImage LoadLibraryImage(const ImageLibrary& library, const QString& name)
{
    if (library.path.isEmpty() || name.isEmpty())
        return QImage();
    const QString base = QLatin1Char(':') + library.root + QLatin1Char('/') + name;
    for (const char* extension : {"", ".png", ".bmp", ".gif"}) {
        const QImage image(base + QLatin1String(extension));
        if (!image.isNull())
            return image;
    }
    return QImage();
}
}

bool LoadButtonImageLibrary(const QString& path) { return LoadLibrary(Library(false), path); }

void FreeButtonImageLibrary() { FreeLibrary(Library(false)); }

bool LoadButtonResources() { return LoadLibrary(Library(true), GetAppFolder() + QLatin1String(kButtonResourcesFile)); }

void FreeButtonResources() { FreeLibrary(Library(true)); }

QImage LoadButtonImage(const QString& name)
{
    if (name.isEmpty())
        return QImage();
    // The first character selects the source; a name without a mark is a file path. The marks '='
    // and '_' are removed here, whereas LoadProgramImage gets the full name because its fallback
    // uses the mark.
    switch (name[0].unicode()) {
    case u'<':
    case u'>':
        return LoadProgramImage(name);
    case u'=':
        return LoadLibraryImage(Library(true), name.mid(1));
    case u'_':
        return LoadLibraryImage(Library(false), name.mid(1));
    default:
        return LoadFileImage(name);
    }
}
