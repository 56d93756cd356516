/*
 * Plays sounds, media files and slide scripts on Qt Multimedia. CMediaEngine wraps one media
 * player, and two function sets drive it: the Mci functions work on an MciMedia and the Media
 * functions on a MediaDevice. Where a caller must wait, a nested event loop runs, so other code
 * can run and even destroy objects before the call returns; guards check for that afterwards.
 * RunSlideScript combines the Media functions with a transparent canvas for pictures. At the end,
 * the code is offered to the program as an IMediaModule.
 */
#include "foundation/ui/mediaplayer.h"
#include "foundation/ui/mediamodule.h"

#include "foundation/images/imagefile.h"
#include "foundation/ui/bmp.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMediaDevices>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QPainter>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#include <QLayout>
#include <QVideoWidget>

#include <memory>

namespace {

// How long an open may take to find out whether the file plays.
constexpr int kOpenTimeoutMs = 10000;
// Two minutes, after which a synchronous caller gets control back; the sound itself is not
// stopped.
constexpr int kSyncSoundLimitMs = 120000;

// Shared by the Mci functions and MediaOpenDevice. Success does not reset it, so it is meaningful
// only right after a failure.
int g_lastErrorCode = 0;
QString g_lastErrorText;
// Numbers the aliases over the whole run, giving "Media0", "Media1" and so on.
int g_aliasCounter = 0;

void SetLastError(int code, const QString& text)
{
    g_lastErrorCode = code;
    g_lastErrorText = text;
}

// Asking for the outputs connects to the sound server, which complains aloud when
// there is none; a machine without sound is normal, so that stays unsaid.
bool AudioOutputPresent()
{
    // -1 means not asked yet, then 0 or 1. The outputs are asked for once per run, so the answer
    // stays the same afterwards.
    static int known = -1;
    if (known < 0) {
        // The handler is global to the process, so it is swapped only around this one query and
        // put back straight after.
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        known = QMediaDevices::audioOutputs().isEmpty() ? 0 : 1;
        qInstallMessageHandler(previous);
    }
    return known == 1;
}

QSoundEffect* EffectFor(const QString& path)
{
    // An effect must outlive its playing; one per file for the whole run.
    static QHash<QString, QSoundEffect*> effects;
    // A reference into the hash, so the assignment below also stores the new effect. Nothing may
    // be inserted into the hash while it is in use.
    QSoundEffect*& effect = effects[path];
    if (!effect) {
        // The application object owns the effects, so it must exist before the first sound is
        // played.
        effect = new QSoundEffect(QCoreApplication::instance());
        effect->setSource(QUrl::fromLocalFile(path));
    }
    return effect;
}

// Runs events until done() is true or the guard object goes away; false then.
template <class Done> bool WaitFor(QObject* guard, const std::initializer_list<QMetaObject::Connection>& hooks,
                                   QEventLoop& loop, Done done)
{
    // The guard may be deleted by an event handled inside the loop; the QPointer then turns null.
    QPointer<QObject> alive(guard);
    // Tested first because a quit() sent before exec() is lost, and the loop would then wait for
    // an event that has already passed.
    if (!done())
        loop.exec();
    // The hooked lambdas refer to the caller's locals, so they must not outlive this wait.
    for (const auto& hook : hooks)
        QObject::disconnect(hook);
    return !alive.isNull();
}

// Starts the file's shared effect. With SND_ASYNC it returns true at once, before it is known
// whether the file decodes; otherwise it waits for the sound to stop, fail or reach the time
// limit.
bool PlaySound(const QString& path, unsigned flags)
{
    if (!QFileInfo(path).isFile() || !AudioOutputPresent())
        return false;
    QSoundEffect* effect = EffectFor(path);
    effect->play();
    if (flags & SND_ASYNC)
        return true;
    // An effect kept from an earlier call may already be in error. No further signal would come,
    // and the wait would last until the limit.
    if (effect->status() == QSoundEffect::Error)
        return false;
    QEventLoop loop;
    const auto a = QObject::connect(effect, &QSoundEffect::playingChanged, &loop, [&] {
        if (!effect->isPlaying())
            loop.quit();
    });
    const auto b = QObject::connect(effect, &QSoundEffect::statusChanged, &loop, [&] {
        if (effect->status() == QSoundEffect::Error)
            loop.quit();
    });
    // A sound that never starts must not hold the caller for good.
    QTimer::singleShot(kSyncSoundLimitMs, &loop, &QEventLoop::quit);
    // The condition is constantly false, so the loop is always entered and only the hooks or the
    // timer end it.
    WaitFor(effect, {a, b}, loop, [] { return false; });
    return effect->status() != QSoundEffect::Error;
}

} // namespace

