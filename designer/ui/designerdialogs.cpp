/*
 * Runs the designer's small modal dialogs: number pairs, a preview notice and the page's
 * properties. Each works on its own copy of the values and takes the input over only in accept(),
 * so a cancel changes nothing outside. The pair dialogs share one base that checks both numbers,
 * while the page dialog writes its whole copy back to the document at once. Files picked there are
 * first turned into links relative to the page.
 */
#include "designer/ui/designerdialogs.h"
#include "designer/designer_ids.h"
#include "designer/ui/ceditdoc.h"

#include "editor/htmlgenerators.h"
#include "foundation/ui/bmpbtn.h"
#include "platform/prompt.h"
#include "platform/ui/dialogbuttons.h"
#include "platform/ui/named.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The chosen file as the page links it: relative to the page's folder.
QString LinkFromPage(const QString& pagePath, const QString& file)
{
    // The closing slash marks the path as a folder; a page without a path has no folder.
    const QString folder = pagePath.isEmpty() ? QString() : QFileInfo(pagePath).absolutePath() + QLatin1Char('/');
    // Registered generators decide the link whenever there are any; the line below is only the
    // fallback.
    if (IHtmlGenerators* generators = GetHtmlGenerators())
        return generators->ResolveResourcePath(folder, file);
    // For a page in /site/a, the file /site/img/x.gif becomes ../img/x.gif. Without a page folder
    // the full path stays, with forward slashes.
    return folder.isEmpty() ? QDir::fromNativeSeparators(file) : QDir(folder).relativeFilePath(file);
}
}

// Both numbers share the one limit, which is itself allowed, and 0 is the lower end.
CPairDlg::CPairDlg(int dialogId, const QString& caption, int xId, int yId, int limit, QWidget* parent)
    : QDialog(parent), m_nLimit(limit)
{
    setObjectName(QString::number(dialogId));
    setWindowTitle(caption);
    m_x = platform::Named(new QLineEdit(this), xId);
    m_y = platform::Named(new QLineEdit(this), yId);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&X:"), m_x);
    form->addRow(QStringLiteral("&Y:"), m_y);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(platform::MakeOkCancelButtons(this));
}

int CPairDlg::DoModal()
{
    // The fields are filled here and not in the constructor, so callers set m_nX and m_nY before
    // this call, and a dialog shown again starts from its latest values.
    m_x->setText(QString::number(m_nX));
    m_y->setText(QString::number(m_nY));
    m_x->setFocus();
    m_x->selectAll();
    return platform::Prompt().ExecDialog(*this);
}

void CPairDlg::accept()
{
    // Both fields are checked before either number is stored, so a bad Y never leaves a new X
    // behind.
    for (QLineEdit* edit : {m_x, m_y}) {
        bool ok = false;
        // Conversion fails on empty text, on letters and on numbers too large for an int, while
        // surrounding blanks are accepted. With a limit of 50, "50" and " 7 " pass, but "51", "-1"
        // and "" do not.
        const int value = edit->text().trimmed().toInt(&ok);
        if (!ok || value < 0 || value > m_nLimit) {
            platform::MessageBox(QStringLiteral("Please enter an integer between 0 and %1.").arg(m_nLimit),
                                 MB_OK | MB_ICONEXCLAMATION);
            edit->setFocus();
            edit->selectAll();
            // Leaving without the base accept() keeps the dialog open, with the wrong entry
            // selected for retyping.
            return;
        }
    }
    m_nX = m_x->text().trimmed().toInt();
    m_nY = m_y->text().trimmed().toInt();
    QDialog::accept();
}

CNudgeDlg::CNudgeDlg(QWidget* parent)
    : CPairDlg(IDD, QStringLiteral("Nudge Element"), IDC_X, IDC_Y, kLimit, parent)
{
}

CAlignDlg::CAlignDlg(QWidget* parent)
    : CPairDlg(IDD, QStringLiteral("Set Grid Cell Size"), IDC_X, IDC_Y, kLimit, parent)
{
}

