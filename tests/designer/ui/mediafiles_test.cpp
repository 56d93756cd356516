// Choosing media files for a page: the file choosers, the Resource Wizard for a
// file outside the resource folder (its choices, its folder buttons, a failed
// copy) and the Media Options dialog's markup.
#include "designer/elementdlg_ids.h"
#include "designer/markuphelpers.h"
#include "designer/ui/mediafiles.h"
#include "picturedialog.h"
#include "support/controlbyid.h"
#include "support/fakeprompt.h"
#include "support/testenv.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace elementdlg;

namespace {

// The result is reset before the click, so a dialog that refuses OK counts as cancelled and an
// older result cannot pass for an answer.
int PressOk(QDialog& d)
{
    d.setResult(QDialog::Rejected);
    QTest::mouseClick(Child<QPushButton>(d, IDOK), Qt::LeftButton);
    return d.result() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void Type(QDialog& d, int id, const QString& text)
{
    QLineEdit* edit = Child<QLineEdit>(d, id);
    edit->selectAll();
    // Deleting the selected text here makes an empty text clear the field, which typing no keys
    // would not do.
    edit->del();
    QTest::keyClicks(edit, text);
}

// Gives each test a temporary tree with a site folder, which holds the page and serves as its
// resource folder, and a pics folder beside it. A file in pics is therefore outside the resources
// and brings up the wizard.
class MediaFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no files are written to an
        // invalid folder.
        ASSERT_TRUE(m_dir.isValid());
        m_site = m_dir.path() + QStringLiteral("/site");
        QDir().mkpath(m_site);
        // Only a path: the page is not created, since links need just its folder.
        m_page = m_site + QStringLiteral("/index.htm");
        m_outside = m_dir.path() + QStringLiteral("/pics/a.gif");
        QDir().mkpath(m_dir.path() + QStringLiteral("/pics"));
        testenv::WriteFile(m_outside, "GIF89a");
        // The last media file is kept globally, so it is cleared to keep one test's choice out of
        // the next.
        GetLastMediaFile()->clear();
    }

    // Removed with its contents when the fixture is destroyed, including any copies made by the
    // wizard.
    QTemporaryDir m_dir;
    QString m_site, m_page, m_outside;
};

} // namespace

TEST_F(MediaFiles, ChoosersAskWithTheirTitleAndLinkTheFile)
{
    const struct {
        // A function pointer carries no default arguments, so the loop passes the third one, the
        // starting folder, explicitly.
        QString (*choose)(QWidget*, const QString&, const QString&);
        const char* title;
    } choosers[] = {
        {SelectImageFile, "Select Image File"}, {SelectSoundFile, "Select Sound File"},
        {SelectVideoFile, "Select Video File"}, {SelectShockwaveFile, "Select Shockwave File"},
        {SelectFlashFile, "Select Flash File"},
    };
    const QString inside = m_site + QStringLiteral("/snd/x.wav");
    QDir().mkpath(m_site + QStringLiteral("/snd"));
    ASSERT_TRUE(testenv::WriteFile(inside, "RIFF"));
    for (const auto& c : choosers) {
        // A new prompt for each turn, so the counts of titles and shown dialogs below belong to
        // one chooser.
        CFakePrompt prompt;
        // Both kinds of answer are prepared because the image chooser uses the picture dialog
        // while the others take a plain file answer.
        prompt.fileAnswers.enqueue(inside);
        AnswerPictureDialog(prompt, inside);
        // A file in a subfolder is linked with a leading "./", unlike one directly in the page's
        // folder, which is linked by its bare name.
        EXPECT_EQ(c.choose(nullptr, m_page, QString()), QStringLiteral("./snd/x.wav")) << c.title;
        ASSERT_EQ(prompt.fileDialogTitles.size(), 1);
        EXPECT_EQ(prompt.fileDialogTitles[0], QString::fromLatin1(c.title));
        EXPECT_EQ(prompt.lastFolders.value(0), m_site); // the resource folder
        EXPECT_EQ(*GetLastMediaFile(), inside);
        EXPECT_FALSE(prompt.dialogsShown.contains(QString::number(IDD_MEDIA_CHOICE))); // inside: no wizard
    }
    // Cancel in the file dialog: no link, the last media file unchanged.
    CFakePrompt prompt;
    // An empty file answer stands for Cancel.
    prompt.fileAnswers.enqueue(QString());
    EXPECT_TRUE(SelectSoundFile(nullptr, m_page, QStringLiteral("/tmp")).isEmpty());
    // A starting folder passed by the caller is used in place of the resource folder.
    EXPECT_EQ(prompt.lastFolders.value(0), QStringLiteral("/tmp"));
    EXPECT_EQ(*GetLastMediaFile(), inside);
}

