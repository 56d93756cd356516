#pragma once
// "Insert Image": a picture source with its img attributes and a preview; the
// picture preview control and the scaled drawing it uses.
#include "foundation/ui/bmp.h"

#include <QByteArray>
#include <QDialog>
#include <QFrame>

class QComboBox;
class QLineEdit;

namespace insdlg {
constexpr int IDD_INSERT_IMAGE = 177;
constexpr int IDC_IMAGE_PREVIEW = 1084;
constexpr int IDC_IMAGE_ALIGN = 1116;
constexpr int IDC_IMAGE_SOURCE = 1114;
constexpr int IDC_IMAGE_BROWSE = 1113;
constexpr int IDC_IMAGE_ALT = 1003;
constexpr int IDC_IMAGE_BORDER = 1039;
constexpr int IDC_IMAGE_HSPACE = 1119;
constexpr int IDC_IMAGE_VSPACE = 1118;
constexpr int IDC_IMAGE_WIDTH = 1120;
constexpr int IDC_IMAGE_HEIGHT = 1121;
} // namespace insdlg

// Draws the image object's picture stretched over the whole window.
void DrawImageScaled(CBmp& image, QWidget* window);

// A static control that shows one picture file scaled into its whole area.
class CStaticPreview : public QFrame {
    Q_OBJECT
public:
    explicit CStaticPreview(QWidget* parent = nullptr);
    // Stores the path and loads the picture; false when it does not load.
    bool SetPath(const QString& path);
    const QString& GetPath() const { return m_path; }
    CBmp& Image() { return m_image; }
    bool HasPicture() const { return !m_image.GetBitmap().isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_path;
    CBmp m_image;
};

class CInsImageDlg : public QDialog {
    Q_OBJECT
public:
    CInsImageDlg(QWidget* parent, const QString& pagePath);
    // Before DoModal: the source text and the full path of a picture to show.
    void SetSource(const QString& source);
    void SetPreviewPath(const QString& path) { m_previewPath = path; }
    int DoModal();
    // After OK the img element.
    const QByteArray& GetHTML() const { return m_html; }
    void accept() override;

private:
    void ShowPicture(const QString& path);
    void OnBrowse();

    QString m_pagePath;
    QString m_previewPath;
    QByteArray m_html;
    CStaticPreview* m_preview;
    QComboBox* m_align;
    QLineEdit* m_source;
    QLineEdit* m_alt;
    QLineEdit* m_border;
    QLineEdit* m_hspace;
    QLineEdit* m_vspace;
    QLineEdit* m_width;
    QLineEdit* m_height;
};

// The Insert Image dialog for the page; its markup after OK, empty after Cancel.
QByteArray GetImageHTML(QWidget* parent, const QString& pagePath);
