#pragma once
// RTF to an HTML fragment in one pass over the bytes: paragraphs with their
// alignment, indents and spacing, character formats as tags, and tables with
// column and row spans. Fonts, sizes and colours are not carried over.
#include <QString>

#include <cstddef>
#include <string>

// Converts the RTF bytes; html receives a div wrapping the document. False only
// for a table whose first row defines no cells: error then holds the reason and
// html is left empty. Damaged input (unbalanced groups, truncated words, huge
// parameters) converts as far as it goes; nothing is read past size.
bool RtfToHtmlFragment(const char* data, std::size_t size, std::string& html, std::string* error = nullptr);

// Converts the file to the process's standard output. 0 after a conversion; 1
// when the file cannot be opened or the conversion fails, with the reason on
// the standard error stream.
int RtfFileToHtml(const QString& path);
