// The function-call history: any file reads; a call recorded and saved reads back
// as entered, and everything read before stays as it was.
#include "designer/funccallhistory.h"
#include "fuzzcheck.h"
#include "fuzzfile.h"

#include <QMap>
#include <cstdint>

namespace {
using Seen = QMap<QString, QMap<QString, QPair<QString, QString>>>;

Seen Read(const CFunCallHistory& history, const QStringList& pages)
{
    Seen seen;
    for (const QString& page : pages)
        for (const QString& name : history.GetFunctions(page))
            seen[page][name] = {history.GetDeclaredParameters(page, name), history.GetValues(page, name)};
    return seen;
}

// A piece of the input as a one-line text (what the dialog's fields can hold).
QString Piece(const QByteArray& input, int part)
{
    const QList<QByteArray> parts = input.split('\x1f');
    QString text = part < parts.size() ? QString::fromUtf8(parts[part]) : QString();
    text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    return text;
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 16384)
        return 0;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = WriteFuzzFile(QStringLiteral("History.ini"), input);
    CFunCallHistory history;
    history.Load(path);
    CIniFile sections;
    sections.Load(path);
    QStringList pages = sections.GetSectionNames().mid(0, 32);
    const Seen before = Read(history, pages);

    // A page path, a function name (an identifier), its parameters and values.
    // A section name ends at its first ']' and loses its outer blanks: a page path
    // holding one cannot keep a history (the settings format's limit).
    QString page = Piece(input, 1).trimmed();
    page.remove(QLatin1Char(']'));
    if (page.isEmpty())
        page = QStringLiteral("page.htm");
    QString name;
    for (const QChar c : Piece(input, 2))
        if (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'))
            name += c;
    if (name.isEmpty())
        name = QStringLiteral("f");
    // Settings values lose the blanks that end them, as they always have.
    QString declared = Piece(input, 3), values = Piece(input, 4);
    for (QString* text : {&declared, &values})
        while (!text->isEmpty() && text->back().unicode() < 128 && QByteArray(" \t\v\f").contains(char(text->back().unicode())))
            text->chop(1);
    history.Record(page, name, declared, values);
    FUZZ_CHECK(history.Save());

    CFunCallHistory again;
    again.Load(path);
    FUZZ_CHECK(again.GetFunctions(page).contains(name));
    if (name != QLatin1String("Functions"))
        FUZZ_CHECK(again.GetDeclaredParameters(page, name) == declared);
    FUZZ_CHECK(again.GetValues(page, name) == values);
    Seen after = Read(again, pages);
    for (auto it = before.begin(); it != before.end(); ++it)
        for (auto f = it->begin(); f != it->end(); ++f)
            // Settings names match without regard to case.
            if (it.key().compare(page, Qt::CaseInsensitive) != 0 || f.key().compare(name, Qt::CaseInsensitive) != 0)
                FUZZ_CHECK(after.value(it.key()).value(f.key()) == f.value());
    return 0;
}
