#pragma once
// The program's small shared helpers: sorting names, kinds of build files, path
// comparison keys, the tools and web-menu file names, and text insertion into a tag.
#include <QByteArray>
#include <QString>
#include <QStringList>

// Byte-wise (UTF-8, unsigned) and so case-sensitive: capitals before small letters.
void SortStrings(QStringList& array, bool descending);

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

// Program folder + "Bin/Tools/", and the external tools file in it.
QString GetToolsFolder();
QString GetExternalToolsFile();
// "webmenu.js" for a top menu, "lwebmenu.js" for a left one; "webmenu.css".
QString GetWebMenuScriptName(bool topMenu);
QString GetWebMenuStyleName();

// Where InsertIntoTag puts the text: before the tag text, after the tag's '>', or
// just before that '>' (among the tag's attributes).
enum TagInsertPosition : int { INSERT_BEFORE_TAG = 0, INSERT_AFTER_TAG = 1, INSERT_IN_TAG = 2 };
// Finds tagText in the page as CTexterWB searches (letter case ignored, white space
// inside tags passed over), then inserts text as where says. False, the
// page unchanged, when the tag is missing or another '<' comes before its '>'.
bool InsertIntoTag(QByteArray& html, const QByteArray& tagText, const QByteArray& text, int where);

// The text between double quotes.
QString QuoteText(const QString& text);
