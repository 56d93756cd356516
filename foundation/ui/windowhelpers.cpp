#include "foundation/ui/windowhelpers.h"

#include "foundation/appservices.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QWidget>

bool SetClipboardText(const QString& text)
{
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
    const QString text = clipboard->text();
    if (empty)
        clipboard->clear();
    return text;
}

int ApplyControlToolTips(QWidget* dialog)
{
    if (!dialog)
        return 0;
    int applied = 0;
    for (QWidget* child : dialog->findChildren<QWidget*>()) {
        bool numeric = false;
        const int id = child->objectName().toInt(&numeric);
        if (!numeric || id <= 0)
            continue;
        const QString tip = LoadStr(id);
        if (tip.isEmpty())
            continue;
        child->setToolTip(tip);
        ++applied;
    }
    return applied;
}
