/*
 * Exports styled editor text as an XHTML page or an RTF document. BuildExportStyles turns the
 * settings into one definition text per style number; both writers parse those with CStyleSpec and
 * then walk the text beside its array of style bytes. The page gets a CSS class per style and
 * nested spans for folds, the RTF gets font and colour tables followed by control words where the
 * style changes. Both are put together with bare line feeds, which become CR LF in the last step.
 */
#include "editor/codeexport.h"
#include "foundation/text/stringutil.h"

#include "editor/scintillasettings.h"
#include "foundation/text/colortext.h"

#include <QStringList>

namespace {

// Scintilla's fold levels: the low twelve bits hold the depth counted from 1024, and a separate
// bit marks a line that heads a fold. 0x2401 is thus a header at depth 1.
constexpr int kFoldBase = 1024;
constexpr int kFoldNumberMask = 0x0FFF;
constexpr int kFoldHeaderFlag = 0x2000;
constexpr int kRtfStyles = 33;
constexpr int kRtfTableSize = 33;

QString Def(const CScintillaSettings& settings, int element)
{
    // The identifier element has the default colour and no emphasis.
    const bool identifier = element == ELEM_UNUSED9;
    // A missing entry gives colour 0 without emphasis. No size is written, so the writers use
    // their own.
    const ScintillaStyleEntry* entry = settings.Element(identifier ? ELEM_DEFAULT : element);
    QString text = QStringLiteral("fore:") + ColorToHtml(entry ? entry->color : 0);
    if (entry && !identifier && entry->bold)
        text += QStringLiteral(",bold");
    if (entry && !identifier && entry->italic)
        text += QStringLiteral(",italics");
    text += QStringLiteral(",font:") + settings.m_font.lfFaceName;
    text += QStringLiteral(",back:") + ColorToHtml(settings.ElementColor(ELEM_BACKGROUND));
    return text;
}

QByteArray HtmlEscaped(const QByteArray& text)
{
    // Working byte by byte is enough for UTF-8, since these three characters never occur inside a
    // longer sequence.
    QByteArray out;
    for (char ch : text) {
        if (ch == '&')
            out += "&amp;";
        else if (ch == '<')
            out += "&lt;";
        else if (ch == '>')
            out += "&gt;";
        else
            out += ch;
    }
    return out;
}

// Text-mode writing: every line feed leaves as CR LF.
QByteArray WithCrLf(const QByteArray& text)
{
    // Only bare line feeds should come in, because an existing CR LF would become CR CR LF. The
    // writers therefore replace the text's own line ends instead of copying them.
    QByteArray out;
    out.reserve(text.size() + text.size() / 16);
    for (char ch : text) {
        if (ch == '\n')
            out += '\r';
        out += ch;
    }
    return out;
}

// A character that is no hex digit counts as 0.
int HexDigit(char ch) { return qMax(0, HexDigitValue(ch)); }

int HexPair(const QByteArray& text, int at)
{
    // Digits past the end count as 0, so "8" alone gives 128 and an empty text gives 0.
    const char hi = at < text.size() ? text[at] : '0';
    const char lo = at + 1 < text.size() ? text[at + 1] : '0';
    return HexDigit(hi) * 16 + HexDigit(lo);
}

// Index of value in table (ASCII case ignored); a new value is appended while
// there is room, else the first entry stands in.
int IndexIn(QStringList& table, const QString& value, bool* added)
{
    *added = false;
    for (int i = 0; i < table.size(); ++i)
        if (table[i].compare(value, Qt::CaseInsensitive) == 0)
            return i;
    if (table.size() >= kRtfTableSize)
        return 0;
    table << value;
    *added = true;
    return int(table.size() - 1);
}

QList<QByteArray> ControlWords(const QByteArray& text)
{
    QList<QByteArray> words;
    int pos = 0;
    while (pos < text.size()) {
        // The search starts one past pos to step over the current word's own backslash:
        // "\f0\fs20\b" splits into "\f0", "\fs20" and "\b".
        int next = text.indexOf('\\', pos + 1);
        if (next < 0)
            next = int(text.size());
        words << text.mid(pos, next - pos);
        pos = next;
    }
    return words;
}

// Good for one call of Write, which appends to m_out and changes m_used. The source is held by
// reference and must outlive the writer.
class XhtmlWriter {
public:
    XhtmlWriter(const QVector<QString>& defs, const ExportSource& src) : m_src(src)
    {
        // Both lists are brought to kExportStyleCount entries, so a style number below that can
        // index them however few definitions were passed. WriteStyles later unmarks the styles
        // that set nothing.
        m_used.fill(true, kExportStyleCount);
        for (int s = 0; s < kExportStyleCount && s < defs.size(); ++s)
            m_specs << CStyleSpec(defs[s]);
        while (m_specs.size() < kExportStyleCount)
            m_specs << CStyleSpec();
    }