CQuickMsg::CQuickMsg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("Quick Preview"));
    auto* button = platform::Named(new QPushButton(QStringLiteral("Continue editing"), this), IDOK);
    // As the default button it also answers to Enter.
    button->setDefault(true);
    connect(button, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(button);
    // Wide enough for its caption beside the title bar's buttons.
    layout->addStrut(fontMetrics().horizontalAdvance(windowTitle()) + 4 * fontMetrics().height() + 40);
}

int CQuickMsg::DoModal() { return platform::Prompt().ExecDialog(*this); }

void CQuickMsg::showEvent(QShowEvent* event)
{
    // A dialog is placed in screen coordinates, so the owner's corner is mapped first: an owner
    // whose inner area starts at (100, 200) gives (160, 260). Without an owner the usual placement
    // applies.
    if (QWidget* owner = parentWidget())
        move(owner->mapToGlobal(QPoint(0, 0)) + QPoint(60, 60));
    QDialog::showEvent(event);
}

// The dialog edits m_props, a copy of the document's properties, or default ones when there is no
// document. The page path is needed only for browsing, to find the start folder and to make links
// relative.
CPagePropsDlg::CPagePropsDlg(CCEditDoc* doc, QWidget* view, const QString& pagePath)
    : QDialog(view), m_doc(doc), m_strPagePath(pagePath), m_props(doc ? doc->PageProperties() : CPageProperties())
{
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("Page Properties"));
    m_title = platform::Named(new QLineEdit(this), IDC_TITLE);
    m_description = platform::Named(new QLineEdit(this), IDC_DESCRIPTION);
    m_keywords = platform::Named(new QLineEdit(this), IDC_KEYWORDS);
    m_sound = platform::Named(new QLineEdit(this), IDC_SOUND);
    m_image = platform::Named(new QLineEdit(this), IDC_IMAGE);
    m_loop = platform::Named(new QCheckBox(QStringLiteral("Loop"), this), IDC_LOOP);
    m_moveable = platform::Named(new QCheckBox(QStringLiteral("Moveable"), this), IDC_MOVEABLE);
    auto* soundBrowse = platform::Named(new QPushButton(QStringLiteral("..."), this), IDC_SOUND_BROWSE);
    auto* imageBrowse = platform::Named(new QPushButton(QStringLiteral("..."), this), IDC_IMAGE_BROWSE);
    connect(soundBrowse, &QPushButton::clicked, this, &CPagePropsDlg::BrowseSound);
    connect(imageBrowse, &QPushButton::clicked, this, &CPagePropsDlg::BrowseImage);

    m_title->setText(m_props.m_strTitle);
    m_description->setText(m_props.m_strDescription);
    m_keywords->setText(m_props.m_strKeywords);
    m_sound->setText(m_props.m_strBackgroundSound);
    m_image->setText(m_props.m_strBackgroundPicture);
    m_loop->setChecked(m_props.m_bSoundLoops != 0);
    m_moveable->setChecked(m_props.m_bBackgroundScrolls != 0);
    // From here on each button carries its own colour, and accept() reads it back from there;
    // m_props is not updated while the user picks.
    m_backColor = MakeColorButton(IDC_BACK_COLOR, m_props.m_clrBackground);
    m_linkColor = MakeColorButton(IDC_LINK_COLOR, m_props.m_clrLink);
    m_visitedColor = MakeColorButton(IDC_VISITED_COLOR, m_props.m_clrVisitedLink);
    m_activeColor = MakeColorButton(IDC_ACTIVE_COLOR, m_props.m_clrActiveLink);

    auto* grid = new QGridLayout;
    int row = 0;
    // Adds a labelled line and moves row on. Since row is shared by reference, these calls and the
    // two check boxes placed by hand must stay in display order.
    auto addRow = [&](const QString& label, QWidget* field, QWidget* extra = nullptr) {
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(field, row, 1);
        if (extra)
            grid->addWidget(extra, row, 2);
        ++row;
    };
    addRow(QStringLiteral("Title"), m_title);
    addRow(QStringLiteral("Description"), m_description);
    addRow(QStringLiteral("Keywords"), m_keywords);
    addRow(QStringLiteral("Background sound"), m_sound, soundBrowse);
    // The check box has no label of its own line and sits in the field column, right below the
    // sound it belongs to.
    grid->addWidget(m_loop, row++, 1);
    addRow(QStringLiteral("Background image"), m_image, imageBrowse);
    grid->addWidget(m_moveable, row++, 1);
    addRow(QStringLiteral("Background color"), m_backColor);
    addRow(QStringLiteral("Link color"), m_linkColor);
    addRow(QStringLiteral("Visited link color"), m_visitedColor);
    addRow(QStringLiteral("Active link color"), m_activeColor);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(platform::MakeOkCancelButtons(this));
    m_title->setFocus();
}

