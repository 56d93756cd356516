#include "platform/ui/qtprompt.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLayout>
#include <QMessageBox>

namespace platform {
int CQtPrompt::MessageBox(const QString& text, const QString& caption, unsigned type)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(ElideMessageText(caption));
    box.setText(ElideMessageText(text));
    switch (type & MB_ICONMASK) {
    case MB_ICONSTOP: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct Btn { QMessageBox::StandardButton b; int id; };
    QList<Btn> buttons;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_ABORTRETRYIGNORE: buttons = {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}}; break;
    case MB_YESNOCANCEL: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_YESNO: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    case MB_RETRYCANCEL: buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
    default: buttons = {{QMessageBox::Ok, IDOK}}; break;
    }
    QMessageBox::StandardButtons all;
    for (const Btn& b : buttons)
        all |= b.b;
    box.setStandardButtons(all);
    int def = 0;
    if (type & MB_DEFBUTTON2)
        def = 1;
    if (type & MB_DEFBUTTON3)
        def = 2;
    if (def < buttons.size())
        box.setDefaultButton(buttons[def].b);
    const int answer = box.exec();
    for (const Btn& b : buttons)
        if (answer == b.b)
            return b.id;
    return buttons.size() == 1 ? IDOK : IDCANCEL;
}

QString CQtPrompt::GetOpenFileName(const QString& title, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, folder, filter);
}

QStringList CQtPrompt::GetOpenFileNames(const QString& title, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileNames(QApplication::activeWindow(), title, folder, filter);
}

QString CQtPrompt::GetSaveFileName(const QString& title, const QString& path, const QString& filter)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, path, filter);
}

QString CQtPrompt::GetSaveFileNameWithSuffix(const QString& title, const QString& path, const QString& filter,
                                             const QString& defaultSuffix)
{
    QFileDialog dialog(QApplication::activeWindow(), title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The extension of a filter of one kind ("*.rtf"); the default for "*.html *.htm" or "*".
    const auto suffixOf = [defaultSuffix](const QString& chosen) {
        const int open = chosen.indexOf(QLatin1Char('('));
        const QStringList patterns =
            chosen.mid(open + 1).remove(QLatin1Char(')')).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (open < 0 || patterns.isEmpty() || patterns.first() == QLatin1String("*")
            || !patterns.first().startsWith(QLatin1String("*.")))
            return defaultSuffix;
        return patterns.first().mid(2);
    };
    const QStringList filters = filter.split(QStringLiteral(";;"));
    dialog.setDefaultSuffix(suffixOf(filters.value(0)));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, suffixOf](const QString& chosen) { dialog.setDefaultSuffix(suffixOf(chosen)); });
    dialog.selectFile(path);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

QString CQtPrompt::GetExistingDirectory(const QString& title, const QString& folder)
{
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, folder);
}

int CQtPrompt::ExecDialog(QDialog& dialog)
{
    // A dialog keeps the size its controls need, as dialogs do, unless it is made
    // to be resized (a size grip, or a size of its own): the window manager then
    // draws no resize handle along its bottom edge.
    QLayout* layout = dialog.layout();
    if (layout && !dialog.isSizeGripEnabled() && !dialog.testAttribute(Qt::WA_Resized) &&
        layout->sizeConstraint() == QLayout::SetDefaultConstraint) {
        layout->setSizeConstraint(QLayout::SetFixedSize);
        // Sized now, so that what is fitted to it afterwards (a wider minimum) holds.
        layout->activate();
    }
    const int r = dialog.exec();
    if (r == QDialog::Accepted)
        return IDOK;
    if (r == QDialog::Rejected)
        return IDCANCEL;
    return r;
}

void CQtPrompt::Beep() { QApplication::beep(); }
}
