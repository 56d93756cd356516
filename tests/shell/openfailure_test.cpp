/*
 * Compares the message for a failed open with the expected sentence for each errno value. Zero
 * means no error and gives an empty text, while EACCES and EPERM share one sentence because both
 * mean missing permission.
 */
#include "shell/openfailure.h"

#include <gtest/gtest.h>

#include <cerrno>

TEST(OpenFailure, EachErrorHasItsOwnText)
{
    const struct {
        int error;
        const char* text;
    } cases[] = {
        {0, ""},
        {ENOENT, "/w/a.js was not found."},
        {EISDIR, "/w/a.js is a folder, not a file."},
        {EACCES, "Unable to read from /w/a.js: you have no permission to read it."},
        {EPERM, "Unable to read from /w/a.js: you have no permission to read it."},
        {ENOTDIR, "/w/a.js was not found: a part of its path is not a folder."},
        {ELOOP, "Unable to read from /w/a.js: Too many levels of symbolic links."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OpenErrorText("/w/a.js", c.error), QString::fromLatin1(c.text)) << c.error;
}
