/*
 * Runs Qt's own colour dialog through the prompt layer, converting between COLORREF and QColor one
 * channel at a time; *chosen is written only on acceptance, so Cancel leaves the caller's value
 * alone.
 */
#include "foundation/ui/colordialog.h"

#include "platform/prompt.h"

#include <QColorDialog>

bool ChooseColor(QWidget* parent, COLORREF initial, bool useInitial, COLORREF* chosen)
{
    QColorDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (useInitial)
        dialog.setCurrentColor(QColor(GetRValue(initial), GetGValue(initial), GetBValue(initial)));
    if (platform::Prompt().ExecDialog(dialog) != QDialog::Accepted)
        return false;
    const QColor c = dialog.currentColor();
    *chosen = RGB(c.red(), c.green(), c.blue());
    return true;
}
