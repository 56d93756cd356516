/*
 * Asks for a folder on each click, starting from the last choice, and writes the new one into the
 * control given to SetTarget.
 */
#include "foundation/ui/getdirbutton.h"

#include "foundation/ui/folderdialog.h"
#include "platform/wintypes.h"

#include <QLineEdit>

CGetDirButton::CGetDirButton(QWidget* parent) : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &CGetDirButton::OnClicked);
}

void CGetDirButton::SetTarget(QWidget* target, const QString& folder, const QString& title)
{
    m_target = target;
    m_folder = folder;
    m_title = title;
}

void CGetDirButton::OnClicked()
{
    QString chosen = m_folder;
    if (CFolderDialog(&chosen, m_title).DoModal() != IDOK)
        return;
    m_folder = chosen;
    // The QPointer turns null when the target is destroyed; the choice is still kept for
    // GetFolder.
    if (!m_target)
        return;
    if (auto* edit = qobject_cast<QLineEdit*>(m_target.data()))
        edit->setText(chosen);
    else
        m_target->setProperty("text", chosen);
}
