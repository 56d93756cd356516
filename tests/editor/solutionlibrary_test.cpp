// The snippet library: solutions found by their description files (also below a
// folder whose path holds a dot), their bases and the steps each offers.
#include "editor/solutionlibrary.h"
#include "support/testenv.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(SolutionLibrary, PathsBasesAndSteps)
{
    QTemporaryDir dir;
    // The dot in "my.app" would mislead code that cuts an extension at the first dot of the whole
    // path.
    const QString library = dir.filePath("my.app/Solutions");
    for (const char* file : {"Animation/Fader.description", "Animation/Fader.template", "Animation/Fader.head.template",
                             "Animation/FaderRes/fader.js", "Menus/Fader.description", "Menus/Fader.htm",
                             "Top.v2.description"})
        ASSERT_TRUE(testenv::WriteFile(library + "/" + file, "x"));

    QStringList paths = SolutionRelativePaths(library);
    // Sorted first, so the test does not depend on the order in which folders are read.
    paths.sort();
    // Only ".description" files count, and only that last suffix is cut: "Top.v2.description"
    // becomes "Top.v2".
    EXPECT_EQ(paths, QStringList({"Animation\\Fader", "Menus\\Fader", "Top.v2"}));
    EXPECT_TRUE(SolutionRelativePaths(dir.filePath("missing")).isEmpty());

    // The leading "Solutions\" is replaced by the library folder. Without a backslash there is
    // nothing to strip, so the bare name is placed below the library.
    EXPECT_EQ(SolutionBase(library, "Solutions\\Animation\\Fader"), library + "/Animation/Fader");
    EXPECT_EQ(SolutionBase(library, "Solutions"), library + "/Solutions");

    // The steps depend on what lies beside the base: this one has templates and a Res folder but
    // no .htm page, the Menus one the reverse.
    const CSolutionSteps fader = SolutionStepsFor(library + "/Animation/Fader");
    EXPECT_TRUE(fader.resources && fader.head && fader.object);
    EXPECT_FALSE(fader.demo);
    const CSolutionSteps menu = SolutionStepsFor(library + "/Menus/Fader");
    EXPECT_TRUE(menu.demo);
    EXPECT_FALSE(menu.resources || menu.head || menu.object);
    const CSolutionSteps folder = SolutionStepsFor(library + "/Animation");
    EXPECT_FALSE(folder.demo || folder.resources || folder.head || folder.object);
}
