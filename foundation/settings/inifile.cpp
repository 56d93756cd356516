/*
 * Holds settings as bytes in nested hash maps, section to key to value, and turns them into text
 * and back. Load has Parse feed the key lines to Impl::Set, which the setters also reach, through
 * SetBytes; the getters read through GetBytes and Find. Save writes only when the dirty flag is
 * raised, and Serialize orders sections and keys by a bucket number and a sequence number. The
 * item lists add no storage of their own: an item is a section named by base, dot and id, and the
 * base section lists the ids.
 */
#include "foundation/settings/inifile.h"

#include "foundation/files/filecompressor.h"
#include "platform/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Both maps iterate like the framework's 17-bucket hash maps: buckets ascending,
// newest entry first within a bucket. Files written by the program keep that order,
// so tools that diff settings files see the same layout as always.
constexpr unsigned kBuckets = 17;

// Works in wrapping 32-bit arithmetic: "AB" gives 65 * 33 + 66 = 2211, which is bucket 1. A byte
// of 0x80 or more is added as a negative number, so without the cast through signed char names
// with non-ASCII letters could land in other buckets.
unsigned Bucket(const QByteArray& name)
{
    std::uint32_t h = 0;
    for (char c : name)
        h = h * 33u + std::uint32_t(std::int32_t(static_cast<signed char>(c)));
    return h % kBuckets;
}

template <class Entry>
std::vector<typename QHash<QByteArray, Entry>::const_iterator> Ordered(const QHash<QByteArray, Entry>& map)
{
    std::vector<typename QHash<QByteArray, Entry>::const_iterator> out;
    out.reserve(size_t(map.size()));
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        out.push_back(it);
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        if (a->bucket != b->bucket)
            return a->bucket < b->bucket;
        // seq comes from one counter and is not repeated, so no two entries compare equal and the
        // arbitrary walk order of QHash does not show in the result.
        return a->seq > b->seq;
    });
    return out;
}

bool IsTrimSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

QByteArray AsciiLower(QByteArray text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

// A CR or LF in a name or a single-line value would start a new line in the file.
QByteArray NoLineBreaks(QByteArray text)
{
    for (char& c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
    return text;
}

// atoi-like: leading white space, an optional sign, then digits. Wraps on unsigned
// arithmetic so that a long digit string cannot overflow.
std::uint32_t DecimalBits(const QByteArray& text)
{
    int i = 0;
    const int n = text.size();
    while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' || text[i] == '\v' || text[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // "-12px" stops at the p with v = 12 and returns 2^32 - 12, which DecimalInt turns into -12.
    // Text without leading digits gives 0, and "4294967297" wraps to 1.
    std::uint32_t v = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
        v = v * 10u + std::uint32_t(text[i] - '0');
        ++i;
    }
    return negative ? 0u - v : v;
}

int DecimalInt(const QByteArray& text)
{
    return static_cast<std::int32_t>(DecimalBits(text));
}

// Cuts to the 16 bits that SetInt and the index keys use in the store: 70000 becomes 4464 and
// 40000 becomes -25536.
short Low16(std::uint32_t bits)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(bits));
}

QByteArray Utf8(const QString& s) { return s.toUtf8(); }

// One step of the comma cutting used by the colour, rectangle and position readers:
// without a comma the work text keeps what it had.
void CutStep(QByteArray& rest, QByteArray& work)
{
    // For "10,20" the first call leaves work "10" and rest "20"; a second call finds no comma and
    // changes neither, so a reader of three numbers gets 10, 10 and 20.
    const int comma = rest.indexOf(',');
    if (comma < 0)
        return;
    work = rest.left(comma);
    rest = rest.mid(comma + 1);
}
}

struct CIniFile::Impl {
    // text is never empty, as Set removes a key that is given an empty value. seq and bucket are
    // fixed at insertion and decide the key's place in the file.
    struct Value {
        QByteArray text;
        quint64 seq = 0;
        unsigned bucket = 0;
    };
    struct Section {
        QHash<QByteArray, Value> keys;
        quint64 seq = 0;
        unsigned bucket = 0;
    };

