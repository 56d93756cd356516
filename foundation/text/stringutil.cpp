/*
 * Text helpers without shared state, and two stable sorts that order by the bytes of the UTF-8
 * form. SortStrings converts both texts at each comparison. SortInUtf8Order avoids that: it looks
 * for surrogates once, picks plain UTF-16 comparison or Utf8Less accordingly, and passes the
 * choice to StableSortInParts, which may spread the work over threads.
 */
#include "foundation/text/stringutil.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>
#include <climits>

bool SplitFirst(QString& head, QString& rest, QChar sep)
{
    const int at = int(rest.indexOf(sep));
    if (at < 0)
        return false;
    // head has to be taken before rest is cut: "a;b;c" gives "a" and leaves "b;c".
    head = rest.left(at);
    rest = rest.mid(at + 1);
    return true;
}

QString IntToStr(int value) { return QString::number(value); }

int ReverseFind(const QString& string, const QString& text, int start)
{
    if (string.isEmpty() || text.isEmpty())
        return -1;
    if (start < 0 || start >= string.size())
        start = int(string.size()) - 1;
    return int(string.lastIndexOf(text, start));
}

void AppendInt(QString& string, int value) { string += QString::number(value); }

void CutChars(QString& string, int n, bool fromStart)
{
    // Zero and negative counts change nothing; a count beyond the length empties the text.
    if (n <= 0)
        return;
    if (fromStart)
        string.remove(0, n);
    else
        string.chop(n);
}

void TrimBoth(QString& string)
{
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'); };
    int e = int(string.size());
    while (e > 0 && blank(string[e - 1]))
        --e;
    int b = 0;
    // Stopping at e keeps an all-blank text from running past its end; it becomes empty.
    while (b < e && blank(string[b]))
        ++b;
    string = string.mid(b, e - b);
}

bool IsAllDigits(const QString& text)
{
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

bool IsAllLetters(const QString& text)
{
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z')))
            return false;
    }
    return true;
}

QString IntToDecimal(int value) { return QString::number(value); }

int DecimalToInt(const QString& text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t') || text[i] == QLatin1Char('\n') ||
                     text[i] == QLatin1Char('\r') || text[i] == QLatin1Char('\v') || text[i] == QLatin1Char('\f')))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        negative = text[i++] == QLatin1Char('-');
    long long v = 0;
    for (; i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        v = v * 10 + (text[i].unicode() - '0');
        // The cap stops long digit runs from overflowing. It is one above INT_MAX so that
        // "-2147483648" still comes out exactly, while "99999999999" is held at 2147483648 and
        // returned as INT_MAX.
        if (v > 1LL + INT_MAX)
            v = 1LL + INT_MAX;
    }
    if (negative)
        v = -v;
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return int(v);
}

void SplitAtSemicolons(const QString& text, QStringList& array)
{
    array += text.split(QLatin1Char(';'));
}

void SortStrings(QStringList& array, bool descending)
{
    if (array.isEmpty())
        return;
    // UTF-8 keeps the order of code points, which is the byte order of the file text.
    std::stable_sort(array.begin(), array.end(), [descending](const QString& a, const QString& b) {
        // Strict tests in both directions leave equal texts in their old order, descending too.
        const int c = a.toUtf8().compare(b.toUtf8());
        return descending ? c > 0 : c < 0;
    });
}

// The order of the code points: as UTF-16 units except that a surrogate (part of
// a code point above U+FFFF) comes after every other unit.
bool Utf8Less(const QString& a, const QString& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a.at(i).unicode(), y = b.at(i).unicode();
        if (x == y)
            continue;
        const bool xHigh = QChar::isSurrogate(x), yHigh = QChar::isSurrogate(y);
        // When just one unit is a surrogate, the other sorts first. U+FFFD against U+1F600
        // compares units FFFD and D83D: plain order would put the second first, but yHigh gives
        // true.
        return xHigh == yHigh ? x < y : yHigh;
    }
    return a.size() < b.size();
}

namespace {
template <class Less>
void StableSortInParts(QStringList& array, int threads, Less less)
{
    const qsizetype n = array.size();
    // Zero and negative thread counts end here as well, so the code below has at least two parts.
    if (threads <= 1 || n < 50000) {
        std::stable_sort(array.begin(), array.end(), less);
        return;
    }
    // Each part sorted by its own thread, then neighbours merged; merging keeps
    // equal texts in their order as one stable sort would.
    const auto first = array.begin(); // detaches once, here
    std::vector<qsizetype> bounds;
    // The parts are disjoint and together cover the list: 100000 texts on 3 threads give the
    // bounds 0, 33333, 66666 and 100000.
    for (int i = 0; i <= threads; ++i)
        bounds.push_back(n * i / threads);
    std::vector<std::thread> helpers;
    for (int i = 1; i < threads; ++i) {
        // i is copied because the loop changes it while the thread runs. The rest is used by
        // reference and must outlive the threads, which the joins below ensure.
        auto sortPart = [&, i] { std::stable_sort(first + bounds[i], first + bounds[i + 1], less); };
        try {
            helpers.emplace_back(sortPart);
        } catch (const std::system_error&) {
            sortPart(); // no thread to be had
        }
    }
    // The calling thread sorts the first part itself. All parts must be finished before any merge
    // reads them.
    std::stable_sort(first, first + bounds[1], less);
    for (std::thread& helper : helpers)
        helper.join();
    // Each round doubles the sorted runs. With 5 parts, 0+1 and 2+3 are merged first, then those
    // two pairs, then part 4 joins; the minimum keeps the last run from reaching past the end.
    for (int width = 1; width < threads; width *= 2)
        for (int i = 0; i + width < threads; i += 2 * width)
            std::inplace_merge(first + bounds[i], first + bounds[i + width],
                               first + bounds[std::min(i + 2 * width, threads)], less);
}
} // namespace

void SortInUtf8Order(QStringList& array, int threads)
{
    // Without surrogates UTF-16 order is UTF-8 order, and Qt compares UTF-16 many
    // units at a time: a hundred thousand names sort several times faster.
    const bool surrogates = std::any_of(array.cbegin(), array.cend(), [](const QString& text) {
        return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); });
    });
    // One surrogate anywhere switches the comparison for the whole list, as a single sort needs
    // one consistent order.
    if (surrogates)
        StableSortInParts(array, threads, Utf8Less);
    else
        StableSortInParts(array, threads, [](const QString& a, const QString& b) { return a < b; });
}

QString QuoteText(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
