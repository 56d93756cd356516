/*
 * Checks the XHTML and RTF writers by reading their output back. Source makes an ExportSource from
 * text and style letters, BuildXhtml or BuildRtf writes it, and ReadXhtmlBody or ReadRtf turns the
 * result into a Shown. Expected works out the same Shown straight from the source and the style
 * definitions, and ExpectSame compares the two. Both readers are small and pass over elements and
 * control words they do not know. The remaining tests pin down exact strings: style parsing,
 * folding, ranges, Unicode escapes and control word differences.
 */
#include "editor/codeexport.h"
#include "editor/scintillasettings.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <cctype>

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
    // One style byte per text byte, so a character of several UTF-8 bytes needs its letter
    // repeated.
    source.styles = QByteArray(text.size(), '\0');
    // Missing letters leave the rest at style 0 and surplus letters are dropped, so a sample's
    // letters need not match its length. 'f' gives style 5.
    for (int i = 0; i < styleLetters.size() && i < text.size(); ++i)
        source.styles[i] = char(styleLetters[i] - 'a');
    return source;
}

// Looks behind each line feed and ahead of each carriage return, so either one alone is caught.
// ASSERT_TRUE leaves only this helper: one break is reported per call and the calling test goes
// on.
void ExpectOnlyCrLf(const QByteArray& written)
{
    for (int i = 0; i < written.size(); ++i) {
        if (written[i] == '\n') {
            ASSERT_TRUE(i > 0 && written[i - 1] == '\r') << "bare line feed at " << i;
        } else if (written[i] == '\r') {
            ASSERT_TRUE(i + 1 < written.size() && written[i + 1] == '\n') << "bare CR at " << i;
        }
    }
}

// One character as a reader of the export sees it, with its colour.
struct Shown {
    // Grows in step with colour: one colour entry for each UTF-16 unit, so a surrogate pair has
    // two.
    QString text;       // the characters, line breaks as '\n'
    QStringList colour; // the foreground colour of each character ('\n' included, empty)
};

// What a reader sees of the source: tabs as blanks to the next stop, each line end
// one '\n', each character with the colour its style is given in the settings.
Shown Expected(const QVector<QString>& defs, const ExportSource& source, bool expandTabs)
{
    // Style 32 is the base: a style that sets no foreground of its own takes the one from here.
    const CStyleSpec base(defs.value(32));
    Shown out;
    const QString text = QString::fromUtf8(source.text);
    // Styles are indexed by UTF-8 byte while the loop runs over UTF-16 units, so the byte position
    // is carried along separately.
    int byte = 0;
    int column = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // The style of a character is that of its first byte.
        const int style = byte < source.styles.size() ? static_cast<unsigned char>(source.styles[byte]) : 0;
        const CStyleSpec spec(defs.value(style));
        const QString fore = (spec.specified & CStyleSpec::kFore) ? spec.fore : base.fore;
        byte += QString(c).toUtf8().size();
        if (c.isHighSurrogate() && i + 1 < text.size()) {
            // One character of four bytes, two UTF-16 units.
            out.text += c;
            out.text += text[++i];
            out.colour << fore << fore;
            // The line above the branch already added the encoded size of the lone surrogate,
            // whatever Qt makes of it. Taking the same size off again brings the sum to exactly
            // four bytes.
            byte += 4 - QString(c).toUtf8().size();
            column += 4;
            continue;
        }
        if (c == '\r' || c == '\n') {
            // The line feed of a CR LF pair is stepped over in both the text and the byte count.
            // Without the second step every later style would be read one byte early.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
                ++byte;
            }
            out.text += '\n';
            out.colour << QString();
            column = 0;
        } else if (c == '\t' && expandTabs) {
            // With a tabSize of 4, a tab at column 2 gives 4 - 2 = 2 blanks, and one at column 4
            // gives a full 4.
            const int n = source.tabSize - column % source.tabSize;
            out.text += QString(n, ' ');
            for (int k = 0; k < n; ++k)
                out.colour << fore;
            column += n;
        } else {
            out.text += c;
            out.colour << fore;
            ++column;
        }
    }
    return out;
}

