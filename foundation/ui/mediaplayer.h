#pragma once
// Sounds and small media players: the click sound of the owner-drawn button, a
// player driven like command strings (open, play, status, stop, close) and one
// driven like command messages (modes and positions), and the slide script that
// shows bitmaps, plays media and waits. Without an audio device everything stays
// silent instead of failing; video windows are made on first use. This code runs on
// Qt Multimedia and is the media module (mediamodule.h): the program reaches it
// only through that module's interface.
#include "foundation/images/slidescript.h"
#include "foundation/ui/eventsound.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QAudioOutput;
class QMediaPlayer;
class QVideoWidget;
class QWidget;

// A media source over QMediaPlayer shared by both players.
class CMediaEngine : public QObject {
    Q_OBJECT
public:
    explicit CMediaEngine(QObject* parent = nullptr);
    ~CMediaEngine() override;
    // Loads the file and waits until it is known to play or not.
    bool Open(const QString& file);
    void Close();
    bool IsOpen() const { return m_open; }
    bool Play(bool fromStart);
    void Pause();
    void Stop();
    void Seek(qint64 ms);
    bool IsPlaying() const;
    qint64 Position() const;
    qint64 Length() const;
    void SetLoops(bool repeat);
    // Waits, handling events, until playing ends; false when the engine went away.
    bool WaitDone();
    bool HasVideo() const;
    // The video window, made when first asked for; nullptr for audio-only media.
    QVideoWidget* VideoWindow(QWidget* parent);
    QString ErrorText() const;

signals:
    // Playing came to its end by itself (not by Stop or Close).
    void finished();

private:
    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_audio = nullptr;
    QPointer<QVideoWidget> m_video;
    bool m_open = false;
    QString m_error;
};

// The command-string player: an alias "Media%d" while open, and a repeat flag.
class MciMedia : public QObject {
    Q_OBJECT
public:
    explicit MciMedia(QObject* parent = nullptr);
    QString alias;
    bool repeat = false;
    CMediaEngine engine;
    QPointer<QWidget> parentWindow;
    QPointer<QObject> notifyTarget;

signals:
    // MM_MCINOTIFY: playing that asked for notification ended (1 = successful).
    void notify(int status);
};

void MciMediaInit(MciMedia& media);
void MciMediaFree(MciMedia& media);
bool MciOpen(MciMedia& media, const QString& file, QWidget* parent);
bool MciShowWindow(MciMedia& media, bool show);
QWidget* MciGetWindow(MciMedia& media);
// Width -1 moves without resizing.
bool MciMoveWindow(MciMedia& media, int x, int y, int width, int height);
// notify: nonzero asks for the notify signal at the end; wait blocks (with events
// handled) until the end, unless repeating, which never ends.
bool MciPlay(MciMedia& media, bool notify, bool fromStart, bool wait);
bool MciIsPlaying(MciMedia& media);
bool MciStop(MciMedia& media);
bool MciRewind(MciMedia& media);
bool MciClose(MciMedia& media);
void MciSetRepeat(MciMedia& media, bool repeat);
// x == -1 leaves the window where it is.
bool MciOpenAndPlay(MciMedia& media, const QString& file, QWidget* parent, int x, int y, bool notify);
// The last failure of any command of any player.
void MciGetLastError(int& code, QString& text);

// Modes of the command-message player, at their customary values.
enum : int {
    MCI_MODE_NOT_READY = 524, MCI_MODE_STOP = 525, MCI_MODE_PLAY = 526, MCI_MODE_RECORD = 527,
    MCI_MODE_SEEK = 528, MCI_MODE_PAUSE = 529, MCI_MODE_OPEN = 530, MCI_MODE_RESUME = 531
};

struct MediaDevice {
    CMediaEngine* engine = nullptr; // owned; made by MediaOpenDevice
    int type = 0xFFFF;
    qint64 position = 0;
    qint64 length = 0;
    qint64 seekTarget = 0;
};

// type: 0 wave, 1 MIDI, 2 AVI, 3 FLC; others fail without opening.
bool MediaOpenDevice(const QString& file, int type, MediaDevice& device);
bool MediaGetMode(MediaDevice& device, int& mode);
bool MediaSetMode(MediaDevice& device, int mode);
QWidget* MediaGetWindow(MediaDevice& device, QWidget* parent = nullptr);
// The window of a device with video goes to (x, y) and is shown; fit makes it a
// top-level window of the video's own size.
bool MediaOpenAt(const QString& file, MediaDevice& device, int x, int y, bool fit);
void MediaCloseDevice(MediaDevice& device);
bool MediaWaitDone(MediaDevice& device);

// Runs the script file against the window: bitmaps are drawn onto a canvas laid
// over the window's client area. Relative file names are taken from the script's
// folder. Ends early when the window is closed during a wait.
bool RunSlideScript(QWidget* window, const QString& scriptPath);