// --- the media engine ------------------------------------------------------------

CMediaEngine::CMediaEngine(QObject* parent) : QObject(parent) {}

// The player is a child of the engine and goes with it, but the video widget may have another
// parent and is deleted here.
CMediaEngine::~CMediaEngine()
{
    delete m_video;
}

// Closes the previous file, then loads the new one and waits until the player reports it loaded or
// failed. On failure m_error holds a text and the engine is left closed. It runs events while
// waiting, for up to kOpenTimeoutMs.
bool CMediaEngine::Open(const QString& file)
{
    Close();
    m_error.clear();
    if (!QFileInfo(file).isFile()) {
        m_error = QStringLiteral("The specified file was not found.");
        return false;
    }
    m_player = new QMediaPlayer(this);
    m_audio = new QAudioOutput(m_player);
    m_player->setAudioOutput(m_audio);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia)
            emit finished();
    });
    QEventLoop loop;
    // Only a final answer counts; intermediate states such as loading keep the wait going.
    const auto known = [this] {
        const auto s = m_player->mediaStatus();
        return s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::InvalidMedia ||
               m_player->error() != QMediaPlayer::NoError;
    };
    const auto a = connect(m_player, &QMediaPlayer::mediaStatusChanged, &loop, [&] {
        if (known())
            loop.quit();
    });
    const auto b = connect(m_player, &QMediaPlayer::errorOccurred, &loop, [&] { loop.quit(); });
    QTimer::singleShot(kOpenTimeoutMs, &loop, &QEventLoop::quit);
    // Set only after the hooks are connected, so that an answer given during this call is not
    // missed.
    m_player->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    if (!WaitFor(this, {a, b}, loop, known))
        return false;
    // A timeout also ends here: the status is still not LoadedMedia, so the open counts as failed.
    if (m_player->mediaStatus() != QMediaPlayer::LoadedMedia || m_player->error() != QMediaPlayer::NoError) {
        m_error = m_player->errorString().isEmpty() ? QStringLiteral("The file cannot be played.")
                                                    : m_player->errorString();
        Close();
        return false;
    }
    m_open = true;
    return true;
}

void CMediaEngine::Close()
{
    m_open = false;
    if (m_player) {
        // Cut before stop(), so closing cannot make the engine emit finished.
        m_player->disconnect(this);
        m_player->stop();
        // Deferred because Close may be reached from one of the player's own signals. The audio
        // output is the player's child and goes with it.
        m_player->deleteLater();
        m_player = nullptr;
        m_audio = nullptr;
    }
    delete m_video;
}

// With fromStart false, playback goes on from the current position, which is how MediaSetMode
// resumes.
bool CMediaEngine::Play(bool fromStart)
{
    if (!m_open)
        return false;
    if (fromStart)
        m_player->setPosition(0);
    m_player->play();
    return true;
}

void CMediaEngine::Pause()
{
    if (m_open)
        m_player->pause();
}

void CMediaEngine::Stop()
{
    if (m_open)
        m_player->stop();
}

void CMediaEngine::Seek(qint64 ms)
{
    if (m_open)
        m_player->setPosition(ms);
}

bool CMediaEngine::IsPlaying() const
{
    return m_open && m_player->playbackState() == QMediaPlayer::PlayingState;
}

