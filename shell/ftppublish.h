#pragma once
// Publishing through the outside FTP program: one transfer is written as a job file,
// "zvFTP.ini" in the program folder, and the program "zvFTP.dll" of the program
// folder is started without arguments to carry it out. Nothing comes back from it.
#include <QString>

class CIniFile;

namespace websites {

inline constexpr char kFtpJobFile[] = "zvFTP.ini";
inline constexpr char kFtpProgram[] = "zvFTP.dll";

// Fills an empty store with the job: the site's connection values under "Host",
// the file under "Upload" or "Download", and "Project"/"Upload". False (the store
// left incomplete) for a download of a path that names no folder.
bool BuildFtpJob(CIniFile& job, const CIniFile& settings, const QString& site, const QString& password,
                 const QString& file, bool upload);

// Writes the job file (readable by its owner only) and starts the FTP program.
// Refuses, with a message, while the job of the previous call has not been taken
// by the program that call started (after waiting up to waitMs for it), when the
// program is missing, and when it cannot be started. True when the program runs.
// The job holds the password in clear: once the program has ended, the job file
// is removed (while the event loop runs), unless a later call has replaced it.
bool PublishFile(CIniFile& settings, const QString& site, const QString& file, bool upload, int waitMs = 3000);
}
