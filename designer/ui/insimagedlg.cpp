/*
 * Collects a picture source and its img attributes in a modal dialog and turns them into markup.
 * Browsing runs the shared image picker, which returns the link for the source box and leaves the
 * full path of the picked file in GetLastMediaFile. That path, not the link, feeds the preview and
 * the width and height boxes, so text typed into the source box changes neither. Accepting copies
 * the boxes into a CImageSpec and keeps the markup built from it for the caller to fetch once the
 * dialog has closed.
 */
#include "designer/ui/insimagedlg.h"

#include "designer/insertmarkup.h"
#include "designer/markuphelpers.h"
#include "designer/ui/mediafiles.h"
#include "platform/prompt.h"
#include "platform/ui/dialogbuttons.h"
#include "platform/ui/named.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

// The painter works directly on the widget, so call this only from that widget's paint event.
// Proportions are not kept: a 400 by 100 picture fills a 160 by 120 preview completely.
void DrawImageScaled(CBmp& image, QWidget* window)
{
    QPainter painter(window);
    image.Draw(painter, 0, 0, window->width(), window->height(), 0, 0, true);
}

CStaticPreview::CStaticPreview(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Sunken);
}

bool CStaticPreview::SetPath(const QString& path)
{
    // The path is kept even when loading fails, so GetPath can name a file while HasPicture is
    // false. The old picture is freed first, and the repaint is requested in both cases, so a
    // failed load empties the preview.
    m_path = path;
    m_image.Free();
    const bool loaded = !path.isEmpty() && m_image.Load(path) && HasPicture();
    if (!loaded)
        m_image.Free();
    update();
    return loaded;
}

void CStaticPreview::paintEvent(QPaintEvent* event)
{
    // The frame comes first and the picture is then drawn from the corner 0, 0 over it; without a
    // picture only the frame shows.
    QFrame::paintEvent(event);
    if (HasPicture())
        DrawImageScaled(m_image, this);
}

CInsImageDlg::CInsImageDlg(QWidget* parent, const QString& pagePath) : QDialog(parent), m_pagePath(pagePath)
{
    using namespace insdlg;
    setObjectName(QString::number(IDD_INSERT_IMAGE));
    setWindowTitle(QStringLiteral("Insert Image"));
    m_preview = platform::Named(new CStaticPreview(this), IDC_IMAGE_PREVIEW);
    m_preview->setFixedSize(160, 120);
    m_align = platform::Named(new QComboBox(this), IDC_IMAGE_ALIGN);
    // "Not set" must stay at index 0, because accept() takes that position to mean no alignment.
    // The other entries are used as the attribute value word for word.
    m_align->addItems({QStringLiteral("Not set"), QStringLiteral("left"), QStringLiteral("right"),
                       QStringLiteral("texttop"), QStringLiteral("absmiddle"), QStringLiteral("baseline"),
                       QStringLiteral("absbottom"), QStringLiteral("bottom"), QStringLiteral("middle"),
                       QStringLiteral("top")});
    auto edit = [this](int id) {
        auto* e = platform::Named(new QLineEdit(this), id);
        return e;
    };
    m_source = edit(IDC_IMAGE_SOURCE);
    m_alt = edit(IDC_IMAGE_ALT);
    m_border = edit(IDC_IMAGE_BORDER);
    m_hspace = edit(IDC_IMAGE_HSPACE);
    m_vspace = edit(IDC_IMAGE_VSPACE);
    m_width = edit(IDC_IMAGE_WIDTH);
    m_height = edit(IDC_IMAGE_HEIGHT);
    auto* browse = platform::Named(new QPushButton(QStringLiteral("..."), this), IDC_IMAGE_BROWSE);
    connect(browse, &QPushButton::clicked, this, &CInsImageDlg::OnBrowse);

    auto* form = new QFormLayout;
    auto* sourceRow = new QHBoxLayout;
    sourceRow->addWidget(m_source);
    sourceRow->addWidget(browse);
    form->addRow(QStringLiteral("Picture source:"), sourceRow);
    form->addRow(QStringLiteral("Alternate text:"), m_alt);
    form->addRow(QStringLiteral("Alignment:"), m_align);
    form->addRow(QStringLiteral("Border thickness:"), m_border);
    form->addRow(QStringLiteral("Horizontal spacing:"), m_hspace);
    form->addRow(QStringLiteral("Vertical spacing:"), m_vspace);
    form->addRow(QStringLiteral("Width:"), m_width);
    form->addRow(QStringLiteral("Height:"), m_height);
    auto* top = new QHBoxLayout;
    top->addLayout(form);
    top->addWidget(m_preview, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(platform::MakeOkCancelButtons(this));
}

void CInsImageDlg::SetSource(const QString& source) { m_source->setText(source); }

int CInsImageDlg::DoModal()
{
    // A path given beforehand also fills the width and height boxes; without one they start empty.
    if (!m_previewPath.isEmpty())
        ShowPicture(m_previewPath);
    return platform::Prompt().ExecDialog(*this);
}

void CInsImageDlg::ShowPicture(const QString& path)
{
    m_previewPath = path;
    int width = 0, height = 0;
    // The size is asked for only after a successful load. The boxes get the picture's own size, so
    // a 320 by 200 file gives "320" and "200" although the preview is smaller.
    if (m_preview->SetPath(path) && m_preview->Image().GetSize(width, height)) {
        m_width->setText(QString::number(width));
        m_height->setText(QString::number(height));
    } else {
        // The size of a picture that did not load is unknown: no stale size stays.
        m_width->clear();
        m_height->clear();
    }
}

void CInsImageDlg::OnBrowse()
{
    const QString link = SelectImageFile(this, m_pagePath);
    // An empty link leaves the earlier source, preview and size untouched.
    if (link.isEmpty())
        return;
    m_source->setText(link);
    // The link may be relative to the page, so the preview loads the full path that
    // SelectMediaFile stored during the call above.
    ShowPicture(*GetLastMediaFile());
}

void CInsImageDlg::accept()
{
    CImageSpec spec;
    spec.source = m_source->text();
    // Without a source, OK does nothing: the dialog stays open and m_html is unchanged.
    if (spec.source.isEmpty())
        return;
    spec.alt = m_alt->text();
    spec.border = m_border->text();
    spec.hspace = m_hspace->text();
    spec.vspace = m_vspace->text();
    spec.width = m_width->text();
    spec.height = m_height->text();
    if (m_align->currentIndex() > 0)
        spec.align = m_align->currentText();
    m_html = BuildImageHTML(spec);
    QDialog::accept();
}

QByteArray GetImageHTML(QWidget* parent, const QString& pagePath)
{
    CInsImageDlg dialog(parent, pagePath);
    if (dialog.DoModal() != IDOK)
        return {};
    // Returned by value, so the markup is copied before the local dialog is destroyed.
    return dialog.GetHTML();
}
