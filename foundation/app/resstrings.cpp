/*
 * Looks up texts in the platform's string table by number and returns copies, with an empty text
 * for an unknown number.
 */
#include "foundation/app/resstrings.h"

#include "platform/stringtable.h"

QString LoadStr(int id)
{
    const QString* text = platform::FindString(id);
    return text ? *text : QString();
}

QString LoadResStr(unsigned short id) { return LoadStr(int(id)); }

QString LoadResStrWithBreaks(int id)
{
    QString text = LoadStr(id);
    text.replace(QStringLiteral("!!"), QStringLiteral("\r\n"));
    return text;
}