    QByteArray Write(const QString& title)
    {
        m_out += "<!DOCTYPE html  PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" \"DTD/xhtml1-transitional.dtd\">\n";
        m_out += "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n";
        // A file name may hold "&" or "<"; unescaped they would spoil the page.
        m_out += "<title>" + HtmlEscaped(title.toUtf8()) + "</title>\n";
        if (m_src.folding)
            m_out += "<script language=\"JavaScript\" type=\"text/javascript\">\n<!--\n"
                     "function toggle(thisid) {\nvar thislayer=document.getElementById(thisid);\n"
                     "if (thislayer.style.display == 'none') {\n thislayer.style.display='block';\n"
                     "} else {\n thislayer.style.display='none';\n}\n}\n//-->\n</script>\n";
        // Must come before the body: it finds the page background for the body tag and settles
        // which styles may open a span.
        WriteStyles();
        m_out += "</style>\n</head>\n";
        if (m_pageBack.isEmpty())
            m_out += "<body>\n";
        else
            m_out += "<body bgcolor=\"" + m_pageBack.toUtf8() + "\">\n";
        WriteBody();
        return WithCrLf(m_out);
    }

private:
    bool Used(int style) const { return style >= 0 && style < kExportStyleCount && m_used[style]; }

    int StyleAt(long pos) const
    {
        // WriteBody also asks for the position just past the text; that, like a style array
        // shorter than the text, gives style 0.
        if (pos < 0 || pos >= m_src.styles.size())
            return 0;
        // A byte above 127 (the highest indicator bit) is shown as its low style.
        return static_cast<unsigned char>(m_src.styles[int(pos)]) & 0x7F;
    }

    int FoldLevel(int line) const
    {
        // A line without a stored level counts as depth 0.
        const int level = line < m_src.foldLevels.size() ? m_src.foldLevels[line] : kFoldBase;
        return (level & kFoldNumberMask) - kFoldBase;
    }

    bool IsHeader(int line) const
    {
        return line < m_src.foldLevels.size() && (m_src.foldLevels[line] & kFoldHeaderFlag);
    }

    void WriteStyles()
    {
        m_out += "<style type=\"text/css\">\n";
        for (int s = 0; s < kExportStyleCount; ++s) {
            // Scintilla keeps these numbers for its own display, such as line numbers and brace
            // marks, so they get no rule.
            if (s >= 33 && s <= 39)
                continue;
            const CStyleSpec& spec = m_specs[s];
            if (!spec.specified) {
                m_used[s] = false;
                continue;
            }
            // Style 32 is the default style. Its rule is for the bare span element, so it reaches
            // the whole text through the outer span of the body, and the class rules refine it.
            m_out += s == 32 ? QByteArray("span {\n") : ".S" + QByteArray::number(s) + " {\n";
            if (spec.italics)
                m_out += "\tfont-style: italic;\n";
            if (spec.bold)
                m_out += "\tfont-weight: bold;\n";
            if (!spec.font.isEmpty())
                m_out += "\tfont-family: '" + spec.font.toUtf8() + "';\n";
            if (!spec.fore.isEmpty())
                m_out += "\tcolor: " + spec.fore.toUtf8() + ";\n";
            else if (s == 32)
                m_out += "\tcolor: #000000;\n";
            if (!spec.back.isEmpty()) {
                m_out += "\tbackground: " + spec.back.toUtf8() + ";\n";
                if (s == 32)
                    m_pageBack = spec.back;
            }
            if (spec.size)
                m_out += "\tfont-size: " + QByteArray::number(spec.size) + "pt;\n";
            m_out += "}\n";
        }
    }