// The page must be well-formed XML; its body's characters come back with the
// colour of the class of the span holding them.
Shown ReadXhtmlBody(const QByteArray& page)
{
    // Filled when the style element ends, so the style sheet has to come before the body for the
    // lookup in add to find a colour.
    QMap<QString, QString> classColour;
    QXmlStreamReader xml(page);
    Shown out;
    // Stack of the open spans' classes, innermost last.
    QStringList classes;
    bool inBody = false;
    bool inStyle = false;
    QString css;
    const auto add = [&](const QString& text) {
        if (!inBody)
            return;
        // The innermost span that has a class decides; spans without one are passed over.
        QString current;
        for (auto it = classes.crbegin(); it != classes.crend() && current.isEmpty(); ++it)
            current = *it;
        for (QChar c : text) {
            // XML readers turn CR LF into a single '\n', so no '\r' has to be skipped here. Line
            // breaks of the source are counted from the br elements instead.
            if (c == '\n')
                continue; // the writer's own line breaks between lines
            // Non-breaking blanks become plain ones, to compare equal with the blanks Expected
            // puts in.
            out.text += c == QChar(0xA0) ? QChar(' ') : c;
            out.colour << classColour.value(current);
        }
    };
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (xml.name() == QLatin1String("style"))
                inStyle = true;
            if (xml.name() == QLatin1String("body"))
                inBody = true;
            if (xml.name() == QLatin1String("br")) {
                out.text += '\n';
                out.colour << QString();
            }
            // A span without a class pushes an empty string, which keeps the stack in step with
            // removeLast at the end tag.
            if (xml.name() == QLatin1String("span"))
                classes << xml.attributes().value(QLatin1String("class")).toString();
            break;
        case QXmlStreamReader::EndElement:
            if (xml.name() == QLatin1String("style")) {
                inStyle = false;
                // ".S5 {\n\tcolor: #0000FF;\n...}" blocks
                const QRegularExpression block(QStringLiteral("\\.(S\\d+) \\{([^}]*)\\}"));
                // Waits for the end tag because the reader may deliver the style text in several
                // pieces.
                for (auto m = block.globalMatch(css); m.hasNext();) {
                    const auto match = m.next();
                    // The tab before "color" keeps a property that merely ends in that word, such
                    // as background-color, from matching.
                    const auto colour = QRegularExpression(QStringLiteral("\\tcolor: (#[0-9A-F]{6});")).match(match.captured(2));
                    classColour[match.captured(1)] = colour.captured(1);
                }
            }
            if (xml.name() == QLatin1String("span"))
                classes.removeLast();
            break;
        case QXmlStreamReader::Characters:
            if (inStyle)
                css += xml.text();
            add(xml.text().toString());
            break;
        // nbsp is not among the entities XML predefines, so it comes as a token of its own, while
        // &amp; and &lt; arrive already resolved within Characters.
        case QXmlStreamReader::EntityReference:
            EXPECT_EQ(xml.name(), QLatin1String("nbsp"));
            add(QString(QChar(0xA0)));
            break;
        default: break;
        }
    }
    // The loop also ends at the first XML error, so this check tells a complete page from one that
    // broke off.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line " << xml.lineNumber();
    return out;
}

