#pragma once
// One run of the Tidy library over a text held in memory, with the option values of
// cleaneroptions.h. The texts of the last run stay until the next run or until freed.
#include <QByteArray>

// The encoding of the document a run cleans: UTF-8, single-byte Windows-1252, or
// decided by the text (valid UTF-8 is UTF-8).
enum class TextEncoding { FromText, Utf8, SingleByte };
bool IsSingleByteText(const QByteArray& text, TextEncoding encoding);

// 0 clean, 1 warnings, 2 errors, negative when the library failed. The library
// reads and writes the document's own encoding; an output that would not be valid
// in it counts as a failure (no output text).
int RunTidyCleaner(const QByteArray& text, TextEncoding encoding = TextEncoding::FromText);
const QByteArray& GetCleanerOutput();
const QByteArray& GetCleanerMessages();
void FreeCleanerTexts();

// The content of the generator meta element the cleaner writes into a page's head.
QByteArray CleanerGeneratorContent();

// Puts our generator meta element into the head of a cleaned page: a generator meta
// whose content starts with "Merivault" (any case) gets the new content, other
// programs' metas stay, and without one a new meta opens the head. A text without a
// head is left alone.
void ApplyGeneratorMark(QByteArray& page, bool xhtml, bool upperTags, bool upperAttrs);