    void ToggleOrGap(int line)
    {
        // The id names the following line, since that is where the fold's span opens: a header at
        // index 4 toggles "ln5", and WriteBody writes that id when it reaches index 5.
        if (IsHeader(line))
            m_out += "<span onclick=\"toggle('ln" + QByteArray::number(line + 1) + "')\">-</span> ";
        else
            m_out += "&nbsp; ";
    }

    void OpenStyle(int style)
    {
        m_out += "<span class=\"S" + QByteArray::number(style) + "\">";
        m_styleOpen = true;
    }

    void CloseStyle()
    {
        // Without this test, text in a style that has no span would add a stray closing tag.
        if (m_styleOpen)
            m_out += "</span>";
        m_styleOpen = false;
    }

    void WriteBody()
    {
        const QByteArray& text = m_src.text;
        const long length = text.size();
        // A size of zero or less would break the remainder taken for tabs below.
        const int tabSize = m_src.tabSize > 0 ? m_src.tabSize : 4;
        int current = StyleAt(0);
        int level = 0;
        m_out += "<span>";
        if (m_src.folding) {
            level = FoldLevel(0);
            ToggleOrGap(0);
        }
        // A style span only ever opens in front of a character.
        if (Used(current) && length > 0)
            OpenStyle(current);
        int column = 0;
        int line = 0;
        bool previousBlank = false;
        for (long i = 0; i < length; ++i) {
            const char ch = text[int(i)];
            const bool lineEnd = ch == '\r' || ch == '\n';
            const int style = StyleAt(i);
            // No span is opened in front of a line end, where it would hold nothing; the line-end
            // branch opens the next line's.
            if (style != current) {
                CloseStyle();
                if (!lineEnd && Used(style))
                    OpenStyle(style);
                current = style;
            }
            if (ch == '\t') {
                // Fills up to the next tab stop: at column 5 with a size of 4 that is 3 places.
                // Hard and plain blanks alternate because a browser would fold a run of plain ones
                // into one.
                const int n = tabSize - (column % tabSize);
                for (int k = 0; k < n; ++k)
                    m_out += (k % 2 == 0) ? "&nbsp;" : " ";
                column += n;
                previousBlank = false;
            } else if (lineEnd) {
                // The style span has to close before any fold span opens or closes, otherwise the
                // two would overlap instead of nesting.
                CloseStyle();
                // CR LF is one line end. Stepping onto the line feed makes i + 1 the first
                // character of the next line.
                if (ch == '\r' && i + 1 < length && text[int(i + 1)] == '\n')
                    ++i;
                ++line;
                column = 0;
                m_out += "<br />";
                // Taken over now, so the style test at the top does not see a change on the next
                // line's first character and open a second span.
                current = StyleAt(i + 1);
                if (m_src.folding) {
                    // One span is open for each level entered, so falling from depth 3 to 1 closes
                    // two. Rising from 1 to 3 opens two, of which the first carries the id that
                    // the header's toggle looks for.
                    const int newLevel = FoldLevel(line);
                    for (int k = newLevel; k < level; ++k)
                        m_out += "</span>";
                    m_out += "\n";
                    if (newLevel > level) {
                        m_out += "<span id=\"ln" + QByteArray::number(line) + "\">";
                        // Further levels opened on one line keep the closing count right.
                        for (int k = level + 1; k < newLevel; ++k)
                            m_out += "<span>";
                    }
                    ToggleOrGap(line);
                    level = newLevel;
                } else {
                    m_out += "\n";
                }
                // An empty line or the end of the text gets no span, as there would be no
                // character in it.
                if (Used(current) && i + 1 < length && text[int(i + 1)] != '\r' && text[int(i + 1)] != '\n')
                    OpenStyle(current);
                previousBlank = true;
                continue;
            } else if (ch == ' ') {
                // The first blank of a line, and a blank after another, must be a hard one or the
                // browser would drop it. Three blanks after a letter come out as one plain and two
                // hard.
                m_out += (previousBlank || column == 0) ? "&nbsp;" : " ";
                ++column;
                previousBlank = true;
                continue;
            } else if (ch == '&') {
                m_out += "&amp;";
                ++column;
            } else if (ch == '<') {
                m_out += "&lt;";
                ++column;
            } else if (ch == '>') {
                m_out += "&gt;";
                ++column;
            } else {
                m_out += ch;
                ++column;
            }
            previousBlank = false;
        }
        CloseStyle();
        // Folds still open at the end of the text are closed here, before the outer span.
        if (m_src.folding)
            for (int k = 0; k < level; ++k)
                m_out += "</span>";
        m_out += "</span>";
        m_out += "\n</body>\n</html>\n";
    }

