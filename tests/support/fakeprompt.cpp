/*
 * Answers the program's message boxes, file dialogs and modal dialogs from what a test has set up.
 * Each request is recorded before its answer is picked. The file and folder dialogs share one
 * answer queue, so a test fills it in the order the program asks.
 */
#include "support/fakeprompt.h"

CFakePrompt::CFakePrompt()
{
    m_previous = &platform::Prompt();
    platform::InstallPrompt(this);
}

CFakePrompt::~CFakePrompt() { platform::InstallPrompt(nullptr); }

int CFakePrompt::MessageBox(const QString& text, const QString& caption, unsigned type)
{
    messages.append({text, caption, type});
    if (!answers.isEmpty())
        return answers.dequeue();
    if (defaultAnswer)
        return defaultAnswer;
    switch (type & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL: return IDYES;
    default: return IDOK;
    }
}

QString CFakePrompt::GetOpenFileName(const QString& title, const QString& folder, const QString&)
{
    fileDialogTitles << title;
    lastFolders << folder;
    // An empty queue acts as a cancelled dialog: the caller gets an empty string.
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

QStringList CFakePrompt::GetOpenFileNames(const QString& title, const QString& folder, const QString& filter)
{
    const QString one = GetOpenFileName(title, folder, filter);
    // One queued answer holds all the paths, parted by line feeds, so "a\nb" comes back as two
    // files.
    return one.isEmpty() ? QStringList() : one.split('\n');
}

QString CFakePrompt::GetSaveFileName(const QString& title, const QString& path, const QString& filter)
{
    return GetOpenFileName(title, path, filter);
}

QString CFakePrompt::GetExistingDirectory(const QString& title, const QString& folder)
{
    return GetOpenFileName(title, folder, QString());
}

int CFakePrompt::ExecDialog(QDialog& dialog)
{
    dialogsShown << dialog.objectName();
    auto it = dialogHandlers.find(dialog.objectName());
    if (it == dialogHandlers.end())
        return IDCANCEL;
    return (*it)(dialog);
}
