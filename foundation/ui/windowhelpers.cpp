/*
 * Reads and writes the clipboard as text, and fills tool tips by taking a control's objectName as
 * a string-table number. ApplyControlToolTips asks DlgToolTipNeedText about each widget below the
 * dialog.
 */
#include "foundation/ui/windowhelpers.h"

#include "foundation/app/resstrings.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QWidget>

bool SetClipboardText(const QString& text)
{
    // The clipboard needs a GUI application object; with a plain QCoreApplication, or none, the
    // cast gives null.
    QClipboard* clipboard = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
    if (!clipboard)
        return false;
    clipboard->setText(text);
    return true;
}

QString GetClipboardText(bool empty)
{
    QClipboard* clipboard = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
    if (!clipboard)
        return QString();
    // Copied before the clear, which would take the text with it.
    const QString text = clipboard->text();
    if (empty)
        clipboard->clear();
    return text;
}

bool DlgToolTipNeedText(const QWidget* control, QString& text)
{
    if (!control)
        return false;
    bool numeric = false;
    // The name "5110" looks up string 5110; "okButton" sets numeric to false.
    const int id = control->objectName().toInt(&numeric);
    if (!numeric || id <= 0)
        return false;
    text = LoadStr(id);
    return !text.isEmpty();
}

int ApplyControlToolTips(QWidget* dialog)
{
    if (!dialog)
        return 0;
    int applied = 0;
    // The search is recursive, so controls inside nested containers are reached too.
    for (QWidget* child : dialog->findChildren<QWidget*>()) {
        QString tip;
        if (!DlgToolTipNeedText(child, tip))
            continue;
        child->setToolTip(tip);
        ++applied;
    }
    return applied;
}
