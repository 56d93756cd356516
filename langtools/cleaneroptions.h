#pragma once
// The cleaner's option values and how each becomes an option of the Tidy library.
// The values are the signed 16-bit numbers of the option set; the table below is
// the one place that knows the library's option names.
#include <QByteArray>
#include <QList>
#include <QPair>

#include <tidy/tidy.h>

namespace cleaner {

// One option value of the cleaner, named by its settings key.
enum class Value {
    OutputType, DocType, InputXml,
    BodyOnly, UppercaseTags, UppercaseAttrs, LowerLiterals,
    WrapLen, WrapAttVals, WrapScriptlets, WrapSection, WrapAsp, WrapJste, WrapPhp,
    NumEntities, QuoteMarks, QuoteNbsp, QuoteAmpersand,
    JoinClasses, JoinStyles, MergeDivs, TabSize,
    MakeBare, MakeClean, Word2000, DropPropAttrs, DropFontTags, HideComments, OmitEndTags,
    Emphasis, ReplaceColor, LiteralAttribs, AsciiChars, EscapeCdata, DropEmptyParas,
    EncloseBodyText, EncloseBlockText, Indent, IndentCdata,
    TidyMark,
    Count
};

// How a value reaches the library.
enum class Kind {
    YesNo,      // non-zero: yes
    Number,     // a count; below 0 counts as 0
    OutputType, // 0 output-xml, 1 output-xhtml, anything else output-html
    DocType,    // 0..3 omit/auto/strict/transitional, anything else auto
    InputXml,   // input-xml and add-xml-decl together
    Ours,       // handled by the wrapper itself (the generator mark)
    None,       // the library has no such option any more
};

struct Row {
    Value value;
    const char* key;     // the option set's settings key
    const char* library; // the library's option name (the first of two for InputXml)
    Kind kind;
};

// Every option value, in the order they are given to the library.
const QList<Row>& Table();
const Row* FindRow(const char* key);

// The library options (name, value text) one value gives.
QList<QPair<QByteArray, QByteArray>> Translate(const Row& row, short value);

// The options that every run sets the same way, as (name, value text).
const QList<QPair<QByteArray, QByteArray>>& FixedOptions();

// The wrapper's option values (global: the library is used by one run at a time).
void SetOption(Value value, short v);
short GetOption(Value value);
// Back to the built-in values: every value 0 except the generator mark, which is on.
void ResetOptions();

// True unless an option value asks for the references a page holds to be written
// another way (numerics, bare HTML, ASCII quotes and dashes under "clean"): the
// library then keeps every character reference as the author wrote it.
bool KeepsCharacterReferences();
// The library's encodings for a document: UTF-8 in and out, or a single-byte page
// read as Windows-1252.
QList<QPair<QByteArray, QByteArray>> EncodingOptions(bool singleByte);

// Gives every option value, the fixed options, the document's encoding and whether
// references are kept to a library document. False when the library refused one;
// failed (when given) receives the refused name.
bool ApplyOptions(TidyDoc doc, bool singleByte, QByteArray* failed = nullptr);
}
