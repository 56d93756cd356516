/*
 * Fills one process-wide hash of texts by id at the first lookup and answers from it afterwards.
 * AddStringTableText writes to the same hash, both for the resource files and for direct callers.
 */
#include "platform/stringtable.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>

namespace platform {
namespace {
QHash<int, QString>& Table()
{
    static QHash<int, QString> table;
    return table;
}

QString Unescape(const QByteArray& raw)
{
    QByteArray out;
    out.reserve(raw.size());
    for (int i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        // Working on bytes is sound here, since a backslash never occurs inside a multi-byte UTF-8
        // character. A backslash at the end is kept.
        if (c != '\\' || i + 1 >= raw.size()) {
            out += c;
            continue;
        }
        const char n = raw[++i];
        switch (n) {
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        // An unknown escape keeps its backslash.
        default: out += '\\'; out += n; break;
        }
    }
    return QString::fromUtf8(out);
}

void EnsureLoaded()
{
    // Once, whichever thread asks first (the Functions list looks texts up from
    // several threads).
    static const bool loaded = [] {
        QDirIterator it(QStringLiteral(":/strings"), QDir::Files);
        QStringList files;
        while (it.hasNext())
            files << it.next();
        // A later entry replaces an earlier one, so sorting makes the winner predictable: "b.txt"
        // overrides "a.txt".
        files.sort();
        for (const QString& name : files) {
            QFile f(name);
            if (f.open(QIODevice::ReadOnly))
                AddStringTableText(f.readAll());
        }
        return true;
    }();
    (void)loaded;
}
}

void AddStringTableText(const QByteArray& text)
{
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const int tab = line.indexOf('\t');
        // A line without a tab, or with nothing before it, is skipped.
        if (tab <= 0)
            continue;
        bool ok = false;
        const int id = line.left(tab).trimmed().toInt(&ok);
        if (ok)
            Table().insert(id, Unescape(line.mid(tab + 1)));
    }
}

// The pointer leads into the hash, so it holds only until the table is next changed.
const QString* FindString(int id)
{
    EnsureLoaded();
    auto it = Table().constFind(id);
    return it == Table().cend() ? nullptr : &*it;
}
}