    QString currentSection;
    QString fileName;
    QHash<QByteArray, Section> sections;
    quint64 nextSeq = 1;
    bool writable = true;
    bool dirty = false;
    QString lastError;
    bool compressed = false;

    // Finds or creates the section. The reference is good only until sections next changes, since
    // QHash may move its entries on insertion.
    Section& Touch(const QByteArray& name)
    {
        auto it = sections.find(name);
        if (it == sections.end()) {
            Section s;
            s.seq = nextSeq++;
            s.bucket = Bucket(name);
            it = sections.insert(name, std::move(s));
        }
        return *it;
    }

    // The single entry point for every change: names arrive already cleaned.
    void Set(const QByteArray& section, const QByteArray& key, const QByteArray& value)
    {
        // Even an empty value creates the section, so clearing a key in an unknown section leaves
        // an empty one, which Serialize writes as a bare header.
        Section& s = Touch(section);
        if (value.isEmpty()) {
            s.keys.remove(key);
        } else {
            auto it = s.keys.find(key);
            if (it != s.keys.end()) {
                // Replacing the text keeps seq, so the key keeps its place in the file; a key
                // removed and set again goes to the front of its bucket.
                it->text = value;
            } else {
                Value v;
                v.text = value;
                v.seq = nextSeq++;
                v.bucket = Bucket(key);
                s.keys.insert(key, std::move(v));
            }
        }
        dirty = true;
    }

    // The pointer leads into the map and holds only until the next change, so GetBytes copies the
    // bytes at once.
    const QByteArray* Find(const QByteArray& section, const QByteArray& key) const
    {
        auto s = sections.constFind(section);
        if (s == sections.cend())
            return nullptr;
        auto v = s->keys.constFind(key);
        return v == s->keys.cend() ? nullptr : &v->text;
    }

    void Parse(const QByteArray& text);
    QByteArray Serialize() const;
};

// Adds to the maps without clearing them, so a loaded value replaces one held under the same names
// and the rest stays. A line such as "Key=" has an empty value and removes the key. Comment lines
// are dropped and do not return when the store is saved.
void CIniFile::Impl::Parse(const QByteArray& text)
{
    QByteArray section;
    const char* data = text.constData();
    const int n = text.size();
    int pos = 0;
    while (pos < n) {
        int end = text.indexOf('\n', pos);
        if (end < 0)
            end = n;
        int b = pos;
        int e = end;
        pos = end + 1;
        // The CR of a CR LF ending goes here too. Only the ends of the line are trimmed: "Key = 5"
        // gives the key "Key " and the value " 5".
        while (b < e && IsTrimSpace(data[b]))
            ++b;
        while (e > b && IsTrimSpace(data[e - 1]))
            --e;
        if (b == e || data[b] == ';')
            continue;
        if (data[b] == '[') {
            // A header without its closing bracket takes the rest of the line as the name, and
            // text behind the bracket is ignored: "[View] x" opens "View".
            const void* close = memchr(data + b + 1, ']', size_t(e - b - 1));
            const int nameEnd = close ? int(static_cast<const char*>(close) - data) : e;
            section = QByteArray(data + b + 1, nameEnd - b - 1);
            continue;
        }
        // Lines before the first header, or after "[]", belong to no section and are skipped.
        if (section.isEmpty())
            continue;
        const QByteArray line(data + b, e - b);
        // A line without an equals sign is kept whole under its lower-case form: "Show Grid"
        // becomes the key "show grid" with the value "Show Grid".
        const int eq = line.indexOf('=');
        if (eq < 0)
            Set(section, AsciiLower(line), line);
        else
            Set(section, line.left(eq), line.mid(eq + 1));
    }
}

