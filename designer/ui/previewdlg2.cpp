/*
 * Adds a picture preview beside the file dialog's own list. When the selection changes, the path
 * is recorded, the picture is loaded into m_image, the four labels are filled and the button is
 * repainted from that same m_image. The previewed path and the check box state are function-local
 * statics, so they are shared between dialogs and outlive them.
 */
#include "designer/ui/previewdlg2.h"

#include "designer/insertmarkup.h"
#include "designer/ui/insimagedlg.h"
#include "platform/prompt.h"
#include "platform/ui/named.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace insdlg;

namespace {

constexpr int kMaxPreviewPath = 1024;

// Bits per pixel as the image object holds the picture: its palette's, else true colour.
int ColorDepth(const CBmp& image)
{
    const int colors = image.GetPalette().size();
    if (colors == 0)
        return image.GetBitmap().hasAlphaChannel() ? 32 : 24;
    // The smallest number of bits that can count the palette's colours: 16 colours give 4, 17 give
    // 5 and 256 give 8, while one or two colours both give 1.
    int bits = 1;
    while ((1 << bits) < colors)
        ++bits;
    return bits;
}

} // namespace

// The button keeps the pointer without owning the image, which must stay valid for as long as the
// button can paint.
CPreviewButton::CPreviewButton(CBmp* image, QWidget* parent) : QAbstractButton(parent), m_image(image) {}

void CPreviewButton::paintEvent(QPaintEvent*)
{
    if (!m_image->GetBitmap().isNull()) {
        DrawImageScaled(*m_image, this);
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().color(QPalette::Mid));
    // Shrunk by one because drawRect with a thin pen reaches one pixel past the right and bottom
    // of its rectangle, where the frame would be cut off.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

QString& CPreviewDlg2::PreviewedPath()
{
    static QString path;
    return path;
}

bool& CPreviewDlg2::ShowPreview()
{
    static bool show = true;
    return show;
}

CPreviewDlg2::CPreviewDlg2(bool open, const QString& defaultExtension, const QString& fileName, const QString& filter,
                           QWidget* parent)
    : QFileDialog(parent)
{
    setObjectName(QString::number(IDD_IMAGE_FILE_DIALOG));
    // The panel needs a dialog built from Qt widgets: a native one has no layout to put it in.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    setDefaultSuffix(defaultExtension);
    setNameFilter(filter);
    if (!fileName.isEmpty())
        selectFile(fileName);

    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->addWidget(new QLabel(QStringLiteral("Preview"), panel));
    m_button = platform::Named(new CPreviewButton(&m_image, panel), IDC_PREVIEW_BUTTON);
    m_button->setFixedSize(140, 110);
    column->addWidget(m_button);
    for (int i = 0; i < 4; ++i) {
        m_fields[i] = new QLabel(panel);
        // The ids run on from IDC_PREVIEW_WIDTH, so the labels must stay in the order width,
        // height, depth, file size that LoadPreview fills.
        m_fields[i]->setObjectName(QString::number(IDC_PREVIEW_WIDTH + i));
        column->addWidget(m_fields[i]);
    }
    m_show = platform::Named(new QCheckBox(QStringLiteral("Show Preview"), panel), IDC_SHOW_PREVIEW);
    column->addWidget(m_show);
    column->addStretch();
    // A new column to the right of the existing ones, spanning the full height of the grid.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(panel, 0, grid->columnCount(), grid->rowCount(), 1);

    // Ready: nothing previewed yet, the box as it was left last time.
    PreviewedPath().clear();
    m_show->setChecked(ShowPreview());
    connect(this, &QFileDialog::currentChanged, this, &CPreviewDlg2::OnFileChange);
    // The clicked signal is not sent by setChecked, so restoring the box above does not run the
    // handler.
    connect(m_show, &QCheckBox::clicked, this, &CPreviewDlg2::OnShowPreview);
}

int CPreviewDlg2::DoModal() { return platform::Prompt().ExecDialog(*this); }

QString CPreviewDlg2::GetPathName() const
{
    const QStringList files = selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

void CPreviewDlg2::OnFileChange(const QString& path)
{
    // Kept even while the preview is off, so that ticking the box later can show the file already
    // selected.
    m_current = path;
    if (!ShowPreview()) {
        PreviewedPath().clear();
        return;
    }
    PreviewedPath() = path.left(kMaxPreviewPath);
    LoadPreview();
}

void CPreviewDlg2::LoadPreview()
{
    // Freed first, so a name that is no image leaves the button with its empty frame.
    m_image.Free();
    const QString& path = PreviewedPath();
    if (!IsImageFileName(path)) {
        ClearFields();
    } else if (m_image.Load(path) && !m_image.GetBitmap().isNull()) {
        int width = 0, height = 0;
        m_image.GetSize(width, height);
        m_fields[0]->setText(QStringLiteral("Width: %1 pixels").arg(width));
        m_fields[1]->setText(QStringLiteral("Height: %1 pixels").arg(height));
        m_fields[2]->setText(QStringLiteral("Colors: %1 bits").arg(ColorDepth(m_image)));
        m_fields[3]->setText(QStringLiteral("Size: %1 bytes").arg(QFileInfo(path).size()));
    } else {
        // A damaged picture shows nothing rather than the last one's figures.
        m_image.Free();
        PreviewedPath().clear();
        ClearFields();
    }
    m_button->update();
}

void CPreviewDlg2::ClearFields()
{
    for (QLabel* field : m_fields)
        field->clear();
}

void CPreviewDlg2::OnShowPreview(bool checked)
{
    ShowPreview() = checked;
    if (checked) {
        OnFileChange(m_current);
        return;
    }
    PreviewedPath().clear();
    m_image.Free();
    m_button->update();
    ClearFields();
}

void CPreviewDlg2::accept()
{
    // Only the preview's record is cleared; GetPathName asks the dialog for its selection and
    // still finds the chosen file.
    PreviewedPath().clear();
    QFileDialog::accept();
}
