#pragma once
// File and path helpers. Paths may use '\' or '/' on input; results use '/'.
// Drive parts are always empty here.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// One part of a path: 0 the drive (always empty), 1 the folder with its leading and
// trailing '/', 2 the file title, 3 the extension without its dot; any other number
// gives an empty text. A path ending in a separator has an empty title.
void GetPathPart(const QString& path, QString& out, int part);
// All parts at once; here the extension keeps its dot (".txt").
void SplitPath(const QString& path, QString* drive, QString* folder, QString* title, QString* extension);
// Drive and folder: "/dir/" for "/dir/file.txt"; empty for a bare file name.
QString GetPathFolder(const QString& path);

// Cuts the text at its last '.' (anywhere, also in a folder name) and returns that
// index; -1 and no change without a dot.
int StripExtension(QString& text);
// Every element becomes its text before its last '.'; elements without one stay.
void StripExtensionsInArray(QStringList& array);

// True when the file or folder exists; false for an empty path.
bool FileExists(const QString& path);
// Deletes the file; every failure is ignored.
void DeleteFileQuiet(const QString& path);
// Reads the whole file; the text ends at the file's first zero byte. False (and out
// empty) when the file cannot be read; true for an empty file.
bool ReadFileToString(const QString& path, QByteArray& out);
// The same, the bytes taken as UTF-8.
bool ReadFileToString(const QString& path, QString& out);
// Nothing here builds shell command lines, so paths with blanks need no short form.
QString GetShortPathIfSpaces(const QString& path);

// The file's last-modified time, or now when it cannot be read.
QDateTime GetFileModifiedTime(const QString& path);
// 1 when the file exists, 2 when it did not but could be created (it is removed
// again), 0 when it cannot be created.
int TestFileWritable(const QString& path);

enum BuildFileKind : int { BUILD_FILE_NONE = 0, BUILD_FILE_CS = 1, BUILD_FILE_MAK = 2, BUILD_FILE_MAKEFILE = 3 };
// 3 for a file titled "makefile" (any case), else by extension: "cs" 1, "mak" 2; 0 otherwise.
int GetBuildFileKind(const QString& path);

// The folder of a path without its trailing '/' ("/" for a file in the root, empty
// for a bare name).
QString GetFileFolder(const QString& path);

// Comparison keys only, never a path to open: '\' becomes '/', ASCII letters small.
QString NormalizePath(const QString& path);
// A "file:" address as such a key: the scheme and host part go, every %xx is decoded,
// the leading '/' stays. Any other address comes back as its key.
QString FileUrlToPath(const QString& url);