qint64 CMediaEngine::Position() const { return m_open ? m_player->position() : 0; }
qint64 CMediaEngine::Length() const { return m_open ? m_player->duration() : 0; }

void CMediaEngine::SetLoops(bool repeat)
{
    if (m_player)
        m_player->setLoops(repeat ? QMediaPlayer::Infinite : QMediaPlayer::Once);
}

// Returns true at once when nothing is playing. Otherwise it runs events until playback leaves the
// playing state; a pause therefore ends the wait too.
bool CMediaEngine::WaitDone()
{
    if (!IsPlaying())
        return true;
    QEventLoop loop;
    const auto a = connect(m_player, &QMediaPlayer::playbackStateChanged, &loop, [&] {
        if (!IsPlaying())
            loop.quit();
    });
    const auto b = connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    // Tells afterwards whether the player was deleted during the wait, in which case the result is
    // false.
    QPointer<QMediaPlayer> player(m_player);
    const auto c = connect(m_player, &QObject::destroyed, &loop, &QEventLoop::quit);
    const bool alive = WaitFor(this, {a, b, c}, loop, [this] { return !IsPlaying(); });
    return alive && player;
}

bool CMediaEngine::HasVideo() const { return m_open && m_player->hasVideo(); }

// The widget is made on the first call, and later calls return the same one whatever parent they
// pass. Media without video gives nullptr.
QVideoWidget* CMediaEngine::VideoWindow(QWidget* parent)
{
    if (!HasVideo())
        return nullptr;
    if (!m_video) {
        m_video = new QVideoWidget(parent);
        m_player->setVideoOutput(m_video.data());
    }
    return m_video;
}

QString CMediaEngine::ErrorText() const { return m_error; }

// --- the command-string player ---------------------------------------------------

MciMedia::MciMedia(QObject* parent) : QObject(parent)
{
    connect(&engine, &CMediaEngine::finished, this, [this] {
        if (notifyTarget) {
            // Cleared before the signal, so each request is answered once and a handler can start
            // a new play with a notification of its own.
            notifyTarget = nullptr;
            emit notify(1);
        }
    });
}

void MciMediaInit(MciMedia& media)
{
    media.alias.clear();
    media.repeat = false;
}

void MciMediaFree(MciMedia& media) { MciClose(media); }

// A non-empty alias marks the media as open for the other Mci functions, so it is cleared again
// when the engine fails. Any file opened before is closed first, even if the new one then fails.
bool MciOpen(MciMedia& media, const QString& file, QWidget* parent)
{
    MciClose(media);
    media.alias = QStringLiteral("Media%1").arg(g_aliasCounter++);
    media.parentWindow = parent;
    if (!media.engine.Open(file)) {
        SetLastError(275, media.engine.ErrorText());
        media.alias.clear();
        return false;
    }
    return true;
}

namespace {
// The common precondition of the Mci calls that need a loaded file; it records the error that
// MciGetLastError reports.
bool RequireOpen(MciMedia& media)
{
    if (!media.alias.isEmpty() && media.engine.IsOpen())
        return true;
    SetLastError(263, QStringLiteral("The specified device is not open or is not recognized."));
    return false;
}
}

bool MciShowWindow(MciMedia& media, bool show)
{
    QWidget* window = MciGetWindow(media);
    if (!window)
        return false;
    window->setVisible(show);
    return true;
}

// Creates the video window on first use, with the parent given to MciOpen. Sound-only media
// records an error and gives nullptr.
QWidget* MciGetWindow(MciMedia& media)
{
    if (!RequireOpen(media))
        return nullptr;
    QWidget* window = media.engine.VideoWindow(media.parentWindow);
    if (!window)
        SetLastError(296, QStringLiteral("The media has no window."));
    return window;
}

bool MciMoveWindow(MciMedia& media, int x, int y, int width, int height)
{
    QWidget* window = MciGetWindow(media);
    if (!window)
        return false;
    // A width of -1 means move only: the window keeps its size and height is ignored.
    if (width == -1)
        window->move(x, y);
    else
        window->setGeometry(x, y, width, height);
    return true;
}

