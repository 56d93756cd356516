#pragma once
// String helpers whose results at the edges callers rely on.
#include <QString>
#include <QStringList>

// When rest holds sep: head = the text before its first occurrence, rest = the text
// after it, true. Otherwise false and both stay as they were.
bool SplitFirst(QString& head, QString& rest, QChar sep);
QString IntToStr(int value);
// The last occurrence of text beginning at or before start (-1 or past the end: the
// last character); -1 when either is empty or nothing is found.
int ReverseFind(const QString& string, const QString& text, int start);

void AppendInt(QString& string, int value);
// Removes n characters from the start, or from the end when fromStart is false.
void CutChars(QString& string, int n, bool fromStart);
// Removes blanks, tabs, CR and LF on both sides.
void TrimBoth(QString& string);
// Every character an ASCII digit / letter; an empty text passes.
bool IsAllDigits(const QString& text);
bool IsAllLetters(const QString& text);

QString IntToDecimal(int value);
// Base 10, optional sign after leading white space, stops at the first other
// character; clamped to the int range.
int DecimalToInt(const QString& text);
// The value of a hexadecimal digit (either case), -1 for any other character.
int HexDigitValue(char c);
// Appends the parts between ';' characters, empty parts included, the last always.
void SplitAtSemicolons(const QString& text, QStringList& array);

// Byte-wise (UTF-8, unsigned) and so case-sensitive: capitals before small letters.
void SortStrings(QStringList& array, bool descending);
// The byte order of the UTF-8 forms, without making them.
bool Utf8Less(const QString& a, const QString& b);
// Ascending as SortStrings, equal texts in their order; fast for long lists,
// which are sorted by up to `threads` threads.
void SortInUtf8Order(QStringList& array, int threads = 1);
// The text between double quotes.
QString QuoteText(const QString& text);
