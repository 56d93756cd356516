// The cleaner over the real Tidy library: option translation, the run's report and
// whether its result is used, the generator mark and the shipped presets.
#include "outputcapture.h"

#include "foundation/settings/appsettings.h"
#include "foundation/settings/inifile.h"
#include "langtools/cleaneroptions.h"
#include "langtools/cleanup.h"
#include "langtools/tidycleaner.h"
#include "langtools/tidyoptionset.h"
#include "support/testenv.h"

#include <QDir>
#include <cctype>
#include <string>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <tidy/tidy.h>

namespace {

// Runs the cleaner against the real Tidy library at two levels. The table tests set one option,
// apply it to a new library document and ask the library what arrived. The Cleanup tests send
// whole pages through RunCleanupWith, RunCleanup or CleanupFile and judge the status, the returned
// bytes and the captured report lines. Option values and application settings outlive a single
// test, so the fixtures reset them. The preset path function is declared here because tests above
// its definition call it.
QString ShippedPreset(const char* name);

// Decoding replaces each malformed sequence with U+FFFD, so only well-formed text encodes back to
// the same bytes. A lone 0xE9 would come back as EF BF BD.
bool IsValidUtf8Text(const QByteArray& text)
{
    return QString::fromUtf8(text).toUtf8() == text;
}

// The value of a library option as text, whatever its type.
QByteArray LibraryValue(TidyDoc doc, const char* name)
{
    const TidyOptionId id = tidyOptGetIdForName(name);
    TidyOption option = tidyGetOption(doc, id);
    switch (tidyOptGetType(option)) {
    case TidyString: {
        // A string option without a value is null in the library; it is compared as empty text.
        const char* v = tidyOptGetValue(doc, id);
        return v ? QByteArray(v) : QByteArray();
    }
    case TidyBoolean: return tidyOptGetBool(doc, id) ? "yes" : "no";
    case TidyInteger: {
        // Options with a pick list, such as doctype, answer with the chosen word, lowered so that
        // the table can use one spelling. Plain numbers such as wrap have no pick and fall through
        // to their digits.
        if (const char* pick = tidyOptGetCurrPick(doc, id))
            return QByteArray(pick).toLower();
        return QByteArray::number(qulonglong(tidyOptGetInt(doc, id)));
    }
    }
    return QByteArray();
}

// One row sets key to value and expects the library option to read as the given text. A key may
// need several rows, since one setting can drive several library options: InputType 1 turns on
// both input-xml and add-xml-decl.
struct TranslationCase {
    const char* key;
    short value;
    const char* library;
    const char* expected;
};

class CleanerOptionTable : public ::testing::TestWithParam<TranslationCase> {
protected:
    // SetOption changes values that the next test would otherwise inherit.
    void TearDown() override { cleaner::ResetOptions(); }
};

TEST_P(CleanerOptionTable, EachValueReachesTheLibraryUnderItsCurrentName)
{
    const TranslationCase& c = GetParam();
    cleaner::ResetOptions();
    const cleaner::Row* row = cleaner::FindRow(c.key);
    ASSERT_NE(row, nullptr) << c.key;
    // The row found by key carries the handle through which its value is set, so the test takes
    // the same key-to-option route as the table itself.
    cleaner::SetOption(row->value, c.value);
    TidyDoc doc = tidyCreate();
    QByteArray refused;
    // ApplyOptions names the option the library refused, which tells a renamed or removed library
    // option from a wrong value.
    ASSERT_TRUE(cleaner::ApplyOptions(doc, false, &refused)) << refused.constData();
    EXPECT_EQ(LibraryValue(doc, c.library), QByteArray(c.expected)) << c.key << " " << c.value;
    tidyRelease(doc);
}

// Besides the plain switches, the rows fix what values outside the listed choices become:
// OutputType -1 gives HTML, DocType -1 gives auto, and WrapLen -3 is raised to 0, which Tidy takes
// as no wrapping.
INSTANTIATE_TEST_SUITE_P(
    Rows, CleanerOptionTable,
    ::testing::Values(
        TranslationCase{"OutputType", 0, "output-xml", "yes"}, TranslationCase{"OutputType", 1, "output-xhtml", "yes"},
        TranslationCase{"OutputType", -1, "output-html", "yes"},
        TranslationCase{"DocType", 0, "doctype", "omit"}, TranslationCase{"DocType", 1, "doctype", "auto"},
        TranslationCase{"DocType", 2, "doctype", "strict"}, TranslationCase{"DocType", 3, "doctype", "transitional"},
        TranslationCase{"DocType", -1, "doctype", "auto"},
        TranslationCase{"InputType", 1, "input-xml", "yes"}, TranslationCase{"InputType", 1, "add-xml-decl", "yes"},
        TranslationCase{"InputType", 0, "input-xml", "no"},
        TranslationCase{"BodyOnly", 1, "show-body-only", "yes"},
        TranslationCase{"UppercaseTags", 1, "uppercase-tags", "yes"},
        TranslationCase{"UppercaseAttrs", 1, "uppercase-attributes", "yes"},
        TranslationCase{"LowerLiterals", 0, "lower-literals", "no"},
        TranslationCase{"WrapLen", 72, "wrap", "72"}, TranslationCase{"WrapLen", -3, "wrap", "0"},
        TranslationCase{"WrapAttVals", 1, "wrap-attributes", "yes"},
        TranslationCase{"WrapScriptlets", 1, "wrap-script-literals", "yes"},
        TranslationCase{"WrapSection", 0, "wrap-sections", "no"}, TranslationCase{"WrapAsp", 0, "wrap-asp", "no"},
        TranslationCase{"WrapJste", 0, "wrap-jste", "no"}, TranslationCase{"WrapPhp", 0, "wrap-php", "no"},
        TranslationCase{"NumEntities", 1, "numeric-entities", "yes"},
        TranslationCase{"QuoteMarks", 1, "quote-marks", "yes"}, TranslationCase{"QuoteNbsp", 0, "quote-nbsp", "no"},
        TranslationCase{"QuoteAmpersand", 0, "quote-ampersand", "no"},
        TranslationCase{"JoinClasses", 1, "join-classes", "yes"}, TranslationCase{"JoinStyles", 0, "join-styles", "no"},
        TranslationCase{"MergeDivs", 0, "merge-divs", "no"}, TranslationCase{"TabSize", 4, "tab-size", "4"},
        TranslationCase{"MakeBare", 1, "bare", "yes"}, TranslationCase{"MakeClean", 1, "clean", "yes"},
        TranslationCase{"Word2000", 1, "word-2000", "yes"},
        TranslationCase{"DropPropAttrs", 1, "drop-proprietary-attributes", "yes"},
        TranslationCase{"HideComments", 1, "hide-comments", "yes"},
        TranslationCase{"OmitEndTags", 1, "omit-optional-tags", "yes"},
        TranslationCase{"Emphasis", 1, "logical-emphasis", "yes"},
        TranslationCase{"ReplaceColor", 1, "replace-color", "yes"},
        TranslationCase{"LiteralAttribs", 1, "literal-attributes", "yes"},
        TranslationCase{"AsciiChars", 1, "ascii-chars", "yes"}, TranslationCase{"EscapeCdata", 1, "escape-cdata", "yes"},
        TranslationCase{"DropEmptyParas", 0, "drop-empty-paras", "no"},
        TranslationCase{"EncloseBodyText", 1, "enclose-text", "yes"},
        TranslationCase{"EncloseBlockText", 1, "enclose-block-text", "yes"},
        TranslationCase{"sIndent", 3, "indent-spaces", "3"}, TranslationCase{"IndentCdata", 1, "indent-cdata", "yes"},
        // Our own generator mark replaces the library's.
        TranslationCase{"TidyMark", 1, "tidy-mark", "no"}),
    [](const ::testing::TestParamInfo<TranslationCase>& info) {
        // Test names must be unique and may hold only letters, digits and underscores. Key,
        // library name and value together keep the two InputType 1 rows apart, and a negative
        // value is spelled out: WrapLen at -3 becomes "WrapLen_wrap_minus3".
        std::string name = std::string(info.param.key) + "_" + info.param.library + "_"
            + (info.param.value < 0 ? "minus" + std::to_string(-info.param.value) : std::to_string(info.param.value));
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(CleanerOptions, FixedOptionsAndTheDroppedFontOption)
{
    cleaner::ResetOptions();
    TidyDoc doc = tidyCreate();
    ASSERT_TRUE(cleaner::ApplyOptions(doc, false));
    // These options are applied whatever the user chose, so they are read back with all other
    // options at their defaults.
    for (const auto& option : cleaner::FixedOptions())
        EXPECT_EQ(LibraryValue(doc, option.first.constData()), option.second) << option.first.constData();
    tidyRelease(doc);
    // The key keeps its row so that it is still recognised, but it translates to no library option
    // at all.
    const cleaner::Row* font = cleaner::FindRow("DropFontTags");
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(cleaner::Translate(*font, 1).isEmpty());
    // Every key of the option set that is a library option has a row.
    for (const char* key : CTidyOptionSet::BoxKeys())
        EXPECT_NE(cleaner::FindRow(key), nullptr) << key;
}

// Already complete XHTML with declaration, doctype and title, so that the library has nothing to
// report.
const QByteArray kCleanXhtml =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\"\n"
    "    \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
    "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n"
    "<head>\n<title>Page</title>\n</head>\n<body>\n<p>Hello</p>\n</body>\n</html>\n";

class Cleanup : public ::testing::Test {
protected:
    void SetUp() override { GetSettings()->RemoveAll(); }
    void TearDown() override
    {
        GetSettings()->RemoveAll();
        cleaner::ResetOptions();
    }
    // The common starting point: XHTML output with an automatic doctype. Tests differ in onError,
    // the status at which the result is withheld, and change single fields afterwards.
    static CTidyOptionSet Xhtml(short onError)
    {
        CTidyOptionSet set;
        set.onError = onError;
        set.outputType = 1;
        set.docType = 1;
        set.indentSize = QStringLiteral("2");
        return set;
    }
    // The lines after the three header lines.
    QStringList Report() const { return output.lines.mid(3); }
    COutputCapture output;
};

TEST_F(Cleanup, CleanPageReportsNoProblemsAndUsesTheOutputWithoutItsFinalBreak)
{
    QByteArray result;
    EXPECT_EQ(RunCleanupWith(Xhtml(2), kCleanXhtml, false, result), 0);
    // The whole list is compared, which fixes the three header lines that Report skips: an empty
    // one, the progress text and another empty one.
    EXPECT_EQ(output.lines,
              (QStringList{QString(), "Formatting code... please wait...", QString(), "No errors, no warnings"}));
    EXPECT_EQ(output.toolOutput.outputTabShown, 1);
    EXPECT_TRUE(result.contains("<p>Hello</p>"));
    EXPECT_FALSE(result.endsWith('\n'));
    EXPECT_TRUE(result.endsWith("</html>"));
    // The page came without a generator mark, so exactly one shows that the cleaner added its own
    // and the library added none.
    EXPECT_EQ(result.count("name=\"generator\""), 1);
    EXPECT_TRUE(result.contains("content=\"" + CleanerGeneratorContent() + "\" />"));
}

// The statuses are Tidy's: 0 for nothing found, 1 for warnings, 2 for errors. A page with status 1
// is withheld at onError 2 and returned at 1 or 0; the warning is listed in either case.
TEST_F(Cleanup, StopOnWarningsKeepsTheTextAndListsTheWarning)
{
    struct {
        short onError;
        bool used;
    } cases[] = {{2, false}, {1, true}, {0, true}};
    for (const auto& c : cases) {
        QByteArray result;
        CTidyOptionSet set = Xhtml(c.onError);
        set.outputType = 2;
        const int status = RunCleanupWith(set, "<table><tr><td>x</table><font>", false, result);
        EXPECT_EQ(status, 1) << c.onError;
        EXPECT_EQ(!result.isEmpty(), c.used) << c.onError;
        EXPECT_TRUE(output.lines.join('\n').contains("Warning:")) << output.lines.join('\n').toStdString();
    }
}

// Read as XML, the unclosed b is an error and gives status 2. That withholds the result at onError
// 1, the same setting that lets a page with mere warnings through.
TEST_F(Cleanup, StopOnErrorsKeepsTheTextOfAPageWithErrors)
{
    QByteArray result;
    CTidyOptionSet set = Xhtml(1);
    set.inputType = 1;
    set.outputType = 0;
    EXPECT_EQ(RunCleanupWith(set, "<a><b></a>", false, result), 2);
    EXPECT_TRUE(result.isEmpty());
    EXPECT_TRUE(Report().join('\n').contains("Error:")) << Report().join('\n').toStdString();
}

TEST_F(Cleanup, BytesThatAreNotUtf8PassThrough)
{
    // 0xE9 and 0xE8 open three-byte sequences in UTF-8, but ASCII follows them here, so the page
    // can only be single-byte text.
    const QByteArray page = "<html><head><title>Caf\xe9</title></head><body><p>Caf\xe9 cr\xe8me</p></body></html>";
    QByteArray result;
    CTidyOptionSet set = Xhtml(0);
    set.outputType = 2;
    RunCleanupWith(set, page, false, result);
    EXPECT_TRUE(result.contains("Caf\xe9 cr\xe8me")) << result.constData();
    EXPECT_TRUE(result.contains("<title>Caf\xe9</title>"));
}

// Valid in Windows-1252: every byte but the five it leaves undefined.
bool ValidSingleByte(const QByteArray& text)
{
    for (char c : text)
        if (QByteArray("\x81\x8d\x8f\x90\x9d").contains(c))
            return false;
    return true;
}

TEST_F(Cleanup, CharacterReferencesStayAndTheTextStaysValidInItsEncoding)
{
    // Holds the same kinds of character as named references, as a numeric reference and as raw
    // UTF-8. The dash is U+2014; cut down to one byte it would be 0x14, which is why the first
    // case lists that byte as absent.
    const QByteArray utf8Page = "<html><head><title>t</title></head><body><p>caf&eacute; &mdash; a&nbsp;b "
                                "d\xc3\xa9j\xc3\xa0 \xe2\x80\x94 &#233; &amp;</p></body></html>";
    // 0x97 is the em dash in Windows-1252 and a control character in Latin-1, so it shows which of
    // the two was used.
    const QByteArray latinPage = "<html><head><title>t</title></head><body><p>caf&eacute; a&nbsp;b "
                                 "d\xe9j\xe0 \x97</p></body></html>";
    struct {
        const char* name;
        QByteArray page;
        TextEncoding encoding;
        bool numerics;
        QList<QByteArray> present;
        QList<QByteArray> absent;
        bool utf8;
    } cases[] = {
        {"utf8 page", utf8Page, TextEncoding::FromText, false,
         {"caf&eacute; &mdash; a&nbsp;b", "d\xc3\xa9j\xc3\xa0 \xe2\x80\x94", "&#233;", "&amp;"}, {"\x14"}, true},
        {"utf8 page told", utf8Page, TextEncoding::Utf8, false, {"&mdash;"}, {}, true},
        // Asked for numerics, the library writes characters in the document's encoding.
        {"utf8 numerics", utf8Page, TextEncoding::FromText, true, {"caf\xc3\xa9 \xe2\x80\x94", "a\xc2\xa0" "b"},
         {"&eacute;", "&mdash;"}, true},
        // The accented bytes and the dash stay the bytes Windows-1252 gives them.
        {"single-byte page", latinPage, TextEncoding::FromText, false, {"caf&eacute; a&nbsp;b", "d\xe9j\xe0 \x97"},
         {"&mdash;"}, false},
        // An ASCII page that the document calls single-byte keeps its references too.
        {"ascii page told single-byte", "<p>caf&eacute; &mdash;</p>", TextEncoding::SingleByte, false,
         {"caf&eacute; &mdash;"}, {}, false},
    };
    for (const auto& c : cases) {
        CTidyOptionSet set = Xhtml(0);
        set.outputType = 2;
        set.SetBox("NumEntities", c.numerics ? 1 : 0);
        QByteArray result;
        EXPECT_GE(RunCleanupWith(set, c.page, false, result, c.encoding), 0) << c.name;
        // Stops here because an empty result would pass every check for absent text.
        ASSERT_FALSE(result.isEmpty()) << c.name;
        for (const QByteArray& part : c.present)
            EXPECT_TRUE(result.contains(part)) << c.name << ": " << part.constData() << " in " << result.constData();
        for (const QByteArray& part : c.absent)
            EXPECT_FALSE(result.contains(part)) << c.name << ": " << part.constData() << " in " << result.constData();
        if (c.utf8)
            EXPECT_TRUE(IsValidUtf8Text(result)) << c.name << ": " << result.toHex().constData();
        else
            EXPECT_TRUE(ValidSingleByte(result)) << c.name;
    }
}

// The page must come back in the encoding it names, with its own characters, references and line
// ends. It runs once with CR LF and once with LF, as the line ends are taken from the page.
TEST_F(Cleanup, AWindows1252PageKeepsItsCharsetItsBytesAndItsLineEnds)
{
    // Curly quotes, the euro and a dash (0x80-0x9F), accented letters, and a character
    // Windows-1252 does not have, written as a reference.
    const QByteArray page = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\r\n<html>\r\n<head>\r\n"
                            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">\r\n"
                            "<title>Caf\xe9</title>\r\n</head>\r\n<body>\r\n"
                            "<p>\x93quoted\x94 \x80 5 \x96 6 \x97 d\xe9j\xe0 &#8364; &#9731;</p>\r\n</body>\r\n</html>\r\n";
    struct {
        const char* name;
        QByteArray page;
    } cases[] = {{"CR LF", page}, {"LF", QByteArray(page).replace("\r\n", "\n")}};
    for (const auto& c : cases) {
        CTidyOptionSet set = Xhtml(0);
        set.outputType = 2;
        QByteArray result;
        EXPECT_GE(RunCleanupWith(set, c.page, false, result, TextEncoding::FromText), 0) << c.name;
        ASSERT_FALSE(result.isEmpty()) << c.name;
        // Changing the charset name to iso-8859-1 would make the bytes from 0x80 to 0x9F, here the
        // quotes, the euro and the dashes, mean something else.
        EXPECT_TRUE(result.contains("charset=windows-1252")) << c.name << ": " << result.constData();
        EXPECT_FALSE(result.contains("iso-8859-1")) << c.name;
        EXPECT_TRUE(result.contains("\x93quoted\x94 \x80 5 \x96 6 \x97 d\xe9j\xe0")) << c.name << ": " << result.constData();
        EXPECT_TRUE(result.contains("<title>Caf\xe9</title>")) << c.name;
        // The references the page wrote stay; nothing else becomes one.
        EXPECT_TRUE(result.contains("&#8364; &#9731;")) << c.name << ": " << result.constData();
        EXPECT_FALSE(result.contains("&ldquo;") || result.contains("&euro;") || result.contains("&mdash;")) << c.name;
        EXPECT_TRUE(ValidSingleByte(result)) << c.name;
        // Compared as a QString because == on the plain pointers would compare addresses.
        const bool crlf = QString(c.name) == "CR LF";
        // For CR LF the two counts must match, so that no line end is a bare LF; for LF there must
        // be no CR LF at all.
        EXPECT_EQ(result.count("\r\n"), crlf ? result.count('\n') : 0) << c.name << ": " << result.toHex().constData();
        // Without this, a result run together on one line would pass the count above as 0 equals
        // 0.
        EXPECT_GT(result.count('\n'), 3) << c.name;
    }
}

// XML that names no encoding is read as UTF-8, where bytes such as 0x93 are malformed. The
// undeclared document must therefore gain a windows-1252 declaration, and the declared one must
// keep its own.
TEST_F(Cleanup, ASingleByteXmlDocumentIsNotDeclaredUtf8)
{
    const struct {
        const char* name;
        QByteArray xml;
        QByteArray declared;
    } cases[] = {
        {"declared", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<a><b>\x93" "caf\xe9\x94 \x80</b></a>\n",
         "encoding=\"windows-1252\""},
        {"undeclared", "<a><b>\x93" "caf\xe9\x94 \x80</b></a>\n", "encoding=\"windows-1252\""},
    };
    for (const auto& c : cases) {
        QByteArray result;
        EXPECT_GE(RunCleanup(c.xml, false, true, result, ShippedPreset("XML.ini")), 0) << c.name;
        // The literal is split because c, a and f are hex digits and would be taken into the \x93
        // escape.
        EXPECT_TRUE(result.contains("\x93" "caf\xe9\x94 \x80")) << c.name << ": " << result.constData();
        ASSERT_TRUE(result.startsWith("<?xml")) << c.name;
        // Only the text up to the first > is searched, so the encoding has to stand in the
        // declaration itself.
        EXPECT_TRUE(result.left(result.indexOf('>')).contains(c.declared)) << c.name << ": " << result.constData();
    }
}

TEST_F(Cleanup, XmlFormatOfAUtf8DocumentKeepsItsReferencesAndCharacters)
{
    // A named reference, a numeric one and a raw euro sign: each must come out in the form in
    // which it went in.
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a><b>x &amp; y &#8212; \xe2\x82\xac</b><c/></a>\n";
    QByteArray result;
    EXPECT_EQ(RunCleanup(xml, false, true, result, ShippedPreset("XML.ini")), 0);
    EXPECT_TRUE(result.contains("x &amp; y &#8212; \xe2\x82\xac")) << result.constData();
    EXPECT_TRUE(IsValidUtf8Text(result));
}

TEST_F(Cleanup, XmlPathWithAutoInputIsParsedAsXmlAndGetsADeclaration)
{
    QTemporaryDir dir;
    // The capital extension shows that the file type is found without regard to case.
    const QString path = dir.filePath(QStringLiteral("data.XML"));
    ASSERT_TRUE(testenv::WriteFile(path, "<list><item a='1'>x</item><empty/></list>"));
    CTidyOptionSet set;
    set.onError = 0;
    // With the input type left at 0 the XML parser is not asked for, so the choice has to come
    // from the path. Read as HTML, the list would be wrapped in an html element.
    set.inputType = 0;
    set.outputType = 0;
    // CleanupFile is called without a preset below, so the options have to be in the application
    // settings first.
    set.Write(theSettings, false);
    QByteArray result;
    EXPECT_GE(CleanupFile(path, false, result, true), 0);
    EXPECT_TRUE(result.startsWith("<?xml version=\"1.0\"?>")) << result.constData();
    EXPECT_TRUE(result.contains("<empty />"));
    EXPECT_FALSE(result.contains("<html"));
    // The call was told to write, so the file must hold exactly the bytes handed back.
    EXPECT_EQ(testenv::ReadFile(path), result);
}

TEST_F(Cleanup, GeneratorMarkReplacesOursAndKeepsOthers)
{
    // The first row's mark counts as one of the cleaner's own and gives way to the current one.
    // The second belongs to another program and stays beside ours, so that page ends up with two
    // generator tags.
    struct {
        QByteArray head;
        int ours;
        bool otherKept;
    } cases[] = {
        {"<meta name=\"generator\" content=\"merivault v3\">", 1, false},
        {"<meta name=\"Generator\" content=\"FrontPage 4.0\">", 1, true},
        {"", 1, false},
    };
    for (const auto& c : cases) {
        QByteArray result;
        CTidyOptionSet set = Xhtml(0);
        set.outputType = 2;
        RunCleanupWith(set, "<html><head>" + c.head + "<title>x</title></head><body><p>y</p></body></html>", false,
                       result);
        EXPECT_EQ(result.count("content=\"" + CleanerGeneratorContent() + "\""), c.ours) << result.constData();
        EXPECT_EQ(result.contains("FrontPage 4.0"), c.otherKept);
        EXPECT_FALSE(result.contains("merivault v3"));
        EXPECT_FALSE(result.contains("HTML Tidy"));
    }
}

TEST(GeneratorMark, FollowsTheCaseOptionsAndLeavesPagesWithoutHeadAlone)
{
    QByteArray page = "<HTML>\n<HEAD>\n  <TITLE>x</TITLE>\n</HEAD>\n</HTML>";
    // With these flags the tag and attribute names are in capitals and there is no closing slash.
    // The mark goes in right after the head tag and takes the indent of the line that follows.
    ApplyGeneratorMark(page, false, true, true);
    EXPECT_TRUE(page.contains("<HEAD>\n  <META NAME=\"generator\" CONTENT=\"" + CleanerGeneratorContent() + "\">\n  <TITLE>"))
        << page.constData();
    QByteArray fragment = "<p>no head</p>";
    ApplyGeneratorMark(fragment, true, false, false);
    EXPECT_EQ(fragment, QByteArray("<p>no head</p>"));
}

TEST_F(Cleanup, OptionSetRoundTripsThroughAStoreInTableOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("set.ini"));
    CTidyOptionSet set;
    set.onError = 2;
    set.outputType = 1;
    set.wrapLen = QStringLiteral("80");
    set.SetBox("HideComments", 1);
    {
        // Nothing saves the store explicitly; the file must be complete once this block ends, as
        // the options are then loaded from the path.
        CIniFile store;
        store.Load(path);
        set.Write(store, true);
    }
    const CTidyOptionSet back = LoadCleanupOptions(path);
    EXPECT_EQ(back.onError, 2);
    EXPECT_EQ(back.outputType, 1);
    // A field that was not touched comes back as its built-in -1 rather than as 0, which is a
    // choice of its own.
    EXPECT_EQ(back.inputType, -1);
    EXPECT_EQ(back.wrapLen, QStringLiteral("80"));
    EXPECT_EQ(back.Box("HideComments"), 1);
    EXPECT_EQ(back.Box("MakeClean"), 0);
    // Missing files and keys keep the built-in values.
    const CTidyOptionSet none = LoadCleanupOptions(dir.filePath(QStringLiteral("missing.ini")));
    EXPECT_EQ(none.onError, -1);
    EXPECT_TRUE(none.wrapLen.isEmpty());
}

TEST_F(Cleanup, UnreadableFileIsReportedAndNotWritten)
{
    QTemporaryDir dir;
    QByteArray result;
    QString error;
    EXPECT_EQ(CleanupFile(dir.filePath(QStringLiteral("gone.htm")), false, result, true, QString(), &error), -1);
    EXPECT_TRUE(error.contains(QLatin1String("could not be read")));
    // The folder starts empty, so a file of this name could only come from opening the missing one
    // for writing.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("gone.htm"))));
}

QString ShippedPreset(const char* name)
{
    return QStringLiteral(QUARN_SOURCE_DIR "/data/Cleanup/") + QLatin1String(name);
}

TEST_F(Cleanup, ShippedXmlPresetFormatsXmlAndStopsOnErrors)
{
    QByteArray result;
    // The arguments after the text ask for no dialog and for XML, and the options come from the
    // preset file.
    EXPECT_EQ(RunCleanup("<a><b>x</b><c/></a>", false, true, result, ShippedPreset("XML.ini")), 0);
    EXPECT_TRUE(result.startsWith("<?xml")) << result.constData();
    EXPECT_TRUE(result.contains("\n  <b>x</b>")) << result.constData();
    // Emptied so that the check below cannot be answered by the first run's text.
    result.clear();
    EXPECT_EQ(RunCleanup("<a><b>x</a>", false, true, result, ShippedPreset("XML.ini")), 2);
    EXPECT_TRUE(result.isEmpty());
    // A clean run gives four lines, so more than four means that there was something else to
    // report.
    EXPECT_GT(output.lines.size(), 4);
}

TEST_F(Cleanup, ShippedDesignerPresetWritesXhtml)
{
    QByteArray result;
    // The capital P is never closed and BR has no slash, so lower-case tags and a closed br can
    // only come from the preset's XHTML output.
    RunCleanup("<html><head><title>x</title></head><body><P>y<BR></body></html>", false, false, result,
               ShippedPreset("Pagoran.ini"));
    EXPECT_TRUE(result.contains("<br />")) << result.constData();
    EXPECT_TRUE(result.contains("<p>y"));
}

TEST_F(Cleanup, CancelledDialogChangesNothing)
{
    // The hook stands in for the dialog, and false means that the user cancelled.
    SetCleanupDialogHook([](bool, CTidyOptionSet&) { return false; });
    QByteArray result;
    EXPECT_EQ(RunCleanup(kCleanXhtml, true, false, result), -1);
    EXPECT_TRUE(result.isEmpty());
    // Not even the header lines appear, so the dialog is asked before any report starts.
    EXPECT_TRUE(output.lines.isEmpty());
    // The hook is shared by the whole process; left in place it would cancel the dialog for later
    // tests.
    SetCleanupDialogHook(nullptr);
}
}
