/*
 * Runs source text through Artistic Style in memory and hands the result back only when its
 * JavaScript tokens survive. CReformatOptions turns stored settings into classic arguments,
 * TranslateReformatArgument gives each the name the linked library takes, and FormatCode makes the
 * call. FormatCodeKeepingTokens wraps that call: literals are swapped for names, the text is
 * formatted, spread operators are joined, the literals return, and the tokens are compared with
 * the source. That order matters, because joining works on the text that still holds the names and
 * the last comparison on the real one. RunCodeReformatter takes the options from the dialog or the
 * settings and reports the problems.
 */
#include "langtools/reformatter.h"
#include "foundation/settings/sectionnames.h"

#include "foundation/settings/appsettings.h"
#include "foundation/app/output.h"
#include "foundation/settings/inifile.h"
#include "foundation/files/pathutil.h"
#include "foundation/script/tokenizer.h"
#include "langtools/cleanup_ids.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <memory>

// Artistic Style is opened by the first formatting, not at start-up; its one entry
// comes with no header.
using AStyleEntry = char* (*)(const char* sourceIn, const char* optionsIn, void (*errorHandler)(int, const char*),
                              char* (*memoryAlloc)(unsigned long));

namespace {
const QString& Section()
{
    static const QString name = QString::fromLatin1(kSecReformat);
    return name;
}

// Function-local storage, so installing the hook doesn't depend on the construction order of
// globals. It starts empty, and RunCodeReformatter tests it before calling.
ReformatDialogHook& DialogHook()
{
    static ReformatDialogHook hook;
    return hook;
}

// The boxes in the order their arguments follow the style and the indentation.
struct Flag {
    const char* key;
    const char* argument;
};
// BuildArguments walks this table from top to bottom, so the row order is the argument order. Each
// key must also stand in CReformatOptions::Keys(), or Read would never fill its box.
// ConvertTabsToSpaces has no row because it is handled together with the indent width.
const Flag kFlags[] = {
    {"IndentClass", "-C"},
    {"IndentCases", "-K"},
    {"IndentNamespace", "-N"},
    {"IndentBrackets", "-B"},
    {"IndentBody", "-G"},
    {"KeepSingleLineStatements", "-o"},
    {"SingleLineBlocks", "-O"},
    {"SpaceOpers", "-p"},
    {"SpaceParens", "--pad=paren"},
    {"SplitElseIf", "--break-elseifs"},
    {"AlignConditionals", "--brackets=break-closing-headers"},
    {"AddLineToBlock", "--break-blocks"},
    {"StartBlockForConditionals", "--break-blocks=all"},
};

// Classic argument -> the linked version's name; an empty name: no such option.
struct Translation {
    const char* classic;
    const char* current;
};
// Searched by exact match, so "--break-blocks" and "--break-blocks=all" need separate rows. The
// two indentation arguments carry a number and are dealt with before this table is reached.
const Translation kTranslations[] = {
    {"--mode=c", "mode=c"},
    {"--mode=java", "mode=java"},
    {"--style=ansi", "style=allman"},
    {"--style=java", "style=java"},
    {"--style=linux", "style=linux"},
    {"--convert-tabs", "convert-tabs"},
    {"-C", "indent-classes"},
    {"-K", "indent-cases"},
    {"-N", "indent-namespaces"},
    {"-B", ""},
    {"-G", ""},
    {"-o", "keep-one-line-statements"},
    {"-O", "keep-one-line-blocks"},
    {"-p", "pad-oper"},
    {"--pad=paren", "pad-paren"},
    {"--break-elseifs", "break-elseifs"},
    {"--brackets=break-closing-headers", "break-closing-braces"},
    {"--break-blocks", "break-blocks"},
    {"--break-blocks=all", "break-blocks=all"},
};

// The indent widths the linked version accepts.
constexpr int kMinIndent = 2;
constexpr int kMaxIndent = 20;

// The library's error callback has no parameter for user data, so FormatCode parks its report list
// here for the length of one call. Being per thread, it keeps calls on different threads out of
// each other's lists; outside a call it is null.
thread_local QStringList* t_problems = nullptr;

// Called by the library while it runs. A message of several lines gives one entry per option below
// the heading: "heading\nfoo\n\nbar" reports foo and bar. A message of one line is reported whole.
void OnFormatterError(int /*number*/, const char* message)
{
    if (!t_problems)
        return;
    // "Invalid Artistic Style options:" followed by one refused option per line.
    const QList<QByteArray> lines = QByteArray(message).split('\n');
    // Starts at 1 to pass over the heading; pieces that are blank after trimming, such as the one
    // behind a final line break, give no entry.
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray option = lines.at(i).trimmed();
        if (!option.isEmpty())
            *t_problems << QStringLiteral("Error: the formatter refused the option %1").arg(QString::fromUtf8(option));
    }
    // split() yields at least one piece, so a size of 1 means there was no line break and
    // therefore no list of options.
    if (lines.size() <= 1)
        *t_problems << QStringLiteral("Error: %1").arg(QString::fromUtf8(message));
}

