/*
 * Reads and writes the list of tools as a binary archive and tells the user when a file is
 * damaged. Load hands the bytes to ParseTools, which walks them with CReader and notes in a
 * CToolsFileDamage what it could not use; Save writes the bytes of WriteTools. The layout is a
 * 16-bit count, then five strings and two 16-bit numbers for each tool, low byte first. Entries
 * carry no length or marker of their own, so reader and writer must keep the same field order, and
 * reading cannot go on after a broken field.
 */
#include "langtools/exetool.h"

#include "foundation/files/programfiles.h"
#include "platform/atomicfile.h"
#include "platform/prompt.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <limits>

namespace {
// A cursor that checks what is left before each read. It keeps a reference, so the bytes must
// outlive it. After a failed String the position may be in the middle of the field, so the caller
// has to stop reading.
class CReader {
public:
    explicit CReader(const QByteArray& bytes) : m_bytes(bytes) {}

    bool U8(quint8& v)
    {
        if (Left() < 1)
            return false;
        v = quint8(m_bytes[m_at++]);
        return true;
    }
    bool U16(quint16& v)
    {
        if (Left() < 2)
            return false;
        // The casts keep a byte of 0x80 or more from being sign-extended where char is signed. The
        // bytes 0x34 0x12 give 0x1234.
        v = quint16(quint8(m_bytes[m_at]) | (quint8(m_bytes[m_at + 1]) << 8));
        m_at += 2;
        return true;
    }
    bool U32(quint32& v)
    {
        quint16 lo = 0, hi = 0;
        if (Left() < 4 || !U16(lo) || !U16(hi))
            return false;
        v = quint32(lo) | (quint32(hi) << 16);
        return true;
    }
    bool Bytes(qint64 count, QByteArray& out)
    {
        // The count comes from the file. Comparing it with what is left before copying means a
        // damaged length fails here instead of asking for a huge buffer.
        if (count < 0 || count > Left())
            return false;
        out = m_bytes.mid(m_at, qsizetype(count));
        m_at += qsizetype(count);
        return true;
    }
    // An archive string: a one-byte length, or 0xFF and a 16-bit one, or 0xFF,
    // 0xFFFF and a 32-bit one; 0xFF 0xFFFE first marks 16-bit characters.
    bool String(QByteArray& out)
    {
        bool wide = false;
        quint32 length = 0;
        for (;;) {
            quint8 b = 0;
            if (!U8(b))
                return false;
            if (b < 0xFF) {
                length = b;
                break;
            }
            quint16 w = 0;
            if (!U16(w))
                return false;
            // The bytes FF FE FF 03 set wide, go round again and read 3 as the length. A second
            // marker is refused, so the loop runs at most twice.
            if (w == 0xFFFE) {
                if (wide)
                    return false;
                wide = true;
                continue;
            }
            if (w == 0xFFFF) {
                if (!U32(length))
                    return false;
            } else {
                length = w;
            }
            break;
        }
        if (!wide)
            return Bytes(length, out);
        QByteArray raw;
        // The length counts 16-bit units, so 3 means 6 bytes. The product is taken in 64 bits
        // because a 32-bit length could overflow when doubled.
        if (!Bytes(qint64(length) * 2, raw))
            return false;
        QString text(qsizetype(length), Qt::Uninitialized);
        for (quint32 i = 0; i < length; ++i)
            text[qsizetype(i)] = QChar(ushort(quint8(raw[2 * i]) | (quint8(raw[2 * i + 1]) << 8)));
        // Wide strings become UTF-8 here, while one-byte strings are returned as they stand in the
        // file.
        out = text.toUtf8();
        return true;
    }

