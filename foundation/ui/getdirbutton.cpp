#include "foundation/ui/getdirbutton.h"

#include "platform/prompt.h"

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
    const QString chosen = platform::Prompt().GetExistingDirectory(m_title, m_folder);
    if (chosen.isEmpty())
        return;
    m_folder = chosen;
    if (!m_target)
        return;
    if (auto* edit = qobject_cast<QLineEdit*>(m_target.data()))
        edit->setText(chosen);
    else
        m_target->setProperty("text", chosen);
}
