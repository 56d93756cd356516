#pragma once
// Shared helpers of the insert commands of both editors: where a page's media
// files live, turning a chosen file into a link that works from the page, the
// layer templates and the media options. The dialogs that ask the user live in
// designer/ui/mediafiles.h.
#include <QChar>
#include <QString>
#include <functional>

class CHTMLMedia;

// The path itself when it names an existing folder, else the text before its
// last '/' (empty when there is none).
QString GetFolderOfPath(const QString& path);

// Settings section "Res": the page folder's media folder; "ResSel": the folder
// last used for copying. Without an entry, the page folder itself.
QString GetResourceFolderSetting(const QString& pageFolder);
QString GetSelectedResourceFolderSetting(const QString& pageFolder);

// The target folder relative to the base folder (both normally ending in '/'):
// empty for the same folder, "./rest" below it, "../" per level up otherwise; the
// target unchanged when either is empty or they share no first character. Case is
// kept, file names being case-sensitive here.
QString MakeRelativePath(const QString& base, const QString& target);

// Whether a relative path between the two folders can be formed.
bool CanMakeRelativePath(const QString& one, const QString& two);

// The path with the folder separator ('/') appended unless it ends with one; an
// empty path becomes "/".
QString AddTrailingBackslash(const QString& path);
// The text with c appended unless it already ends with it; "" becomes c.
QString EnsureTrailingChar(const QString& text, QChar c);

// The full path of the file last chosen in a media or image file dialog.
QString* GetLastMediaFile();

// The link to the file as written into a page in pageFolder.
QString MakeLinkPath(const QString& pageFolder, const QString& path);

// The Resource Wizard's answer: 0 copy into the document folder, 1 copy into the
// selected folder, 2 absolute "file:///" address, 3 link where the file is.
struct CResourceChoice {
    int choice = 0;
    QString documentFolder;
    QString selectedFolder;
};
// Shows the wizard with the answer prefilled; false on Cancel.
using ResourceWizard = std::function<bool(CResourceChoice&)>;

// The link text for file chosen for a page in pageFolder (fileName: the name the
// copy gets; empty for the file's own name). A file outside the page's resource
// folder goes through the wizard. Empty on Cancel, and empty with failedCopy set
// to the target when the copy could not be made; an existing target is kept and
// linked to.
QString ResolveResourcePath(const QString& pageFolder, const QString& file, const QString& fileName,
                            const ResourceWizard& wizard, QString* failedCopy);

// The next of the five positioned layer templates (string table 170 to 174, in
// turn for the whole run, whichever editor asks).
QString GetNextLayerHTML();

// The Media Options dialog's fields as entered.
struct CMediaOptions {
    QString name;
    QString source;
    bool mute = false;
    QString playCount = QStringLiteral("1");
    bool showControls = true;
    bool showDisplay = true;
    bool showTracker = true;
    bool embed = false;
    bool clickToPlay = true;
    bool autoStart = false;
    bool autoRewind = true;
    QString width;
    QString height;
};
// Fills the media generator: sizes only when their field is not empty, the play
// count 1 when its field is empty; numbers are the leading digits of the text.
void FillMediaGenerator(const CMediaOptions& options, CHTMLMedia& media);

// The file-dialog filter written as "Name|*.a;*.b|...||" in the dialogs' own form
// ("Name (*.a *.b);;...").
QString DialogFilter(const QString& barFilter);