QByteArray CIniFile::Impl::Serialize() const
{
    QByteArray out;
    qsizetype size = 0;
    for (auto s = sections.cbegin(); s != sections.cend(); ++s) {
        size += s.key().size() + 4;
        for (auto k = s->keys.cbegin(); k != s->keys.cend(); ++k)
            size += k.key().size() + k->text.size() + 3;
    }
    out.reserve(size);
    for (const auto& s : Ordered(sections)) {
        out += '[';
        out += s.key();
        out += "]\r\n";
        for (const auto& k : Ordered(s->keys)) {
            out += k.key();
            out += '=';
            out += k->text;
            out += "\r\n";
        }
    }
    return out;
}

CIniFile::CIniFile() : d(std::make_unique<Impl>()) {}

CIniFile::~CIniFile() { RemoveAll(); }

// The file name and both flags are set before anything can fail, so after a failed load of a
// missing plain file a later Save with changes still writes to that path.
int CIniFile::Load(const QString& path, int compressed, int readOnly)
{
    d->writable = readOnly == 0;
    d->compressed = compressed != 0;
    d->fileName = path;

    QFile file(path);
    QByteArray text;
    if (file.open(QIODevice::ReadOnly)) {
        text = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return 0;
        file.close();
    } else if (!d->compressed) {
        return 0;
    }
    if (d->compressed) {
        // A missing file, or one without the compressed header, reads as empty; one
        // cut short fails the load and leaves the store as it was.
        QByteArray plain;
        const auto result = CFileCompressor::ExpandBytes(text, plain);
        if (result == CFileCompressor::Truncated)
            return 0;
        text = plain;
    }
    d->Parse(text);
    // Parse stores through Set, which raises dirty; reading a file is no change to save.
    d->dirty = false;
    return 1;
}

int CIniFile::Save()
{
    d->lastError.clear();
    if (!d->writable || !d->dirty)
        return 1;
    if (d->fileName.isEmpty()) {
        d->lastError = QStringLiteral("the settings have no file");
        return 0;
    }
    QByteArray bytes = d->Serialize();
    if (d->compressed)
        bytes = CFileCompressor::CompressBytes(bytes);
    // Written beside the target and renamed over it, so a failure never leaves a cut
    // file; the store stays dirty and the next save tries again. Settings hold the
    // user's workspace, recent files, sites and names: the owner's alone.
    return platform::WritePrivateFileAtomically(d->fileName, bytes, &d->lastError) ? 1 : 0;
}

int CIniFile::SaveAs(const QString& path)
{
    d->fileName = path;
    return Save();
}

void CIniFile::RemoveAll() { d->sections.clear(); }

void CIniFile::RemoveSection(const QString& name) { d->sections.remove(NoLineBreaks(Utf8(name))); }

// The keys move with their sequence numbers and so keep their order, while a section created for
// newName counts as the newest. If newName already exists, its keys are replaced, not merged.
bool CIniFile::RenameSection(const QString& oldName, const QString& newName)
{
    const QByteArray from = NoLineBreaks(Utf8(oldName));
    const QByteArray to = NoLineBreaks(Utf8(newName));
    auto it = d->sections.find(from);
    if (it == d->sections.end())
        return false;
    if (from == to)
        return true;
    QHash<QByteArray, Impl::Value> keys = std::move(it->keys);
    d->sections.erase(it);
    d->Touch(to).keys = std::move(keys);
    return true;
}

QString CIniFile::GetFileName() const { return d->fileName; }
bool CIniFile::IsDirty() const { return d->dirty; }
QString CIniFile::LastError() const { return d->lastError; }
bool CIniFile::IsWritable() const { return d->writable; }
bool CIniFile::IsCompressed() const { return d->compressed; }

int CIniFile::SetString(const QString& section, const QString& key, const QString& value, bool multiLine)
{
    return SetBytes(section, key, Utf8(value), multiLine);
}

int CIniFile::GetString(const QString& section, const QString& key, QString& out, bool multiLine) const
{
    QByteArray raw;
    const int found = GetBytes(section, key, raw, multiLine);
    out = QString::fromUtf8(raw);
    return found;
}

