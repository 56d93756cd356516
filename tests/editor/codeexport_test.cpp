#include "editor/codeexport.h"
#include "editor/scintillasettings.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

namespace {

QVector<QString> DefaultStyles()
{
    CScintillaSettings settings;
    settings.SetDefaults();
    return BuildExportStyles(settings);
}

// The source as the control would give it; styles given per byte as letters
// 'a' + style, or all style 0 when empty.
ExportSource Source(const QByteArray& text, const QByteArray& styleLetters = QByteArray())
{
    ExportSource source;
    source.text = text;
    source.styles = QByteArray(text.size(), '\0');
    for (int i = 0; i < styleLetters.size() && i < text.size(); ++i)
        source.styles[i] = char(styleLetters[i] - 'a');
    return source;
}

// Every line break is CR LF; the golden files keep plain line feeds.
void ExpectGolden(const QByteArray& written, const QString& golden)
{
    for (int i = 0; i < written.size(); ++i) {
        if (written[i] == '\n') {
            ASSERT_TRUE(i > 0 && written[i - 1] == '\r') << "bare line feed at " << i;
        } else if (written[i] == '\r') {
            ASSERT_TRUE(i + 1 < written.size() && written[i + 1] == '\n') << "bare CR at " << i;
        }
    }
    QByteArray plain = written;
    plain.replace("\r\n", "\n");
    const QString path = testenv::Fixture(QStringLiteral("export/") + golden);
    if (qEnvironmentVariableIsSet("QUARN_WRITE_GOLDEN"))
        testenv::WriteFile(path, plain);
    EXPECT_EQ(plain.toStdString(), testenv::ReadFile(path).toStdString()) << golden.toStdString();
}

} // namespace

TEST(StyleSpec, ParsesItemsAndFlags)
{
    const CStyleSpec spec(QStringLiteral("fore:#FF0000,back:#00FF00,bold,italics,font:A|B,size:12,$(font.base),case:upper"));
    EXPECT_EQ(spec.fore, QStringLiteral("#FF0000"));
    EXPECT_EQ(spec.back, QStringLiteral("#00FF00"));
    EXPECT_TRUE(spec.bold);
    EXPECT_TRUE(spec.italics);
    EXPECT_EQ(spec.font, QStringLiteral("A,B"));
    EXPECT_EQ(spec.size, 12);
    EXPECT_EQ(spec.letterCase, 1);
    EXPECT_EQ(spec.specified, 0x01u | 0x02u | 0x04u | 0x08u | 0x10u | 0x20u | 0x100u);

    CStyleSpec empty;
    EXPECT_FALSE(empty.Parse(QString()));
    EXPECT_TRUE(empty.Parse(QStringLiteral("$(font.base)")));
    EXPECT_EQ(empty.specified, 0u);
    EXPECT_EQ(empty.fore, QStringLiteral("#000000"));
    EXPECT_EQ(empty.back, QStringLiteral("#FFFFFF"));
    // Names compare case-sensitively; "notbold" clears what "bold" set.
    const CStyleSpec mixed(QStringLiteral("Bold,bold,notbold"));
    EXPECT_FALSE(mixed.bold);
    EXPECT_EQ(mixed.specified, 0x10u);
}

TEST(ExportStyles, TakeColoursAndEmphasisFromTheSettings)
{
    CScintillaSettings settings;
    settings.SetDefaults();
    settings.Element(ELEM_KEYWORDS)->bold = 1;
    settings.Element(ELEM_KEYWORDS)->italic = 1;
    settings.Element(ELEM_KEYWORDS)->color = 0x0000FF; // red in the low byte
    const QVector<QString> defs = BuildExportStyles(settings);
    ASSERT_EQ(defs.size(), 128);
    const CStyleSpec keyword(defs[5]);
    EXPECT_EQ(keyword.fore, QStringLiteral("#FF0000"));
    EXPECT_TRUE(keyword.bold);
    EXPECT_TRUE(keyword.italics);
    EXPECT_EQ(keyword.font, settings.m_font.lfFaceName);
    EXPECT_EQ(defs[8], QStringLiteral("fore:#804080"));
    EXPECT_EQ(CStyleSpec(defs[32]).specified, 0u);
    EXPECT_TRUE(defs[36].isEmpty());
    EXPECT_TRUE(defs[19].isEmpty());
}

TEST(XhtmlExport, GoldenFiles)
{
    const QVector<QString> defs = DefaultStyles();
    ExpectGolden(BuildXhtml(QStringLiteral("empty.html"), defs, Source("")), QStringLiteral("empty.html"));
    // Blank runs, a tab at column 0 and after text, escapes, CR LF and lone LF
    // line ends, a keyword span and a line starting in a comment.
    ExpectGolden(BuildXhtml(QStringLiteral("a&b <1>.html"), defs,
                            Source("    if (a  b) {\r\n\tx = \"<&>\";\n\ta\tb\n// c\r\n",
                                   QByteArray("aaaaff") + QByteArray(28, 'a') + "cccccc")),
                 QStringLiteral("indent.html"));
}