// The RTF must be one balanced group of ASCII; its text comes back with the colour
// each character's \cf picks from the colour table.
Shown ReadRtf(const QByteArray& rtf)
{
    Shown out;
    EXPECT_TRUE(rtf.startsWith("{\\rtf1")) << rtf.toStdString();
    int depth = 0;
    QStringList table;
    int cf = 0;
    bool inColourTable = false;
    // Depth of the group that holds \colortbl; the closing brace at this depth ends the table.
    int tableDepth = 0;
    int red = 0, green = 0, blue = 0;
    const auto add = [&](QChar c) {
        out.text += c;
        // A \cf number outside the table gives an empty colour, which then fails the comparison.
        out.colour << (c == '\n' ? QString() : table.value(cf));
    };
    for (int i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        EXPECT_LT(static_cast<unsigned char>(c), 0x80);
        // The opening brace at index 0 is the one byte allowed at depth 0.
        if (i > 0) {
            EXPECT_GT(depth, 0) << "text outside the document group at " << i;
        }
        if (c == '{') {
            ++depth;
            continue;
        }
        if (c == '}') {
            // Has to be tested before depth goes down, as tableDepth was taken inside the group.
            if (inColourTable && depth == tableDepth)
                inColourTable = false;
            --depth;
            EXPECT_GE(depth, 0);
            if (depth == 0) {
                EXPECT_EQ(i, rtf.size() - 1) << "the document group ends early";
            }
            continue;
        }
        // Raw line ends are layout in RTF, not text; a break in the document comes as \par.
        if (c == '\r' || c == '\n')
            continue;
        if (c == '\\') {
            const char next = i + 1 < rtf.size() ? rtf[i + 1] : 0;
            if (next == '{' || next == '}' || next == '\\') {
                add(QChar(next));
                ++i;
                continue;
            }
            // A control word is letters, an optional signed number and one blank that belongs to
            // the word. For "\cf2 x" word is "cf", number is 2, the blank is swallowed and x is
            // the next character read. A second blank would count as text.
            int j = i + 1;
            while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j])))
                ++j;
            const QByteArray word = rtf.mid(i + 1, j - i - 1);
            int k = j;
            if (k < rtf.size() && rtf[k] == '-')
                ++k;
            while (k < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[k])))
                ++k;
            // A word without digits, such as \par, gives 0.
            const int number = rtf.mid(j, k - j).toInt();
            if (k < rtf.size() && rtf[k] == ' ')
                ++k;
            // The loop's own ++i then lands on the first byte after the word.
            i = k - 1;
            if (word == "colortbl") {
                inColourTable = true;
                tableDepth = depth;
            } else if (word == "red") {
                red = number;
            } else if (word == "green") {
                green = number;
            } else if (word == "blue") {
                blue = number;
            } else if (word == "cf") {
                cf = number;
            } else if (word == "par") {
                add('\n');
            } else if (word == "tab") {
                add('\t');
            } else if (word == "u") {
                add(QChar(ushort(number < 0 ? number + 65536 : number)));
                if (i + 1 < rtf.size() && rtf[i + 1] == '?')
                    ++i; // the fallback a reader without Unicode shows
            }
            continue;
        }
        if (inColourTable) {
            // Each semicolon closes an entry made of the last values read: 255, 0, 0 becomes
            // "#FF0000", in the upper case the style definitions use.
            if (c == ';')
                table << QStringLiteral("#%1%2%3")
                             .arg(red, 2, 16, QLatin1Char('0'))
                             .arg(green, 2, 16, QLatin1Char('0'))
                             .arg(blue, 2, 16, QLatin1Char('0'))
                             .toUpper();
            continue;
        }
        // Text in nested groups, such as font names in the font table, is not part of the
        // document.
        if (depth == 1)
            add(QChar(c));
    }
    EXPECT_EQ(depth, 0) << "unbalanced braces";
    return out;
}

// The sizes are asserted before the loop, as it indexes both colour lists with the same counter.
void ExpectSame(const Shown& shown, const Shown& expected)
{
    EXPECT_EQ(shown.text.toStdString(), expected.text.toStdString());
    ASSERT_EQ(shown.colour.size(), expected.colour.size());
    for (int i = 0; i < shown.colour.size(); ++i)
        EXPECT_EQ(shown.colour[i].toStdString(), expected.colour[i].toStdString())
            << "character " << i << " '" << QString(shown.text[i]).toStdString() << "'";
}

