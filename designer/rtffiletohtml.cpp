/*
 * Converts RTF to an HTML fragment in one pass over the bytes. Run reads groups, control words and
 * text; inline HTML gathers in m_para, and a paragraph mark wraps it and moves it to the document
 * or to the open table cell. Table rows are held back until a paragraph outside the table or the
 * end of the input, because WriteTable needs the cell edges of the whole table to lay out its
 * columns. A brace saves the format and its partner restores it, and the format tags open in
 * m_para must match the current flags throughout.
 */
#include "designer/rtffiletohtml.h"

#include "designer/rtftext.h"

#include <QFile>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// Groups deeper than this still nest, but their closing braces restore nothing;
// keeps a file of nothing but braces from costing memory per brace.
const std::size_t kMaxSavedFormats = 100000;
// How far back a format change looks for the tag it cancels.
const int kMaxTagWalk = 64;

// The character format as on/off flags, indexed by the enum below.
struct CharFormat {
    bool flags[5] = {};  // bold, italic, underline, superscript, subscript
};
// In the order of the enum below and of CharFormat::flags; the three must change together.
const char* const kTagNames[5] = {"b", "i", "u", "sup", "sub"};
enum { kBold, kItalic, kUnderline, kSuper, kSub };

// Lengths are whole points, already converted by ParaLength. The tag is built from these values
// only when the paragraph ends.
struct ParaFormat {
    int firstIndent = 0, leftIndent = 0, rightIndent = 0, spaceBefore = 0, spaceAfter = 0;
    int alignment = 0;  // 0 left, 1 right, 2 centre, 3 justified
    bool inTable = false;
};

// What an opening brace saves and its closing brace brings back. The paragraph part is included,
// so an \intbl set inside a group ends with it.
struct FormatRecord {
    CharFormat chars;
    ParaFormat para;
};

// One cell's definition, gathered from the words before its \cellx. Edges are in twips, a
// twentieth of a point.
struct CellDef {
    long long right = 0;
    bool border[4] = {};  // top, bottom, left, right
    // The side named last, which a following \brdrnone switches off; -1 while no side has been
    // named.
    int lastBorder = -1;
    // Starts a vertically merged cell; mergeNext marks the cells below that continue it.
    bool mergeFirst = false;
    bool mergeNext = false;
    int valign = 0;  // 0 top, 1 bottom, 2 centre
};

// The finished paragraphs of one cell.
struct CellContent {
    std::string html;
};

// A definition and a content belong together by index. Either list may be the longer one until
// WriteTable trims surplus contents.
struct Row {
    bool hasLeft = false;
    long long left = 0;
    std::vector<CellDef> defs;
    std::vector<CellContent> contents;
};

