#pragma once
// The snippet library ("Solutions" in the program folder): each solution is named
// by a ".description" file; its other files share the path without extension.
#include <QString>
#include <QStringList>

QString SolutionLibraryFolder();

// The solutions below the folder as paths relative to it, without ".description",
// parts joined by '\' (the tree's separator).
QStringList SolutionRelativePaths(const QString& libraryFolder);

// The solution base of a tree path ("Solutions\Animation\Fader"): the library
// folder joined with the path without its first part (the whole path when it has
// no '\').
QString SolutionBase(const QString& libraryFolder, const QString& treePath);

// Which of the steps a solution offers.
struct CSolutionSteps {
    bool demo = false;      // base + ".htm"
    bool resources = false; // folder base + "Res"
    bool head = false;      // base + ".head.template"
    bool object = false;    // base + ".template"
};
CSolutionSteps SolutionStepsFor(const QString& base);
