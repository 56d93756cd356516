/*
 * Checks words against a Hunspell dictionary and finds the rejected ones in a page or a plain
 * text. CSpellChecker wraps Hunspell and remembers its answers; the shared functions keep one
 * checker for each dictionary path. CPageSpellCheck sends a page through the tokenizer, whose
 * tokens drive a small state machine that collects byte ranges. NextSpellWord and FindNextMisspelt
 * work without the tokenizer and split by separator bytes instead, so the two ways can cut the
 * same text into different words.
 */
#include "editor/spellcheck.h"

#include "editor/functionlist.h"
#include "foundation/files/appfolder.h"
#include "foundation/files/pathutil.h"
#include "foundation/script/tokenizer.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <hunspell/hunspell.hxx>

#include <map>

namespace {

const char kSystemDictionary[] = "/usr/share/hunspell/en_US.dic";

// A .dic file starts with the number of its words.
bool HasWordList(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray first = file.readLine(64).trimmed();
    bool ok = false;
    // The count must be a positive number and something must follow its line: "3" alone fails, "3"
    // with words below it passes. An empty or non-numeric first line fails too.
    return first.toLong(&ok) > 0 && ok && file.bytesAvailable() > 0;
}

class CSpellChecker : public ISpellCheck {
public:
    CSpellChecker(const QString& affix, const QString& dictionary)
        : m_hunspell(QFile::encodeName(affix).constData(), QFile::encodeName(dictionary).constData())
    {
        // The affix file decides the encoding of the dictionary. Upper case makes the comparison
        // below independent of how the name is written there, and an empty name counts as UTF-8.
        const QByteArray encoding = QByteArray(m_hunspell.get_dict_encoding().c_str()).toUpper();
        m_utf8 = encoding.isEmpty() || encoding == "UTF-8" || encoding == "UTF8";
        if (!m_utf8) {
            m_encoder = QStringEncoder(encoding.constData());
            m_decoder = QStringDecoder(encoding.constData());
        }
    }

    bool CheckSpelling(const QByteArray& word) override
    {
        // Asks the cache first, so Hunspell sees each distinct spelling once; rejected words are
        // remembered as well as good ones.
        auto it = m_known.constFind(word);
        if (it != m_known.constEnd())
            return it.value();
        const bool good = m_hunspell.spell(ToDictionary(word));
        // The word may point into the caller's text; the cache keeps its own bytes.
        m_known.insert(QByteArray(word.constData(), word.size()), good);
        return good;
    }

    bool CheckSpelling(const QByteArray& word, QStringList& suggestions) override
    {
        suggestions.clear();
        // Goes through the cached check, so a good word costs no search for suggestions. The
        // suggestions themselves are not cached and are worked out anew at each call.
        if (CheckSpelling(word))
            return true;
        for (const std::string& s : m_hunspell.suggest(ToDictionary(word))) {
            suggestions << FromDictionary(s);
            if (suggestions.size() == 25)
                break;
        }
        return false;
    }

private:
    // Pages are taken as UTF-8, as everywhere in the editor.
    std::string ToDictionary(const QByteArray& word)
    {
        // When Qt has no converter for the dictionary's encoding, the bytes go to Hunspell
        // unconverted; FromDictionary then reads its answers as UTF-8 in the same way.
        if (m_utf8 || !m_encoder.isValid())
            return word.toStdString();
        const QByteArray converted = m_encoder.encode(QString::fromUtf8(word));
        return converted.toStdString();
    }
    QString FromDictionary(const std::string& s)
    {
        const QByteArray bytes = QByteArray::fromStdString(s);
        if (m_utf8 || !m_decoder.isValid())
            return QString::fromUtf8(bytes);
        return m_decoder.decode(bytes);
    }

    Hunspell m_hunspell;
    bool m_utf8 = true;
    QStringEncoder m_encoder;
    QStringDecoder m_decoder;
    // Keyed by the word's bytes as they came in, before any conversion. Entries are not removed,
    // so the cache grows as long as the checker lives.
    QHash<QByteArray, bool> m_known;
};

// Bytes from 128 up are not in the list, so a UTF-8 letter of several bytes is never cut. The
// apostrophe is in it: "don't" gives "don" and "t".
bool IsSeparator(unsigned char ch)
{
    static const QByteArray separators = QByteArray(" .,<>;:-'\"!?()\t\r\n~@#$%^&*+=|\\{}[]/0123456789");
    return separators.contains(char(ch));
}

} // namespace