// Compares the bytes directly, so bytes above 0x7F, the parts of UTF-8 characters, do not count as
// space in any locale.
bool IsSpaceByte(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

void AppendNumber(std::string& out, long long value)
{
    out += std::to_string(value);
}

// A format change: the start or end tag, unless the run of tags just written
// holds its opposite, which then goes (an element switched on and off again
// without content leaves nothing).
void EmitFormatTag(std::string& text, const char* name, bool on)
{
    const std::string start = std::string("<") + name + ">";
    const std::string end = std::string("</") + name + ">";
    const std::string& tag = on ? start : end;
    const std::string& opposite = on ? end : start;
    std::size_t pos = text.size();
    // Spaces do not count as content here: bold on, two spaces, bold off leaves just the two
    // spaces.
    while (pos > 0 && IsSpaceByte(text[pos - 1]))
        --pos;
    // Walks back over tags that touch one another. With b and i just opened, switching b off
    // passes the i tag, finds the b tag and erases it, leaving i alone. The first character that
    // is not '>' means content, and then the new tag is appended.
    for (int walked = 0; walked < kMaxTagWalk && pos > 0 && text[pos - 1] == '>'; ++walked) {
        const std::size_t lt = text.rfind('<', pos - 1);
        if (lt == std::string::npos)
            break;
        const std::size_t len = pos - lt;
        if (text.compare(lt, len, opposite) == 0) {
            text.erase(lt, len);
            return;
        }
        // A pair must not cancel across the start of a cell, row or table.
        if (text.compare(lt, 3, "<td") == 0 || text.compare(lt, 3, "<tr") == 0 || text.compare(lt, 6, "<table") == 0)
            break;
        pos = lt;
    }
    text += tag;
}

// Builds the opening p tag. Left alignment and zero lengths are left out, so a plain paragraph has
// no style.
std::string MakeParagraphTag(const ParaFormat& p)
{
    std::string style;
    if (p.alignment == 1)
        style = "text-align:right";
    else if (p.alignment == 2)
        style = "text-align:center";
    else if (p.alignment == 3)
        style = "text-align:justify";
    // The leading semicolon separates a part from the one before it. Centred with an 18 point
    // indent gives "text-align:center;text-indent:18pt"; without an alignment the style begins
    // with the semicolon, which CSS accepts as an empty declaration.
    const std::pair<const char*, int> parts[] = {{";text-indent:", p.firstIndent},
                                                 {";margin-left:", p.leftIndent},
                                                 {";margin-right:", p.rightIndent},
                                                 {";margin-top:", p.spaceBefore},
                                                 {";margin-bottom:", p.spaceAfter}};
    for (const auto& part : parts) {
        if (part.second == 0)
            continue;
        style += part.first;
        AppendNumber(style, part.second);
        style += "pt";
    }
    if (style.empty())
        return "<p>";
    return "<p style=\"" + style + "\">";
}

// The state of one conversion. It is not reset after Run, so a converter serves one document. The
// input is not copied and must outlive it.
class StreamConverter {
public:
    StreamConverter(const char* data, std::size_t size) : m_p(data), m_end(data + size) {}

    bool Run(std::string& html, std::string* error);

private:
    void ControlWord(std::string_view word, bool hasParam, long long param);
    void SetBorder(int side);
    void SkipGroup();
    void CloseGroup();
    void SetFlag(int flag, bool on);
    void EndParagraph();
    void EndCell();
    void RowBoundary();
    void FinishParagraph(const char* closing);
    void StartParagraph();
    void AppendText(const char* text, std::size_t len);
    bool WriteTable(std::string& out);
    void ClearTable();

    // The next unread byte. Run and SkipGroup both advance it, so after a skipped group Run
    // continues behind its brace.
    const char* m_p;
    const char* m_end;
    // Its character flags say which format tags are open in m_para. Change them through SetFlag,
    // or emit the tags as CloseGroup does.
    FormatRecord m_cur;
    std::vector<FormatRecord> m_saved;
    // Open groups beyond the saved ones. They are the innermost, so their braces are counted off
    // first.
    std::size_t m_unsavedDepth = 0;
    // The inline HTML of the open paragraph, without its p tag until FinishParagraph adds it.
    std::string m_para;
    // Format tags alone do not set this, so Run adds no empty paragraph at the end of the input.
    bool m_paraHasText = false;
    std::string m_doc;
    bool m_tableInProgress = false;
    std::vector<Row> m_rows;
    // The row being read; RowBoundary moves it to m_rows.
    Row m_row;
    // Gathers cell properties until \cellx stores them in the row.
    CellDef m_def;
    CellContent m_content;
    // In twips: 12240 / 20 makes a width of 612pt, and the margin below makes 90pt.
    long long m_paperWidth = 12240;
    long long m_leftMargin = 1800;
    // Set by \* and used up by the next control word, whose group is then skipped whatever the
    // word is.
    bool m_skipDestination = false;
    int m_unicodeSkip = 1;
    int m_pendingSkip = 0;
    char32_t m_highSurrogate = 0;
    // Set when WriteTable meets a table it cannot lay out; it ends the loop in Run.
    bool m_failed = false;
    std::string m_error;
};

// Appends the bytes as they stand, so markup such as a line break must be passed ready for HTML.
void StreamConverter::AppendText(const char* text, std::size_t len)
{
    m_para.append(text, len);
    m_paraHasText = true;
}

// An unchanged flag writes nothing, so a repeated \b does not open a second b tag.
void StreamConverter::SetFlag(int flag, bool on)
{
    if (m_cur.chars.flags[flag] == on)
        return;
    m_cur.chars.flags[flag] = on;
    EmitFormatTag(m_para, kTagNames[flag], on);
}

void StreamConverter::CloseGroup()
{
    // Counted off before m_saved is touched; otherwise an unsaved group would take the format of
    // an outer one.
    if (m_unsavedDepth > 0) {
        --m_unsavedDepth;
        return;
    }
    // A closing brace without a partner is ignored.
    if (m_saved.empty())
        return;
    const FormatRecord saved = m_saved.back();
    m_saved.pop_back();
    for (int f = 0; f < 5; ++f) {
        // Writes a tag for a flag that differs, turning it to the saved state: after "{\b x" the
        // brace closes b, because bold was off outside.
        if (saved.chars.flags[f] != m_cur.chars.flags[f])
            EmitFormatTag(m_para, kTagNames[f], saved.chars.flags[f]);
    }
    m_cur = saved;
}

// Passes over the rest of the current group. Its opening brace has already been read by Run, hence
// the depth of 1.
void StreamConverter::SkipGroup()
{
    int depth = 1;
    while (m_p < m_end) {
        const char c = *m_p++;
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth == 0)
                break;
        } else if (c == '\\' && m_p < m_end) {
            // An escaped brace is text and must not change the depth.
            if (*m_p == '\\' || *m_p == '{' || *m_p == '}') {
                // Steps over the second character, or a double backslash would make the next brace
                // look escaped.
                ++m_p;
            } else if (m_end - m_p >= 3 && m_p[0] == 'b' && m_p[1] == 'i' && m_p[2] == 'n') {
                // Binary data may hold braces, so \bin is skipped by its byte count: "\bin3 {}}"
                // passes the space and the three bytes after it.
                m_p += 3;
                long long count = 0;
                while (m_p < m_end && *m_p >= '0' && *m_p <= '9') {
                    // Capped to keep a long run of digits from overflowing; below, the count is
                    // also limited to the bytes that remain.
                    count = std::min<long long>(count * 10 + (*m_p - '0'), INT_MAX);
                    ++m_p;
                }
                if (m_p < m_end && *m_p == ' ')
                    ++m_p;
                m_p += std::min<long long>(count, m_end - m_p);
            }
        }
    }
    // The group is over: its saved format goes as if its brace had been read.
    CloseGroup();
}

