#pragma once
// Text macros of external tools ("$(FilePath)" and its companions) and the address
// of a file on the local web server.
#include <QString>
#include <QStringList>

// "$(" + name + ")".
QString MakeMacroToken(const QString& name);

// The template with WindowsDir, SystemDir, AppDir, LocalhostFilePath,
// InternetFilePath, FilePath, FileDir, FileName and FileExt replaced. The template is
// read once from left to right: an inserted value is never looked at again, so a
// file named "x$(FileName).js" stays as it is. The two addresses are worked out only
// when the template asks for them, since finding them may ask the user.
// A command line is never built with this: splitting text that holds a file name
// lets the name add arguments (ExpandToolCommand splits first).
QString ExpandToolMacros(const QString& templ, const QString& filePath, const QString& fileDir,
                         const QString& fileName, const QString& fileExt);

// The file a tool runs on, as its macros name it.
struct CToolFile {
    QString filePath, fileDir, fileName, fileExt;
};

// The template split into arguments first (blanks and double quotes as
// QProcess::splitCommand reads them), then each argument expanded: a value can never
// add, split or join arguments, whatever blanks or quotes the file name holds.
QStringList ExpandToolCommand(const QString& templ, const QString& filePath, const QString& fileDir,
                              const QString& fileName, const QString& fileExt);
QStringList ExpandToolCommand(const QString& templ, const CToolFile& file);

// The file's address on the local server ("http://localhost/" in place of the
// server's root folder), or path unchanged when the file lies outside the root or no
// root is set. Without a root it offers to set one; cancelled, when given, tells
// whether the user declined or cancelled that (path comes back unchanged then).
QString GetLocalhostUrl(const QString& path, bool* cancelled = nullptr);
// The part that needs no user: maps path under root (root given as set by the user).
QString MapToLocalhostUrl(const QString& path, const QString& root);

// The local web server's root address.
inline constexpr char kLocalhostRootUrl[] = "http://localhost/";
