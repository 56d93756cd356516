#pragma once
// Text reworked by the editing commands of a code window: line comments,
// sorting, the Go to Line number, the auto-indent word rules, and the
// blanking of top-level "var" keywords for scripts too large for the engine.
#include <QByteArray>
#include <QList>

// Lines of a text: breaks at CR LF, lone CR or lone LF; a final line break
// adds no empty line.
QList<QByteArray> SplitTextLines(const QByteArray& text);

// "//" before every line; the lines are joined with eol (the document's own line
// end), and a text that ended with a line break keeps one at the end.
QByteArray CommentLines(const QByteArray& text, const QByteArray& eol);
// Removes the first "//" of each line when only white space stands before it.
QByteArray UncommentLines(const QByteArray& text, const QByteArray& eol);
// The lines sorted byte-wise (case-sensitive), each followed by eol.
QByteArray SortLines(const QByteArray& text, bool descending, const QByteArray& eol);

// The Go to Line answer as a 0-based line: the leading decimal number of the
// text less one, never below 0.
int GoToLineTarget(const QByteArray& answer);

// True when word is one of the blank-separated words of the list.
bool RuleIncludes(const QByteArray& wordList, const QByteArray& word);

// The script with "var" blanked where it starts a top-level declaration
// (outside braces, strings and comments); five blanks are appended.
QByteArray BlankTopLevelVarKeywords(const QByteArray& script);

// From behind the first "function " up to the first ")" after it, trimmed;
// empty without "function " or a "(" after it.
QByteArray ExtractFunctionSignature(const QByteArray& text);
