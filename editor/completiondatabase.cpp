/*
 * Loads the completion index and one object file at a time into two shared settings objects, and
 * does the text work on their entries. LoadCompletionDatabase fixes the folder in which
 * OpenCompletionObject then looks for object files. ReadCompletionEntries turns a section of a
 * loaded file into parsed entries, and InsertCompletionItem builds the ordered list text one item
 * at a time. Because the object file is shared, entries must be read before the next lookup
 * replaces them.
 */
#include "editor/completiondatabase.h"

#include "editor/editor_ids.h"
#include "foundation/files/appfolder.h"

#include <QFileInfo>

CIniFile theCompletionIndex;
CIniFile theObjectMembers;

namespace {

bool theDatabaseLoadTried = false;
bool theDatabaseLoaded = false;
// The folder of the index, ending in '/'; the object files sit beside it.
QString theDatabaseFolder;

char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Byte order after A-Z became a-z: negative, zero or positive.
int CompareNoCase(const QByteArray& a, const QByteArray& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        // Compared unsigned, so bytes above 127 sort behind ASCII. Lower-casing also puts '_'
        // (0x5F) before the letters.
        const auto ca = static_cast<unsigned char>(AsciiLower(a[i]));
        const auto cb = static_cast<unsigned char>(AsciiLower(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // With a common start the shorter name comes first: "get" before "getAll".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

QByteArray NameOf(const QByteArray& item)
{
    const int q = item.indexOf('?');
    return q < 0 ? item : item.left(q);
}

// atoi: leading blanks, an optional sign, then digits; anything else gives 0.
int LeadingInt(const QByteArray& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    // The bound stops the number at 999999999, which fits an int; "1234567890" gives 123456789.
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 100000000)
        value = value * 10 + (text[i++] - '0');
    return int(negative ? -value : value);
}

} // namespace

bool LoadCompletionDatabase(const QString& indexPath)
{
    if (theDatabaseLoadTried)
        return true;
    // Set before the load, so a failed load is not tried again until a reset.
    theDatabaseLoadTried = true;
    const QString folder = QFileInfo(indexPath).path();
    // Kept even when the index fails to load, so object files can still be found there.
    theDatabaseFolder = folder.endsWith('/') ? folder : folder + '/';
    theDatabaseLoaded = theCompletionIndex.Load(indexPath, 0, 1) != 0;
    return theDatabaseLoaded;
}

QString CompletionIndexPath()
{
    return GetAppFolder() + QLatin1String(COMPLETION_DB_FOLDER) + '/' + QLatin1String(COMPLETION_DB_INDEX);
}

void ResetCompletionDatabase()
{
    theDatabaseLoadTried = false;
    theDatabaseLoaded = false;
    theDatabaseFolder.clear();
    theCompletionIndex.RemoveAll();
    theObjectMembers.RemoveAll();
}

bool IsCompletionIdentifier(const QByteArray& name)
{
    if (name.isEmpty())
        return false;
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
        if (!ok)
            return false;
    }
    return true;
}

CIniFile* OpenCompletionObject(const QString& name)
{
    // The name comes from the document: only an identifier may become part of a path.
    if (!IsCompletionIdentifier(name.toUtf8()))
        return nullptr;
    QString folder = theDatabaseFolder;
    // Empty until the first load and after a reset; the program folder's database then serves.
    if (folder.isEmpty())
        folder = GetAppFolder() + QLatin1String(COMPLETION_DB_FOLDER) + '/';
    const QString path = folder + name + QLatin1String(".ini");
    // Checked before the clearing, so a lookup that finds no file leaves the previous object's
    // members in place.
    if (!QFileInfo(path).isFile())
        return nullptr;
    theObjectMembers.RemoveAll();
    theObjectMembers.Load(path, 0, 1);
    return &theObjectMembers;
}

// Copies the list piece by piece and puts the item before the first larger name, which relies on
// the list being in order already. "bar?3" into "abc?1 Foo?2" gives "abc?1 bar?3 Foo?2".
QByteArray InsertCompletionItem(const QByteArray& item, const QByteArray& list, char separator)
{
    const QByteArray name = NameOf(item);
    QByteArray result;
    result.reserve(list.size() + item.size() + 1);
    auto append = [&](const QByteArray& piece) {
        if (!result.isEmpty())
            result += separator;
        result += piece;
    };
    bool placed = false;
    qsizetype pos = 0;
    while (!list.isEmpty() && pos <= list.size()) {
        qsizetype end = list.indexOf(separator, pos);
        if (end < 0)
            end = list.size();
        const QByteArray existing = list.mid(pos, end - pos);
        pos = end + 1;
        // Doubled or trailing separators leave empty pieces, which are dropped.
        if (existing.isEmpty())
            continue;
        if (placed) {
            append(existing);
            continue;
        }
        const QByteArray existingName = NameOf(existing);
        // The old item is left out here; the new one goes in at the next larger name or at the
        // end.
        if (existingName == name)
            continue;
        // Names that differ only in case compare equal, so the new item lands in front of the
        // existing one.
        if (CompareNoCase(existingName, name) < 0) {
            append(existing);
            continue;
        }
        append(item);
        append(existing);
        placed = true;
    }
    if (!placed)
        append(item);
    return result;
}

CCompletionEntry ParseCompletionEntry(const QByteArray& text)
{
    CCompletionEntry entry;
    const int first = text.indexOf(',');
    entry.kind = LeadingInt(first < 0 ? text : text.left(first));
    // Without a comma only the kind is set.
    if (first < 0)
        return entry;
    entry.afterKind = text.mid(first + 1);
    const int second = text.indexOf(',', first + 1);
    if (second < 0) {
        entry.name = entry.afterKind;
        return entry;
    }
    entry.name = text.mid(first + 1, second - first - 1);
    // Later commas stay in the tip: "2,Open,Open(name, mode)" gives the name "Open" and the tip
    // "Open(name, mode)".
    entry.tip = text.mid(second + 1);
    entry.hasTip = true;
    return entry;
}

QList<CCompletionEntry> ReadCompletionEntries(const CIniFile& file, const QString& object)
{
    QList<CCompletionEntry> entries;
    QByteArray text;
    for (int i = 0; file.GetBytes(object, QString::number(i), text); ++i)
        entries << ParseCompletionEntry(text);
    return entries;
}

QByteArray FormatCallTip(const QByteArray& text)
{
    QByteArray tip = text;
    for (qsizetype i = 0; i + 1 < tip.size(); ++i) {
        // Two characters replace two, so the length and the index stay valid; a lone backslash at
        // the end is kept.
        if (tip[i] == '\\' && tip[i + 1] == 'n') {
            tip[i] = ' ';
            tip[i + 1] = '\n';
            ++i;
        }
    }
    return tip;
}