// The library puts its result into memory from here and FormatCode frees it through
// unique_ptr<char[]>, so new[] must stay paired with that delete[]. With nothrow, lack of memory
// gives null instead of an exception travelling through the library.
char* AllocateResult(unsigned long size)
{
    return new (std::nothrow) char[size];
}

// Clamps to the range of a short: " 4" gives 4 and "99999" gives 32767. Text that is no number, or
// too big even for an int, gives 0.
short Number(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? short(qBound(-32768, v, 32767)) : 0;
}
}

// Read and Write both run over this list, so a key missing here is neither loaded nor stored.
// SpacesPerTab is kept as text and BracketsStyle as a number of its own; the rest are boxes.
const QList<const char*>& CReformatOptions::Keys()
{
    static const QList<const char*> keys = {
        "AddLineToBlock", "StartBlockForConditionals", "AlignConditionals", "SplitElseIf",
        "SpaceParens", "SpaceOpers", "SingleLineBlocks", "KeepSingleLineStatements",
        "SpacesPerTab", "BracketsStyle", "ConvertTabsToSpaces", "IndentCases",
        "IndentBrackets", "IndentBody", "IndentNamespace", "IndentClass",
    };
    return keys;
}

// Derived from Keys() once, on the first call, in the same order. A new box is added there and
// shows up here by itself.
const QList<const char*>& CReformatOptions::BoxKeys()
{
    static const QList<const char*> keys = [] {
        QList<const char*> boxes;
        for (const char* key : Keys())
            if (qstrcmp(key, "SpacesPerTab") != 0 && qstrcmp(key, "BracketsStyle") != 0)
                boxes << key;
        return boxes;
    }();
    return keys;
}

// When GetInt returns false the old value stays. In a fresh object the style is then still -1,
// which selects the Linux style, and the box reads as 0.
void CReformatOptions::Read(const CIniFile& store)
{
    for (const char* key : Keys()) {
        const QString name = QString::fromLatin1(key);
        // Compared by content, since equal string literals need not share one address.
        if (qstrcmp(key, "SpacesPerTab") == 0) {
            store.GetString(Section(), name, spacesPerTab);
            continue;
        }
        short v = 0;
        if (!store.GetInt(Section(), name, v))
            continue;
        if (qstrcmp(key, "BracketsStyle") == 0)
            bracketsStyle = v;
        else
            SetBox(key, v);
    }
}

// Writes every key, also boxes that were never set, because Box() answers 0 for those. With save
// false only the store object changes, and the caller decides when to call Save().
void CReformatOptions::Write(CIniFile& store, bool save) const
{
    for (const char* key : Keys()) {
        const QString name = QString::fromLatin1(key);
        if (qstrcmp(key, "SpacesPerTab") == 0)
            store.SetString(Section(), name, spacesPerTab);
        else if (qstrcmp(key, "BracketsStyle") == 0)
            store.SetInt(Section(), name, bracketsStyle);
        else
            store.SetInt(Section(), name, Box(key));
    }
    if (save)
        store.Save();
}

