/*
 * Lists the solutions of a library folder and turns an entry of the tree back into the files
 * behind it. SolutionRelativePaths makes the '\'-joined paths; SolutionBase takes such a path with
 * a first part in front and gives the '/'-joined base, to which SolutionStepsFor adds endings to
 * see which files exist.
 */
#include "editor/solutionlibrary.h"

#include "foundation/files/appfolder.h"
#include "foundation/files/folderutil.h"
#include "foundation/files/pathutil.h"

#include <QDir>

namespace {
const char kDescriptionExt[] = ".description";
}

QString SolutionLibraryFolder() { return GetAppFolder() + QStringLiteral("Solutions"); }

QStringList SolutionRelativePaths(const QString& libraryFolder)
{
    const QString root = QDir::cleanPath(libraryFolder);
    QStringList files;
    CFolderUtil folders;
    folders.ListFilesRecursive(files, QStringLiteral("*") + QLatin1String(kDescriptionExt), root);
    QStringList paths;
    for (QString file : files) {
        file = QDir::cleanPath(file);
        // Only the last extension goes; dots elsewhere in the path stay.
        if (file.endsWith(QLatin1String(kDescriptionExt)))
            file.chop(int(qstrlen(kDescriptionExt)));
        // The added '/' keeps a neighbour such as "SolutionsOld" from passing as "Solutions", and
        // it is the one character the cut below skips.
        if (!file.startsWith(root + QLatin1Char('/')))
            continue;
        QString relative = file.mid(root.size() + 1);
        relative.replace(QLatin1Char('/'), QLatin1Char('\\'));
        paths << relative;
    }
    return paths;
}

QString SolutionBase(const QString& libraryFolder, const QString& treePath)
{
    // For "Solutions\Animation\Fader" the cut is 9, so "Animation\Fader" remains and becomes
    // "Animation/Fader" below the library folder.
    const int cut = int(treePath.indexOf(QLatin1Char('\\')));
    QString rest = cut < 0 ? treePath : treePath.mid(cut + 1);
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(libraryFolder) + QLatin1Char('/') + rest;
}

CSolutionSteps SolutionStepsFor(const QString& base)
{
    CSolutionSteps steps;
    steps.demo = FileExists(base + QStringLiteral(".htm"));
    steps.resources = FolderExists(base + QStringLiteral("Res"));
    steps.head = FileExists(base + QStringLiteral(".head.template"));
    steps.object = FileExists(base + QStringLiteral(".template"));
    return steps;
}
