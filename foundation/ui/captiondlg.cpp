/*
 * Fills a frameless popup with one button and passes its click on twice, directly to the target
 * and then as a signal.
 */
#include "foundation/ui/captiondlg.h"

#include "foundation/ui/bmpbtn.h"
#include "platform/ui/cmdtarget.h"

#include <QVBoxLayout>

CCaptionDlg::CCaptionDlg(QWidget* parent, CCmdTarget* target)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint), m_target(target)
{
    setObjectName(QString::number(IDD));
    m_button = new CBmpBtn(IDC_BUTTON, QStringLiteral("U:<UPARR~L:1~"), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);
    // 24 x 8 dialog units in the default font.
    const QFontMetrics metrics(font());
    // A horizontal unit is a quarter of the average character width, a vertical one an eighth of
    // the height: 7 by 16 pixels gives 42 by 16.
    resize(metrics.averageCharWidth() * 24 / 4, metrics.height() * 8 / 8);
    connect(m_button, &CBmpBtn::clicked, this, [this] {
        if (m_target)
            m_target->OnCmdMsg(ID_COMMAND, CCmdTarget::Kind::Execute, nullptr);
        // Emitted with or without a target, after OnCmdMsg has returned.
        emit commandSent(ID_COMMAND);
    });
}