    const ExportSource& m_src;
    QVector<CStyleSpec> m_specs;
    QVector<bool> m_used;
    QByteArray m_out;
    QString m_pageBack;
    bool m_styleOpen = false;
};

} // namespace

bool CStyleSpec::Parse(const QString& definition)
{
    // The fields are changed in place, so whatever the definition does not mention keeps its
    // value. False is returned only for an empty definition; unknown names are passed over.
    if (definition.isEmpty())
        return false;
    // Only the first 254 characters are read, so an item beyond them is cut or lost.
    const QStringList items = definition.left(254).split(QLatin1Char(','));
    for (const QString& item : items) {
        const int colon = int(item.indexOf(QLatin1Char(':')));
        const QString name = colon < 0 ? item : item.left(colon);
        const bool hasValue = colon >= 0;
        const QString value = hasValue ? item.mid(colon + 1) : QString();
        if (name == QLatin1String("italics")) {
            italics = true;
            // The bit is set for the "not" form too. That keeps "notbold" apart from no mention of
            // bold, and BuildRtf needs the difference to let a style switch off the base style's
            // emphasis.
            specified |= kItalics;
        } else if (name == QLatin1String("notitalics")) {
            italics = false;
            specified |= kItalics;
        } else if (name == QLatin1String("bold")) {
            bold = true;
            specified |= kBold;
        } else if (name == QLatin1String("notbold")) {
            bold = false;
            specified |= kBold;
        } else if (name == QLatin1String("font") && hasValue) {
            font = value;
            // A comma would end the item, so a list of fonts is written with bars: "Verdana|Arial"
            // becomes "Verdana,Arial".
            font.replace(QLatin1Char('|'), QLatin1Char(','));
            specified |= kFont;
        } else if (name == QLatin1String("fore") && hasValue) {
            fore = value;
            specified |= kFore;
        } else if (name == QLatin1String("back") && hasValue) {
            back = value;
            specified |= kBack;
        } else if (name == QLatin1String("size") && hasValue) {
            // A value that is no number gives 0, which both writers take as no size of its own.
            size = value.toInt();
            specified |= kSize;
        } else if (name == QLatin1String("eolfilled") || name == QLatin1String("noteolfilled")) {
            eolfilled = name == QLatin1String("eolfilled");
            specified |= kEolFilled;
        } else if (name == QLatin1String("underlined") || name == QLatin1String("notunderlined")) {
            underlined = name == QLatin1String("underlined");
            specified |= kUnderlined;
        } else if (name == QLatin1String("case")) {
            // Only the first letter counts: "u" gives 1 and "l" gives 2, while a missing or
            // different value gives 0.
            const QChar first = value.isEmpty() ? QChar() : value[0];
            letterCase = first == QLatin1Char('u') ? 1 : first == QLatin1Char('l') ? 2 : 0;
            specified |= kCase;
        } else if (name == QLatin1String("visible") || name == QLatin1String("notvisible")) {
            visible = name == QLatin1String("visible");
            specified |= kVisible;
        } else if (name == QLatin1String("changeable") || name == QLatin1String("notchangeable")) {
            changeable = name == QLatin1String("changeable");
            specified |= kChangeable;
        }
    }
    return true;
}

