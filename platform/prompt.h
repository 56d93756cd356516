#pragma once
// One service for message boxes, file dialogs and modal dialogs, so that code
// which asks the user can be driven by a scripted fake in tests.
#include "platform/wintypes.h"

#include <QString>
#include <QStringList>

class QWidget;
class QDialog;

namespace platform {

class IPrompt {
public:
    virtual ~IPrompt() = default;
    // type: MB_* button and icon flags; returns IDOK, IDCANCEL, IDYES, IDNO ...
    virtual int MessageBox(const QString& text, const QString& caption, unsigned type) = 0;
    // filter uses Qt's form ("Scripts (*.js);;All files (*)"); empty result on Cancel.
    virtual QString GetOpenFileName(const QString& title, const QString& folder, const QString& filter) = 0;
    virtual QStringList GetOpenFileNames(const QString& title, const QString& folder, const QString& filter) = 0;
    virtual QString GetSaveFileName(const QString& title, const QString& path, const QString& filter) = 0;
    // A save dialog that completes a name typed without extension with the extension
    // of the chosen filter (defaultSuffix, without dot, for filters of many kinds)
    // before it asks whether an existing file is to be replaced.
    virtual QString GetSaveFileNameWithSuffix(const QString& title, const QString& path, const QString& filter,
                                              const QString& defaultSuffix)
    {
        (void)defaultSuffix;
        return GetSaveFileName(title, path, filter);
    }
    virtual QString GetExistingDirectory(const QString& title, const QString& folder) = 0;
    // Runs a modal dialog; returns its result (QDialog::Accepted = IDOK, Rejected = IDCANCEL)
    // or the code it was closed with.
    virtual int ExecDialog(QDialog& dialog) = 0;
    virtual void Beep() = 0;
};

// The installed service; programs install the Qt one at start, tests a fake.
IPrompt& Prompt();
void InstallPrompt(IPrompt* prompt);

// A message box shows at most this much of a text: lines longer than the limit lose
// their middle, and of more lines the first and the last are kept with "\u2026" between.
// (A text laid out whole can hold the program for minutes.)
inline constexpr qsizetype kMessageLineLimit = 400;
inline constexpr qsizetype kMessageHeadLines = 40;
inline constexpr qsizetype kMessageTailLines = 10;
QString ElideMessageText(const QString& text);

// Shorthand used throughout: AfxMessageBox-like; the text and caption are elided.
int MessageBox(const QString& text, unsigned type = MB_OK, const QString& caption = QString());
}