int CIniFile::SetBytes(const QString& section, const QString& key, const QByteArray& value, bool multiLine)
{
    // A multi-line value must fit on one line of the file, so its line feeds are stored as
    // backticks; GetBytes needs the same flag to turn them back.
    QByteArray v = value;
    if (multiLine)
        v.replace('\n', '`');
    else
        v = NoLineBreaks(v);
    // Names are cleaned here and in GetBytes alike, so a name with a line break finds the value
    // stored under it.
    d->Set(NoLineBreaks(Utf8(section)), NoLineBreaks(Utf8(key)), v);
    return 1;
}

int CIniFile::GetBytes(const QString& section, const QString& key, QByteArray& out, bool multiLine) const
{
    // Emptied first, so a missing key gives 0 and an empty text, where the number getters leave
    // out alone.
    out.clear();
    const QByteArray* v = d->Find(NoLineBreaks(Utf8(section)), NoLineBreaks(Utf8(key)));
    if (!v)
        return 0;
    out = *v;
    if (multiLine)
        out.replace('`', '\n');
    return 1;
}

int CIniFile::SetInt(const QString& section, const QString& key, int value)
{
    const short v = Low16(static_cast<std::uint32_t>(value));
    return SetString(section, key, QString::number(v));
}

bool CIniFile::GetInt(const QString& section, const QString& key, short& out) const
{
    QByteArray raw;
    if (!GetBytes(section, key, raw))
        return false;
    // Text that is not a number still counts as found and gives 0.
    out = Low16(DecimalBits(raw));
    return true;
}

bool CIniFile::GetInt(const QString& section, const QString& key, int& out) const
{
    short v = 0;
    if (!GetInt(section, key, v))
        return false;
    out = v;
    return true;
}

int CIniFile::GetIntOr(const QString& section, const QString& key, int fallback) const
{
    int value = fallback;
    GetInt(section, key, value);
    return value;
}

int CIniFile::SetIndexedString(const QString& section, int index, const QString& value)
{
    // GetIndexedString cuts the index in the same way, so both name the same key; 40000 uses the
    // key "-25536".
    return SetString(section, QString::number(Low16(static_cast<std::uint32_t>(index))), value);
}

bool CIniFile::GetIndexedString(const QString& section, int index, QString& out) const
{
    return GetString(section, QString::number(Low16(static_cast<std::uint32_t>(index))), out) != 0;
}

int CIniFile::SetColor(const QString& section, const QString& key, COLORREF colour)
{
    return SetString(section, key,
                     QStringLiteral("%1,%2,%3").arg(GetRValue(colour)).arg(GetGValue(colour)).arg(GetBValue(colour)));
}

bool CIniFile::GetColor(const QString& section, const QString& key, COLORREF& out) const
{
    QByteArray rest;
    if (!GetBytes(section, key, rest))
        return false;
    // work starts empty, so "5" alone gives red 0, green 0 and blue 5. Blue is read from what is
    // left, where the digits end at any further comma.
    QByteArray work;
    CutStep(rest, work);
    const int red = DecimalInt(work);
    CutStep(rest, work);
    const int green = DecimalInt(work);
    const int blue = DecimalInt(rest);
    out = RGB(red, green, blue);
    return true;
}

int CIniFile::SetRect(const QString& section, const QString& key, const CRect& rect)
{
    return SetString(section, key,
                     QStringLiteral("%1,%2,%3,%4").arg(rect.left).arg(rect.top).arg(rect.right).arg(rect.bottom));
}

bool CIniFile::GetRect(const QString& section, const QString& key, CRect& out) const
{
    QByteArray rest;
    if (!GetBytes(section, key, rest))
        return false;
    // "1,2,3" gives left 1, top 2, right 2 and bottom 3, as the third cut finds no comma.
    QByteArray work;
    CutStep(rest, work);
    out.left = DecimalInt(work);
    CutStep(rest, work);
    out.top = DecimalInt(work);
    CutStep(rest, work);
    out.right = DecimalInt(work);
    out.bottom = DecimalInt(rest);
    return true;
}