TEST_F(MediaFiles, TheGivenLastPathIsTakenWithoutAsking)
{
    CFakePrompt prompt;
    // The file need not exist: the path is only turned into a link, and no copy is wanted for a
    // file inside the folder.
    QString last = m_site + QStringLiteral("/b.gif");
    EXPECT_EQ(SelectMediaFile(nullptr, m_site, QStringLiteral("gif"), QStringLiteral("t"), QStringLiteral("All|*.*||"),
                              QString(), &last),
              QStringLiteral("b.gif"));
    EXPECT_TRUE(prompt.fileDialogTitles.isEmpty());
    // The path is still recorded as the last media file, although no dialog was shown.
    EXPECT_EQ(*GetLastMediaFile(), last);
}

TEST_F(MediaFiles, TheWizardCopiesIntoTheDocumentFolder)
{
    CFakePrompt prompt;
    prompt.dialogHandlers[QString::number(IDD_MEDIA_CHOICE)] = [&](QDialog& d) {
        // Both folders start as the site folder and copying to the document folder is preselected,
        // so a plain OK puts the file beside the page.
        EXPECT_EQ(Child<QLineEdit>(d, IDC_DOCUMENT_FOLDER)->text(), m_site);
        EXPECT_EQ(Child<QLineEdit>(d, IDC_SELECTED_FOLDER)->text(), m_site);
        EXPECT_TRUE(Child<QRadioButton>(d, IDC_COPY_DOCUMENT)->isChecked());
        EXPECT_TRUE(Child<QRadioButton>(d, IDC_RELATIVE)->isEnabled());
        return PressOk(d);
    };
    AnswerPictureDialog(prompt, m_outside);
    // The link is to the copy, so it is the bare name and not a path into pics.
    EXPECT_EQ(SelectImageFile(nullptr, m_page), QStringLiteral("a.gif"));
    EXPECT_EQ(testenv::ReadFile(m_site + QStringLiteral("/a.gif")), QByteArray("GIF89a"));
    // The original is remembered, not its copy.
    EXPECT_EQ(*GetLastMediaFile(), m_outside);
}

