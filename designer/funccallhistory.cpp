#include "designer/funccallhistory.h"

#include "designer/pageviewer_ids.h"

#include <QFile>
#include <QFileInfo>

using namespace pageviewer;

namespace {
QString FunctionsKey() { return QString::fromLatin1(kKeyFunctions); }
QString ValuesKey(const QString& name) { return name + QLatin1String(kValuesSuffix); }
}

void CFunCallHistory::Load(const QString& path)
{
    m_path = path;
    m_store.RemoveAll();
    m_store.Load(path);
}

QStringList CFunCallHistory::GetFunctions(const QString& page) const
{
    QString list;
    m_store.GetString(page, FunctionsKey(), list);
    // ",a,b,": the text before the first comma is not a name.
    QStringList names = list.split(QLatin1Char(','));
    if (!names.isEmpty())
        names.removeFirst();
    names.removeAll(QString());
    return names;
}

QString CFunCallHistory::GetDeclaredParameters(const QString& page, const QString& name) const
{
    QString text;
    // The list itself lives under "Functions": a function of that name keeps no parameters.
    if (name != FunctionsKey())
        m_store.GetString(page, name, text);
    return text;
}

QString CFunCallHistory::GetValues(const QString& page, const QString& name) const
{
    QString text;
    m_store.GetString(page, ValuesKey(name), text);
    return text;
}

void CFunCallHistory::Record(const QString& page, const QString& name, const QString& declared, const QString& values)
{
    QString list;
    m_store.GetString(page, FunctionsKey(), list);
    if (list.isEmpty())
        list = QStringLiteral(",");
    // A list cut short (edited by hand) would otherwise join the name to its last one.
    if (!list.endsWith(QLatin1Char(',')))
        list += QLatin1Char(',');
    if (!list.contains(QLatin1Char(',') + name + QLatin1Char(',')))
        list += name + QLatin1Char(',');
    m_store.SetString(page, FunctionsKey(), list);
    if (name != FunctionsKey())
        m_store.SetString(page, name, declared);
    m_store.SetString(page, ValuesKey(name), values);
}

bool CFunCallHistory::Save()
{
    return m_store.Save() != 0;
}

bool CFunCallHistory::Clear(QString* error)
{
    QFile file(m_path);
    if (file.exists() && !file.remove()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    m_store.RemoveAll();
    return true;
}
