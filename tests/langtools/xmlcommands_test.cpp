// XML check and validation with the real Xerces-C reader: the Output lines, the
// error-list entries and the summary.
#include "outputcapture.h"

#include "foundation/settings/appsettings.h"
#include "langtools/xmlcommands.h"
#include "support/testenv.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef __SANITIZE_ADDRESS__
// Xerces-C 3.2.4 loses a small block when a document read from memory has an XML
// declaration without an encoding; the leak is the library's, not the checker's.
extern "C" const char* __lsan_default_suppressions()
{
    // The pattern names the library's versioned namespace and one function, so leaks on other
    // paths are still reported, and a build with another version namespace would no longer match.
    return "leak:xercesc_3_2::XMLScanner::scanProlog\n";
}
#endif

namespace {

const QByteArray kDtd = "<!ELEMENT note (to, body)>\n<!ELEMENT to (#PCDATA)>\n<!ELEMENT body (#PCDATA)>\n";
const QByteArray kValid = "<?xml version=\"1.0\"?>\n<!DOCTYPE note SYSTEM \"note.dtd\">\n<note><to>A</to><body>B</body></note>\n";
// Well formed but not valid: body comes before to, while the DTD asks for to first. The same text
// therefore passes the plain check and fails the validation.
const QByteArray kInvalid = "<?xml version=\"1.0\"?>\n<!DOCTYPE note SYSTEM \"note.dtd\">\n<note>\n<body>B</body>\n<to>A</to>\n</note>\n";

// Each test gets its own folder and its own captured output. The settings are emptied before and
// after, so that a value set in one test cannot change what the next one lists.
class XmlCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetSettings()->RemoveAll();
        // Only the DTD goes to disk. The tests pass the document as bytes, and its path in the
        // same folder is what the relative name note.dtd is resolved against.
        ASSERT_TRUE(testenv::WriteFile(dir.filePath(QStringLiteral("note.dtd")), kDtd));
    }
    void TearDown() override { GetSettings()->RemoveAll(); }
    QString Doc() const { return dir.filePath(QStringLiteral("note.xml")); }
    QStringList Summary() const { return output.lines.mid(output.lines.indexOf(QStringLiteral("Operation complete"))); }
    // A problem line starts with the path and a parenthesis, as in "note.xml(3) : ...". The
    // "Processing:" line also holds the path, but not at its start, so it is not counted.
    QStringList Problems() const
    {
        QStringList found;
        for (const QString& line : output.lines)
            if (line.startsWith(Doc() + QLatin1Char('(')))
                found << line;
        return found;
    }
    QTemporaryDir dir;
    COutputCapture output;
};

TEST_F(XmlCheck, WellFormedDocumentGivesZeroCountsAndNoEntries)
{
    // A stale line and a stale entry are planted first, so the exact comparisons below also prove
    // that a run clears both lists.
    output.lines << "old";
    output.errors.AddError("old", 0, 1, 1);
    RunXmlCommand(Doc(), "<a><b x='1'/></a>", true);
    EXPECT_EQ(output.lines, (QStringList{"Processing: " + Doc() + "...", QString(), "Operation complete", QString(),
                                         "Fatal errors: 0", "Errors: 0", "Warnings: 0"}));
    EXPECT_TRUE(output.errors.entries.isEmpty());
}

TEST_F(XmlCheck, UnclosedElementGivesOneFatalLineAndOneEntryAtItsLine)
{
    RunXmlCommand(Doc(), "<a>\n<b>\n</a>\n", true);
    const QStringList problems = Problems();
    ASSERT_EQ(problems.size(), 1) << output.lines.join('\n').toStdString();
    EXPECT_TRUE(problems.first().startsWith(Doc() + "(3) : fatal error:  ")) << problems.first().toStdString();
    // Longer than the bare prefix, so the parser's message text must follow it.
    EXPECT_GT(problems.first().size(), (Doc() + "(3) : fatal error:  ").size());
    ASSERT_EQ(output.errors.entries.size(), 1);
    const CErrorEntry& e = output.errors.entries.first();
    EXPECT_EQ(e.file, Doc());
    EXPECT_EQ(e.line, 3);
    // The entry's index leads back to the very line it was made from, which ties the error list to
    // the output.
    EXPECT_EQ(output.lines.value(e.outputIndex), problems.first());
    EXPECT_TRUE(Summary().contains(QStringLiteral("Fatal errors: 1")));
}

