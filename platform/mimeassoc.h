#pragma once
// Per-user file associations of the desktop: a .desktop entry in the user's
// applications folder and the default application of a MIME type in
// $XDG_CONFIG_HOME/mimeapps.list. Other entries of both files are kept as they are.
#include <QString>
#include <QStringList>

namespace platform {

struct DesktopEntry {
    QString name;        // Name=
    QString comment;     // Comment=
    QString exec;        // Exec=, the command with its field code (%f)
    QString icon;        // Icon=
    QStringList mimeTypes;
};

// $XDG_DATA_HOME/applications (else ~/.local/share/applications), ending in '/'.
QString UserApplicationsFolder();
// Writes <folder>/<desktopId> ("quarn-js.desktop").
bool WriteDesktopEntry(const QString& desktopId, const DesktopEntry& entry);
// The Exec= line of an installed entry (user folder first, then the system folders); empty when none.
QString DesktopEntryExec(const QString& desktopId);

// Sets desktopId as the user's default application for the MIME type.
bool SetDefaultApplication(const QString& mimeType, const QString& desktopId);
// The user's default application for the MIME type, empty when none is set.
QString DefaultApplication(const QString& mimeType);

// Quotes a path for an Exec= line as the desktop entry format asks.
QString QuoteExecArgument(const QString& arg);
}