// Sources with what the writers escape or lay out: blank runs, tabs at and after
// column 0, markup and RTF characters, both line ends, several styles, text after
// the last line end, and characters above ASCII.
struct SampleCase {
    const char* what;
    QByteArray text;
    // Style letters as Source takes them.
    QByteArray styles;
};
// In the second sample "ff" puts style 5 on the word "if", and the six c's cover "// c" with its
// CR LF. In the Unicode sample the quoted string takes 16 g's: it is 10 characters long but 16
// bytes.
const SampleCase kSamples[] = {
    {"empty", "", ""},
    {"indent and escapes", "    if (a  b) {\r\n\tx = \"<&>\";\n\ta\tb\n// c\r\n",
     QByteArray("aaaaff") + QByteArray(28, 'a') + "cccccc"},
    {"braces and backslashes", "if {a\\b}\r\n\tx;\n  y\n", "ffaaaaaaaaaaaaaaaaa"},
    {"unicode, no final line end", "s = 'caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80';\n/* }{ */ x", QByteArray("aaaa") + QByteArray(16, 'g') + "aacccccccc" + "aa"},
    {"lone CR and blank lines", "a\r\rb\n\n\tc  ", "aaaaaaaaaa"},
};

} // namespace

TEST(StyleSpec, ParsesItemsAndFlags)
{
    // Seven of these items set a flag; $(font.base) is accepted but sets none. The bar in the font
    // name comes back as a comma.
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
    // Parse returns false for an empty definition, but true for a lone variable even though
    // nothing gets specified; the colours stay black on white.
    EXPECT_FALSE(empty.Parse(QString()));
    EXPECT_TRUE(empty.Parse(QStringLiteral("$(font.base)")));
    EXPECT_EQ(empty.specified, 0u);
    EXPECT_EQ(empty.fore, QStringLiteral("#000000"));
    EXPECT_EQ(empty.back, QStringLiteral("#FFFFFF"));
    // Names compare case-sensitively; "notbold" clears what "bold" set.
    const CStyleSpec mixed(QStringLiteral("Bold,bold,notbold"));
    EXPECT_FALSE(mixed.bold);
    // The flag records that bold was mentioned, so it stays set after "notbold" has cleared the
    // value itself.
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
    // An element left at its defaults yields its colour alone, without font or emphasis items.
    EXPECT_EQ(defs[8], QStringLiteral("fore:#804080"));
    // A base that specifies nothing leaves the CStyleSpec defaults in force, so unset foregrounds
    // come out as #000000.
    EXPECT_EQ(CStyleSpec(defs[32]).specified, 0u);
    EXPECT_TRUE(defs[36].isEmpty());
    EXPECT_TRUE(defs[19].isEmpty());
}

TEST(XhtmlExport, APageOfWellFormedXmlGivingBackEveryCharacterInItsColour)
{
    CScintillaSettings settings;
    settings.SetDefaults();
    settings.Element(ELEM_KEYWORDS)->color = 0x0000FF; // keywords red
    // The second set differs in the keyword colour, so a writer that ignored the definitions
    // passed to it would fail here.
    for (const QVector<QString>& defs : {DefaultStyles(), BuildExportStyles(settings)}) {
        for (const SampleCase& c : kSamples) {
            SCOPED_TRACE(c.what);
            const ExportSource source = Source(c.text, c.styles);
            const QByteArray page = BuildXhtml(QStringLiteral("a&b <1>.html"), defs, source);
            ExpectOnlyCrLf(page);
            EXPECT_TRUE(page.contains("<title>a&amp;b &lt;1&gt;.html</title>"));
            // Tabs are expanded because the page shows them as blanks; the RTF test passes false,
            // since \tab survives there.
            ExpectSame(ReadXhtmlBody(page), Expected(defs, source, true));
        }
    }
}

