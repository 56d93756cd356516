#include "platform/prompt.h"
#include "platform/stringtable.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace platform {
namespace {
// The string of the program's title.
constexpr int kAppTitleString = 57344;

// Without an installed service nothing is shown and every question is cancelled:
// GUI-free code must never block on a window nobody can see.
class CSilentPrompt : public IPrompt {
public:
    int MessageBox(const QString&, const QString&, unsigned type) override
    {
        switch (type & MB_TYPEMASK) {
        case MB_OK: return IDOK;
        case MB_YESNO: return IDNO;
        default: return IDCANCEL;
        }
    }
    QString GetOpenFileName(const QString&, const QString&, const QString&) override { return {}; }
    QStringList GetOpenFileNames(const QString&, const QString&, const QString&) override { return {}; }
    QString GetSaveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString GetExistingDirectory(const QString&, const QString&) override { return {}; }
    int ExecDialog(QDialog&) override { return IDCANCEL; }
    void Beep() override {}
};

IPrompt*& Installed()
{
    static IPrompt* p = nullptr;
    return p;
}
}

IPrompt& Prompt()
{
    static CSilentPrompt silent;
    IPrompt* p = Installed();
    return p ? *p : silent;
}

void InstallPrompt(IPrompt* prompt) { Installed() = prompt; }

QString ElideMessageText(const QString& text)
{
    const QChar ellipsis(0x2026);
    // Each kept line is cut in its middle (a path keeps its start and its file name);
    // only the kept lines are copied, so the cost stays that of one scan of the text.
    auto line = [&](qsizetype from, qsizetype length) {
        if (length <= kMessageLineLimit)
            return text.mid(from, length);
        const qsizetype head = kMessageLineLimit / 2;
        const qsizetype tail = kMessageLineLimit - head - 1;
        return text.mid(from, head) + ellipsis + text.mid(from + length - tail, tail);
    };
    QStringList head;
    QList<QPair<qsizetype, qsizetype>> tail;
    qsizetype count = 0;
    for (qsizetype from = 0;;) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), from);
        const bool last = end < 0;
        if (last)
            end = text.size();
        if (count < kMessageHeadLines) {
            head << line(from, end - from);
        } else {
            tail << qMakePair(from, end - from);
            if (tail.size() > kMessageTailLines)
                tail.removeFirst();
        }
        ++count;
        if (last)
            break;
        from = end + 1;
    }
    if (count > kMessageHeadLines + kMessageTailLines)
        head << QString(ellipsis);
    for (const auto& t : tail)
        head << line(t.first, t.second);
    return head.join(QLatin1Char('\n'));
}

int MessageBox(const QString& text, unsigned type, const QString& caption)
{
    // Without a caption, the program's title, as its main window shows it.
    QString title = caption;
    if (title.isEmpty()) {
        const QString* programTitle = FindString(kAppTitleString);
        title = programTitle && !programTitle->isEmpty() ? *programTitle : QCoreApplication::applicationName();
    }
    return Prompt().MessageBox(ElideMessageText(text), ElideMessageText(title), type);
}
}