std::unique_ptr<ISpellCheck> CreateSpellChecker(const QString& affixPath, const QString& dictionaryPath)
{
    if (!QFileInfo(dictionaryPath).isFile() || !QFileInfo(affixPath).isFile() || !HasWordList(dictionaryPath))
        return nullptr;
    return std::make_unique<CSpellChecker>(affixPath, dictionaryPath);
}

namespace {
std::map<QString, std::unique_ptr<ISpellCheck>>& SharedCheckers()
{
    // Entries are added but not erased or replaced, which keeps the raw pointers handed out below
    // valid. Access takes no lock, so the callers have to keep to one thread.
    static std::map<QString, std::unique_ptr<ISpellCheck>> checkers;
    return checkers;
}
} // namespace

ISpellCheck* LoadedSpellChecker(const QString& dictionaryPath)
{
    // The absolute path is the key, so a relative and a full path to the same file find the same
    // checker.
    const auto it = SharedCheckers().find(QFileInfo(dictionaryPath).absoluteFilePath());
    return it != SharedCheckers().end() ? it->second.get() : nullptr;
}

ISpellCheck* KeepSharedSpellChecker(const QString& dictionaryPath, std::unique_ptr<ISpellCheck> checker)
{
    // The checker already in the map wins and the one passed in is destroyed on return. Replacing
    // the old one would leave earlier callers with a dangling pointer.
    if (ISpellCheck* loaded = LoadedSpellChecker(dictionaryPath))
        return loaded;
    if (!checker)
        return nullptr;
    return (SharedCheckers()[QFileInfo(dictionaryPath).absoluteFilePath()] = std::move(checker)).get();
}

bool SpellCheckerLoadable(const QString& dictionaryPath)
{
    // Must stay in step with the tests in CreateSpellChecker, or this answer and the real load
    // would differ.
    return QFileInfo(dictionaryPath).isFile() && QFileInfo(AffixPathFor(dictionaryPath)).isFile()
        && HasWordList(dictionaryPath);
}

ISpellCheck* SharedSpellChecker(const QString& dictionaryPath)
{
    if (ISpellCheck* loaded = LoadedSpellChecker(dictionaryPath))
        return loaded;
    return KeepSharedSpellChecker(dictionaryPath, CreateSpellChecker(AffixPathFor(dictionaryPath), dictionaryPath));
}

// "en_US.dic" loses "dic" and keeps the dot, giving "en_US.aff". The extension has to be three
// characters long.
QString AffixPathFor(const QString& dictionaryPath) { return dictionaryPath.left(dictionaryPath.size() - 3) + "aff"; }

QString DefaultDictionaryPath()
{
    const QString own = GetAppFolder() + QStringLiteral("Dictionaries/en_US.dic");
    return FileExists(own) ? own : QString::fromLatin1(kSystemDictionary);
}

// ---- the page's body ------------------------------------------------------------

struct CPageSpellCheck::Impl : ITokenSink {
    // A page runs SeekTag, AfterLess, SeekBodyEnd, Walk; from then on only Walk and InTag
    // alternate, so no second body tag is looked for.
    enum State { SeekTag, AfterLess, SeekBodyEnd, Walk, InTag };

    CTokenizer tokenizer;
    ISpellCheck* checker = nullptr;
    QVector<CSpellRange> ranges;
    State state = SeekTag;
    int prevCode = 0;
    // A rejected word waits here until the next token shows whether it is script.
    bool pending = false;
    CSpellRange pendingRange;

    // The last text checked, with its checker and result.
    QByteArray lastText;
    ISpellCheck* lastChecker = nullptr;
    QVector<CSpellRange> lastRanges;
    bool haveLast = false;

    Impl() { SetUpTokenizer(tokenizer); }

