/*
 * Turns an RTF document into one HTML page in two stages. Convert checks the outer braces, and
 * ParseTopGroup then separates the outermost group's own text from its subgroups, of which
 * ReadChild keeps the colour and font tables. ConvertText then walks that text, buffering plain
 * characters and handing control words to ProcessControlWord, which writes tags straight to
 * m_html. Both stages share the tables, the current font state and the skip counter in the
 * members, so the tables must be complete before the text is converted. The free functions above
 * the class are the scanner, and they agree that a backslash always takes the next character with
 * it.
 */
#include "designer/rtfhtmlconverter.h"

#include "designer/rtftext.h"

#include <algorithm>
#include <cstdio>

namespace {

// The control word after the backslash at pos: letters and an optional signed
// number; a character that is no letter makes a one-character symbol, an
// apostrophe a hexadecimal escape of three. What follows the word is text.
std::string GetControlWord(const std::string& text, std::size_t pos)
{
    const std::size_t start = pos + 1;
    // A lone backslash at the end gives an empty word, which SkipControlWord still steps over.
    if (start >= text.size())
        return std::string();
    if (text[start] == '\'')
        return text.substr(start, std::min<std::size_t>(3, text.size() - start));
    if (!IsAsciiLetter(text[start]))
        return text.substr(start, 1);
    std::size_t end = start;
    while (end < text.size() && IsAsciiLetter(text[end]))
        ++end;
    // The hyphen belongs to the word only if a digit follows: "\li-360" gives "li-360", while
    // "\b-x" gives "b" and leaves "-x" as text.
    if (end < text.size() && text[end] == '-' && end + 1 < text.size() && text[end + 1] >= '0' && text[end + 1] <= '9')
        ++end;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    return text.substr(start, end - start);
}

// Moves past the control word at pos and the one blank that delimits a word of
// letters; symbols and hexadecimal escapes take no delimiter.
std::size_t SkipControlWord(const std::string& text, std::size_t pos, const std::string& word)
{
    // The backslash is counted even for an empty word, so the result always lies beyond pos and
    // the callers' loops come to an end.
    std::size_t next = pos + 1 + word.size();
    if (next < text.size() && text[next] == ' ' && !word.empty() && IsAsciiLetter(word[0]))
        ++next;
    return next;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The decimal number at the start of text (none gives 0), saturated.
long long LeadingNumber(const std::string& text, std::size_t from)
{
    // from may equal the length, as for "red" without a number, and the answer is then 0.
    if (from >= text.size())
        return 0;
    return ParseSaturated(text.data() + from, text.data() + text.size());
}

// Strips blanks and control characters at both ends. The cast keeps bytes from 0x80 up from
// comparing as negative, which would strip accented letters too.
std::string Trimmed(const std::string& text)
{
    std::size_t a = 0;
    std::size_t b = text.size();
    while (a < b && static_cast<unsigned char>(text[a]) <= ' ')
        ++a;
    while (b > a && static_cast<unsigned char>(text[b - 1]) <= ' ')
        --b;
    return text.substr(a, b - a);
}

// The text at depth 0 of a group's content (its subgroups left out).
std::string OwnText(const std::string& content)
{
    std::string own;
    int depth = 0;
    for (std::size_t i = 0; i < content.size(); ++i) {
        const char c = content[i];
        // The escaped character is copied along with its backslash and passed over, so "\{" does
        // not open a group.
        if (c == '\\') {
            if (depth == 0) {
                own += c;
                if (i + 1 < content.size())
                    own += content[i + 1];
            }
            ++i;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}') {
            // A closing brace without a partner is ignored. A negative depth would make the text
            // after it look nested and lose it.
            if (depth > 0)
                --depth;
        } else if (depth == 0) {
            own += c;
        }
    }
    return own;
}

// The content with every control word (and the blank after it) and every brace
// removed; ignorable destinations ("{\\*...}", such as a font's panose) give nothing.
std::string PlainText(const std::string& content)
{
    std::string plain;
    std::size_t i = 0;
    while (i < content.size()) {
        const char c = content[i];
        // compare may start at the very end of content, which is a valid position, so a brace as
        // the last character needs no extra test.
        if (c == '{' && content.compare(i + 1, 2, "\\*") == 0) {
            int depth = 0;
            // Runs to the brace that matches the group's first one. If there is none, the rest of
            // the content is dropped and the outer loop ends.
            for (; i < content.size(); ++i) {
                if (content[i] == '\\')
                    ++i;
                else if (content[i] == '{')
                    ++depth;
                else if (content[i] == '}' && --depth == 0)
                    break;
            }
            ++i;
            continue;
        }
        if (c == '\\') {
            // Escaped backslashes and braces are text, not control words. For
            // "\f0\froman{\*\panose 0202}Times New Roman;" the whole function gives "Times New
            // Roman;".
            if (i + 1 < content.size() && (content[i + 1] == '\\' || content[i + 1] == '{' || content[i + 1] == '}')) {
                plain += content[i + 1];
                i += 2;
                continue;
            }
            i = SkipControlWord(content, i, GetControlWord(content, i));
        } else {
            if (c != '{' && c != '}')
                plain += c;
            ++i;
        }
    }
    return plain;
}

// Calls f with each complete group at depth 0 of content, braces included.
template <typename F>
void ForEachSubgroup(const std::string& content, F f)
{
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < content.size(); ++i) {
        const char c = content[i];
        if (c == '\\') {
            ++i;
        } else if (c == '{') {
            // start is set only on the step from depth 0 to 1, so a nested group is passed to f as
            // part of its outer group. A group that is not closed is not passed at all.
            if (depth++ == 0)
                start = i;
        } else if (c == '}' && depth > 0) {
            if (--depth == 0)
                f(content.substr(start, i - start + 1));
        }
    }
}

