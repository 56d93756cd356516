#include "platform/ui/dialogbuttons.h"

#include "platform/wintypes.h"

#include <QDialog>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QPushButton>

namespace platform {

QDialogButtonBox* MakeOkCancelButtons(QDialog* dialog, bool okAccepts)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QString::number(IDOK));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QString::number(IDCANCEL));
    if (okAccepts)
        QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace platform

namespace platform {
int CaptionWidth(const QWidget& window)
{
    // Title bars draw in a bold face of about the application's size; the icon
    // and the three buttons take about 120 pixels.
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(window.windowTitle()) + 120;
}
}
