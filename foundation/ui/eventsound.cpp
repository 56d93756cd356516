/*
 * Maps an event kind to a wave file in the program folder and plays it through the media module,
 * with a beep in place of a missing file. The module is fetched anew for each request, and a null
 * module makes the request return false.
 */
#include "foundation/ui/eventsound.h"

#include "foundation/files/appfolder.h"
#include "foundation/ui/mediamodule.h"

#include <QApplication>
#include <QFileInfo>

namespace {
QString g_lastSound;
}

QString GetEventSoundFile(int kind)
{
    const char* name = kind == SOUND_QUESTION ? "Question" : kind == SOUND_ERRORS ? "Errors" : "Done";
    return GetAppFolder() + QStringLiteral("Sounds/") + QLatin1String(name) + QStringLiteral(".wav");
}

QString GetLastEventSound() { return g_lastSound; }

void PlayEventSound(int kind)
{
    const QString file = GetEventSoundFile(kind);
    // Recorded before the file check, so a sound that ends in a beep still counts as the last one.
    g_lastSound = file;
    if (!QFileInfo(file).isFile()) {
        QApplication::beep();
        return;
    }
    PlaySoundFile(file, SND_ASYNC);
}

bool PlaySoundFile(const QString& path, unsigned flags)
{
    // A file that is not there needs no player.
    if (!QFileInfo(path).isFile())
        return false;
    IMediaModule* media = GetMediaModule(false);
    return media && media->PlaySoundFile(path, flags);
}

bool PlayWaveFile(const QString& path) { return PlaySoundFile(path, SND_ASYNC | SND_NODEFAULT); }

bool HasWaveOut()
{
    IMediaModule* media = GetMediaModule(false);
    return media && media->HasWaveOut();
}