// A group's name: the control word right after its opening brace; empty when
// the group does not begin with one.
std::string GroupName(const std::string& group)
{
    // An ignorable destination "{\*..." gets the name "*", which matches neither of the tables
    // ReadChild looks for.
    if (group.size() < 3 || group[0] != '{' || group[1] != '\\')
        return std::string();
    return GetControlWord(group, 1);
}

// Quotes are escaped besides the markup characters because font names end up inside a
// double-quoted style attribute.
std::string EscapeMarkup(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '"')
            out += "&quot;";
        else
            AppendEscapedByte(out, c);
    }
    return out;
}

} // namespace

CRTF_HTMLConverter::CRTF_HTMLConverter(int convertOnSet, int spacesPerTab)
    : m_convertOnSet(convertOnSet), m_spacesPerTab(spacesPerTab)
{
    Reset();
}

void CRTF_HTMLConverter::SetRtf(const QByteArray& rtf)
{
    // The text is kept so that Convert can be called later when m_convertOnSet is not 0. Otherwise
    // the title must already be set here, since the conversion writes it into the head.
    m_rtf = rtf;
    if (m_convertOnSet == 0)
        Convert();
}

// Restores the defaults that hold until the document says otherwise. The title and the RTF text
// stay, because Convert calls this in the middle of its work and still needs both.
void CRTF_HTMLConverter::Reset()
{
    m_codePage = "1252";
    m_color = "#000000";
    m_fontName = "Arial";
    m_fontSize = "10";
    m_fonts.clear();
    m_colors.clear();
    m_html.clear();
    m_fontOpen = false;
    m_unicodeSkip = 1;
    m_pendingSkip = 0;
    m_highSurrogate = 0;
}

void CRTF_HTMLConverter::Convert()
{
    // Cleared before the checks, so a refused text does not leave the previous result behind.
    m_html.clear();
    // A view into m_rtf, not a copy: m_rtf must stay unchanged until ParseTopGroup has returned.
    const std::string_view rtf(m_rtf.constData(), static_cast<std::size_t>(m_rtf.size()));
    std::size_t size = rtf.size();
    while (size > 0 && (rtf[size - 1] == '\n' || rtf[size - 1] == '\r'))
        --size;
    if (size <= 6 || rtf.compare(0, 6, "{\\rtf1") != 0 || rtf[size - 1] != '}')
        return;
    Reset();
    std::string own;
    // The outer braces are cut off here, so depth 0 in ParseTopGroup means the outermost group.
    // For "{\rtf1 Hi}" the content is "\rtf1 Hi".
    ParseTopGroup(rtf.substr(1, size - 2), own);

    // The items are written straight after the header: the output is the one
    // large buffer, reserved for the usual growth of text into markup.
    m_html = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
             "\"http://www.w3.org/TR/html4/loose.dtd\">\r\n"
             "<html>\r\n"
             "  <head>\r\n"
             "     <meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-";
    m_html += m_codePage;
    m_html += "\">\r\n     <title>";
    m_html += EscapeMarkup(m_title.toStdString());
    m_html += "</title>\r\n  </head>\r\n  <body>\r\n    ";
    m_html.reserve(own.size() * 3 + 1024);
    ConvertText(own);
    m_html += "\r\n  </body>\r\n</html>\r\n";
}