QVector<QString> BuildExportStyles(const CScintillaSettings& settings)
{
    QVector<QString> defs(kExportStyleCount);
    // The index is the style number found in the text's style bytes, here those of Scintilla's C++
    // lexer: 1 to 3 are comments, 4 numbers, 5 keywords, 6 and 7 strings. Slots left empty, such
    // as 19 to 31, parse to a style that sets nothing.
    defs[0] = Def(settings, ELEM_DEFAULT);
    defs[1] = defs[2] = defs[3] = Def(settings, ELEM_COMMENTS);
    defs[4] = Def(settings, ELEM_NUMBERS);
    defs[5] = Def(settings, ELEM_KEYWORDS);
    defs[6] = defs[7] = Def(settings, ELEM_STRINGS);
    defs[8] = QStringLiteral("fore:#804080");
    defs[9] = Def(settings, ELEM_PREPROCESSOR);
    defs[10] = Def(settings, ELEM_OPERATORS);
    defs[11] = Def(settings, ELEM_UNUSED9);
    defs[12] = QStringLiteral("fore:#000000,$(font.monospace),back:#E0C0E0,eolfilled");
    defs[13] = QStringLiteral("fore:#007F00,$(font.monospace),back:#E0FFE0,eolfilled");
    defs[14] = QStringLiteral("fore:#3F7F3F,$(font.monospace),back:#E0F0FF,eolfilled");
    defs[15] = Def(settings, ELEM_COMMENTS);
    defs[16] = Def(settings, ELEM_KEYWORDS2);
    defs[17] = Def(settings, ELEM_COMMENTS);
    defs[18] = QStringLiteral("fore:#FF0000,bold");
    defs[32] = QStringLiteral("$(font.base)");
    defs[33] = QStringLiteral("back:#C0C0C0,$(font.base)");
    defs[34] = QStringLiteral("fore:#0000FF,bold");
    defs[35] = QStringLiteral("fore:#FF0000,bold");
    defs[37] = QStringLiteral("fore:#C0C0C0,back:#FFFFFF");
    return defs;
}

QByteArray BuildXhtml(const QString& title, const QVector<QString>& styleDefs, const ExportSource& source)
{
    return XhtmlWriter(styleDefs, source).Write(title);
}

QByteArray DiffRtfControls(QByteArray& last, const QByteArray& current)
{
    // Words are compared by position, so both texts must name the same properties in the same
    // order. Going from "\f0\fs20\cf0\highlight1\b0\i0" to "\f0\fs20\cf2\highlight1\b\i0" gives
    // "\cf2\b ".
    const QList<QByteArray> before = ControlWords(last);
    const QList<QByteArray> after = ControlWords(current);
    QByteArray delta;
    for (int i = 0; i < after.size(); ++i)
        if (i >= before.size() || before[i] != after[i])
            delta += after[i];
    // The blank ends the last control word; without it a following letter or digit of the text
    // would be read as part of that word.
    if (!delta.isEmpty())
        delta += ' ';
    // The full state is kept, not the difference, because the next comparison needs every
    // position.
    last = current;
    return delta;
}

