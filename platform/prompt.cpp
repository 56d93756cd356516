#include "platform/prompt.h"
#include "platform/stringtable.h"

#include <QCoreApplication>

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

int MessageBox(const QString& text, unsigned type, const QString& caption)
{
    // Without a caption, the program's title, as its main window shows it.
    QString title = caption;
    if (title.isEmpty()) {
        const QString* programTitle = FindString(kAppTitleString);
        title = programTitle && !programTitle->isEmpty() ? *programTitle : QCoreApplication::applicationName();
    }
    return Prompt().MessageBox(text, title, type);
}
}
