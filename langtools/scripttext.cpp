/*
 * Scans bytes to split text into lines, blank a page outside its script blocks and check UTF-8.
 * KeepScriptBlockLines writes one output line per SplitLines entry, which is what keeps line
 * numbers intact.
 */
#include "langtools/scripttext.h"


namespace scripttext {

QList<QByteArray> SplitLines(const QByteArray& text)
{
    QList<QByteArray> lines;
    const int n = text.size();
    const char* p = text.constData();
    int start = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] == '\r') {
            lines.append(text.mid(start, i - start));
            // CR LF is one break: in "a\r\nb" the CR at 1 ends "a" and the next line starts at 3.
            if (i + 1 < n && p[i + 1] == '\n')
                ++i;
            start = i + 1;
        } else if (p[i] == '\n') {
            lines.append(text.mid(start, i - start));
            start = i + 1;
        }
    }
    // A final break adds no empty line: "a\n" gives one line, empty text none.
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QByteArray KeepScriptBlockLines(const QByteArray& page)
{
    QByteArray out;
    out.reserve(page.size() + 16);
    bool inside = false;
    for (const QByteArray& line : SplitLines(page)) {
        const QByteArray lower = line.toLower();
        // The last opening tag decides, so "</script><script>" on one line leaves the block open.
        const int open = int(lower.lastIndexOf("<script"));
        if (open >= 0) {
            // A script element closed on its own line (one with a source) leaves
            // the page outside any script again.
            inside = lower.indexOf("</script>", open) < 0;
        } else if (lower.contains("</script>")) {
            inside = false;
        } else if (inside) {
            out += line;
        }
        // Tag lines get here too: their own text is dropped, but they still count as lines.
        out += "\r\n";
    }
    return out;
}

bool HoldsScriptBlock(const QByteArray& text) { return text.toLower().contains("<script"); }

bool IsValidUtf8(const QByteArray& text)
{
    const auto* s = reinterpret_cast<const unsigned char*>(text.constData());
    const int n = text.size();
    int i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        unsigned min;
        unsigned cp;
        if ((c & 0xE0) == 0xC0) {
            extra = 1; min = 0x80; cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2; min = 0x800; cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3; min = 0x10000; cp = c & 0x07;
        } else {
            return false;
        }
        // i + extra is the index of the sequence's last byte; checking it first keeps the loop
        // below inside the text.
        if (i + extra >= n)
            return false;
        for (int k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Refuses overlong forms, surrogates and values past U+10FFFF: C0 80 decodes to 0, below
        // its minimum of 0x80.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}
}