int CIniFile::SetPosition(const QString& section, const QString& key, const CPoint& pos)
{
    return SetString(section, key, QStringLiteral("%1,%2").arg(pos.x).arg(pos.y));
}

bool CIniFile::GetPosition(const QString& section, const QString& key, CPoint& out) const
{
    QByteArray rest;
    if (!GetBytes(section, key, rest))
        return false;
    QByteArray work;
    CutStep(rest, work);
    out.x = DecimalInt(work);
    out.y = DecimalInt(rest);
    return true;
}

QStringList CIniFile::GetSectionNames() const
{
    QStringList names;
    for (const auto& s : Ordered(d->sections))
        names << QString::fromUtf8(s.key());
    return names;
}

QStringList CIniFile::GetKeyNames(const QString& section) const
{
    QStringList names;
    auto s = d->sections.constFind(NoLineBreaks(Utf8(section)));
    if (s == d->sections.cend())
        return names;
    for (const auto& k : Ordered(s->keys))
        names << QString::fromUtf8(k.key());
    return names;
}

bool CIniFile::HasSection(const QString& section) const
{
    return d->sections.contains(NoLineBreaks(Utf8(section)));
}

// ---- Id-numbered item lists -------------------------------------------------

namespace {
const QString kNextId = QStringLiteral("NextID");
const QString kIds = QStringLiteral("IDs");
const QString kName = QStringLiteral("Name");

QString ItemSection(const QString& base, int id) { return base + QLatin1Char('.') + QString::number(id); }

// The ids of "IDs", each taken up to its comma; text after the last comma is ignored.
QStringList IdList(const CIniFile& ini, const QString& base)
{
    QString ids;
    ini.GetString(base, kIds, ids);
    // "0,1,4," splits into "0", "1", "4" and an empty piece, which is dropped. A missing list
    // splits into one empty piece and so gives no ids.
    QStringList out = ids.split(QLatin1Char(','));
    out.removeLast();
    return out;
}
}

// With NextID "2" and IDs "0,1," this writes IDs "0,1,2,", the Name in the section base.2 and
// NextID "3"; a missing NextID reads as 0, the first id. Duplicate names are accepted, and
// FindItem then returns the one listed first.
int CIniFile::AddItem(const QString& base, const QString& name)
{
    QString next;
    GetString(base, kNextId, next);
    const int id = DecimalInt(next.toUtf8());
    QString ids;
    GetString(base, kIds, ids);
    SetString(base, kIds, ids + QString::number(id) + QLatin1Char(','));
    SetString(ItemSection(base, id), kName, name);
    // Written as text, not with SetInt, which would wrap the id at 16 bits.
    SetString(base, kNextId, QString::number(id + 1));
    return id;
}

// Appends to array and returns its whole size, entries already there included. An item without a
// Name gives an empty text, so names and ids stay in step.
int CIniFile::GetItems(const QString& base, QStringList& array, bool asNames) const
{
    for (const QString& id : IdList(*this, base)) {
        if (asNames) {
            QString name;
            GetString(base + QLatin1Char('.') + id, kName, name);
            array << name;
        } else {
            array << id;
        }
    }
    return int(array.size());
}

int CIniFile::FindItem(const QString& base, const QString& name) const
{
    for (const QString& id : IdList(*this, base)) {
        QString itemName;
        // The result of GetString is tested too, so that an item without a Name does not match an
        // empty name.
        if (GetString(base + QLatin1Char('.') + id, kName, itemName) && itemName == name)
            return DecimalInt(id.toUtf8());
    }
    return -1;
}

// NextID is left alone, so the number is not given to a later item. When the last id goes, text is
// empty and the IDs key is removed with it.
void CIniFile::RemoveItem(const QString& base, int id)
{
    QStringList ids = IdList(*this, base);
    ids.removeOne(QString::number(id));
    QString text;
    for (const QString& i : ids)
        text += i + QLatin1Char(',');
    SetString(base, kIds, text);
    RemoveSection(ItemSection(base, id));
}