// Gives the style first, then the indentation, then the boxes. Style 0, width "4", tabs converted
// and only IndentCases set give --mode=c --style=ansi --convert-tabs --indent=spaces=4 -K.
QStringList CReformatOptions::BuildArguments() const
{
    QStringList args;
    if (bracketsStyle == 0)
        args << QStringLiteral("--mode=c") << QStringLiteral("--style=ansi");
    else if (bracketsStyle == 1)
        args << QStringLiteral("--mode=java") << QStringLiteral("--style=java");
    else
        args << QStringLiteral("--style=linux");
    // An empty or non-numeric width reads as 0 and is raised to 1. The translation narrows the
    // range further, so "50" becomes 40 here and 20 there.
    const int width = qBound(1, int(Number(spacesPerTab)), 40);
    if (Box("ConvertTabsToSpaces"))
        args << QStringLiteral("--convert-tabs") << QStringLiteral("--indent=spaces=%1").arg(width);
    else
        args << QStringLiteral("--indent=tab=%1").arg(width);
    for (const Flag& flag : kFlags)
        if (Box(flag.key))
            args << QString::fromLatin1(flag.argument);
    return args;
}

QByteArray TranslateReformatArgument(const QString& argument)
{
    for (const char* prefix : {"--indent=spaces=", "--indent=tab="}) {
        if (argument.startsWith(QLatin1String(prefix))) {
            // toInt() gives 0 for a missing or malformed number, which the clamp raises to 2, so
            // no width outside the accepted range leaves this branch.
            const int width = qBound(kMinIndent, argument.mid(int(qstrlen(prefix))).toInt(), kMaxIndent);
            // prefix + 2 drops the two dashes: "--indent=tab=8" becomes "indent=tab=8".
            return QByteArray(prefix + 2) + QByteArray::number(width);
        }
    }
    for (const Translation& t : kTranslations)
        if (argument == QLatin1String(t.classic))
            return t.current;
    // An unknown argument and a row with an empty name look the same to the caller; FormatCode
    // reports either and leaves it out.
    return QByteArray();
}

// Asks the same translation the formatting uses, so the two can't drift apart. False for
// IndentBrackets and IndentBody, whose arguments have empty names; a key without a row in kFlags,
// such as ConvertTabsToSpaces, counts as available.
bool IsReformatBoxAvailable(const char* key)
{
    for (const Flag& flag : kFlags)
        if (qstrcmp(flag.key, key) == 0)
            return !TranslateReformatArgument(QString::fromLatin1(flag.argument)).isEmpty();
    return true;
}

// Arguments that can't be translated are reported and skipped while the others still apply, so
// problems may hold entries although the formatting succeeded.
QByteArray FormatCode(const QByteArray& text, const QStringList& arguments, QStringList* problems)
{
    QByteArray options;
    QStringList local;
    // Lets the code below append without testing for null; when the caller gave no list, the
    // messages end with local.
    QStringList& report = problems ? *problems : local;
    for (const QString& argument : arguments) {
        const QByteArray option = TranslateReformatArgument(argument);
        if (option.isEmpty()) {
            report << QStringLiteral("Error: the formatter has no option %1; it was not applied").arg(argument);
            continue;
        }
        options += option + '\n';
    }
    // Declared before astyle because that initializer fills it. Loading is tried once per process,
    // so the reason must last for the later calls, which fail in the same way.
    static QString missing;
    static const AStyleEntry astyle = [] {
        // RTLD_NOW resolves the symbols at once, so an unusable library fails here and not in the
        // middle of a run. The handle is never closed, because the entry has to stay valid as long
        // as the process.
        void* library = dlopen("libastyle.so.3", RTLD_NOW | RTLD_LOCAL);
        void* entry = library ? dlsym(library, "AStyleMain") : nullptr;
        if (!entry) {
            const char* why = dlerror();
            missing = QString::fromLocal8Bit(why ? why : "libastyle.so.3");
        }
        return reinterpret_cast<AStyleEntry>(entry);
    }();
    if (!astyle) {
        report << QStringLiteral("Error: the code formatter cannot start: %1").arg(missing);
        return QByteArray();
    }
    // Set only around the call: report may be the local list, which is gone once this function
    // returns.
    t_problems = &report;
    std::unique_ptr<char[]> formatted(astyle(text.constData(), options.constData(), OnFormatterError, AllocateResult));
    t_problems = nullptr;
    return formatted ? QByteArray(formatted.get()) : QByteArray();
}