namespace {
// Windows-1252 characters 0x80 to 0x9F; the five unused bytes keep their value.
const ushort kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Outside 0x80 to 0x9F the byte value is already the Unicode value.
uint Cp1252ToUnicode(unsigned char byte) { return byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : byte; }

// The character whose bytes start at i (before end), and how many bytes it has.
uint DecodeCharacter(const QByteArray& text, int i, long end, ExportSource::Encoding encoding, int& length)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    length = 1;
    if (encoding == ExportSource::Encoding::Utf8) {
        int extra = 0;
        uint code = 0, least = 0;
        // The lead bytes 0xC0, 0xC1 and those above 0xF4 are left out because no valid UTF-8
        // starts with them. They keep extra at 0 and end up as single Windows-1252 characters.
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1, code = lead & 0x1F, least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2, code = lead & 0x0F, least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3, code = lead & 0x07, least = 0x10000;
        }
        // A sequence cut by the end of the range is no character of it.
        bool valid = extra > 0 && i + extra < end && i + extra < text.size();
        // Each following byte must look like 10xxxxxx and adds six bits: 0xC3 0xA9 starts with 3
        // and becomes 3 * 64 + 41 = 0xE9.
        for (int k = 1; valid && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // The bound in least turns away overlong forms: 0xE0 0x80 0x80 decodes to 0, which is
        // below 0x800. Surrogate values are no characters either.
        if (valid && code >= least && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
            length = extra + 1;
            return code;
        }
    }
    // What is not valid UTF-8 is read as one byte, so the caller moves on by at least one.
    return Cp1252ToUnicode(lead);
}

// \uN? for one UTF-16 unit, N as a signed 16-bit number.
void AppendRtfUnit(QByteArray& out, ushort unit)
{
    // The cast gives the signed form RTF expects, 0xFFFD becoming -3. The question mark is what a
    // reader without Unicode shows instead.
    out += "\\u" + QByteArray::number(int(static_cast<short>(unit))) + "?";
}

void AppendRtfUnicode(QByteArray& out, uint code)
{
    if (code > 0xFFFF) {
        // Beyond 16 bits a surrogate pair is needed: U+1F600 less 0x10000 is 0xF600, which splits
        // into 0xD83D and 0xDE00.
        code -= 0x10000;
        AppendRtfUnit(out, ushort(0xD800 + (code >> 10)));
        AppendRtfUnit(out, ushort(0xDC00 + (code & 0x3FF)));
    } else {
        AppendRtfUnit(out, ushort(code));
    }
}
}