bool MciPlay(MciMedia& media, bool notify, bool fromStart, bool wait)
{
    if (!RequireOpen(media))
        return false;
    media.engine.SetLoops(media.repeat);
    // Set before playback starts, so that even a very short file finds the request in place when
    // it ends. A play without notify drops an earlier request.
    media.notifyTarget = notify ? &media : nullptr;
    media.engine.Play(fromStart);
    // A repeating play never ends, so it is never waited for.
    if (wait && !media.repeat)
        media.engine.WaitDone();
    return true;
}

bool MciIsPlaying(MciMedia& media) { return RequireOpen(media) && media.engine.IsPlaying(); }

bool MciStop(MciMedia& media)
{
    if (!RequireOpen(media))
        return false;
    media.engine.Stop();
    return true;
}

bool MciRewind(MciMedia& media)
{
    if (!RequireOpen(media))
        return false;
    media.engine.Seek(0);
    return true;
}

// Closing media that is not open succeeds, which lets MciOpen and MciMediaFree call it
// unconditionally.
bool MciClose(MciMedia& media)
{
    if (media.alias.isEmpty())
        return true;
    media.engine.Close();
    media.alias.clear();
    return true;
}

void MciSetRepeat(MciMedia& media, bool repeat) { media.repeat = repeat; }

bool MciOpenAndPlay(MciMedia& media, const QString& file, QWidget* parent, int x, int y, bool notify)
{
    if (!MciOpen(media, file, parent))
        return false;
    // An x of -1 leaves the video window alone. Sound-only media has no window and simply plays.
    if (x != -1) {
        if (QWidget* window = media.engine.VideoWindow(parent)) {
            window->move(x, y);
            window->show();
        }
    }
    return MciPlay(media, notify, true, false);
}

void MciGetLastError(int& code, QString& text)
{
    code = g_lastErrorCode;
    text = g_lastErrorText;
}

// --- the command-message player --------------------------------------------------

bool MediaOpenDevice(const QString& file, int type, MediaDevice& device)
{
    if (type < 0 || type > 3)
        return false;
    // The new file is opened in its own engine first, so a failed open leaves the device's current
    // media untouched.
    auto engine = std::make_unique<CMediaEngine>();
    if (!engine->Open(file)) {
        SetLastError(275, engine->ErrorText());
        return false;
    }
    MediaCloseDevice(device);
    device.engine = engine.release();
    device.type = type;
    // Read once here; MediaGetMode compares against this value later.
    device.length = device.engine->Length();
    int mode = 0;
    // Called for its side effect of setting device.position; the mode itself is not used.
    MediaGetMode(device, mode);
    return true;
}

// Derives the mode from the position when nothing is playing. With a length of 5000 ms, position
// 5000 is a stop at the end, 1200 is a pause, and 0 is a stop at the start. It also refreshes
// device.position.
bool MediaGetMode(MediaDevice& device, int& mode)
{
    if (!device.engine || !device.engine->IsOpen()) {
        mode = 0;
        return false;
    }
    device.position = device.engine->Position();
    if (device.engine->IsPlaying())
        mode = MCI_MODE_PLAY;
    else if (device.length > 0 && device.position >= device.length)
        mode = MCI_MODE_STOP;
    else if (device.position > 0)
        mode = MCI_MODE_PAUSE;
    else
        mode = MCI_MODE_STOP;
    return true;
}

bool MediaSetMode(MediaDevice& device, int mode)
{
    if (!device.engine || !device.engine->IsOpen())
        return false;
    switch (mode) {
    case MCI_MODE_STOP: device.engine->Stop(); return true;
    // Play starts from the beginning; continuing from a pause is MCI_MODE_RESUME.
    case MCI_MODE_PLAY: return device.engine->Play(true);
    case MCI_MODE_SEEK: device.engine->Seek(device.seekTarget); return true;
    case MCI_MODE_PAUSE:
        // Kept for MCI_MODE_RESUME, which seeks back to it before playing.
        device.position = device.engine->Position();
        device.engine->Pause();
        return true;
    case MCI_MODE_RESUME:
        device.engine->Seek(device.position);
        return device.engine->Play(false);
    default: return false;
    }
}

