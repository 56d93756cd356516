/*
 * Builds the whole About box in its constructor, as one column of labels, two links and an OK
 * button. The widgets get the dialog as their parent, so Qt deletes them with it, and m_web and
 * m_mail must not be deleted separately.
 */
#include "shell/ui/aboutdlg.h"
#include "shell/shell_ids.h"

#include "foundation/ui/linklabel.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A blue, underlined link with the pointing hand whose target is its own text.
CLinkLabel* MakeLink(const QString& text, int id, QWidget* parent)
{
    auto* label = new CLinkLabel(id, text, parent);
    label->SetLink(true).SetUnderline(true).SetTextColor(RGB(0, 0, 255)).SetLinkCursor(Qt::PointingHandCursor);
    return label;
}
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    // Object names here are numbers written as text, so a lookup by name must use the decimal form
    // of the id.
    setObjectName(QString::number(IDD_ABOUTBOX));
    setWindowTitle(QStringLiteral("About Quarn"));
    auto* layout = new QVBoxLayout(this);
    // The bold tag makes QLabel treat the text as rich text, so a "<" in the version would be read
    // as markup too. The version is read once, so it must be set before the box is made.
    auto* title = new QLabel(QStringLiteral("<b>Quarn</b> %1").arg(QCoreApplication::applicationVersion()), this);
    layout->addWidget(title);
    layout->addWidget(new QLabel(QStringLiteral("An editor for web developers, by Ostrany."), this));
    layout->addWidget(new QLabel(QStringLiteral("Built with Qt, QScintilla, SpiderMonkey, Xerces-C, HTML Tidy, "
                                                "Artistic Style, Hunspell, libjpeg, libtiff, libpng and zlib."),
                                 this));
    const QString web = QStringLiteral("https://ostrany.invalid/quarn");
    const QString mail = QStringLiteral("quarn@ostrany.invalid");
    m_web = MakeLink(web, IDC_ABOUT_WEB, this);
    m_mail = MakeLink(mail, IDC_ABOUT_MAIL, this);
    layout->addWidget(m_web);
    layout->addWidget(m_mail);
    // exec() returns Rejected for OK as well, so a caller cannot tell how the box was closed.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    // OK closes the box the same way Cancel does.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::reject);
    layout->addWidget(buttons);
}