// Empties m_para and opens the tags of the flags still on, so bold carries over a paragraph mark
// while each paragraph closes its own tags.
void StreamConverter::StartParagraph()
{
    m_para.clear();
    for (int f = 0; f < 5; ++f) {
        if (m_cur.chars.flags[f]) {
            m_para += '<';
            m_para += kTagNames[f];
            m_para += '>';
        }
    }
    m_paraHasText = false;
}

void StreamConverter::FinishParagraph(const char* closing)
{
    // The paragraph properties are read at the end, because control words may change them up to
    // the mark.
    std::string text = MakeParagraphTag(m_cur.para);
    text += m_para;
    for (int f = 0; f < 5; ++f) {
        if (m_cur.chars.flags[f]) {
            text += "</";
            text += kTagNames[f];
            text += '>';
        }
    }
    text += closing;
    // m_para now holds the finished paragraph. The caller must move it on and then call
    // StartParagraph.
    m_para.swap(text);
}

void StreamConverter::EndParagraph()
{
    // The trailing space gives an empty paragraph a line of its own; browsers collapse one without
    // content.
    FinishParagraph("&nbsp;</p>");
    if (!m_tableInProgress) {
        m_doc += m_para;
    } else if (m_cur.para.inTable) {
        m_content.html += m_para;
    } else {
        // A paragraph outside the table ends it. The table is written first to keep the document
        // order, and only then are its rows dropped.
        if (!WriteTable(m_doc))
            return;
        m_doc += m_para;
        ClearTable();
    }
    StartParagraph();
}

// The closing mark of a cell also ends its last paragraph. Earlier paragraphs of the cell are
// already in m_content through EndParagraph.
void StreamConverter::EndCell()
{
    FinishParagraph("</p>");
    m_content.html += m_para;
    m_row.contents.push_back(std::move(m_content));
    // The moved-from content is replaced, so the next cell starts empty.
    m_content = CellContent();
    StartParagraph();
}

// Runs for both \trowd and \row. The first call only opens the table; later ones store the row
// read so far. Between \row and the next \trowd that row has no contents, and WriteTable drops it.
void StreamConverter::RowBoundary()
{
    if (m_tableInProgress) {
        m_rows.push_back(std::move(m_row));
        m_row = Row();
    }
    m_tableInProgress = true;
}

void StreamConverter::ClearTable()
{
    m_rows.clear();
    m_row = Row();
    m_content = CellContent();
    m_tableInProgress = false;
}

// Twips to whole points, 20 to the point: \li720 gives 36 and \li30 gives 1. A word without a
// number gives 0.
int ParaLength(bool hasParam, long long param)
{
    return hasParam ? static_cast<int>(param / 20) : 0;
}

