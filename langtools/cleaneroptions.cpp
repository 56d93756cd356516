/*
 * Holds the cleaner's settings as numbers and turns them into options of the Tidy library. Table
 * links each setting to a key, a library option name and a kind, and Translate uses the kind to
 * make name and value pairs from the stored number. ApplyOptions sets these pairs on a document,
 * then the fixed ones, then the encoding and entity options worked out last. The numbers live in
 * one array for the whole process, so a change through SetOption or ResetOptions counts for
 * documents set up afterwards, not for those already done.
 */
#include "langtools/cleaneroptions.h"
#include "langtools/tidycalls.h"

#include <array>

namespace cleaner {
namespace {
// One slot per Value, indexed by the enumerator's number, with Value::Count as the size. The array
// is built on first use, so it is ready even for a caller that runs during static initialisation.
// TidyMark starts at 1, the others at 0.
std::array<short, size_t(Value::Count)>& Values()
{
    static std::array<short, size_t(Value::Count)> values = [] {
        std::array<short, size_t(Value::Count)> v {};
        v[size_t(Value::TidyMark)] = 1;
        return v;
    }();
    return values;
}

QByteArray YesNo(short v)
{
    return v ? QByteArrayLiteral("yes") : QByteArrayLiteral("no");
}
}

// The row order is the order in which ApplyOptions sets the options. A key need not match its
// enumerator: Indent has "sIndent" and InputXml has "InputType", so look keys up through FindRow
// instead of deriving them.
const QList<Row>& Table()
{
    static const QList<Row> rows = {
        {Value::OutputType, "OutputType", "output-html", Kind::OutputType},
        {Value::DocType, "DocType", "doctype", Kind::DocType},
        {Value::InputXml, "InputType", "input-xml", Kind::InputXml},
        {Value::BodyOnly, "BodyOnly", "show-body-only", Kind::YesNo},
        {Value::UppercaseTags, "UppercaseTags", "uppercase-tags", Kind::YesNo},
        {Value::UppercaseAttrs, "UppercaseAttrs", "uppercase-attributes", Kind::YesNo},
        {Value::LowerLiterals, "LowerLiterals", "lower-literals", Kind::YesNo},
        {Value::WrapLen, "WrapLen", "wrap", Kind::Number},
        {Value::WrapAttVals, "WrapAttVals", "wrap-attributes", Kind::YesNo},
        {Value::WrapScriptlets, "WrapScriptlets", "wrap-script-literals", Kind::YesNo},
        {Value::WrapSection, "WrapSection", "wrap-sections", Kind::YesNo},
        {Value::WrapAsp, "WrapAsp", "wrap-asp", Kind::YesNo},
        {Value::WrapJste, "WrapJste", "wrap-jste", Kind::YesNo},
        {Value::WrapPhp, "WrapPhp", "wrap-php", Kind::YesNo},
        {Value::NumEntities, "NumEntities", "numeric-entities", Kind::YesNo},
        {Value::QuoteMarks, "QuoteMarks", "quote-marks", Kind::YesNo},
        {Value::QuoteNbsp, "QuoteNbsp", "quote-nbsp", Kind::YesNo},
        {Value::QuoteAmpersand, "QuoteAmpersand", "quote-ampersand", Kind::YesNo},
        {Value::JoinClasses, "JoinClasses", "join-classes", Kind::YesNo},
        {Value::JoinStyles, "JoinStyles", "join-styles", Kind::YesNo},
        {Value::MergeDivs, "MergeDivs", "merge-divs", Kind::YesNo},
        {Value::TabSize, "TabSize", "tab-size", Kind::Number},
        {Value::MakeBare, "MakeBare", "bare", Kind::YesNo},
        {Value::MakeClean, "MakeClean", "clean", Kind::YesNo},
        {Value::Word2000, "Word2000", "word-2000", Kind::YesNo},
        {Value::DropPropAttrs, "DropPropAttrs", "drop-proprietary-attributes", Kind::YesNo},
        // Font elements are dropped by "clean" in the library's current form.
        {Value::DropFontTags, "DropFontTags", "", Kind::None},
        {Value::HideComments, "HideComments", "hide-comments", Kind::YesNo},
        {Value::OmitEndTags, "OmitEndTags", "omit-optional-tags", Kind::YesNo},
        {Value::Emphasis, "Emphasis", "logical-emphasis", Kind::YesNo},
        {Value::ReplaceColor, "ReplaceColor", "replace-color", Kind::YesNo},
        {Value::LiteralAttribs, "LiteralAttribs", "literal-attributes", Kind::YesNo},
        {Value::AsciiChars, "AsciiChars", "ascii-chars", Kind::YesNo},
        {Value::EscapeCdata, "EscapeCdata", "escape-cdata", Kind::YesNo},
        {Value::DropEmptyParas, "DropEmptyParas", "drop-empty-paras", Kind::YesNo},
        {Value::EncloseBodyText, "EncloseBodyText", "enclose-text", Kind::YesNo},
        {Value::EncloseBlockText, "EncloseBlockText", "enclose-block-text", Kind::YesNo},
        {Value::Indent, "sIndent", "indent-spaces", Kind::Number},
        {Value::IndentCdata, "IndentCdata", "indent-cdata", Kind::YesNo},
        // The library's own mark names the library; the wrapper writes ours.
        {Value::TidyMark, "TidyMark", "tidy-mark", Kind::Ours},
    };
    return rows;
}

const Row* FindRow(const char* key)
{
    // The comparison is exact and case-sensitive: "WrapLen" is found, "wraplen" gives nullptr.
    for (const Row& row : Table())
        if (qstrcmp(row.key, key) == 0)
            return &row;
    return nullptr;
}

// Gives none, one or two pairs depending on the kind, so a caller has to loop over the result.
QList<QPair<QByteArray, QByteArray>> Translate(const Row& row, short value)
{
    switch (row.kind) {
    case Kind::YesNo:
        return {{row.library, YesNo(value)}};
    case Kind::Number:
        // A negative number is raised to 0: -5 gives "0", 80 gives "80".
        return {{row.library, QByteArray::number(value < 0 ? 0 : int(value))}};
    case Kind::OutputType:
        // One number is spread over three library switches, and the row's own library name is not
        // used. 0, the value after a reset, selects XML, 1 selects XHTML and any other number
        // HTML.
        if (value == 0)
            return {{"output-xml", "yes"}};
        if (value == 1)
            return {{"output-xhtml", "yes"}};
        return {{"output-html", "yes"}};
    case Kind::DocType: {
        static const char* const names[] = {"omit", "auto", "strict", "transitional"};
        // The range test guards the array index: 2 gives "strict", while -1 or 7 gives "auto". The
        // reset value 0 means "omit".
        return {{"doctype", value >= 0 && value <= 3 ? names[value] : "auto"}};
    }
    case Kind::InputXml:
        // The XML declaration follows the input type, so 0 switches both off explicitly.
        return {{"input-xml", YesNo(value)}, {"add-xml-decl", YesNo(value)}};
    case Kind::Ours:
        // The stored number plays no part here; the library's mark is switched off whether it is 0
        // or 1.
        return {{row.library, "no"}};
    case Kind::None:
        // Leads to the empty list, so ApplyOptions sets nothing for such a row and its empty
        // library name is never looked up.
        break;
    }
    return {};
}

// These do not depend on the settings. None of the names is also set by the table or the derived
// options, so the order of the groups does not decide a value; a name added to two groups would
// take the later one.
const QList<QPair<QByteArray, QByteArray>>& FixedOptions()
{
    static const QList<QPair<QByteArray, QByteArray>> fixed = {
        {"alt-text", ""},
        {"write-back", "yes"},
        {"indent", "auto"},
        {"fix-bad-comments", "yes"},
        {"break-before-br", "yes"},
        {"fix-backslash", "yes"},
        {"indent-attributes", "yes"},
        {"assume-xml-procins", "yes"},
        {"add-xml-space", "yes"},
        {"fix-uri", "yes"},
    };
    return fixed;
}

// The value must be a real enumerator: Value::Count would index one past the end of the array.
void SetOption(Value value, short v)
{
    Values()[size_t(value)] = v;
}

short GetOption(Value value)
{
    return Values()[size_t(value)];
}

// Restores the same state that Values() starts with, so a new default other than 0 has to be
// entered in both places.
void ResetOptions()
{
    Values().fill(0);
    SetOption(Value::TidyMark, 1);
}

namespace {
bool Set(TidyDoc doc, const QByteArray& name, const QByteArray& value, QByteArray* failed)
{
    // An unknown name gives N_TIDY_OPTIONS, which is caught before it is used as an id. An empty
    // value, as for "alt-text", is set directly by id; other texts go through the library's
    // parser, which can refuse them.
    const TidyOptionId id = Tidy().tidyOptGetIdForName(name.constData());
    const bool ok = id != N_TIDY_OPTIONS
        && (value.isEmpty() ? Tidy().tidyOptSetValue(doc, id, "")
                            : Tidy().tidyOptParseValue(doc, name.constData(), value.constData()));
    if (!ok && failed)
        *failed = name;
    return ok;
}
}

bool KeepsCharacterReferences()
{
    // Numerics, bare HTML and ASCII quotes under "clean" are the options that ask
    // for references to be written another way.
    return !GetOption(Value::NumEntities) && !GetOption(Value::MakeBare)
        && !(GetOption(Value::MakeClean) && GetOption(Value::AsciiChars));
}

QList<QPair<QByteArray, QByteArray>> EncodingOptions(bool singleByte)
{
    // A single-byte page is read as Windows-1252 and written as Latin-1: the
    // library's Windows-1252 output turns every accented letter into a reference,
    // while Latin-1 keeps the bytes and writes only the characters it lacks (the
    // quotes and dashes of 0x80-0x9F) as references, valid either way.
    if (singleByte)
        return {{"input-encoding", "win1252"}, {"output-encoding", "latin1"}};
    return {{"input-encoding", "utf8"}, {"output-encoding", "utf8"}};
}

// Stops at the first option the library refuses and puts its name in failed, which may be null.
// Options set before that stay in the document, so after false it is only partly configured. If
// the library cannot be loaded, failed is left untouched.
bool ApplyOptions(TidyDoc doc, bool singleByte, QByteArray* failed)
{
    if (!LoadTidy())
        return false;
    for (const Row& row : Table())
        for (const auto& option : Translate(row, GetOption(row.value)))
            if (!Set(doc, option.first, option.second, failed))
                return false;
    for (const auto& option : FixedOptions())
        if (!Set(doc, option.first, option.second, failed))
            return false;
    QList<QPair<QByteArray, QByteArray>> derived = EncodingOptions(singleByte);
    // Computed from the current settings on each call. With MakeClean at 1 and AsciiChars at 0 it
    // is still "yes"; with both at 1 it becomes "no".
    derived.append({"preserve-entities", YesNo(KeepsCharacterReferences())});
    for (const auto& option : derived)
        if (!Set(doc, option.first, option.second, failed))
            return false;
    return true;
}
}