TEST_F(XmlCheck, DtdBesideTheFileValidates)
{
    RunXmlCommand(Doc(), kValid, false);
    EXPECT_TRUE(Problems().isEmpty()) << output.lines.join('\n').toStdString();
    // The first two summary lines, the title and the blank one, are skipped, leaving the three
    // counts.
    EXPECT_EQ(Summary().mid(2), (QStringList{"Fatal errors: 0", "Errors: 0", "Warnings: 0"}));

    // Output and entries are reused without clearing here, so the numbers below hold only if each
    // run starts afresh.
    RunXmlCommand(Doc(), kInvalid, false);
    const QStringList problems = Problems();
    ASSERT_FALSE(problems.isEmpty()) << output.lines.join('\n').toStdString();
    EXPECT_TRUE(problems.first().startsWith(Doc() + "(") && problems.first().contains(") : error:  "));
    EXPECT_EQ(output.errors.entries.size(), problems.size());
    // The error count equals the number of all problem lines, so no warning or fatal error may be
    // among them. The exact number is left to the parser.
    EXPECT_TRUE(Summary().contains(QStringLiteral("Errors: %1").arg(problems.size())));

    // The check alone does not validate.
    RunXmlCommand(Doc(), kInvalid, true);
    EXPECT_TRUE(Problems().isEmpty());
}

TEST_F(XmlCheck, ListFatalOnlyCountsOnlyFatalErrors)
{
    theSettings.SetInt(QStringLiteral("General"), QStringLiteral("XMLListFatal"), 1);
    // The test above shows that this text gives errors. With the setting on, their lines vanish
    // and the summary drops the other two counts altogether.
    RunXmlCommand(Doc(), kInvalid, false);
    EXPECT_TRUE(Problems().isEmpty());
    EXPECT_EQ(Summary(), (QStringList{"Operation complete", QString(), "Fatal errors: 0"}));
}

TEST_F(XmlCheck, SchemaBesideTheFileValidates)
{
    ASSERT_TRUE(testenv::WriteFile(dir.filePath(QStringLiteral("n.xsd")),
                                   "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                                   "<xs:element name=\"n\"><xs:complexType><xs:sequence>"
                                   "<xs:element name=\"v\" type=\"xs:integer\"/>"
                                   "</xs:sequence></xs:complexType></xs:element></xs:schema>"));
    const QByteArray head = "<n xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                            "xsi:noNamespaceSchemaLocation=\"n.xsd\">\n";
    RunXmlCommand(Doc(), head + "<v>12</v></n>", false);
    EXPECT_TRUE(Problems().isEmpty()) << output.lines.join('\n').toStdString();
    // "twelve" is no xs:integer, while the 12 before it was accepted. The pair shows that the
    // schema was really loaded and not just passed over.
    RunXmlCommand(Doc(), head + "<v>twelve</v></n>", false);
    ASSERT_EQ(Problems().size(), 1) << output.lines.join('\n').toStdString();
    EXPECT_TRUE(Problems().first().startsWith(Doc() + "(2) : error:  "));
}

TEST_F(XmlCheck, RemoteDtdIsNeverFetched)
{
    // The check and the validation name the same place: the line of the DOCTYPE.
    for (const bool check : {true, false}) {
        SCOPED_TRACE(check ? "check" : "validate");
        RunXmlCommand(Doc(),
                      "<?xml version=\"1.0\"?>\n<!DOCTYPE note SYSTEM \"http://192.0.2.1/note.dtd\">\n<note/>\n",
                      check);
        const QStringList problems = Problems();
        ASSERT_GE(problems.size(), 1) << output.lines.join('\n').toStdString();
        EXPECT_TRUE(problems.first().startsWith(Doc() + "(2) : error:  "));
        EXPECT_TRUE(problems.first().contains(QLatin1String("only local files")));
        // Validation may report more, since no declaration of note could be read, so the exact
        // count is fixed for the check alone. The refusal is an ordinary error there, not a fatal
        // one.
        if (check) {
            EXPECT_EQ(problems.size(), 1);
            EXPECT_TRUE(Summary().contains(QStringLiteral("Fatal errors: 0")));
        }
    }
}

TEST_F(XmlCheck, DocumentReadFromItsFileAndTheHiddenPopupCommands)
{
    ASSERT_TRUE(testenv::WriteFile(Doc(), kInvalid));
    XMLCommands commands;
    // Only the path is given, so the text has to come from the file written above, unlike in the
    // other tests.
    commands.SetInputFile(Doc());
    // The first and last accepted numbers are tried here, and the one just past the end must be
    // refused both when asked about and when run.
    EXPECT_TRUE(commands.IsXmlCommand(33596) && commands.IsXmlCommand(33599));
    EXPECT_FALSE(commands.IsXmlCommand(33600));
    EXPECT_TRUE(commands.OnXmlCommand(33597));
    // The document is well formed, so errors can only come from validation: 33597 has to validate.
    EXPECT_GT(commands.Errors(), 0);
    EXPECT_TRUE(commands.OnXmlCommand(33599));
    EXPECT_FALSE(commands.OnXmlCommand(33600));
}
}