TEST_F(MediaFiles, TheWizardsFolderButtonsChooseTheirOption)
{
    const QString chosen = m_site + QStringLiteral("/media");
    QDir().mkpath(chosen);
    CFakePrompt prompt;
    prompt.dialogHandlers[QString::number(IDD_MEDIA_CHOICE)] = [&](QDialog& d) {
        // Another option is picked first, so the check after browsing shows that the folder button
        // itself switched the choice.
        QTest::mouseClick(Child<QRadioButton>(d, IDC_ABSOLUTE), Qt::LeftButton);
        // Queued just before the click that uses it; the folder chooser takes its answer from the
        // same queue as the file dialogs.
        prompt.fileAnswers.enqueue(chosen);
        QTest::mouseClick(Child<QPushButton>(d, IDC_BROWSE_SELECTED), Qt::LeftButton);
        EXPECT_TRUE(Child<QRadioButton>(d, IDC_COPY_SELECTED)->isChecked());
        EXPECT_EQ(Child<QLineEdit>(d, IDC_SELECTED_FOLDER)->text(), chosen);
        // The document folder's button: Cancel changes nothing.
        prompt.fileAnswers.enqueue(QString());
        // A cancelled chooser must leave both the option and the folder alone, so the copy still
        // goes to the folder chosen before.
        QTest::mouseClick(Child<QPushButton>(d, IDC_BROWSE_DOCUMENT), Qt::LeftButton);
        EXPECT_TRUE(Child<QRadioButton>(d, IDC_COPY_SELECTED)->isChecked());
        return PressOk(d);
    };
    // The chosen folder lies below the site, hence the link "./media/a.gif" to the copy.
    EXPECT_EQ(ResolveResourcePath(m_site, m_outside), QStringLiteral("./media/a.gif"));
    EXPECT_TRUE(QFileInfo::exists(chosen + QStringLiteral("/a.gif")));
    // The order follows the clicks: the selected folder's button first, then the document
    // folder's.
    EXPECT_EQ(prompt.fileDialogTitles, QStringList({QStringLiteral("Select Destination Folder"),
                                                    QStringLiteral("Select Resources Folder")}));
}

TEST_F(MediaFiles, TheWizardsOtherAnswers)
{
    const struct {
        int button;
        bool ok;
        QString link;
    } cases[] = {
        {IDC_ABSOLUTE, true, QStringLiteral("file://") + m_outside},
        {IDC_RELATIVE, true, QStringLiteral("../pics/a.gif")},
        {IDC_RELATIVE, false, QString()},
    };
    for (const auto& c : cases) {
        CFakePrompt prompt;
        prompt.dialogHandlers[QString::number(IDD_MEDIA_CHOICE)] = [&](QDialog& d) {
            QTest::mouseClick(Child<QRadioButton>(d, c.button), Qt::LeftButton);
            // For the cancelled case the handler returns the answer without pressing a button.
            return c.ok ? PressOk(d) : IDCANCEL;
        };
        EXPECT_EQ(ResolveResourcePath(m_site, m_outside), c.link) << c.button;
        // These choices link to the file where it is, so no copy may appear in the site folder.
        EXPECT_FALSE(QFileInfo::exists(m_site + QStringLiteral("/a.gif")));
    }
}

TEST_F(MediaFiles, AFailedCopyIsReportedAndGivesNoLink)
{
    CFakePrompt prompt;
    // This folder is not created, which is what makes the copy fail.
    const QString missing = m_dir.path() + QStringLiteral("/gone");
    prompt.dialogHandlers[QString::number(IDD_MEDIA_CHOICE)] = [&](QDialog& d) {
        QTest::mouseClick(Child<QRadioButton>(d, IDC_COPY_SELECTED), Qt::LeftButton);
        Type(d, IDC_SELECTED_FOLDER, missing);
        return PressOk(d);
    };
    // After a failed copy the result is empty; it does not fall back to a link to the original
    // file.
    EXPECT_TRUE(ResolveResourcePath(m_site, m_outside).isEmpty());
    ASSERT_EQ(prompt.messages.size(), 1);
    // The message names the full destination, folder and file name, so the user can tell what
    // could not be written.
    EXPECT_TRUE(prompt.messages[0].text.contains(missing + QStringLiteral("/a.gif")));
}