    bool AtEnd() const { return Left() == 0; }

private:
    qint64 Left() const { return m_bytes.size() - m_at; }
    const QByteArray& m_bytes;
    qsizetype m_at = 0;
};

void PutU16(QByteArray& out, quint16 v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

void PutString(QByteArray& out, const QByteArray& s)
{
    // Lengths up to 254 take one byte, 255 to 65533 take 0xFF and 16 bits, and longer ones the
    // 32-bit form. 65534 is 0xFFFE, which String would take for the wide marker, so it is written
    // as FF FF FF FE FF 00 00. The marker itself is never written: a string read as wide goes back
    // as UTF-8 bytes.
    const quint32 length = quint32(s.size());
    if (length < 0xFF) {
        out.append(char(length));
    } else if (length < 0xFFFE) {
        out.append(char(0xFF));
        PutU16(out, quint16(length));
    } else {
        out.append(char(0xFF));
        PutU16(out, 0xFFFF);
        PutU16(out, quint16(length & 0xFFFF));
        PutU16(out, quint16(length >> 16));
    }
    out.append(s);
}
}

QString CExeTool::ScriptFileName(const QString& menuText)
{
    QString name = menuText;
    // A slash would make the name point into a subfolder: "Build/Run" becomes "Build_Run.js".
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    return name + QStringLiteral(".js");
}

QString CExeTool::GetScriptPath() const { return GetToolsFolder() + ScriptFileName(MenuText()); }

bool CExeTool::operator==(const CExeTool& o) const
{
    return m_menuText == o.m_menuText && m_command == o.m_command && m_arguments == o.m_arguments
           && m_folder == o.m_folder && m_fifth == o.m_fifth && m_useOutput == o.m_useOutput
           && m_useScript == o.m_useScript;
}

QString CToolsFileDamage::Describe() const
{
    QStringList parts;
    if (badCount)
        parts << QStringLiteral("the count of tools");
    if (!badEntries.isEmpty()) {
        QStringList numbers;
        for (const int n : badEntries)
            numbers << QString::number(n);
        // The last number is taken off to be joined with "and": 2, 5, 7 reads "entries 2, 5 and
        // 7", and a single 4 reads "entry 4".
        const QString last = numbers.takeLast();
        parts << (numbers.isEmpty() ? QStringLiteral("entry ") + last
                                    : QStringLiteral("entries ") + numbers.join(QStringLiteral(", "))
                                          + QStringLiteral(" and ") + last);
    }
    // Entries are numbered from 1, so 0 means that none was unreadable. With a count of 5, a first
    // unreadable entry 3 gives "entries 3 to 5", and 5 gives "entry 5".
    if (firstUnreadable)
        parts << (firstUnreadable >= count ? QStringLiteral("entry %1 (the file ends early)").arg(firstUnreadable)
                                           : QStringLiteral("entries %1 to %2 (the file ends early)")
                                                 .arg(firstUnreadable)
                                                 .arg(count));
    if (trailingBytes)
        parts << QStringLiteral("data after the last entry");
    return parts.join(QStringLiteral(", "));
}

namespace {
// Garbage rather than text: control characters (a tab only outside the menu text).
bool HoldsControlCharacters(const QByteArray& text, bool tabAllowed)
{
    for (const char c : text) {
        // Bytes of 0x80 and above, as in UTF-8 text, would be negative in a signed char and pass
        // for control characters.
        const uchar u = uchar(c);
        if ((u < 0x20 && !(tabAllowed && c == '\t')) || u == 0x7F)
            return true;
    }
    return false;
}

bool LooksLikeText(const CExeTool& t)
{
    if (HoldsControlCharacters(t.m_menuText, false))
        return false;
    for (const QByteArray* s : {&t.m_command, &t.m_arguments, &t.m_folder, &t.m_fifth})
        if (HoldsControlCharacters(*s, true))
            return false;
    return true;
}

// Reports a damaged file once in a program run, not on every menu rebuild or tool
// run that reads it: again only when the file has been written anew.
void ReportDamage(const QString& path, const QByteArray& bytes, const CToolsFileDamage& damage)
{
    static QSet<QByteArray> reported;
    const qint64 written = QFileInfo(path).lastModified().toMSecsSinceEpoch();
    // The time is part of the key, so a file saved again with the same damaged bytes is reported
    // again.
    const QByteArray key = QFile::encodeName(path) + '\0' + QByteArray::number(written) + '\0'
                           + QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
    if (reported.contains(key))
        return;
    // Entered before the box is shown, so another load of the same file while the box is open
    // stays silent.
    reported.insert(key);
    platform::MessageBox(QStringLiteral("The tools file %1 is damaged: %2 could not be read. Those entries are left "
                                        "out; the other tools are kept. Saving the tools in Tools/Add/Edit writes "
                                        "the file anew.")
                             .arg(QDir::toNativeSeparators(path), damage.Describe()),
                         MB_OK | MB_ICONEXCLAMATION);
}
}

QList<CExeTool> CExeToolMgr::ParseTools(const QByteArray& bytes, CToolsFileDamage* damage)
{
    CToolsFileDamage local;
    CToolsFileDamage& d = damage ? *damage : local;
    // Clears what an earlier parse may have left in the caller's object.
    d = CToolsFileDamage();
    QList<CExeTool> tools;
    CReader in(bytes);
    quint16 rawCount = 0;
    if (!in.U16(rawCount)) {
        d.badCount = true;
        return tools;
    }
    // The count is signed: 0xFFFF is read as -1 and refused below, with no tools returned.
    const int count = qint16(rawCount);
    d.count = count;
    if (count < 0) {
        d.badCount = true;
        return tools;
    }
    for (int i = 0; i < count; ++i) {
        CExeTool t;
        quint16 useOutput = 0, useScript = 0;
        // The || chain reads the fields from left to right in file order and stops at the first
        // failure. The tools read before it are still returned.
        if (!in.String(t.m_menuText) || !in.String(t.m_command) || !in.String(t.m_arguments)
            || !in.String(t.m_folder) || !in.String(t.m_fifth) || !in.U16(useOutput) || !in.U16(useScript)) {
            d.firstUnreadable = i + 1;
            return tools;
        }
        t.m_useOutput = qint16(useOutput);
        t.m_useScript = qint16(useScript);
        // An entry dropped here has been read to its end, so the next one starts at the right
        // place and parsing goes on, unlike after an unreadable field.
        if (LooksLikeText(t))
            tools.append(t);
        else
            d.badEntries << i + 1;
    }
    // Reached only when the whole count was read, so trailing data is not reported together with
    // an early end.
    d.trailingBytes = !in.AtEnd();
    return tools;
}

QByteArray CExeToolMgr::WriteTools(const QList<CExeTool>& tools)
{
    // ParseTools reads the count as signed, so 32767 is the most it can take; 32768 would come
    // back negative and the whole file would be refused. Tools past the limit are not written.
    const int count = int(qMin<qsizetype>(tools.size(), std::numeric_limits<qint16>::max()));
    QByteArray out;
    PutU16(out, quint16(count));
    for (int i = 0; i < count; ++i) {
        const CExeTool& t = tools[i];
        for (const QByteArray* s : {&t.m_menuText, &t.m_command, &t.m_arguments, &t.m_folder, &t.m_fifth})
            PutString(out, *s);
        PutU16(out, quint16(t.m_useOutput));
        PutU16(out, quint16(t.m_useScript));
    }
    return out;
}

bool CExeToolMgr::Load(const QString& path)
{
    QFile file(path);
    // On false the list held so far is unchanged. A damaged file still returns true, with the
    // tools that could be read.
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    CToolsFileDamage damage;
    m_tools = ParseTools(bytes, &damage);
    if (damage.IsDamaged())
        ReportDamage(path, bytes, damage);
    return true;
}

bool CExeToolMgr::Save(const QString& path) const
{
    // Creates the folder when it does not exist yet; a failure here is not tested and shows only
    // in the result of the write.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return platform::WriteFileAtomically(path, WriteTools(m_tools));
}

CExeTool& CExeToolMgr::AddTool(const QString& menuText)
{
    CExeTool t;
    t.m_menuText = menuText.toUtf8();
    m_tools.append(t);
    // The reference points into the list, so it must not be kept across another AddTool, Move or
    // Load.
    return m_tools.last();
}

void CExeToolMgr::Move(int from, int to)
{
    // An index outside the list changes nothing. to is the position after the move: from 0 to 2
    // turns A, B, C into B, C, A.
    if (from < 0 || to < 0 || from >= m_tools.size() || to >= m_tools.size())
        return;
    m_tools.move(from, to);
}
