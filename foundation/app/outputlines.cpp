#include "foundation/app/outputlines.h"

namespace {
QString MakeLine(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes).trimmed();
}
}

QStringList COutputLineSplitter::Feed(const QByteArray& piece)
{
    QByteArray text = piece;
    text.replace('\r', ' ');
    // A zero byte would cut the text short wherever a read happened to end; it
    // carries nothing a reader could see, so it is dropped.
    text.replace(QByteArray(1, '\0'), QByteArray());
    m_pending += text;

    QStringList lines;
    qsizetype from = 0;
    for (qsizetype lf = m_pending.indexOf('\n'); lf >= 0; lf = m_pending.indexOf('\n', from)) {
        lines << MakeLine(m_pending.mid(from, lf - from));
        from = lf + 1;
    }
    m_pending.remove(0, from);
    return lines;
}

bool COutputLineSplitter::Finish(QString& line)
{
    if (m_pending.isEmpty())
        return false;
    line = MakeLine(m_pending);
    m_pending.clear();
    return true;
}

bool IsToolErrorLine(const QString& line)
{
    return line.contains(QLatin1String(": error")) || line.contains(QLatin1String(": fatal"))
        || line.contains(QLatin1String(": warning"));
}