CBmpBtn* CPagePropsDlg::MakeColorButton(int id, COLORREF color)
{
    auto* button = new CBmpBtn(id, QStringLiteral("C: ~L:1~"), this);
    SetButtonColorCode(*button, color);
    button->setMinimumSize(48, 20);
    // The button is captured by value as a pointer, which stays valid because the button is a
    // child of this dialog.
    connect(button, &QAbstractButton::clicked, this, [button] { ChooseButtonColor(*button); });
    return button;
}

int CPagePropsDlg::DoModal() { return platform::Prompt().ExecDialog(*this); }

void CPagePropsDlg::BrowseSound()
{
    IHtmlGenerators* generators = GetHtmlGenerators();
    QString link;
    // Generators that provide the sound command bring their own selection, and its result is used
    // as the link unchanged. The plain file dialog gives a file path instead, which still has to
    // be made relative to the page.
    if (generators && generators->Provides(designer::ID_INSERT_SOUND)) {
        link = generators->SelectMediaFile(IHtmlGenerators::Sound, this, m_strPagePath);
    } else {
        const QString file = platform::Prompt().GetOpenFileName(
            QStringLiteral("Select Sound File"), QFileInfo(m_strPagePath).absolutePath(),
            QStringLiteral("Sound Files (*.wav *.au *.mid *.aiff *.aif *.mod *.mpg *.mpeg *.mp3 *.mp2);;"
                           "All Files (*)"));
        if (!file.isEmpty())
            link = LinkFromPage(m_strPagePath, file);
    }
    // An empty link, as after a cancelled file dialog, keeps the text already in the field.
    if (!link.isEmpty())
        m_sound->setText(link);
}

void CPagePropsDlg::BrowseImage()
{
    const QString file = platform::Prompt().GetOpenFileName(
        QStringLiteral("Select Image File"), QFileInfo(m_strPagePath).absolutePath(),
        QStringLiteral("Image Files (*.jpg *.jpeg *.tga *.gif);;All Files (*)"));
    if (file.isEmpty())
        return;
    // Unlike a sound, an image comes from the plain file dialog in every case, so the path is
    // always converted. An empty result leaves the field unchanged.
    const QString link = LinkFromPage(m_strPagePath, file);
    if (!link.isEmpty())
        m_image->setText(link);
}

void CPagePropsDlg::accept()
{
    // Texts are taken as typed, without trimming or a check that the linked files exist.
    m_props.m_strTitle = m_title->text();
    m_props.m_strDescription = m_description->text();
    m_props.m_strKeywords = m_keywords->text();
    m_props.m_strBackgroundSound = m_sound->text();
    m_props.m_bBackgroundScrolls = m_moveable->isChecked() ? 1 : 0;
    m_props.m_strBackgroundPicture = m_image->text();
    m_props.m_bSoundLoops = m_loop->isChecked() ? 1 : 0;
    m_props.m_clrBackground = GetButtonColor(*m_backColor);
    m_props.m_clrLink = GetButtonColor(*m_linkColor);
    m_props.m_clrVisitedLink = GetButtonColor(*m_visitedColor);
    m_props.m_clrActiveLink = GetButtonColor(*m_activeColor);
    // The whole copy is assigned in one step, so a property without a field here keeps the value
    // it had when the dialog was built. This comes before the base accept(), so the document is up
    // to date once DoModal() returns.
    if (m_doc)
        m_doc->PageProperties() = m_props;
    QDialog::accept();
}