enum class Word {
    Other, Destination, Line, Tab, Ql, Qr, Qc, Qj, Fi, Li, Ri, Sb, Sa, Pard, Par, Bold, Italic, Underline,
    UnderlineNone, Super, Sub, Plain, InTable, Row, Cell, CellX, TrLeft, MergeFirst, MergeNext, BorderTop,
    BorderBottom, BorderLeft, BorderRight, BorderNone, VAlignTop, VAlignCentre, VAlignBottom, PaperWidth,
    LeftMargin, Unicode, UnicodeSkip
};

// Matches whole words, case included; unknown words become Other and are ignored. The keys are
// string literals, so the views in the static map stay valid.
Word LookUp(std::string_view w)
{
    static const std::unordered_map<std::string_view, Word> words = {
        {"fonttbl", Word::Destination}, {"filetbl", Word::Destination}, {"stylesheet", Word::Destination},
        {"info", Word::Destination}, {"field", Word::Destination}, {"fldrslt", Word::Destination},
        {"colortbl", Word::Destination}, {"line", Word::Line}, {"softline", Word::Line}, {"tab", Word::Tab},
        {"ql", Word::Ql}, {"qr", Word::Qr}, {"qc", Word::Qc}, {"qj", Word::Qj}, {"fi", Word::Fi}, {"li", Word::Li},
        {"ri", Word::Ri}, {"sb", Word::Sb}, {"sa", Word::Sa}, {"pard", Word::Pard}, {"par", Word::Par},
        {"b", Word::Bold}, {"i", Word::Italic}, {"ul", Word::Underline}, {"ulnone", Word::UnderlineNone},
        {"super", Word::Super}, {"sub", Word::Sub}, {"plain", Word::Plain}, {"intbl", Word::InTable},
        {"trowd", Word::Row}, {"row", Word::Row}, {"cell", Word::Cell}, {"cellx", Word::CellX},
        {"trleft", Word::TrLeft}, {"clvmgf", Word::MergeFirst}, {"clvmrg", Word::MergeNext},
        {"clbrdrt", Word::BorderTop}, {"clbrdrb", Word::BorderBottom}, {"clbrdrl", Word::BorderLeft},
        {"clbrdrr", Word::BorderRight}, {"brdrnone", Word::BorderNone}, {"clvertalt", Word::VAlignTop},
        {"clvertalc", Word::VAlignCentre}, {"clvertalb", Word::VAlignBottom}, {"paperw", Word::PaperWidth},
        {"margl", Word::LeftMargin}, {"u", Word::Unicode}, {"uc", Word::UnicodeSkip}};
    const auto it = words.find(w);
    return it == words.end() ? Word::Other : it->second;
}