// One pass over the outermost group: its own text is kept, each complete
// subgroup is read for the tables as soon as it closes, so no group text is
// held twice and nesting depth costs nothing.
void CRTF_HTMLConverter::ParseTopGroup(std::string_view content, std::string& own)
{
    // The own text cannot be longer than the content, so this one reservation is enough.
    own.reserve(content.size());
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < content.size(); ++i) {
        const char c = content[i];
        if (c == '\\') {
            if (depth == 0) {
                own += c;
                if (i + 1 < content.size())
                    own += content[i + 1];
            }
            ++i;
        } else if (c == '{') {
            if (depth++ == 0)
                start = i;
        } else if (c == '}') {
            // A closing brace at depth 0 is ignored, and a group still open at the end never
            // reaches ReadChild.
            if (depth > 0 && --depth == 0)
                ReadChild(std::string(content.substr(start, i - start + 1)));
        } else if (depth == 0) {
            own += c;
        }
    }

    // Looks for the code page once all own text is collected; the last valid one wins.
    for (std::size_t i = own.find('\\'); i != std::string::npos; i = own.find('\\', i + 1)) {
        const std::string word = GetControlWord(own, i);
        if (word.compare(0, 7, "ansicpg") == 0) {
            const std::string page = word.substr(7);
            // The value is pasted into the charset attribute, so anything but digits is refused
            // and the earlier page stays. "ansicpg1251" gives "1251".
            if (!page.empty() && std::all_of(page.begin(), page.end(), IsDigit))
                m_codePage = page;
        }
        // Steps over the second half of an escaped backslash. Otherwise literal text such as
        // "\\ansicpg1" would be read as a control word.
        if (i + 1 < own.size() && own[i + 1] == '\\')
            ++i;
    }
}

void CRTF_HTMLConverter::ReadChild(const std::string& child)
{
    const std::string name = GroupName(child);
    if (name == "colortbl") {
        // Subgroups are left out first, so that a semicolon inside one does not add a colour and
        // shift the indexes after it.
        std::string own = OwnText(child.substr(1, child.size() - 2));
        const std::size_t at = own.find("\\" + name);
        if (at != std::string::npos)
            own.erase(at, name.size() + 1);
        ReadColorTable(own);
    } else if (name == "fonttbl") {
        ReadFontTable(child.substr(1, child.size() - 2));
    }
}

// Each part between semicolons becomes one entry, and its position is the index that "\cf" uses,
// so empty parts must be stored as well. ";\red255\green0\blue0;" gives black, red and black, the
// last from the empty end, and "\cf1" selects red.
void CRTF_HTMLConverter::ReadColorTable(const std::string& text)
{
    std::size_t from = 0;
    for (;;) {
        const std::size_t semi = text.find(';', from);
        const std::string part = Trimmed(text.substr(from, semi == std::string::npos ? std::string::npos : semi - from));
        long long rgb[3] = {0, 0, 0};
        const char* const names[3] = {"red", "green", "blue"};
        for (std::size_t i = part.find('\\'); i != std::string::npos; i = part.find('\\', i + 1)) {
            const std::string word = GetControlWord(part, i);
            for (int k = 0; k < 3; ++k) {
                const std::size_t len = std::char_traits<char>::length(names[k]);
                // The clamp keeps each component within its own byte when the three are packed
                // with red lowest. Red 255, green 128 and blue 0 give 0x80FF, which
                // ProcessControlWord writes as "#ff8000".
                if (word.compare(0, len, names[k]) == 0)
                    rgb[k] = std::clamp<long long>(LeadingNumber(word, len), 0, 255);
            }
        }
        m_colors.push_back(static_cast<unsigned>(rgb[0] | (rgb[1] << 8) | (rgb[2] << 16)));
        if (semi == std::string::npos)
            break;
        from = semi + 1;
    }
}

void CRTF_HTMLConverter::ReadFontTable(const std::string& content)
{
    ForEachSubgroup(content, [this](const std::string& font) {
        // The name keeps its number, as in "f0", and so equals the control word that selects the
        // font in the text. ProcessControlWord can look it up without parsing it.
        const std::string name = GroupName(font);
        if (name.empty())
            return;
        std::string face = Trimmed(PlainText(font.substr(1, font.size() - 2)));
        face.erase(std::remove(face.begin(), face.end(), ';'), face.end());
        // Escaped once when stored, since AppendFontElement inserts the name as it is.
        m_fonts[name] = EscapeMarkup(face);
    });
}

void CRTF_HTMLConverter::AppendText(const std::string& text)
{
    m_html += text;
}