namespace {
// A literal the formatter must not see: the formatter gets a name in its place.
struct KeptLiteral {
    QByteArray text;
    // Set when the literal's name turns up in the formatted text; finding the name again then
    // shows that it was doubled.
    bool restored = false;
};

// A prefix for the names that no part of the text holds.
QByteArray PlaceholderPrefix(const QByteArray& text)
{
    // Letters only, so that prefix, number and '_' together read as a single identifier to the
    // formatter.
    QByteArray prefix = "QuarnKept";
    // Ends at the latest when the prefix is longer than the text. A text with QuarnKept but
    // without QuarnKeptQ gets QuarnKeptQ.
    while (text.contains(prefix))
        prefix += 'Q';
    return prefix;
}

// The text with every template literal and regular expression replaced by
// prefix + its number + '_'.
QByteArray HideLiterals(const QByteArray& text, const QByteArray& prefix, QList<KeptLiteral>& kept)
{
    CTokenizer tokens;
    tokens.TokenizeJavaScript(text);
    QByteArray out;
    out.reserve(text.size());
    int copied = 0;
    for (int i = 0; i < tokens.GetTokenCount(); ++i) {
        const CToken* t = tokens.GetToken(i);
        if (t->code != TK_TEMPLATE && t->code != TK_REGEXP)
            continue;
        // Token starts count from 1, hence the subtraction, while end serves directly as the
        // zero-based position behind the token. copied thus marks how far the source has been
        // taken over.
        const int start = t->start - 1;
        out.append(text.constData() + copied, start - copied);
        // The number is the literal's index in kept, as the append comes after it. The first
        // literal turns "a = /x/;" into "a = QuarnKept0_;", and the '_' marks where the number
        // ends.
        out += prefix + QByteArray::number(kept.size()) + '_';
        kept.append({QByteArray(t->text.data(), qsizetype(t->text.size()))});
        copied = t->end;
    }
    out.append(text.constData() + copied, text.size() - copied);
    return out;
}

// Puts the literals back; false when a name went missing or came out twice.
bool RestoreLiterals(QByteArray& text, const QByteArray& prefix, QList<KeptLiteral>& kept)
{
    if (kept.isEmpty())
        return true;
    QByteArray out;
    out.reserve(text.size());
    qsizetype from = 0;
    // The search runs in text while the result grows in out, so a literal that has been put back
    // is never searched for names.
    for (qsizetype at = text.indexOf(prefix); at >= 0; at = text.indexOf(prefix, from)) {
        qsizetype digits = at + prefix.size();
        qsizetype end = digits;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        bool ok = false;
        const int number = text.mid(digits, end - digits).toInt(&ok);
        // Each of these means the name was altered: no digits, no closing '_', a number that was
        // never given out, or a second appearance. text is still unchanged when this returns.
        if (!ok || end >= text.size() || text[end] != '_' || number < 0 || number >= kept.size() || kept[number].restored)
            return false;
        out.append(text.constData() + from, at - from);
        out += kept[number].text;
        kept[number].restored = true;
        from = end + 1;
    }
    out.append(text.constData() + from, text.size() - from);
    // The loop above finds doubled names; this one finds those that vanished.
    for (const KeptLiteral& k : kept)
        if (!k.restored)
            return false;
    text = out;
    return true;
}

int LineOf(const QByteArray& text, int offset)
{
    return int(std::count(text.constData(), text.constData() + qMin<qsizetype>(offset, text.size()), '\n')) + 1;
}

bool HasLineBreak(const char* from, const char* to)
{
    for (; from < to; ++from)
        if (*from == '\n' || *from == '\r')
            return true;
    return false;
}

// Where JavaScript reads a line break as the end of a statement: after return,
// throw, break, continue and yield, and before ++, -- and =>.
bool IsLineSensitive(const CToken* previous, const CToken* token)
{
    // previous is null for the first token. The words are expected as TK_IDENTIFIER, which is why
    // their text is compared.
    if (previous && previous->code == TK_IDENTIFIER) {
        for (const char* word : {"return", "throw", "break", "continue", "yield"})
            if (previous->text == word)
                return true;
    }
    return token->code == TK_PUNCTUATOR && (token->text == "++" || token->text == "--" || token->text == "=>");
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// The formatter knows C's operators, not JavaScript's: it spreads "===", "?.",
// "**", "=>" or "||=" into pieces. Walks the formatted text along the source's
// tokens and takes out the blanks it put inside an operator; every other token
// must come back exactly, comments aside (the formatter may re-indent them).
// Returns -1, or where in the source (zero-based) the texts part in any other way.
int JoinSpreadOperators(const QByteArray& source, QByteArray& formatted)
{
    // i walks the source's tokens while p walks the formatted text, and out collects what stays.
    // For the source "a === b" and the formatted "a == = b" the blank before the third '=' is
    // passed over and out receives "a === b".
    CTokenizer tokens;
    tokens.TokenizeJavaScript(source);
    QByteArray out;
    out.reserve(formatted.size());
    const char* f = formatted.constData();
    const qsizetype n = formatted.size();
    qsizetype p = 0;
    const CToken* previous = nullptr;
    for (int i = 0; i < tokens.GetTokenCount(); ++i) {
        const CToken* t = tokens.GetToken(i);
        // Comments are the formatter's to move (a brace goes before a comment that
        // followed it); they are kept wherever they come.
        if (t->code == TK_COMMENT)
            continue;
        // Start of the blanks not yet copied. Comments go to out together with the blanks before
        // them, so after the loop only the blanks directly before the token are left to decide on.
        qsizetype blanksAt = p;
        for (;;) {
            while (p < n && IsBlank(f[p]))
                ++p;
            if (p + 1 >= n || f[p] != '/' || (f[p + 1] != '/' && f[p + 1] != '*'))
                break;
            qsizetype end = p + 2;
            if (f[p + 1] == '/') {
                while (end < n && f[end] != '\n' && f[end] != '\r')
                    ++end;
            } else {
                while (end + 1 < n && !(f[end] == '*' && f[end + 1] == '/'))
                    ++end;
                // A block comment without an end reaches to the end of the text.
                end = end + 1 < n ? end + 2 : n;
            }
            out.append(f + blanksAt, end - blanksAt);
            p = blanksAt = end;
        }
        // A line break the formatter put where JavaScript would end the statement
        // ("return" before an object's brace on a line of its own) goes again.
        if (previous && IsLineSensitive(previous, t) && HasLineBreak(f + blanksAt, f + p)
            && !HasLineBreak(source.constData() + previous->end, source.constData() + t->start - 1))
            out += ' ';
        else
            out.append(f + blanksAt, p - blanksAt);
        previous = t;
        const std::string_view text = t->text;
        for (std::size_t k = 0; k < text.size(); ++k) {
            // From the second character on, so the blank before an operator stays. Line breaks are
            // not passed over here; one inside an operator fails the comparison below.
            if (k > 0 && t->code == TK_PUNCTUATOR)
                while (p < n && (f[p] == ' ' || f[p] == '\t'))
                    ++p;
            if (p >= n || f[p] != text[k])
                return t->start - 1;
            out += f[p++];
        }
    }
    // What follows the last token: blanks and comments.
    while (p < n) {
        if (IsBlank(f[p])) {
            out += f[p++];
            continue;
        }
        // Anything but blanks and comments here is text the source doesn't have, so the end of the
        // source is given as the place.
        if (p + 1 >= n || f[p] != '/' || (f[p + 1] != '/' && f[p + 1] != '*'))
            return int(source.size());
        const qsizetype from = p;
        p += 2;
        if (f[from + 1] == '/') {
            while (p < n && f[p] != '\n' && f[p] != '\r')
                ++p;
        } else {
            while (p + 1 < n && !(f[p] == '*' && f[p + 1] == '/'))
                ++p;
            p = p + 1 < n ? p + 2 : n;
        }
        out.append(f + from, p - from);
    }
    // Replaced only after everything matched; at an early return the caller still has the text it
    // passed in.
    formatted = out;
    return -1;
}

}

// Equal tokens are not enough: "return x" and "return\nx" have the same ones but mean different
// things. So a line break that appears or vanishes at a line-sensitive place counts as a change
// too.
int FirstChangedTokenLine(const QByteArray& before, const QByteArray& after)
{
    CTokenizer a;
    CTokenizer b;
    a.TokenizeJavaScript(before);
    b.TokenizeJavaScript(after);
    int i = 0;
    int j = 0;
    const CToken* previousA = nullptr;
    const CToken* previousB = nullptr;
    // The step runs only after a pair has passed every test, so previousA and previousB are always
    // the matching tokens just before the current ones.
    for (;; previousA = a.GetToken(i++), previousB = b.GetToken(j++)) {
        while (i < a.GetTokenCount() && a.GetToken(i)->code == TK_COMMENT)
            ++i;
        while (j < b.GetTokenCount() && b.GetToken(j)->code == TK_COMMENT)
            ++j;
        const bool aEnd = i >= a.GetTokenCount();
        const bool bEnd = j >= b.GetTokenCount();
        if (aEnd && bEnd)
            return 0;
        // All of before was matched and after has tokens left over, so the last line of before is
        // named.
        if (aEnd)
            return qMax(1, LineOf(before, int(before.size())));
        const CToken* x = a.GetToken(i);
        // bEnd has to be tested first, since j then lies behind b's last token.
        if (bEnd || x->code != b.GetToken(j)->code || x->text != b.GetToken(j)->text)
            return LineOf(before, x->start - 1);
        const CToken* y = b.GetToken(j);
        if (previousA && IsLineSensitive(previousA, x)
            && HasLineBreak(before.constData() + previousA->end, before.constData() + x->start - 1)
                != HasLineBreak(after.constData() + previousB->end, after.constData() + y->start - 1))
            return LineOf(before, x->start - 1);
    }
}

// An empty result has two causes: refusal is set when the code would have changed, and left alone
// when FormatCode gave nothing.
QByteArray FormatCodeKeepingTokens(const QByteArray& text, const QStringList& arguments, QStringList* problems,
                                   QString* refusal)
{
    const QByteArray prefix = PlaceholderPrefix(text);
    QList<KeptLiteral> kept;
    const QByteArray hidden = HideLiterals(text, prefix, kept);
    QByteArray result = FormatCode(hidden, arguments, problems);
    if (result.isEmpty())
        return result;
    int line = 0;
    const int parted = JoinSpreadOperators(hidden, result);
    if (parted >= 0)
        line = LineOf(hidden, parted);
    else if (!RestoreLiterals(result, prefix, kept))
        line = 1;
    else
        line = FirstChangedTokenLine(text, result);
    if (line == 0)
        return result;
    if (refusal)
        *refusal = QStringLiteral("Reformatting would change the code at line %1; nothing was changed.").arg(line);
    return QByteArray();
}

// Replaces an earlier hook. With an empty one, a run that asks for the dialog ends as if it had
// been cancelled.
void SetReformatDialogHook(ReformatDialogHook hook)
{
    DialogHook() = std::move(hook);
}

// Returns 0 on every path, so callers have to look at result and refusal to learn how it went.
int RunCodeReformatter(const QByteArray& textOrPath, bool isFile, bool showDialog, QByteArray& result, QString* refusal)
{
    // Cleared before anything can fail, so an early return leaves nothing from a former run.
    result.clear();
    if (refusal)
        refusal->clear();
    QByteArray source = textOrPath;
    if (isFile && !ReadFileToString(QString::fromUtf8(textOrPath), source))
        return 0;
    CReformatOptions options;
    if (showDialog) {
        // With the dialog, the options come from the hook alone; the settings are not read here.
        if (!DialogHook() || !DialogHook()(options))
            return 0;
    } else {
        options.Read(theSettings);
    }
    QStringList problems;
    QString refused;
    result = FormatCodeKeepingTokens(source, options.BuildArguments(), &problems, &refused);
    // A refusal goes both to the Output list and to the caller's refusal.
    if (!refused.isEmpty())
        problems << QStringLiteral("Error: ") + refused;
    for (const QString& line : problems)
        WriteOutput(line);
    if (refusal)
        *refusal = refused;
    return 0;
}