void StreamConverter::ControlWord(std::string_view w, bool hasParam, long long param)
{
    // A toggle is on when it has no number or one other than zero: \b is on, \b0 off. A missing
    // number arrives as -1, so the cases below test hasParam before they use it.
    const bool on = !hasParam || param != 0;
    ParaFormat& p = m_cur.para;
    switch (LookUp(w)) {
    case Word::Other: break;
    // The word stands inside its group, so what is left of the group goes with it, a field's
    // result included.
    case Word::Destination: SkipGroup(); break;
    case Word::Line: AppendText("<br>", 4); break;
    case Word::Tab: AppendText("&nbsp;&nbsp;", 12); break;
    case Word::Ql: p.alignment = 0; break;
    case Word::Qr: p.alignment = 1; break;
    case Word::Qc: p.alignment = 2; break;
    case Word::Qj: p.alignment = 3; break;
    case Word::Fi: p.firstIndent = ParaLength(hasParam, param); break;
    case Word::Li: p.leftIndent = ParaLength(hasParam, param); break;
    case Word::Ri: p.rightIndent = ParaLength(hasParam, param); break;
    case Word::Sb: p.spaceBefore = ParaLength(hasParam, param); break;
    case Word::Sa: p.spaceAfter = ParaLength(hasParam, param); break;
    // Resets inTable too, so a table paragraph needs its \intbl after the \pard.
    case Word::Pard: p = ParaFormat(); break;
    case Word::Par: EndParagraph(); break;
    case Word::Bold: SetFlag(kBold, on); break;
    case Word::Italic: SetFlag(kItalic, on); break;
    case Word::Underline: SetFlag(kUnderline, on); break;
    case Word::UnderlineNone: SetFlag(kUnderline, false); break;
    case Word::Super: SetFlag(kSuper, on); break;
    case Word::Sub: SetFlag(kSub, on); break;
    case Word::Plain:
        for (int f = 0; f < 5; ++f)
            SetFlag(f, false);
        break;
    case Word::InTable: p.inTable = true; break;
    case Word::Row: RowBoundary(); break;
    case Word::Cell: EndCell(); break;
    case Word::CellX:
        // The properties of a cell come before its \cellx: "\clbrdrt\cellx2000" stores a cell with
        // a top border that ends at 2000. m_def then starts afresh for the next cell.
        m_def.right = hasParam ? param : 0;
        m_row.defs.push_back(m_def);
        m_def = CellDef();
        break;
    case Word::TrLeft:
        m_row.hasLeft = true;
        m_row.left = hasParam ? param : 0;
        break;
    case Word::MergeFirst: m_def.mergeFirst = true; break;
    case Word::MergeNext: m_def.mergeNext = true; break;
    case Word::BorderTop: SetBorder(0); break;
    case Word::BorderBottom: SetBorder(1); break;
    case Word::BorderLeft: SetBorder(2); break;
    case Word::BorderRight: SetBorder(3); break;
    case Word::BorderNone:
        if (m_def.lastBorder >= 0)
            m_def.border[m_def.lastBorder] = false;
        break;
    case Word::VAlignTop: m_def.valign = 0; break;
    case Word::VAlignCentre: m_def.valign = 2; break;
    case Word::VAlignBottom: m_def.valign = 1; break;
    case Word::PaperWidth: m_paperWidth = hasParam ? param : 0; break;
    case Word::LeftMargin: m_leftMargin = hasParam ? param : 0; break;
    case Word::Unicode:
        if (hasParam) {
            // A result of 0 writes nothing; the fallback text is skipped in either case.
            if (const char32_t cp = JoinSurrogates(m_highSurrogate, UnicodeParam(param))) {
                std::string utf8;
                AppendUtf8(utf8, cp);
                AppendText(utf8.data(), utf8.size());
            }
            m_pendingSkip = m_unicodeSkip;
        }
        break;
    case Word::UnicodeSkip:
        m_unicodeSkip = static_cast<int>(std::clamp<long long>(hasParam ? param : 1, 0, 16));
        break;
    }
}

void StreamConverter::SetBorder(int side)
{
    m_def.border[side] = true;
    m_def.lastBorder = side;
}