void CIniFile::RemoveItemByName(const QString& base, const QString& name)
{
    const int id = FindItem(base, name);
    if (id >= 0)
        RemoveItem(base, id);
}

// id is not looked up in IDs: an unknown one gets a section that GetItems does not list. An empty
// value removes the key.
void CIniFile::SetItemValue(const QString& base, int id, const QString& key, const QString& value)
{
    SetString(ItemSection(base, id), key, value);
}

void CIniFile::SetItemValueByName(const QString& base, const QString& name, const QString& key, const QString& value)
{
    const int id = FindItem(base, name);
    if (id >= 0)
        SetItemValue(base, id, key, value);
}

QString CIniFile::GetItemValue(const QString& base, int id, const QString& key) const
{
    QString value;
    GetString(ItemSection(base, id), key, value);
    return value;
}

QString CIniFile::GetItemValueByName(const QString& base, const QString& name, const QString& key) const
{
    const int id = FindItem(base, name);
    return id >= 0 ? GetItemValue(base, id, key) : QString();
}

// Changes the Name alone; the id, its section and the other values stay, so ids held by callers
// remain good. newName is not compared with other items.
void CIniFile::RenameItem(const QString& base, const QString& oldName, const QString& newName)
{
    const int id = FindItem(base, oldName);
    if (id >= 0)
        SetItemValue(base, id, kName, newName);
}

// Sets the base for the overloads below, not the section of a single item; it need not exist yet.
void CIniFile::SetCurrentSection(const QString& name) { d->currentSection = name; }
QString CIniFile::GetCurrentSection() const { return d->currentSection; }
int CIniFile::AddItem(const QString& name) { return AddItem(d->currentSection, name); }
int CIniFile::GetItems(QStringList& array, bool asNames) const { return GetItems(d->currentSection, array, asNames); }
int CIniFile::FindItem(const QString& name) const { return FindItem(d->currentSection, name); }
void CIniFile::RemoveItem(int id) { RemoveItem(d->currentSection, id); }
void CIniFile::RemoveItemByName(const QString& name) { RemoveItemByName(d->currentSection, name); }
void CIniFile::SetItemValue(int id, const QString& key, const QString& value)
{
    SetItemValue(d->currentSection, id, key, value);
}
void CIniFile::SetItemValueByName(const QString& name, const QString& key, const QString& value)
{
    SetItemValueByName(d->currentSection, name, key, value);
}
QString CIniFile::GetItemValue(int id, const QString& key) const { return GetItemValue(d->currentSection, id, key); }
QString CIniFile::GetItemValueByName(const QString& name, const QString& key) const
{
    return GetItemValueByName(d->currentSection, name, key);
}
void CIniFile::RenameItem(const QString& oldName, const QString& newName)
{
    RenameItem(d->currentSection, oldName, newName);
}

// ---- Free helpers -------------------------------------------------------------

QString GetTempFilePath()
{
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/~MSXXXXXX"));
    // The file has to outlive this object, which would otherwise delete it on return; removing it
    // is left to the caller.
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    return file.fileName();
}

QString JoinStrings(const QStringList& array, QChar separator)
{
    QString out;
    for (const QString& s : array) {
        out += s;
        out += separator;
    }
    return out;
}

void TrimBlanks(QString& text)
{
    int e = int(text.size());
    // The end is found first, so a text of blanks alone gives e = 0, the second loop does not run
    // and mid returns an empty text. Line breaks are kept.
    while (e > 0 && (text[e - 1] == QLatin1Char(' ') || text[e - 1] == QLatin1Char('\t')))
        --e;
    int b = 0;
    while (b < e && (text[b] == QLatin1Char(' ') || text[b] == QLatin1Char('\t')))
        ++b;
    text = text.mid(b, e - b);
}
