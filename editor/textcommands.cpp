/*
 * Reworks or reads plain bytes for the editing commands, without touching any control. The line
 * commands share one path: SplitTextLines cuts the text, the command changes or orders the lines,
 * and JoinLines puts them together with the given line end, so mixed line breaks come out uniform.
 * The other functions scan the bytes directly and keep no state between calls.
 */
#include "editor/textcommands.h"

#include <algorithm>
#include <cctype>
#include <climits>

QList<QByteArray> SplitTextLines(const QByteArray& text)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.append(text.mid(start, i - start));
        // CR LF counts as one break: "a\r\n\r\nb" gives "a", an empty line and "b".
        if (c == '\r' && i + 1 < n && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // Only a rest without a line break is added here, so "a\n" gives one line and an empty text
    // none.
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

namespace {

bool EndsWithLineBreak(const QByteArray& text)
{
    // A lone CR ends a line too; treating only LF as the end would drop the
    // final break of CR-only text.
    return text.endsWith('\n') || text.endsWith('\r');
}

QByteArray JoinLines(const QList<QByteArray>& lines, bool finalBreak, const QByteArray& eol)
{
    QByteArray out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        out += lines[i];
        if (i + 1 < lines.size() || finalBreak)
            out += eol;
    }
    return out;
}

bool IsCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

} // namespace

QByteArray CommentLines(const QByteArray& text, const QByteArray& eol)
{
    QList<QByteArray> lines = SplitTextLines(text);
    for (QByteArray& line : lines)
        line.prepend("//");
    return JoinLines(lines, EndsWithLineBreak(text), eol);
}

QByteArray UncommentLines(const QByteArray& text, const QByteArray& eol)
{
    QList<QByteArray> lines = SplitTextLines(text);
    for (QByteArray& line : lines) {
        const qsizetype at = line.indexOf("//");
        if (at < 0)
            continue;
        // "  // x" becomes "   x", the indent staying, while "a // b" is left alone. With "//" in
        // the first column the tested range is empty and the test holds.
        if (std::all_of(line.cbegin(), line.cbegin() + at, IsCSpace))
            line.remove(at, 2);
    }
    return JoinLines(lines, EndsWithLineBreak(text), eol);
}

QByteArray SortLines(const QByteArray& text, bool descending, const QByteArray& eol)
{
    QList<QByteArray> lines = SplitTextLines(text);
    // QByteArray compares bytes as unsigned values: capitals before small letters.
    if (descending)
        std::sort(lines.begin(), lines.end(), [](const QByteArray& a, const QByteArray& b) { return b < a; });
    else
        std::sort(lines.begin(), lines.end());
    // The last line gets a break even if the text had none, since sorting may move it up: "b\na"
    // becomes "a\nb\n". An empty text stays empty.
    return JoinLines(lines, !lines.isEmpty(), eol);
}

int GoToLineTarget(const QByteArray& answer)
{
    qsizetype i = 0;
    while (i < answer.size() && IsCSpace(answer[i]))
        ++i;
    bool negative = false;
    if (i < answer.size() && (answer[i] == '+' || answer[i] == '-'))
        negative = answer[i++] == '-';
    long long value = 0;
    for (; i < answer.size() && answer[i] >= '0' && answer[i] <= '9'; ++i) {
        value = value * 10 + (answer[i] - '0');
        // Limiting at every digit also keeps the next multiplication by ten within 64 bits,
        // however long the number is.
        if (value > INT_MAX)
            value = INT_MAX; // a long number means "the end", not a wrapped value
    }
    // " 12abc" goes on to give 11; "-5", "0", "1" and a text without a number all end here.
    if (negative || value <= 1)
        return 0;
    return int(value - 1);
}

bool RuleIncludes(const QByteArray& wordList, const QByteArray& word)
{
    // Splitting an empty list gives one empty part, which an empty word would match.
    if (wordList.isEmpty())
        return false;
    for (const QByteArray& w : wordList.split(' ')) {
        if (w == word)
            return true;
    }
    return false;
}

QByteArray BlankTopLevelVarKeywords(const QByteArray& script)
{
    // The padding lets the loop look three bytes ahead without a range check and still reach every
    // byte of the script.
    QByteArray s = script + "     ";
    const qsizetype n = s.size();
    int depth = 0;
    qsizetype i = 0;
    while (i < n - 4) {
        const char c = s[i];
        if (c == '"' || c == '\'') {
            const qsizetype close = s.indexOf(c, i + 1);
            if (close < 0)
                break; // an unterminated string runs to the end
            i = close + 1;
            continue;
        }
        if (c == '/' && s[i + 1] == '/') {
            const qsizetype eol = s.indexOf('\n', i + 2);
            if (eol < 0)
                break;
            i = eol + 1;
            continue;
        }
        if (c == '/' && s[i + 1] == '*') {
            const qsizetype end = s.indexOf("*/", i + 2);
            if (end < 0)
                break;
            i = end + 2;
            continue;
        }
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            --depth;
        } else if (depth == 0 && c == 'v' && s[i + 1] == 'a' && s[i + 2] == 'r'
                   && (s[i + 3] == ' ' || s[i + 3] == '\t')) {
            // The byte before must end something else, so "myvar " is not touched; the start of
            // the script counts as a new line, and '/' allows a keyword right behind a comment.
            const char before = i > 0 ? s[i - 1] : '\n';
            if (before == '\t' || before == '\n' || before == ' ' || before == '/' || before == ';') {
                // Overwriting instead of removing keeps the length, so later code stays at its
                // line and column.
                s[i] = s[i + 1] = s[i + 2] = ' ';
                i += 4;
                continue;
            }
        }
        ++i;
    }
    return s;
}

QByteArray ExtractFunctionSignature(const QByteArray& text)
{
    const qsizetype at = text.indexOf("function ");
    if (at < 0)
        return QByteArray();
    // Skips the nine bytes of "function ": from "function Add(a, b) {" the result is "Add(a, b)".
    // Without a ")" the rest of the text is taken.
    const qsizetype from = at + 9;
    if (text.indexOf('(', from) < 0)
        return QByteArray();
    const qsizetype close = text.indexOf(')', from);
    const QByteArray part = close < 0 ? text.mid(from) : text.mid(from, close + 1 - from);
    return part.trimmed();
}