TEST(XhtmlExport, FoldingWrapsBodiesInToggledSpans)
{
    ExportSource source = Source("f {\nx\n}\n");
    source.folding = true;
    source.foldLevels = {1024 | 0x2000, 1025, 1025, 1024};
    const QByteArray page = BuildXhtml(QStringLiteral("t"), DefaultStyles(), source);
    EXPECT_TRUE(page.contains("function toggle(thisid) {\r\n"));
    EXPECT_TRUE(page.contains("<span><span onclick=\"toggle('ln1')\">-</span> <span class=\"S0\">f {</span><br />\r\n"
                              "<span id=\"ln1\">&nbsp; <span class=\"S0\">x</span><br />\r\n"
                              "&nbsp; <span class=\"S0\">}</span><br /></span>\r\n&nbsp; </span>\r\n</body>"))
        << page.toStdString();
}

TEST(RtfExport, GoldenFiles)
{
    const QVector<QString> defs = DefaultStyles();
    ExpectGolden(BuildRtf(defs, Source(""), 0, -1, QStringLiteral("Courier New"), 20), QStringLiteral("empty.rtf"));
    ExpectGolden(BuildRtf(defs, Source("if {a\\b}\r\n\tx;\n  y\n", "ffaaaaaaaaaaaaaaaaa"), 0, -1,
                          QStringLiteral("Courier New"), 20),
                 QStringLiteral("braces.rtf"));
}

TEST(RtfExport, RangeIndicatorStylesAndDefaults)
{
    const QVector<QString> defs = DefaultStyles();
    ExportSource source = Source("abc{d}");
    source.styles[3] = char(0x25); // a style byte above 32 is written as style 0
    const QByteArray part = BuildRtf(defs, source, 2, 5, QString(), 0);
    EXPECT_TRUE(part.startsWith("{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fnil\\fcharset1 Courier New;}"))
        << part.toStdString();
    EXPECT_TRUE(part.contains("}\r\n\\f0\\fs20\\cf0 "));
    EXPECT_TRUE(part.endsWith("c\\{d}")) << part.toStdString();
}

TEST(RtfExport, CharactersAboveAsciiBecomeUnicodeEscapes)
{
    const QVector<QString> defs = DefaultStyles();
    const auto body = [&defs](const ExportSource& source) {
        const QByteArray rtf = BuildRtf(defs, source, 0, -1, QStringLiteral("Courier New"), 20);
        for (char c : rtf)
            EXPECT_LT(static_cast<unsigned char>(c), 0x80) << rtf.toStdString();
        return rtf;
    };
    const struct {
        QByteArray text;
        ExportSource::Encoding encoding;
        QByteArray rtf;
    } cases[] = {
        // UTF-8: é, the euro sign (above 0x7FFF: negative), a character outside the BMP as a pair.
        {"caf\xC3\xA9 \xE2\x82\xAC" "1", ExportSource::Encoding::Utf8, "caf\\u233? \\u8364?1"},
        {"\xEF\xBC\xA1\xF0\x9F\x98\x80", ExportSource::Encoding::Utf8, "\\u-223?\\u-10179?\\u-8704?"},
        // A byte that starts no UTF-8 sequence reads as Windows-1252.
        {"a\xE9" "b\x80", ExportSource::Encoding::Utf8, "a\\u233?b\\u8364?"},
        {"\xC3\xA9\x93x\x94", ExportSource::Encoding::Windows1252, "\\u195?\\u169?\\u8220?x\\u8221?"},
    };
    for (const auto& c : cases) {
        ExportSource source = Source(c.text);
        source.encoding = c.encoding;
        const QByteArray rtf = body(source);
        EXPECT_TRUE(rtf.endsWith(c.rtf + "}")) << rtf.toStdString();
    }
    // A sequence cut by the range's end is read byte by byte.
    ExportSource cut = Source("x\xC3\xA9");
    const QByteArray rtf = BuildRtf(defs, cut, 0, 2, QString(), 0);
    EXPECT_TRUE(rtf.endsWith("x\\u195?}")) << rtf.toStdString();
}

TEST(RtfExport, DiffWritesOnlyChangedControlWords)
{
    QByteArray last = "\\f0\\fs20\\cf0\\highlight1\\b0\\i0";
    EXPECT_EQ(DiffRtfControls(last, "\\f0\\fs20\\cf2\\highlight1\\b\\i0"), QByteArray("\\cf2\\b "));
    EXPECT_EQ(last, QByteArray("\\f0\\fs20\\cf2\\highlight1\\b\\i0"));
    EXPECT_EQ(DiffRtfControls(last, last), QByteArray());
}
