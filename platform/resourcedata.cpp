/*
 * Turns tab-separated text into menu trees, accelerator tables and toolbar lists. Each parser
 * takes its columns from Fields, skips lines that yield none and stops at the first malformed line
 * through Fail. Menus need a stack of open popups, while the other two formats are flat. The
 * loaders build a resource path from the id and pass no error target, so their callers learn only
 * success or failure.
 */
#include "platform/resourcedata.h"

#include <QFile>
#include <QStringList>

namespace platform {
namespace {
// One data line: its tab-separated fields without empty ones (tabs also align columns).
QStringList Fields(const QByteArray& raw)
{
    QString line = QString::fromUtf8(raw);
    if (line.endsWith('\r'))
        line.chop(1);
    int start = 0;
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t'))
        ++start;
    line = line.mid(start);
    // A '#' counts only as the first character after the blanks; further on it is ordinary text.
    if (line.isEmpty() || line.startsWith('#'))
        return {};
    QStringList out;
    // A run of tabs acts as one separator, so "a", two tabs and "b" give two fields, and an empty
    // column cannot be expressed.
    for (const QString& f : line.split('\t'))
        if (!f.isEmpty())
            out << f;
    return out;
}

// Besides \t and \n, an escaped character stands for itself, so a doubled backslash gives one. A
// single backslash at the end is kept.
QString Unescape(const QString& s)
{
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            const QChar n = s[++i];
            out += n == 't' ? QChar('\t') : n == 'n' ? QChar('\n') : n;
            continue;
        }
        out += s[i];
    }
    return out;
}

// Accepts 1 to 65535. Zero is refused because it marks a separator in toolbar data.
bool ParseId(const QString& s, int& id)
{
    bool ok = false;
    id = s.toInt(&ok);
    return ok && id > 0 && id <= 0xFFFF;
}

// Returns false in every case, so a parser can report and leave in one statement.
bool Fail(QString* error, int line, const QString& what)
{
    if (error)
        *error = QStringLiteral("line %1: %2").arg(line).arg(what);
    return false;
}

bool ReadResource(const QString& path, QByteArray& out)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    out = f.readAll();
    return true;
}
}

// The stack holds one list more than there are open titles: POPUP adds to both, END takes from
// both. For a POPUP, one ITEM and an END it goes from one list to two and back, leaving one popup
// with one child. The output stays empty on failure.
bool ParseMenuData(const QByteArray& text, QList<MenuItemData>& out, QString* error)
{
    out.clear();
    // The popup being filled at each depth; depth 0 is the top level.
    QList<QList<MenuItemData>> stack{{}};
    QList<QString> titles;
    const QList<QByteArray> lines = text.split('\n');
    for (int n = 0; n < lines.size(); ++n) {
        const QStringList f = Fields(lines[n]);
        if (f.isEmpty())
            continue;
        const QString& key = f[0];
        if (key == QLatin1String("POPUP")) {
            if (f.size() != 2)
                return Fail(error, n + 1, QStringLiteral("POPUP needs one text"));
            titles << Unescape(f[1]);
            stack << QList<MenuItemData>{};
        } else if (key == QLatin1String("END")) {
            // Without this check an extra END would take the top-level list off the stack.
            if (titles.isEmpty())
                return Fail(error, n + 1, QStringLiteral("END without POPUP"));
            MenuItemData popup;
            popup.kind = MenuItemData::Popup;
            popup.text = titles.takeLast();
            // The children come off first, so that the last list is then the parent's, which
            // receives the popup.
            popup.children = stack.takeLast();
            stack.last() << popup;
        } else if (key == QLatin1String("SEPARATOR")) {
            MenuItemData sep;
            sep.kind = MenuItemData::Separator;
            stack.last() << sep;
        } else if (key == QLatin1String("ITEM")) {
            MenuItemData item;
            if (f.size() != 3 || !ParseId(f[1], item.id))
                return Fail(error, n + 1, QStringLiteral("ITEM needs an id and a text"));
            item.text = Unescape(f[2]);
            stack.last() << item;
        } else {
            return Fail(error, n + 1, QStringLiteral("unknown keyword ") + key);
        }
    }
    // Items of a popup still open have not reached the top-level list yet.
    if (!titles.isEmpty())
        return Fail(error, lines.size(), QStringLiteral("POPUP without END"));
    out = stack.first();
    return true;
}

// The key text is taken unchecked. On failure the output keeps the entries read before the bad
// line.
bool ParseAccelData(const QByteArray& text, QList<AccelData>& out, QString* error)
{
    out.clear();
    const QList<QByteArray> lines = text.split('\n');
    for (int n = 0; n < lines.size(); ++n) {
        const QStringList f = Fields(lines[n]);
        if (f.isEmpty())
            continue;
        AccelData a;
        if (f.size() != 2 || !ParseId(f[1], a.id))
            return Fail(error, n + 1, QStringLiteral("expected keys and an id"));
        a.keys = f[0];
        out << a;
    }
    return true;
}

bool ParseToolbarData(const QByteArray& text, QList<ToolbarButtonData>& out, QString* error)
{
    out.clear();
    const QList<QByteArray> lines = text.split('\n');
    for (int n = 0; n < lines.size(); ++n) {
        const QStringList f = Fields(lines[n]);
        if (f.isEmpty())
            continue;
        ToolbarButtonData b;
        if (f.size() == 1 && f[0] == QLatin1String("SEPARATOR")) {
            // A default button has id 0, which already makes it a separator.
            out << b;
            continue;
        }
        if (f.size() < 2 || f.size() > 3 || !ParseId(f[0], b.id))
            return Fail(error, n + 1, QStringLiteral("expected an id, an image and a tip"));
        b.image = f[1];
        // The tip is optional; a line with two fields gets an empty one.
        b.tip = f.size() == 3 ? f[2] : QString();
        out << b;
    }
    return true;
}

// A resource that cannot be opened leaves the output untouched, a malformed one leaves it empty.
bool LoadMenuResource(int id, QList<MenuItemData>& out)
{
    QByteArray text;
    return ReadResource(QStringLiteral(":/menus/menu_%1.txt").arg(id), text) && ParseMenuData(text, out);
}

bool LoadAccelResource(int id, QList<AccelData>& out)
{
    QByteArray text;
    return ReadResource(QStringLiteral(":/menus/accel_%1.txt").arg(id), text) && ParseAccelData(text, out);
}

bool LoadToolbarResource(int id, QList<ToolbarButtonData>& out)
{
    QByteArray text;
    return ReadResource(QStringLiteral(":/menus/toolbar_%1.txt").arg(id), text) && ParseToolbarData(text, out);
}

// Popups add the ids of their children but none of their own. Repeated ids are kept.
QList<int> MenuCommandIds(const QList<MenuItemData>& items)
{
    QList<int> ids;
    for (const MenuItemData& m : items) {
        if (m.kind == MenuItemData::Command)
            ids << m.id;
        else if (m.kind == MenuItemData::Popup)
            ids << MenuCommandIds(m.children);
    }
    return ids;
}
}