bool StreamConverter::Run(std::string& html, std::string* error)
{
    m_para.reserve(256);
    m_doc.reserve(2 * static_cast<std::size_t>(m_end - m_p) + 64);
    while (m_p < m_end && !m_failed) {
        const char c = *m_p++;
        // Line ends in the file only wrap the source and are not text.
        if (c == '\r' || c == '\n')
            continue;
        if (c == '{') {
            // m_unsavedDepth grows only while m_saved is full, which is what lets CloseGroup tell
            // the two kinds apart.
            if (m_saved.size() < kMaxSavedFormats)
                m_saved.push_back(m_cur);
            else
                ++m_unsavedDepth;
            continue;
        }
        if (c == '}') {
            CloseGroup();
            continue;
        }
        if (c != '\\') {
            if (m_pendingSkip > 0) {
                --m_pendingSkip;
                continue;
            }
            AppendEscapedByte(m_para, c);
            m_paraHasText = true;
            continue;
        }
        // A backslash as the very last byte begins nothing.
        if (m_p >= m_end)
            break;
        const char n = *m_p;
        if (n == '\\' || n == '{' || n == '}') {
            ++m_p;
            AppendText(&n, 1);
            continue;
        }
        if (n == '\'') {
            ++m_p;
            int value = 0;
            int digits = 0;
            // Takes at most two digits; with fewer, reading stops at the first byte that is not
            // hexadecimal.
            while (digits < 2 && m_p < m_end && HexValue(*m_p) >= 0) {
                value = value * 16 + HexValue(*m_p++);
                ++digits;
            }
            // Counted before the value is looked at, so a fallback character uses up its place
            // even when it is zero or has no digits.
            if (m_pendingSkip > 0) {
                --m_pendingSkip;
                continue;
            }
            if (digits == 0 || value == 0)
                continue;
            // \'a7 is 10 * 16 + 7 = 167 and becomes a bullet instead of going through the
            // Windows-1252 conversion.
            if (value == 167) {
                AppendText("&bull;", 6);
            } else {
                std::string utf8;
                AppendCp1252Byte(utf8, static_cast<unsigned char>(value));
                AppendText(utf8.data(), utf8.size());
            }
            continue;
        }
        if (n == '*') {
            ++m_p;
            m_skipDestination = true;
            continue;
        }
        if (!IsAsciiLetter(n)) {
            ++m_p;
            continue;
        }
        const char* wordStart = m_p;
        while (m_p < m_end && IsAsciiLetter(*m_p))
            ++m_p;
        const std::string_view word(wordStart, static_cast<std::size_t>(m_p - wordStart));
        const char* paramStart = m_p;
        while (m_p < m_end && ((*m_p >= '0' && *m_p <= '9') || *m_p == '-'))
            ++m_p;
        const bool hasParam = m_p != paramStart;
        const long long param = hasParam ? ParseSaturated(paramStart, m_p) : -1;
        // One space belongs to the control word as its delimiter; a second one is text.
        if (m_p < m_end && *m_p == ' ')
            ++m_p;
        if (m_skipDestination) {
            m_skipDestination = false;
            // The marked word is never looked up, so a known word after \* is skipped as well.
            SkipGroup();
            continue;
        }
        ControlWord(word, hasParam, param);
    }
    if (m_failed) {
        if (error)
            *error = m_error;
        html.clear();
        return false;
    }
    // What follows the last paragraph mark is still the document's text.
    if (m_paraHasText)
        EndParagraph();
    // The last row may still be open. This also catches a failure in the EndParagraph just above:
    // the rows and the table flag are then unchanged, so WriteTable fails again on the same row.
    if (m_tableInProgress) {
        m_rows.push_back(std::move(m_row));
        m_row = Row();
        if (!WriteTable(m_doc)) {
            if (error)
                *error = m_error;
            html.clear();
            return false;
        }
    }
    html.clear();
    html.reserve(m_doc.size() + 64);
    html += "<div style=\"width:";
    AppendNumber(html, m_paperWidth / 20);
    html += "pt;padding-left:";
    AppendNumber(html, m_leftMargin / 20);
    html += "pt\">";
    html += m_doc;
    html += "</div>";
    return true;
}

// The column line at a value. It is exact for the edges collected in WriteTable, since the grid is
// sorted and contains them.
std::size_t GridIndex(const std::vector<long long>& grid, long long value)
{
    return static_cast<std::size_t>(std::lower_bound(grid.begin(), grid.end(), value) - grid.begin());
}