// The styles are gone through first, which writes the font table and gathers the colours; the
// colour table and the text follow. A negative or too large end means the end of the text. When
// start is not before end, the result is a complete document without text.
QByteArray BuildRtf(const QVector<QString>& styleDefs, const ExportSource& source, long start, long end,
                    const QString& defaultFont, int defaultHalfPoints)
{
    const QByteArray& text = source.text;
    if (end < 0 || end > text.size())
        end = text.size();
    if (start < 0)
        start = 0;
    CStyleSpec base(styleDefs.value(32));
    // The caller's font comes first, then the one of style 32, then a fixed one.
    QString font = defaultFont;
    if (font.isEmpty())
        font = base.font.isEmpty() ? QStringLiteral("Courier New") : base.font;
    int halfPoints = defaultHalfPoints;
    // RTF counts sizes in half points, so 20 stands for 10 points.
    if (halfPoints <= 0)
        halfPoints = base.size == 0 ? 20 : 2 * base.size;
    const QByteArray sizeText = QByteArray::number(halfPoints);

    QByteArray out = "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl";
    out += "{\\f0\\fnil\\fcharset1 " + font.toUtf8() + ";}";
    // The first places are fixed: font 0 is the base font, colour 0 the base text colour and
    // colour 1 the base background. The plain control words below refer to them by these numbers.
    QStringList fonts{font};
    QStringList colours{base.fore, base.back};
    const QByteArray plainControls = "\\f0\\fs" + sizeText + "\\cf0\\highlight1\\b0\\i0";
    QByteArray controls[kRtfStyles];
    for (int s = 0; s < kRtfStyles; ++s) {
        const CStyleSpec spec(styleDefs.value(s));
        if (!spec.specified) {
            controls[s] = plainControls;
            continue;
        }
        QByteArray c;
        bool added = false;
        if (spec.font.isEmpty()) {
            c += "\\f0";
        } else {
            const int index = IndexIn(fonts, spec.font, &added);
            // The font table is still open at this point, so a new font's entry goes straight into
            // it. Colours are only gathered, because their table comes after this loop.
            if (added)
                out += "{\\f" + QByteArray::number(index) + "\\fnil\\fcharset1 " + spec.font.toUtf8() + ";}";
            c += "\\f" + QByteArray::number(index);
        }
        c += "\\fs" + (spec.size ? QByteArray::number(2 * spec.size) : sizeText);
        c += "\\cf" + QByteArray::number((spec.specified & CStyleSpec::kFore) ? IndexIn(colours, spec.fore, &added) : 0);
        c += "\\highlight" +
             QByteArray::number((spec.specified & CStyleSpec::kBack) ? IndexIn(colours, spec.back, &added) : 1);
        const bool bold = (spec.specified & CStyleSpec::kBold) ? spec.bold : base.bold;
        const bool italics = (spec.specified & CStyleSpec::kItalics) ? spec.italics : base.italics;
        // The off forms are written as well, so that every style has its words at the positions
        // DiffRtfControls compares.
        c += bold ? "\\b" : "\\b0";
        c += italics ? "\\i" : "\\i0";
        controls[s] = c;
    }
    out += "}{\\colortbl";
    for (const QString& colour : colours) {
        const QByteArray hex = colour.toLatin1();
        // The leading "#" is optional: both "#FF8000" and "FF8000" give red 255, green 128, blue
        // 0.
        const int at = hex.startsWith('#') ? 1 : 0;
        out += "\\red" + QByteArray::number(HexPair(hex, at)) + "\\green" + QByteArray::number(HexPair(hex, at + 2)) +
               "\\blue" + QByteArray::number(HexPair(hex, at + 4)) + ";";
    }
    out += "}\n\\f0\\fs" + sizeText + "\\cf0 ";

    QByteArray last = plainControls;
    int current = -1;
    char previous = 0;
    for (long i = start; i < end; ++i) {
        // Text without a style byte takes style 0, and so does a number above 32, which would lie
        // outside controls.
        int style = i < source.styles.size() ? static_cast<unsigned char>(source.styles[int(i)]) : 0;
        if (style > 32)
            style = 0;
        // Starting from -1 sends the first character through here too; nothing is written if its
        // style equals the state in last.
        if (style != current) {
            out += DiffRtfControls(last, controls[style]);
            current = style;
        }
        const char ch = text[int(i)];
        if (static_cast<unsigned char>(ch) >= 0x80) {
            int length = 1;
            const uint code = DecodeCharacter(text, int(i), end, source.encoding, length);
            AppendRtfUnicode(out, code);
            // One less than the length, since the loop itself adds one. The whole character takes
            // the style of its first byte.
            i += length - 1;
            previous = ch;
            continue;
        }
        switch (ch) {
        case '{': out += "\\{"; break;
        case '}': out += "\\}"; break;
        case '\\': out += "\\\\"; break;
        // The blank ends the control word and is not shown.
        case '\t': out += "\\tab "; break;
        case '\r': out += "\\par\n"; break;
        case '\n':
            // After a CR the paragraph has already been written, so CR LF gives one break, while a
            // lone line feed gives its own.
            if (previous != '\r')
                out += "\\par\n";
            break;
        default: out += ch;
        }
        previous = ch;
    }
    out += "}";
    return WithCrLf(out);
}
