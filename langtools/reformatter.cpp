#include "langtools/reformatter.h"
#include "foundation/sectionnames.h"

#include "foundation/appservices.h"
#include "foundation/inifile.h"
#include "foundation/pathutil.h"
#include "langtools/cleanup_ids.h"

#include <cstring>
#include <memory>

extern "C" char* AStyleMain(const char* sourceIn, const char* optionsIn, void (*errorHandler)(int, const char*),
                            char* (*memoryAlloc)(unsigned long));

namespace {
const QString& Section()
{
    static const QString name = QString::fromLatin1(kSecReformat);
    return name;
}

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

thread_local QStringList* t_problems = nullptr;

void OnFormatterError(int /*number*/, const char* message)
{
    if (!t_problems)
        return;
    // "Invalid Artistic Style options:" followed by one refused option per line.
    const QList<QByteArray> lines = QByteArray(message).split('\n');
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray option = lines.at(i).trimmed();
        if (!option.isEmpty())
            *t_problems << QStringLiteral("Error: the formatter refused the option %1").arg(QString::fromUtf8(option));
    }
    if (lines.size() <= 1)
        *t_problems << QStringLiteral("Error: %1").arg(QString::fromUtf8(message));
}

char* AllocateResult(unsigned long size)
{
    return new (std::nothrow) char[size];
}

short Number(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? short(qBound(-32768, v, 32767)) : 0;
}
}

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

void CReformatOptions::Read(const CIniFile& store)
{
    for (const char* key : Keys()) {
        const QString name = QString::fromLatin1(key);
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

QStringList CReformatOptions::BuildArguments() const
{
    QStringList args;
    if (bracketsStyle == 0)
        args << QStringLiteral("--mode=c") << QStringLiteral("--style=ansi");
    else if (bracketsStyle == 1)
        args << QStringLiteral("--mode=java") << QStringLiteral("--style=java");
    else
        args << QStringLiteral("--style=linux");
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
            const int width = qBound(kMinIndent, argument.mid(int(qstrlen(prefix))).toInt(), kMaxIndent);
            return QByteArray(prefix + 2) + QByteArray::number(width);
        }
    }
    for (const Translation& t : kTranslations)
        if (argument == QLatin1String(t.classic))
            return t.current;
    return QByteArray();
}

QByteArray FormatCode(const QByteArray& text, const QStringList& arguments, QStringList* problems)
{
    QByteArray options;
    QStringList local;
    QStringList& report = problems ? *problems : local;
    for (const QString& argument : arguments) {
        const QByteArray option = TranslateReformatArgument(argument);
        if (option.isEmpty()) {
            report << QStringLiteral("Error: the formatter has no option %1; it was not applied").arg(argument);
            continue;
        }
        options += option + '\n';
    }
    t_problems = &report;
    std::unique_ptr<char[]> formatted(AStyleMain(text.constData(), options.constData(), OnFormatterError, AllocateResult));
    t_problems = nullptr;
    return formatted ? QByteArray(formatted.get()) : QByteArray();
}

void SetReformatDialogHook(ReformatDialogHook hook)
{
    DialogHook() = std::move(hook);
}

int RunCodeReformatter(const QByteArray& textOrPath, bool isFile, bool showDialog, QByteArray& result)
{
    result.clear();
    QByteArray source = textOrPath;
    if (isFile && !ReadFileToString(QString::fromUtf8(textOrPath), source))
        return 0;
    CReformatOptions options;
    if (showDialog) {
        if (!DialogHook() || !DialogHook()(options))
            return 0;
    } else {
        options.Read(theSettings);
    }
    QStringList problems;
    result = FormatCode(source, options.BuildArguments(), &problems);
    for (const QString& line : problems)
        WriteOutput(line);
    return 0;
}
