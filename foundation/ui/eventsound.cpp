#include "foundation/ui/eventsound.h"

#include "foundation/files/appfolder.h"

#include <QApplication>
#include <QFileInfo>
#include <QHash>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace {
QString g_lastSound;

// Asking for the outputs connects to the sound server, which complains aloud when
// there is none; a machine without sound is normal, so that stays unsaid.
bool HasAudioOutput()
{
    static int known = -1;
    if (known < 0) {
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        known = QMediaDevices::audioOutputs().isEmpty() ? 0 : 1;
        qInstallMessageHandler(previous);
    }
    return known == 1;
}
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
    g_lastSound = file;
    if (!QFileInfo(file).isFile()) {
        QApplication::beep();
        return;
    }
    if (!HasAudioOutput())
        return;
    // One effect per file for the whole run: an effect must outlive its playing,
    // and loading the file again each time would delay the sound.
    static QHash<QString, QSoundEffect*> effects;
    QSoundEffect*& effect = effects[file];
    if (!effect) {
        effect = new QSoundEffect(qApp);
        effect->setSource(QUrl::fromLocalFile(file));
    }
    effect->play();
}
