#pragma once
// Sound and video run on Qt Multimedia, which brings its own libraries and media
// back end with it: the code that uses it (foundation/ui/mediaplayer.*) lives in
// libquarn_media.so beside the program, loaded by the first sound or media preview.
#include <QString>

class QWidget;

// A media file playing in a preview area (the Resource Browser's).
class IMediaPreview {
public:
    virtual ~IMediaPreview() = default;
    virtual void Play(const QString& file) = 0;
    // Stops and forgets the file.
    virtual void Stop() = 0;
    // The file playing or last played; empty after Stop.
    virtual QString Source() const = 0;
};

class IMediaModule {
public:
    virtual ~IMediaModule() = default;
    // What PlaySoundFile and HasWaveOut (eventsound.h) do.
    virtual bool PlaySoundFile(const QString& path, unsigned flags) = 0;
    virtual bool HasWaveOut() = 0;
    // A player whose video window is laid into the area's layout; the caller owns
    // it, and it must go before the area.
    virtual IMediaPreview* NewPreview(QWidget* area) = 0;
};

// The module's one entry point: its implementation (owned by the module).
extern "C" IMediaModule* QuarnMediaModule();
using MediaModuleEntry = IMediaModule* (*)();

// The module, loaded on the first call. Null when it cannot be loaded; with tell,
// the user is told why (sounds stay silent instead).
IMediaModule* GetMediaModule(bool tell);
bool IsMediaModuleLoaded();
// Programs that link the module's code in take it from there (done by that code).
void InstallMediaModule(MediaModuleEntry entry);
