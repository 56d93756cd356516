#pragma once
// The image file-open dialog: the file dialog with a preview of the selected
// picture, its size and colour depth, and a "Show Preview" box whose state, like
// the previewed path, lasts for the whole run.
#include "foundation/ui/bmp.h"

#include <QAbstractButton>
#include <QFileDialog>

class QCheckBox;
class QLabel;

namespace insdlg {
constexpr int IDD_IMAGE_FILE_DIALOG = 5000;
constexpr int IDC_PREVIEW_BUTTON = 5001;
constexpr int IDC_PREVIEW_WIDTH = 5002;
constexpr int IDC_PREVIEW_HEIGHT = 5003;
constexpr int IDC_PREVIEW_DEPTH = 5004;
constexpr int IDC_PREVIEW_FILE_SIZE = 5005;
constexpr int IDC_SHOW_PREVIEW = 5006;
} // namespace insdlg

// The owner-drawn preview button: the loaded picture scaled over it.
class CPreviewButton : public QAbstractButton {
    Q_OBJECT
public:
    CPreviewButton(CBmp* image, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CBmp* m_image;
};

class CPreviewDlg2 : public QFileDialog {
    Q_OBJECT
public:
    // filter in the dialogs' own form ("Images (*.jpg *.gif);;All Files (*)").
    CPreviewDlg2(bool open, const QString& defaultExtension, const QString& fileName, const QString& filter,
                 QWidget* parent = nullptr);
    int DoModal();
    // After OK the chosen file's full path.
    QString GetPathName() const;

    // The previewed path and whether Show Preview is checked, for the whole run.
    static QString& PreviewedPath();
    static bool& ShowPreview();

    void accept() override;

private:
    void OnFileChange(const QString& path);
    void OnShowPreview(bool checked);
    void LoadPreview();
    void ClearFields();

    CBmp m_image;
    CPreviewButton* m_button;
    QLabel* m_fields[4];
    QCheckBox* m_show;
    QString m_current; // the file the dialog has selected
};
