/*
 * Builds the page's controls and carries a CBackgroundSettings value between them and the manager.
 * PreparePage copies the manager's settings into the controls; ApplyPage collects the controls
 * into a new value, checks it and hands it over whole. The two picture buttons change only the
 * text of the path box, and an empty path stands for the program's own picture.
 */
#include "shell/ui/backgroundpage.h"
#include "shell/shell_ids.h"
#include "shell/ui/customizemanager.h"
#include "shell/ui/mdibackground.h"

#include "platform/prompt.h"
#include "platform/wintypes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>

CBackgroundPage::CBackgroundPage(CCustomizeManager* manager) : m_manager(manager)
{
    setObjectName(QString::number(IDD_CUST_BACKGROUND));
    m_show = new QCheckBox(tr("&Show a picture behind the documents"), this);
    m_show->setObjectName(QString::number(IDC_BACK_SHOW));
    m_layout = new QComboBox(this);
    m_layout->setObjectName(QString::number(IDC_BACK_LAYOUT));
    // The position in this list is the setting's value: Centred is 0, Tiled 1 and Stretched 2.
    // PreparePage and ApplyPage pass the index through unchanged, so a new entry belongs at the
    // end.
    m_layout->addItems({tr("Centred"), tr("Tiled"), tr("Stretched")});
    m_picture = new QLineEdit(this);
    m_picture->setObjectName(QString::number(IDC_BACK_PICTURE));
    m_picture->setPlaceholderText(tr("The program's picture"));
    auto* browse = new QPushButton(tr("&Browse..."), this);
    browse->setObjectName(QString::number(IDC_BACK_BROWSE));
    auto* builtIn = new QPushButton(tr("&Program's Picture"), this);
    builtIn->setObjectName(QString::number(IDC_BACK_DEFAULT));
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString path = platform::Prompt().GetOpenFileName(
            tr("Background Picture"), QFileInfo(m_picture->text()).absolutePath(),
            tr("Pictures (*.png *.jpg *.jpeg *.bmp *.gif);;All Files (*)"));
        if (!path.isEmpty())
            m_picture->setText(path);
    });
    connect(builtIn, &QPushButton::clicked, m_picture, &QLineEdit::clear);

    auto* pictureRow = new QHBoxLayout;
    pictureRow->addWidget(m_picture, 1);
    pictureRow->addWidget(browse);
    pictureRow->addWidget(builtIn);
    auto* layout = new QFormLayout(this);
    layout->addRow(m_show);
    layout->addRow(tr("&Picture:"), pictureRow);
    layout->addRow(tr("&Layout:"), m_layout);
}

void CBackgroundPage::PreparePage()
{
    const CBackgroundSettings& s = m_manager->GetBackground()->Settings();
    m_show->setChecked(s.shown);
    m_layout->setCurrentIndex(s.layout);
    m_picture->setText(s.picture);
}

bool CBackgroundPage::ApplyPage()
{
    CBackgroundSettings s;
    s.shown = m_show->isChecked();
    s.layout = m_layout->currentIndex();
    s.picture = m_picture->text().trimmed();
    // The picture is decoded in full, so a file that exists but is damaged or of an unknown format
    // is refused too. With the box unchecked or the path empty nothing is read.
    if (s.shown && !s.picture.isEmpty() && QImageReader(s.picture).read().isNull()) {
        platform::MessageBox(tr("The picture \"%1\" cannot be read.").arg(s.picture), MB_OK | MB_ICONEXCLAMATION);
        m_picture->setFocus();
        // Leaves before SetBackground, so the settings in use stay as they were.
        return false;
    }
    m_manager->SetBackground(s);
    return true;
}
