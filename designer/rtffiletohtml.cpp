#include "designer/rtffiletohtml.h"

#include "designer/rtftext.h"

#include <QFile>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <set>
#include <vector>

namespace {

// Groups deeper than this still nest, but their closing braces restore nothing;
// keeps a file of nothing but braces from costing memory per brace.
const std::size_t kMaxSavedFormats = 100000;
// How far back a format change looks for the tag it cancels.
const int kMaxTagWalk = 64;

struct CharFormat {
    bool flags[5] = {};  // bold, italic, underline, superscript, subscript
};
const char* const kTagNames[5] = {"b", "i", "u", "sup", "sub"};
enum { kBold, kItalic, kUnderline, kSuper, kSub };

struct ParaFormat {
    int firstIndent = 0, leftIndent = 0, rightIndent = 0, spaceBefore = 0, spaceAfter = 0;
    int alignment = 0;  // 0 left, 1 right, 2 centre, 3 justified
    bool inTable = false;
};

struct FormatRecord {
    CharFormat chars;
    ParaFormat para;
};

struct CellDef {
    long long right = 0;
    bool border[4] = {};  // top, bottom, left, right
    int lastBorder = -1;
    bool mergeFirst = false;
    bool mergeNext = false;
    int valign = 0;  // 0 top, 1 bottom, 2 centre
};

struct CellContent {
    std::string html;
};

struct Row {
    bool hasLeft = false;
    long long left = 0;
    std::vector<CellDef> defs;
    std::vector<CellContent> contents;
};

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
    while (pos > 0 && IsSpaceByte(text[pos - 1]))
        --pos;
    for (int walked = 0; walked < kMaxTagWalk && pos > 0 && text[pos - 1] == '>'; ++walked) {
        const std::size_t lt = text.rfind('<', pos - 1);
        if (lt == std::string::npos)
            break;
        const std::size_t len = pos - lt;
        if (text.compare(lt, len, opposite) == 0) {
            text.erase(lt, len);
            return;
        }
        if (text.compare(lt, 3, "<td") == 0 || text.compare(lt, 3, "<tr") == 0 || text.compare(lt, 6, "<table") == 0)
            break;
        pos = lt;
    }
    text += tag;
}