QWidget* MediaGetWindow(MediaDevice& device, QWidget* parent)
{
    return device.engine ? device.engine->VideoWindow(parent) : nullptr;
}

// Opens the file and places its window, if it has one, without starting playback. With fit the
// window becomes a frameless top-level one, so x and y are then screen coordinates.
bool MediaOpenAt(const QString& file, MediaDevice& device, int x, int y, bool fit)
{
    if (!MediaOpenDevice(file, MediaTypeFromName(file), device))
        return false;
    if (QWidget* window = MediaGetWindow(device)) {
        if (fit) {
            // Changing the flags hides a widget, so show() has to come after this.
            window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
            window->adjustSize();
        }
        window->move(x, y);
        window->show();
    }
    return true;
}

// Can be called on a device that was never opened, since deleting a null engine does nothing. The
// type is left as it was.
void MediaCloseDevice(MediaDevice& device)
{
    delete device.engine;
    device.engine = nullptr;
    device.position = device.length = 0;
}

bool MediaWaitDone(MediaDevice& device)
{
    return !device.engine || device.engine->WaitDone();
}

// --- the slide script ------------------------------------------------------------

namespace {

// What DisplayBMP drew, kept over the window's client area until Repaint.
class CSlideCanvas : public QWidget {
public:
    // Covers the whole client area of the window, which owns it as its parent.
    explicit CSlideCanvas(QWidget* window) : QWidget(window)
    {
        // RunSlideScript finds the canvas by this name, so a later script draws on the same one.
        setObjectName(QStringLiteral("SlideCanvas"));
        // Clicks pass through to the window underneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(window->rect());
        m_image = QImage(window->size(), QImage::Format_ARGB32_Premultiplied);
        m_image.fill(Qt::transparent);
        show();
    }
    void Draw(const QImage& bitmap, int x, int y)
    {
        // The window may have been resized since the last drawing. The old picture is copied to
        // the top left of an image of the new size, and a smaller window crops it.
        if (m_image.size() != parentWidget()->size()) {
            QImage bigger(parentWidget()->size(), QImage::Format_ARGB32_Premultiplied);
            bigger.fill(Qt::transparent);
            QPainter(&bigger).drawImage(0, 0, m_image);
            m_image = bigger;
            setGeometry(parentWidget()->rect());
        }
        // Drawn over what is already there, so pictures pile up until Clear.
        QPainter(&m_image).drawImage(x, y, bitmap);
        raise();
        update();
    }
    void Clear()
    {
        m_image.fill(Qt::transparent);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, m_image); }

private:
    QImage m_image;
};

// Returns a null image when the file cannot be read or decoded, and DisplayBmp then draws nothing.
QImage LoadSlideBitmap(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    LoadedImage loaded;
    if (!DecodeImageBytes(QStringLiteral("BMP"), file.readAll(), loaded))
        return QImage();
    return PixelsToBitmap(std::move(loaded.pixels));
}

} // namespace

