#include "shell/ui/mdibackground.h"

#include "platform/profilestore.h"

#include <QEvent>
#include <QImageReader>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QTimer>

namespace {
const QString kShow = QStringLiteral("Show");
const QString kLayout = QStringLiteral("Layout");
const QString kPicture = QStringLiteral("Picture");
// Larger pictures are not worth their memory behind the documents.
constexpr int kMaxPictureSide = 8192;

QImage ReadPicture(const QString& path)
{
    QImageReader reader(path);
    const QSize size = reader.size();
    if (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)
        return {};
    return reader.read();
}
}

CMdiBackground::CMdiBackground(QMdiArea* area) : QObject(area), m_area(area)
{
    area->viewport()->installEventFilter(this);
}

QString CMdiBackground::BuiltInPicture() { return QStringLiteral(":/images/mdibackground.png"); }

CBackgroundSettings CMdiBackground::Load(const QString& profileKey)
{
    const platform::CProfileStore& profile = platform::UserProfile();
    CBackgroundSettings s;
    std::uint32_t value = 0;
    if (profile.ReadDword(profileKey, kShow, value))
        s.shown = value != 0;
    if (profile.ReadDword(profileKey, kLayout, value) && value <= CBackgroundSettings::Stretch)
        s.layout = int(value);
    QString picture;
    if (profile.ReadString(profileKey, kPicture, picture))
        s.picture = picture;
    return s;
}

void CMdiBackground::Save(const QString& profileKey, const CBackgroundSettings& s)
{
    platform::CProfileStore& profile = platform::UserProfile();
    profile.WriteDword(profileKey, kShow, s.shown ? 1 : 0);
    profile.WriteDword(profileKey, kLayout, std::uint32_t(s.layout));
    profile.WriteString(profileKey, kPicture, s.picture);
}

void CMdiBackground::Apply(const CBackgroundSettings& settings)
{
    m_settings = settings;
    m_picture = {};
    if (settings.shown) {
        if (!settings.picture.isEmpty())
            m_picture = ReadPicture(settings.picture);
        if (m_picture.isNull())
            m_picture = ReadPicture(BuiltInPicture());
    }
    Repaint();
}

bool CMdiBackground::eventFilter(QObject* watched, QEvent* event)
{
    // A window being laid out is resized several times before it is drawn (start-up
    // does so a few times): the canvas is made once, for the size it ends with.
    if (m_area && watched == m_area->viewport() && event->type() == QEvent::Resize && !m_repaintPending) {
        m_repaintPending = true;
        QTimer::singleShot(0, this, [this] {
            m_repaintPending = false;
            Repaint();
        });
    }
    // The area shows after all: the canvas for its size, before it is drawn.
    if (m_area && watched == m_area->viewport() && event->type() == QEvent::Paint && m_canvasStale)
        Repaint(false);
    return QObject::eventFilter(watched, event);
}

void CMdiBackground::Repaint(bool covered)
{
    if (!m_area)
        return;
    m_canvasStale = false;
    const QColor base = m_area->palette().color(QPalette::Dark);
    const QSize size = m_area->viewport()->size();
    if (m_picture.isNull() || size.isEmpty()) {
        m_area->setBackground(base);
        return;
    }
    if (m_settings.layout == CBackgroundSettings::Tile) {
        QImage tile(m_picture.size(), QImage::Format_ARGB32_Premultiplied);
        tile.fill(base);
        QPainter(&tile).drawImage(0, 0, m_picture);
        m_area->setBackground(QPixmap::fromImage(tile));
        return;
    }
    // Behind a maximised document window nothing of it shows (a start with a file):
    // a canvas the size of the area is not worth making then.
    if (covered)
        if (QMdiSubWindow* front = m_area->currentSubWindow(); front && front->isMaximized() && front->isVisible()) {
            m_canvasStale = true;
            return;
        }
    QPixmap canvas(size);
    canvas.fill(base);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_settings.layout == CBackgroundSettings::Stretch) {
        painter.drawImage(canvas.rect(), m_picture);
    } else {
        QRect target(QPoint(0, 0), m_picture.size());
        target.moveCenter(canvas.rect().center());
        painter.drawImage(target, m_picture);
    }
    painter.end();
    m_area->setBackground(canvas);
}