std::string MakeParagraphTag(const ParaFormat& p)
{
    std::string style;
    if (p.alignment == 1)
        style = "text-align:right";
    else if (p.alignment == 2)
        style = "text-align:center";
    else if (p.alignment == 3)
        style = "text-align:justify";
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

class StreamConverter {
public:
    StreamConverter(const char* data, std::size_t size) : m_p(data), m_end(data + size) {}

    bool Run(std::string& html, std::string* error);

private:
    void ControlWord(const std::string& word, bool hasParam, long long param);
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

    const char* m_p;
    const char* m_end;
    FormatRecord m_cur;
    std::vector<FormatRecord> m_saved;
    std::size_t m_unsavedDepth = 0;
    std::string m_para;
    bool m_paraHasText = false;
    std::string m_doc;
    bool m_tableInProgress = false;
    std::vector<Row> m_rows;
    Row m_row;
    CellDef m_def;
    CellContent m_content;
    long long m_paperWidth = 12240;
    long long m_leftMargin = 1800;
    bool m_skipDestination = false;
    int m_unicodeSkip = 1;
    int m_pendingSkip = 0;
    bool m_failed = false;
    std::string m_error;
};

void StreamConverter::AppendText(const char* text, std::size_t len)
{
    m_para.append(text, len);
    m_paraHasText = true;
}

void StreamConverter::SetFlag(int flag, bool on)
{
    if (m_cur.chars.flags[flag] == on)
        return;
    m_cur.chars.flags[flag] = on;
    EmitFormatTag(m_para, kTagNames[flag], on);
}

void StreamConverter::CloseGroup()
{
    if (m_unsavedDepth > 0) {
        --m_unsavedDepth;
        return;
    }
    if (m_saved.empty())
        return;
    const FormatRecord saved = m_saved.back();
    m_saved.pop_back();
    for (int f = 0; f < 5; ++f) {
        if (saved.chars.flags[f] != m_cur.chars.flags[f])
            EmitFormatTag(m_para, kTagNames[f], saved.chars.flags[f]);
    }
    m_cur = saved;
}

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
            if (*m_p == '\\' || *m_p == '{' || *m_p == '}') {
                ++m_p;
            } else if (m_end - m_p >= 3 && m_p[0] == 'b' && m_p[1] == 'i' && m_p[2] == 'n') {
                m_p += 3;
                long long count = 0;
                while (m_p < m_end && *m_p >= '0' && *m_p <= '9') {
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
    m_para.swap(text);
}

void StreamConverter::EndParagraph()
{
    FinishParagraph("&nbsp;</p>");
    if (!m_tableInProgress) {
        m_doc += m_para;
    } else if (m_cur.para.inTable) {
        m_content.html += m_para;
    } else {
        if (!WriteTable(m_doc))
            return;
        m_doc += m_para;
        ClearTable();
    }
    StartParagraph();
}

void StreamConverter::EndCell()
{
    FinishParagraph("</p>");
    m_content.html += m_para;
    m_row.contents.push_back(std::move(m_content));
    m_content = CellContent();
    StartParagraph();
}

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

int ParaLength(bool hasParam, long long param)
{
    return hasParam ? static_cast<int>(param / 20) : 0;
}

void StreamConverter::ControlWord(const std::string& w, bool hasParam, long long param)
{
    const bool on = !hasParam || param != 0;
    const char* const destinations[] = {"fonttbl", "filetbl", "stylesheet", "info", "field", "fldrslt", "colortbl"};
    for (const char* d : destinations) {
        if (w == d) {
            SkipGroup();
            return;
        }
    }
    ParaFormat& p = m_cur.para;
    if (w == "line" || w == "softline") {
        AppendText("<br>", 4);
    } else if (w == "tab") {
        AppendText("&nbsp;&nbsp;", 12);
    } else if (w == "ql" || w == "qr" || w == "qc" || w == "qj") {
        p.alignment = w[1] == 'l' ? 0 : w[1] == 'r' ? 1 : w[1] == 'c' ? 2 : 3;
    } else if (w == "fi") {
        p.firstIndent = ParaLength(hasParam, param);
    } else if (w == "li") {
        p.leftIndent = ParaLength(hasParam, param);
    } else if (w == "ri") {
        p.rightIndent = ParaLength(hasParam, param);
    } else if (w == "sb") {
        p.spaceBefore = ParaLength(hasParam, param);
    } else if (w == "sa") {
        p.spaceAfter = ParaLength(hasParam, param);
    } else if (w == "pard") {
        p = ParaFormat();
    } else if (w == "par") {
        EndParagraph();
    } else if (w == "b") {
        SetFlag(kBold, on);
    } else if (w == "i") {
        SetFlag(kItalic, on);
    } else if (w == "ul") {
        SetFlag(kUnderline, on);
    } else if (w == "ulnone") {
        SetFlag(kUnderline, false);
    } else if (w == "super") {
        SetFlag(kSuper, on);
    } else if (w == "sub") {
        SetFlag(kSub, on);
    } else if (w == "plain") {
        for (int f = 0; f < 5; ++f)
            SetFlag(f, false);
    } else if (w == "intbl") {
        p.inTable = true;
    } else if (w == "trowd" || w == "row") {
        RowBoundary();
    } else if (w == "cell") {
        EndCell();
    } else if (w == "cellx") {
        m_def.right = hasParam ? param : 0;
        m_row.defs.push_back(m_def);
        m_def = CellDef();
    } else if (w == "trleft") {
        m_row.hasLeft = true;
        m_row.left = hasParam ? param : 0;
    } else if (w == "clvmgf") {
        m_def.mergeFirst = true;
    } else if (w == "clvmrg") {
        m_def.mergeNext = true;
    } else if (w == "clbrdrt" || w == "clbrdrb" || w == "clbrdrl" || w == "clbrdrr") {
        const int side = w[6] == 't' ? 0 : w[6] == 'b' ? 1 : w[6] == 'l' ? 2 : 3;
        m_def.border[side] = true;
        m_def.lastBorder = side;
    } else if (w == "brdrnone") {
        if (m_def.lastBorder >= 0)
            m_def.border[m_def.lastBorder] = false;
    } else if (w == "clvertalt") {
        m_def.valign = 0;
    } else if (w == "clvertalc") {
        m_def.valign = 2;
    } else if (w == "clvertalb") {
        m_def.valign = 1;
    } else if (w == "paperw") {
        m_paperWidth = hasParam ? param : 0;
    } else if (w == "margl") {
        m_leftMargin = hasParam ? param : 0;
    } else if (w == "u" && hasParam) {
        std::string utf8;
        AppendUtf8(utf8, UnicodeParam(param));
        AppendText(utf8.data(), utf8.size());
        m_pendingSkip = m_unicodeSkip;
    } else if (w == "uc") {
        m_unicodeSkip = static_cast<int>(std::clamp<long long>(hasParam ? param : 1, 0, 16));
    }
}

bool StreamConverter::Run(std::string& html, std::string* error)
{
    m_para.reserve(256);
    m_doc.reserve(static_cast<std::size_t>(m_end - m_p) + 64);
    while (m_p < m_end && !m_failed) {
        const char c = *m_p++;
        if (c == '\r' || c == '\n')
            continue;
        if (c == '{') {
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
            while (digits < 2 && m_p < m_end && HexValue(*m_p) >= 0) {
                value = value * 16 + HexValue(*m_p++);
                ++digits;
            }
            if (m_pendingSkip > 0) {
                --m_pendingSkip;
                continue;
            }
            if (digits == 0)
                continue;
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
        const std::string word(wordStart, m_p);
        const char* paramStart = m_p;
        while (m_p < m_end && ((*m_p >= '0' && *m_p <= '9') || *m_p == '-'))
            ++m_p;
        const bool hasParam = m_p != paramStart;
        const long long param = hasParam ? ParseSaturated(paramStart, m_p) : -1;
        if (m_p < m_end && *m_p == ' ')
            ++m_p;
        if (m_skipDestination) {
            m_skipDestination = false;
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

std::size_t GridIndex(const std::vector<long long>& grid, long long value)
{
    return static_cast<std::size_t>(std::lower_bound(grid.begin(), grid.end(), value) - grid.begin());
}

bool StreamConverter::WriteTable(std::string& out)
{
    std::vector<Row> rows;
    for (Row& row : m_rows) {
        if (row.contents.empty())
            continue;
        if (row.defs.empty()) {
            if (rows.empty()) {
                m_failed = true;
                m_error = "I don't like this file! \n";
                return false;
            }
            row.defs = rows.back().defs;
        }
        if (!row.hasLeft) {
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
    AppendNumber(out, (grid.back() - grid.front()) / 15);
    out += " style=\"margin-left:";
    AppendNumber(out, grid.front() / 15);
    out += ";border-collapse: collapse;\">";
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
        if (row.left > grid.front()) {
            out += "<td colspan=";
            AppendNumber(out, static_cast<long long>(GridIndex(grid, row.left)));
            out += "></td>";
        }
        for (std::size_t c = 0; c < row.contents.size(); ++c) {
            const CellDef& def = row.defs[c];
            if (def.mergeNext)
                continue;
            const long long left = lefts[r][c];
            int span = 1;
            if (def.mergeFirst) {
                for (std::size_t n = r + 1; n < rows.size(); ++n) {
                    bool continues = false;
                    for (const CellDef& d : rows[n].defs) {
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

bool RtfToHtmlFragment(const char* data, std::size_t size, std::string& html, std::string* error)
{
    StreamConverter converter(data, size);
    return converter.Run(html, error);
}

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