// Runs the parsed commands in order on the calling thread. A command that fails is passed over and
// the script goes on. The result is false when the window is null, the script cannot be read, or
// the window is destroyed along the way.
bool RunSlideScript(QWidget* window, const QString& scriptPath)
{
    QFile file(scriptPath);
    if (!window || !file.open(QIODevice::ReadOnly))
        return false;
    const QList<SlideCommand> commands = ParseSlideScript(file.readAll(), QFileInfo(scriptPath).absolutePath());
    file.close();

    QPointer<QWidget> guard(window);
    QImage bitmaps[kSlideBitmapSlots];
    // Devices outlive the script: only StopFLC closes them, as scripts expect.
    static MediaDevice devices[kSlideMediaSlots];
    CSlideCanvas* canvas = window->findChild<CSlideCanvas*>(QStringLiteral("SlideCanvas"));
    for (const SlideCommand& cmd : commands) {
        // Waits and synchronous sounds run events, which may destroy the window and the canvas
        // with it, so this is checked before each command touches them.
        if (!guard)
            return false;
        switch (cmd.op) {
        case SlideOp::LoadBmp: bitmaps[cmd.slot] = LoadSlideBitmap(cmd.file); break;
        case SlideOp::OpenFlc: {
            // The film opens as a top-level window and needs screen coordinates: with the client
            // area at (100, 50), the script position (10, 20) becomes (110, 70).
            const QPoint at = window->mapToGlobal(QPoint(cmd.x, cmd.y));
            MediaOpenAt(cmd.file, devices[cmd.slot], at.x(), at.y(), true);
            break;
        }
        case SlideOp::DisplayBmp:
            if (!bitmaps[cmd.slot].isNull()) {
                if (!canvas)
                    canvas = new CSlideCanvas(window);
                canvas->Draw(bitmaps[cmd.slot], cmd.x, cmd.y);
            }
            break;
        case SlideOp::PlayFlc: MediaSetMode(devices[cmd.slot], MCI_MODE_PLAY); break;
        case SlideOp::PlayWav: PlayWaveFile(cmd.file); break;
        case SlideOp::PlayWavSync: PlaySoundFile(cmd.file, SND_SYNC); break;
        case SlideOp::Repaint:
            if (canvas)
                canvas->Clear();
            window->update();
            break;
        case SlideOp::Wait: {
            QEventLoop loop;
            QTimer::singleShot(cmd.ms, &loop, &QEventLoop::quit);
            // Ends the wait early when the window goes, and the check at the top of the loop then
            // stops the script.
            QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
            loop.exec();
            break;
        }
        case SlideOp::WaitFlc: MediaWaitDone(devices[cmd.slot]); break;
        case SlideOp::StopFlc: MediaCloseDevice(devices[cmd.slot]); break;
        case SlideOp::None: break;
        }
    }
    return guard != nullptr;
}

// --- the module's interface ------------------------------------------------------

namespace {
class MediaPreview : public IMediaPreview {
public:
    explicit MediaPreview(QWidget* area)
    {
        // Has no parent, so the preview itself must delete it; the audio output goes with it as
        // its child.
        m_player = new QMediaPlayer;
        m_audio = new QAudioOutput(m_player);
        m_player->setAudioOutput(m_audio);
        m_video = new QVideoWidget(area);
        if (area->layout())
            area->layout()->addWidget(m_video);
        m_player->setVideoOutput(m_video);
    }
    ~MediaPreview() override
    {
        // The player goes first, while its video output still exists. The widget may already have
        // been deleted with its area, and the QPointer is then null.
        delete m_player;
        delete m_video;
    }
    void Play(const QString& file) override
    {
        m_player->setSource(QUrl::fromLocalFile(file));
        m_player->play();
    }
    void Stop() override
    {
        m_player->stop();
        // An empty source releases the file and makes Source return an empty string.
        m_player->setSource(QUrl());
    }
    QString Source() const override { return m_player->source().toLocalFile(); }

private:
    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_audio = nullptr;
    QPointer<QVideoWidget> m_video;
};

class MediaModule : public IMediaModule {
public:
    bool PlaySoundFile(const QString& path, unsigned flags) override { return PlaySound(path, flags); }
    bool HasWaveOut() override { return AudioOutputPresent(); }
    IMediaPreview* NewPreview(QWidget* area) override { return new MediaPreview(area); }
};

// Linked into a program (tests), this code stands in for the module.
const bool installed = (InstallMediaModule(&QuarnMediaModule), true);
} // namespace

extern "C" IMediaModule* QuarnMediaModule()
{
    // Built on the first call and kept until the program ends, so callers must not delete the
    // returned pointer.
    static MediaModule module;
    return &module;
}