TEST(XhtmlExport, FoldingWrapsBodiesInToggledSpans)
{
    ExportSource source = Source("f {\nx\n}\n");
    source.folding = true;
    source.foldLevels = {1024 | 0x2000, 1025, 1025, 1024};
    const QByteArray page = BuildXhtml(QStringLiteral("t"), DefaultStyles(), source);
    EXPECT_TRUE(page.contains("function toggle(thisid) {\r\n"));
    // The header line gets the "-" that toggles ln1. The other lines start with a non-breaking
    // blank in its place, and the span ln1 closes before the last line.
    EXPECT_TRUE(page.contains("<span><span onclick=\"toggle('ln1')\">-</span> <span class=\"S0\">f {</span><br />\r\n"
                              "<span id=\"ln1\">&nbsp; <span class=\"S0\">x</span><br />\r\n"
                              "&nbsp; <span class=\"S0\">}</span><br /></span>\r\n&nbsp; </span>\r\n</body>"))
        << page.toStdString();
}

TEST(RtfExport, OneBalancedGroupGivingBackEveryCharacterInItsColour)
{
    CScintillaSettings settings;
    settings.SetDefaults();
    settings.Element(ELEM_KEYWORDS)->color = 0x0000FF; // keywords red
    for (const QVector<QString>& defs : {DefaultStyles(), BuildExportStyles(settings)}) {
        for (const SampleCase& c : kSamples) {
            SCOPED_TRACE(c.what);
            const ExportSource source = Source(c.text, c.styles);
            // An end of -1 stands for the end of the text, so the whole sample is compared.
            const QByteArray rtf = BuildRtf(defs, source, 0, -1, QStringLiteral("Courier New"), 20);
            ExpectOnlyCrLf(rtf);
            ExpectSame(ReadRtf(rtf), Expected(defs, source, false));
        }
    }
}

TEST(RtfExport, RangeIndicatorStylesAndDefaults)
{
    const QVector<QString> defs = DefaultStyles();
    ExportSource source = Source("abc{d}");
    source.styles[3] = char(0x25); // a style byte above 32 is written as style 0
    // The end is exclusive: 2 to 5 takes "c{d". The empty font name and the size 0 ask for the
    // defaults checked below.
    const QByteArray part = BuildRtf(defs, source, 2, 5, QString(), 0);
    EXPECT_TRUE(part.startsWith("{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fnil\\fcharset1 Courier New;}"))
        << part.toStdString();
    EXPECT_TRUE(part.contains("}\r\n\\f0\\fs20\\cf0 "));
    // The last brace closes the document group and is not text. No control word stands between c
    // and the escaped brace, so both were written in the same style.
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
    // Values from 0x8000 up are written negative: U+FF21 is 65313 - 65536 = -223. U+1F600 goes out
    // as its surrogates D83D and DE00, that is -10179 and -8704.
    const struct {
        QByteArray text;
        // Decides how bytes are read: C3 A9 is the single character 233 in UTF-8, but 195 and 169
        // in Windows-1252.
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
    // The range holds x and C3 but not A9, so C3 stands alone and is written as 195.
    const QByteArray rtf = BuildRtf(defs, cut, 0, 2, QString(), 0);
    EXPECT_TRUE(rtf.endsWith("x\\u195?}")) << rtf.toStdString();
}

TEST(RtfExport, DiffWritesOnlyChangedControlWords)
{
    // DiffRtfControls takes this as the state last written and replaces it with the new one, so a
    // writer can call it again and again with the same variable.
    QByteArray last = "\\f0\\fs20\\cf0\\highlight1\\b0\\i0";
    EXPECT_EQ(DiffRtfControls(last, "\\f0\\fs20\\cf2\\highlight1\\b\\i0"), QByteArray("\\cf2\\b "));
    EXPECT_EQ(last, QByteArray("\\f0\\fs20\\cf2\\highlight1\\b\\i0"));
    // With nothing changed the result is fully empty, without even the closing blank.
    EXPECT_EQ(DiffRtfControls(last, last), QByteArray());
}