    void Run(const QByteArray& text, State from, ISpellCheck& spell)
    {
        checker = &spell;
        ranges.clear();
        state = from;
        prevCode = 0;
        pending = false;
        CScanState scan;
        try {
            tokenizer.ScanStep(text.constData(), int(text.size()), scan, int(text.size()) + 1, *this);
        } catch (const CCustomException&) {
            // An unclosed string or comment: the words before it are checked.
        }
        // The last word has no token after it to decide its case, so it is counted here.
        if (pending)
            ranges << pendingRange;
        pending = false;
    }

    void OnToken(const CToken& t) override
    {
        switch (state) {
        case SeekTag:
            if (t.code == TK_LESS)
                state = AfterLess;
            break;
        case AfterLess:
            // Another '<' stays in AfterLess, so "<<body" still finds the tag; any other token
            // starts the search again.
            if (t.code == TK_IDENTIFIER && QByteArray::fromRawData(t.text.data(), int(t.text.size())).compare("body", Qt::CaseInsensitive) == 0)
                state = SeekBodyEnd;
            else if (t.code != TK_LESS)
                state = SeekTag;
            break;
        case SeekBodyEnd:
            if (t.code == TK_GREATER)
                state = Walk;
            break;
        case InTag:
            if (t.code == TK_GREATER)
                state = Walk;
            break;
        case Walk:
            if (pending) {
                pending = false;
                // A word followed by a parenthesis, bracket or brace is script.
                if (t.code != TK_LPAREN && t.code != TK_LBRACKET && t.code != TK_LBRACE)
                    ranges << pendingRange;
            }
            // The token before decides: after '&' the identifier is an entity name and is not
            // looked up.
            if (t.code == TK_IDENTIFIER && prevCode != TK_AMPERSAND) {
                const QByteArray word = QByteArray::fromRawData(t.text.data(), int(t.text.size()));
                if (!checker->CheckSpelling(word)) {
                    pending = true;
                    // Token positions count from 1 and include the last byte, while ranges count
                    // from 0: a token from 7 to 11 becomes start 6, length 5.
                    pendingRange = CSpellRange{t.start - 1, t.end - t.start + 1};
                }
            } else if (t.code == TK_LESS) {
                state = InTag;
            }
            break;
        }
        prevCode = t.code;
    }
};

CPageSpellCheck::CPageSpellCheck() : m_impl(std::make_unique<Impl>()) {}

CPageSpellCheck::~CPageSpellCheck() = default;

QVector<CSpellRange> CPageSpellCheck::Check(const QByteArray& text, ISpellCheck& checker)
{
    Impl& d = *m_impl;
    // The cheap tests come first, so the texts are compared only when the checker is the same
    // object.
    if (d.haveLast && d.lastChecker == &checker && d.lastText == text)
        return d.lastRanges;
    d.Run(text, Impl::SeekTag, checker);
    d.lastText = text;
    d.lastChecker = &checker;
    d.lastRanges = d.ranges;
    d.haveLast = true;
    return d.ranges;
}

QVector<CSpellRange> CPageSpellCheck::CheckBodyPart(const QByteArray& text, bool inTag, ISpellCheck& checker)
{
    Impl& d = *m_impl;
    // Starting in Walk or InTag skips the search for a body tag. Run writes ranges and not
    // lastRanges, which is why the result kept by Check survives.
    d.Run(text, inTag ? Impl::InTag : Impl::Walk, checker);
    return d.ranges;
}

// ---- the dialog's words ---------------------------------------------------------

bool NextSpellWord(const QByteArray& text, int from, int& start, int& end)
{
    // In "it's 2 big" the words are 0 to 2, 3 to 4 and 7 to 10, the end being one past the last
    // byte. When no word is left, start and end keep their old values.
    int i = qMax(0, from);
    const int n = int(text.size());
    while (i < n && IsSeparator(uchar(text.at(i))))
        ++i;
    if (i >= n)
        return false;
    start = i;
    while (i < n && !IsSeparator(uchar(text.at(i))))
        ++i;
    end = i;
    return true;
}

bool FindNextMisspelt(const QByteArray& text, int from, ISpellCheck* checker, int& start, int& end)
{
    if (!checker)
        return false;
    int pos = from;
    while (NextSpellWord(text, pos, start, end)) {
        // When every word is accepted, start and end are left at the last word seen, so callers
        // may use them only after true.
        if (!checker->CheckSpelling(text.mid(start, end - start)))
            return true;
        pos = end + 1;
    }
    return false;
}
