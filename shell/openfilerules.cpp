/*
 * Works out names, folders and filters for the file commands by plain text handling; apart from
 * the settings lookup for the start folder, nothing outside the arguments is consulted. Paths are
 * split at '/' alone. OpenFileFilter holds the list in pipe form and ToQtFileFilter rewrites such
 * a list for Qt, so a new file type is added only in the former.
 */
#include "shell/openfilerules.h"
#include "shell/shell_ids.h"

#include "foundation/settings/inifile.h"

#include <QRegularExpression>
#include <QStringList>

QString OpenFileFilter()
{
    return QStringLiteral(
        "All supported formats|*.js*;*.ht*;*.as*;*.php*;*.cs*;*.cf*;*.config;*.ini;*.vb;*.sht*;*.stm;*.ssi;*.txt;*.bat;"
        "*.wml;*.xml;*.dtd;*.xsd;*.xsl;*.xslt|"
        "JavaScript Files (*.js)|*.js|"
        "HTML Files (*.htm;*.html;*.hta;*.htc)|*.htm;*.html;*.hta;*.htc|"
        "HTML Applications (*.hta)|*.hta|"
        "ActionScript Files (*.as)|*.as|"
        "Active Server Pages (*.asp)|*.asp|"
        "Active Server Plus Pages (*.aspx;*.ascx;*.asmx;*.cs;*.vb;*.config)|*.aspx;*.ascx;*.asmx;*.cs;*.vb;*.config|"
        "Cascading Style Sheets (*.css)|*.css|"
        "ColdFusion Templates (*.cfm;*.cfml;*.cfc)|*.cfm;*.cfml;*.cfc|"
        "Fireworks Files (*.jsf)|*.jsf|"
        "Java Server Pages (*.jsp;*.jst)|*.jsp;*.jst|"
        "PHP Files(*.php;*.php3;*.php4)|*.php;*.php3;*.php4;*.php5|"
        "Server-Side Includes (*.shtm;*.shtml;*.stm;*.ssi)|*.shtm;*.shtml;*.stm;*.ssi|"
        "Text Files (*.txt)|*.txt|"
        "WML Files (*.wml)|*.wml|"
        "XML Files (*.xml;*.dtd;*.xsd;*.xsl;*.xslt)|*.xml;*.dtd;*.xsd;*.xsl;*.xslt|"
        "All Files (*.*)|*.*||");
}

QString ToQtFileFilter(const QString& pipeFilter)
{
    // Qt takes a filter's patterns from the parentheses at the end of its name, so the
    // name's own pattern list gives way to the real one.
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList filters;
    // Names and patterns alternate, so the loop steps by two; the closing "||" gives an empty
    // name, which ends it. For example "PHP Files(*.php;*.php3;*.php4)|*.php;*.php3;*.php4;*.php5"
    // becomes "PHP Files (*.php *.php3 *.php4 *.php5)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts.at(i).isEmpty())
            break;
        QString name = parts.at(i);
        name.remove(trailingPatterns);
        QString patterns = parts.at(i + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // "*.*" means every file, also those without an extension.
        if (patterns == QLatin1String("*.*"))
            patterns = QStringLiteral("*");
        filters << QStringLiteral("%1 (%2)").arg(name, patterns);
    }
    return filters.join(QStringLiteral(";;"));
}

QString DocumentFolderOf(const QString& path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

QString OpenStartFolder(const QString& activeDocPath, const CIniFile& settings, const QString& appFolder)
{
    // A document without a folder in its path gives an empty text here, and the search goes on to
    // the settings.
    QString folder = DocumentFolderOf(activeDocPath);
    if (!folder.isEmpty())
        return folder;
    if (settings.GetString(QString::fromLatin1(kSecGeneral), QString::fromLatin1(kKeyOpenfileDir), folder) &&
        !folder.isEmpty())
        return folder;
    // The folder name is appended without a separator, so appFolder has to end in '/'.
    return appFolder + QLatin1String(kProjectsFolder);
}

QString AutoScriptFileName(const QString& name)
{
    if (name.toLower().contains(QLatin1String(".js")))
        return name;
    return name + QStringLiteral(".js");
}

bool SplitOpenAndFind(const QString& text, QString& path, QString& search)
{
    path.clear();
    search.clear();
    // Only the first ';' separates: "a.js;x;y" gives the path "a.js" and the search text "x;y". A
    // path that holds a ';' itself would be cut there.
    const int semi = text.indexOf(QLatin1Char(';'));
    if (semi < 0)
        return false;
    path = text.left(semi);
    search = text.mid(semi + 1);
    return true;
}

QString FileTitleOf(const QString& path)
{
    // Without a '/' lastIndexOf gives -1, so mid(0) keeps the whole text.
    QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot in first place is part of the name, so ".htaccess" stays whole, while "a.min.js" loses
    // only its last extension and gives "a.min".
    if (dot > 0)
        name.truncate(dot);
    return name;
}