void CRTF_HTMLConverter::ConvertText(const std::string& text)
{
    std::string pending;
    bool lastWasBlank = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\\') {
            // Pending text must go out before the control word is handled, because
            // ProcessControlWord writes to m_html directly. In the other order a tag would land in
            // front of the text it follows.
            AppendText(pending);
            pending.clear();
            lastWasBlank = false;
            if (i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == '{' || text[i + 1] == '}')) {
                if (m_pendingSkip > 0)
                    --m_pendingSkip;
                else
                    pending += text[i + 1];
                i += 2;
                continue;
            }
            const std::string word = GetControlWord(text, i);
            ProcessControlWord(word);
            i = SkipControlWord(text, i, word);
            continue;
        }
        ++i;
        if (m_pendingSkip > 0 && c != '\r' && c != '\n') {
            --m_pendingSkip;
            continue;
        }
        if (c == ' ') {
            // HTML collapses runs of blanks, so each one after the first becomes a non-breaking
            // space: three blanks give " &nbsp;&nbsp;".
            pending += lastWasBlank ? "&nbsp;" : " ";
            lastWasBlank = true;
            continue;
        }
        lastWasBlank = false;
        if (c == '<')
            pending += "&lt;";
        else if (c == '>')
            pending += "&gt;";
        else
            pending += c;
    }
    AppendText(pending);
}

// Writes size, face and colour together, whichever of them changed. The element before is closed
// first, so font elements follow one another and do not nest.
void CRTF_HTMLConverter::AppendFontElement()
{
    if (m_fontOpen)
        m_html += "</font>";
    m_html += "<font style = \"font-size: ";
    m_html += m_fontSize;
    m_html += "pt; font-family:";
    m_html += m_fontName;
    m_html += ";\" color = \"";
    m_html += m_color;
    m_html += "\">";
    m_fontOpen = true;
}

void CRTF_HTMLConverter::ProcessControlWord(const std::string& w)
{
    if (w == "b") {
        m_html += "<b>";
    } else if (w == "b0") {
        m_html += "</b>";
    } else if (w == "i") {
        m_html += "<i>";
    } else if (w == "i0") {
        m_html += "</i>";
    } else if (w == "ul") {
        m_html += "<u>";
    } else if (w == "ulnone") {
        m_html += "</u>";
    } else if (!w.empty() && w[0] == '\'') {
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
        // Only a real escape: other characters would reach the markup as they are.
        if (w.size() == 3 && HexValue(w[1]) >= 0 && HexValue(w[2]) >= 0)
            m_html += "&#x" + w.substr(1) + ";";
    } else if (w == "par") {
        m_html += "<br>";
    } else if (w == "tab") {
        for (int k = 0; k < m_spacesPerTab; ++k)
            m_html += "&nbsp;";
    } else if (!w.empty() && w[0] == 'q') {
        AppendFontElement();
    } else if (w.compare(0, 2, "cf") == 0) {
        const long long index = LeadingNumber(w, 2);
        // An index outside the table leaves the current colour as it is.
        if (index >= 0 && static_cast<unsigned long long>(index) < m_colors.size()) {
            const unsigned color = m_colors[static_cast<std::size_t>(index)];
            // Room for "#", six digits and the terminator; the masks keep each component at two
            // digits.
            char buf[8];
            std::snprintf(buf, sizeof buf, "#%02x%02x%02x", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
            m_color = buf;
        }
        AppendFontElement();
    } else if (w.compare(0, 2, "fs") == 0) {
        // The parameter counts half points: "\fs24" gives 12pt, and the integer division turns
        // "\fs21" into 10pt.
        m_fontSize = std::to_string(LeadingNumber(w, 2) / 2);
        AppendFontElement();
    } else if (w.size() > 1 && w[0] == 'f' && IsDigit(w[1])) {
        // A number missing from the font table keeps the current face.
        const auto it = m_fonts.find(w);
        if (it != m_fonts.end())
            m_fontName = it->second;
        AppendFontElement();
    } else if (w.size() > 1 && w[0] == 'u' && (IsDigit(w[1]) || (w[1] == '-' && w.size() > 2 && IsDigit(w[2])))) {
        // A Unicode character; its stand-ins for older readers follow it.
        const char32_t cp = JoinSurrogates(m_highSurrogate, UnicodeParam(LeadingNumber(w, 1)));
        // 0 means that a first half is waiting and nothing is written yet. A second half without a
        // first one becomes 65533, the replacement character.
        if (cp != 0)
            m_html += "&#" + std::to_string(cp >= 0xD800 && cp <= 0xDFFF ? 0xFFFD : static_cast<unsigned>(cp)) + ";";
        m_pendingSkip = m_unicodeSkip;
    } else if (w.compare(0, 2, "uc") == 0 && w.size() > 2 && IsDigit(w[2])) {
        m_unicodeSkip = static_cast<int>(std::clamp<long long>(LeadingNumber(w, 2), 0, 16));
    }
}

void ConvertRtfToHtml(const QString& title, int spacesPerTab, const QByteArray& rtf, QByteArray& html)
{
    CRTF_HTMLConverter converter(0, spacesPerTab);
    // The title has to come before SetRtf, which converts at once in this mode.
    converter.SetTitle(title);
    converter.SetRtf(rtf);
    html = QByteArray::fromStdString(converter.Html());
}