// Writes the gathered rows as one table and empties m_rows. It first completes the rows, then
// merges their edges into a common grid, and last writes each cell with the number of grid columns
// it covers.
bool StreamConverter::WriteTable(std::string& out)
{
    std::vector<Row> rows;
    for (Row& row : m_rows) {
        // Rows without cells come from a \trowd or \row with no \cell before it.
        if (row.contents.empty())
            continue;
        // A row may leave out its definitions and take those of the row before. The first row has
        // none to take, and the conversion fails.
        if (row.defs.empty()) {
            if (rows.empty()) {
                m_failed = true;
                m_error = "I don't like this file! \n";
                return false;
            }
            row.defs = rows.back().defs;
        }
        if (!row.hasLeft) {
            // The left edge is inherited in the same way, with 0 for the first row.
            row.left = rows.empty() ? 0 : rows.back().left;
            row.hasLeft = true;
        }
        // Contents beyond the defined cells have no place in the grid.
        if (row.contents.size() > row.defs.size())
            row.contents.resize(row.defs.size());
        rows.push_back(std::move(row));
    }
    m_rows.clear();
    if (rows.empty())
        return true;

    std::set<long long> edges;
    for (const Row& row : rows) {
        edges.insert(row.left);
        for (const CellDef& d : row.defs)
            edges.insert(d.right);
    }
    const std::vector<long long> grid(edges.begin(), edges.end());

    // Left edges: each cell starts where the one before it ended.
    std::vector<std::vector<long long>> lefts(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        long long left = rows[r].left;
        for (const CellDef& d : rows[r].defs) {
            lefts[r].push_back(left);
            left = d.right;
        }
    }

    out += "<table border=0 width=";
    // 15 twips make a pixel at 96 pixels to the inch, so a table 3000 twips wide is 200 pixels.
    AppendNumber(out, (grid.back() - grid.front()) / 15);
    out += " style=\"margin-left:";
    AppendNumber(out, grid.front() / 15);
    out += ";border-collapse: collapse;\">";
    // A row of no height gives the grid columns their widths, so that the column spans below have
    // real columns to refer to.
    out += "<tr height=0>";
    for (std::size_t g = 1; g < grid.size(); ++g) {
        out += "<td width=";
        AppendNumber(out, (grid[g] - grid[g - 1]) / 15);
        out += "></td>";
    }
    out += "</tr>\n";

    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        out += "<tr>";
        // A row that starts further right gets an empty cell in front; the index of its left edge
        // is the number of columns to fill.
        if (row.left > grid.front()) {
            out += "<td colspan=";
            AppendNumber(out, static_cast<long long>(GridIndex(grid, row.left)));
            out += "></td>";
        }
        for (std::size_t c = 0; c < row.contents.size(); ++c) {
            const CellDef& def = row.defs[c];
            // The row span of the cell above already covers this place; a cell here would push the
            // others to the right.
            if (def.mergeNext)
                continue;
            const long long left = lefts[r][c];
            int span = 1;
            if (def.mergeFirst) {
                for (std::size_t n = r + 1; n < rows.size(); ++n) {
                    bool continues = false;
                    for (const CellDef& d : rows[n].defs) {
                        // Merged cells are matched by their right edge, not by index, since rows
                        // may divide their columns differently. The first row without a match ends
                        // the span: one start and two continuations give 3.
                        if (d.right == def.right && d.mergeNext) {
                            continues = true;
                            break;
                        }
                    }
                    if (!continues)
                        break;
                    ++span;
                }
            }
            bool border[4] = {def.border[0], def.border[1], def.border[2], def.border[3]};
            if (def.mergeFirst) {
                for (std::size_t n = r; n + 1 < r + span; ++n) {
                    const Row& other = rows[n];
                    for (std::size_t k = 0; k < other.defs.size(); ++k) {
                        if (other.defs[k].right == left && !other.defs[k].border[3])
                            border[2] = false;
                        if (lefts[n][k] == def.right && !other.defs[k].border[2])
                            border[3] = false;
                    }
                }
            }
            out += "<td";
            std::string style;
            if (border[0] && border[1] && border[2] && border[3]) {
                style = "border:1px solid black;";
            } else {
                if (border[1])
                    style += "border-bottom:1px solid black;";
                if (border[0])
                    style += "border-top:1px solid black;";
                if (border[2])
                    style += "border-left:1px solid black;";
                if (border[3])
                    style += "border-right:1px solid black;";
            }
            if (!style.empty())
                out += " style=\"" + style + "\"";
            const std::size_t from = GridIndex(grid, left);
            const std::size_t to = GridIndex(grid, def.right);
            if (to > from + 1) {
                out += " colspan=";
                AppendNumber(out, static_cast<long long>(to - from));
            }
            if (def.mergeFirst) {
                out += " rowspan=";
                AppendNumber(out, span);
            }
            // Centre is not written, because the middle is what HTML uses without a valign.
            if (def.valign == 0)
                out += " valign=top";
            else if (def.valign == 1)
                out += " valign=bottom";
            out += '>';
            const std::string& content = row.contents[c].html;
            out += content.empty() ? std::string("&nbsp;") : content;
            out += "</td>";
        }
        out += "</tr>";
    }
    out += "</table>";
    return true;
}

} // namespace

// On failure html is left empty and the text goes to error, which may be null.
bool RtfToHtmlFragment(const char* data, std::size_t size, std::string& html, std::string* error)
{
    StreamConverter converter(data, size);
    return converter.Run(html, error);
}

// Writes the fragment to standard output and messages to standard error; returns 0 on success and
// 1 on failure, when no HTML is written.
int RtfFileToHtml(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fputs("Can't open input file!\n", stderr);
        return 1;
    }
    const QByteArray bytes = file.readAll();
    std::string html;
    std::string error;
    if (!RtfToHtmlFragment(bytes.constData(), static_cast<std::size_t>(bytes.size()), html, &error)) {
        std::fputs(error.c_str(), stderr);
        return 1;
    }
    std::fwrite(html.data(), 1, html.size(), stdout);
    std::fflush(stdout);
    return 0;
}