TEST_F(MediaFiles, MediaOptionsGiveTheElement)
{
    CFakePrompt prompt;
    prompt.dialogHandlers[QString::number(IDD_MEDIA_OPTIONS)] = [&](QDialog& d) {
        // The name starts as the link itself, and replacing it below changes only the id: the
        // FileName parameter keeps the link.
        EXPECT_EQ(Child<QLineEdit>(d, IDC_MEDIA_NAME)->text(), QStringLiteral("snd/a.wav"));
        EXPECT_EQ(Child<QLineEdit>(d, IDC_MEDIA_SOURCE)->text(), QStringLiteral("snd/a.wav"));
        Type(d, IDC_MEDIA_NAME, QStringLiteral("tune"));
        // An emptied play count still gives a PlayCount of 1 in the markup.
        Type(d, IDC_PLAY_COUNT, QString());
        // Mute and auto start begin unchecked, so these clicks turn them on. The remaining true
        // parameters come from boxes that are left as they open.
        QTest::mouseClick(Child<QCheckBox>(d, IDC_MUTE), Qt::LeftButton);
        QTest::mouseClick(Child<QCheckBox>(d, IDC_AUTO_START), Qt::LeftButton);
        return PressOk(d);
    };
    EXPECT_EQ(GetMediaHTML(QStringLiteral("snd/a.wav")).toStdString(),
              "<object align=left classid=CLSID:22D6F312-B0F6-11D0-94AB-0080C74C7E95 id=\"tune\">\r\n"
              "<param name=\"FileName\" value=\"snd/a.wav\">\r\n"
              "<param name=\"AutoRewind\" value=\"true\">\r\n"
              "<param name=\"AutoStart\" value=\"true\">\r\n"
              "<param name=\"ClickToPlay\" value=\"true\">\r\n"
              "<param name=\"Mute\" value=\"true\">\r\n"
              "<param name=\"ShowControls\" value=\"true\">\r\n"
              "<param name=\"ShowDisplay\" value=\"true\">\r\n"
              "<param name=\"ShowTracker\" value=\"true\">\r\n"
              "<param name=\"PlayCount\" value=\"1\">\r\n"
              "</object>");
}

TEST_F(MediaFiles, EmbedDisablesTheObjectOnlyControls)
{
    CFakePrompt prompt;
    prompt.dialogHandlers[QString::number(IDD_MEDIA_OPTIONS)] = [&](QDialog& d) {
        // These settings are used by the object element only, so they are disabled while the embed
        // form is chosen.
        const int objectOnly[] = {IDC_AUTO_REWIND, IDC_CLICK_TO_PLAY, IDC_SHOW_CONTROLS,
                                  IDC_MUTE,        IDC_SHOW_TRACKER,  IDC_PLAY_COUNT};
        QTest::mouseClick(Child<QCheckBox>(d, IDC_EMBED), Qt::LeftButton);
        for (int id : objectOnly)
            EXPECT_FALSE(Child<QWidget>(d, id)->isEnabled()) << id;
        EXPECT_TRUE(Child<QWidget>(d, IDC_SHOW_DISPLAY)->isEnabled());
        // Clearing the box must enable the controls again; it is then checked once more, because
        // the markup below is the embed form.
        QTest::mouseClick(Child<QCheckBox>(d, IDC_EMBED), Qt::LeftButton);
        EXPECT_TRUE(Child<QWidget>(d, IDC_MUTE)->isEnabled());
        QTest::mouseClick(Child<QCheckBox>(d, IDC_EMBED), Qt::LeftButton);
        // The display box stays usable for the embed form. The expected markup has
        // ShowControls="false" although the controls box is disabled and was not clicked.
        QTest::mouseClick(Child<QCheckBox>(d, IDC_SHOW_DISPLAY), Qt::LeftButton);
        Type(d, IDC_MEDIA_WIDTH, QStringLiteral("320"));
        return PressOk(d);
    };
    // Only the & is escaped in the source, the blank stays. Auto start was left unchecked and is
    // written as false.
    EXPECT_EQ(GetMediaHTML(QStringLiteral("a b&c.wav")).toStdString(),
              "<embed src=\"a b&amp;c.wav\" autostart=\"false\" ShowControls=\"false\" width=\"320\">");

    // Replaces the handler above with a cancelling one; the markup must then be empty.
    prompt.dialogHandlers[QString::number(IDD_MEDIA_OPTIONS)] = [](QDialog&) { return IDCANCEL; };
    EXPECT_TRUE(GetMediaHTML(QStringLiteral("a.wav")).isEmpty());
}
