/*
 * Builds the editor's keyword strings from built-in words and an ini file, picks the words to
 * offer by a document's extension, and copies completion settings into the program-wide switches.
 * Load fills one string per section and joins them into set 0; CompletionKeywords later recombines
 * the same strings, so each must be empty or end with a blank.
 */
#include "editor/editorconfig.h"

#include "editor/completionswitches.h"
#include "editor/editor_ids.h"
#include "editor/scintillasettings.h"
#include "foundation/settings/inifile.h"
#include "foundation/settings/sectionnames.h"

#include <QStringList>

#include <optional>

namespace {
const char kBuiltInKeywords[] =
    "break false in this void continue for new true while delete function null typeof with else if return var "
    "case debugger export super catch default extends switch class do finally throw const enum import try @cc_on "
    "@if @elif @else @end @set";
const char kKeywordSet1[] = "delete typeof void";
// The order matters: CompletionKeywords picks sections by index, 0 for scripts and 1 for style
// sheets.
const char* const kKeywordSections[] = {"Keywords", "User1", "Preproc"};
constexpr int kMaxKeywordEntries = 10000;

std::optional<short> ReadShort(const CIniFile& ini, const char* section, const char* key)
{
    short v = 0;
    if (!ini.GetInt(QString::fromLatin1(section), QString::fromLatin1(key), v))
        return std::nullopt;
    return v;
}
} // namespace

void LoadCompletionSwitches(const CIniFile& ini)
{
    // Only the value 1 turns a switch on; another number turns it off, while an unread key changes
    // nothing.
    if (auto v = ReadShort(ini, kSecIntellisense, kKeyAuto))
        SetAutoCompleteOn(*v == 1);
    if (auto v = ReadShort(ini, kSecIntellisense, kKeyListUnique))
        SetListUniqueOn(*v == 1);
    if (auto v = ReadShort(ini, kSecIntellisense, kKeyScanlines))
        SetCompletionScanLines(*v);
}

CEditorKeywords::CEditorKeywords() : m_set0(QByteArray(kBuiltInKeywords) + ' '), m_set1(kKeywordSet1) {}

void CEditorKeywords::Load(const QString& path)
{
    CIniFile keywords;
    keywords.Load(path, 0, 1);
    m_set1 = kKeywordSet1;
    m_set0 = kBuiltInKeywords;
    // The built-in list ends without a blank; the words read are each followed by one.
    m_set0 += ' ';
    for (int n = 0; n < 3; ++n) {
        const char* section = kKeywordSections[n];
        // Clearing first lets a repeated Load replace the earlier words instead of adding to them.
        m_sectionWords[n].clear();
        for (int i = 0; i < kMaxKeywordEntries; ++i) {
            QString word;
            if (!keywords.GetIndexedString(QLatin1String(section), i, word))
                break;
            const QByteArray bytes = word.toUtf8();
            QByteArray lower = bytes;
            // Only ASCII letters change, so multi-byte UTF-8 characters stay intact; "Array" adds
            // "Array array ".
            for (char& ch : lower)
                if (ch >= 'A' && ch <= 'Z')
                    ch = char(ch - 'A' + 'a');
            m_sectionWords[n] += bytes + ' ' + lower + ' ';
        }
        m_set0 += m_sectionWords[n];
    }
}

QByteArray CompletionKeywords(const CEditorKeywords& keywords, const QString& docPath)
{
    const qsizetype dot = docPath.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = docPath.lastIndexOf(QLatin1Char('/'));
    // A dot before the last slash belongs to a folder: "site.js/readme" has no extension and gets
    // the full set.
    const QString ext = dot > slash ? docPath.mid(dot + 1).toLower() : QString();
    const QByteArray script = QByteArray(kBuiltInKeywords) + ' ' + keywords.m_sectionWords[0];
    static const QStringList scripts = {"js", "mjs", "cjs", "jsx", "json", "jse", "es"};
    static const QStringList pages = {"htm", "html", "xhtml", "shtml", "shtm", "stm", "hta", "htt", "xht"};
    if (scripts.contains(ext))
        return script;
    if (ext == QLatin1String("css"))
        return keywords.m_sectionWords[1];
    if (pages.contains(ext))
        return script + keywords.m_sectionWords[1];
    return keywords.m_set0;
}
