#pragma once
// The code-template store ("CodeTemplates" in the program folder, one "<title>.txt"
// per template) and the text work of inserting a template: the indentation its
// line breaks take and the caret mark.
#include <QByteArray>
#include <QString>
#include <QStringList>

// The folder of the store, ending in '/'.
QString CodeTemplateFolder();
// The file of a template title.
QString CodeTemplatePath(const QString& title);
// The titles whose names start with prefix (letter case ignored), sorted.
QStringList ListCodeTemplates(const QString& prefix = QString());

// The caret mark of a template (the single byte 0xA9).
constexpr char kTemplateCaretMark = '\xA9';

// Where the word in front of column col of the line starts: the walk passes
// letters, digits and '_' only.
int TemplateWordStart(const QByteArray& line, int col);
// The indentation for text that goes in at column col: the line's text before it
// with every character but a tab turned into a blank.
QByteArray TemplateIndent(const QByteArray& line, int col);

// A template's text after its fields are filled, ready to replace the range:
// every line break (CR LF, LF or CR) becomes eol followed by the indent, one eol
// is appended, and the caret marks are removed. caret is the index of the first
// mark in the result, -1 without one.
struct CPreparedTemplate {
    QByteArray text;
    int caret = -1;
};
CPreparedTemplate PrepareTemplateText(const QByteArray& filled, const QByteArray& indent,
                                      const QByteArray& eol = "\r\n");
