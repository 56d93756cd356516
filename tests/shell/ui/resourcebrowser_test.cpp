// The Resource Manager in the running frame: Ctrl+R shows and hides it, the tree
// lists a fixture of images, sounds, pages and scripts, selecting a file previews
// it, Insert puts the image into a real code window with a path relative to the
// page, and its place and visibility come back with the workspace.
#include "shell/shell_ids.h"
#include "shell/ui/editmdiapp.h"
#include "shell/ui/mainframe.h"
#include "shell/ui/resourcebrowser.h"
#include "shell/ui/toolwindowplace.h"
#include "shell/ui/shelltest.h"

#include "editor/ui/scintilladoc.h"
#include "editor/ui/scintillamdiview.h"
#include "foundation/settings/appsettings.h"
#include "foundation/app/sessionstate.h"
#include "foundation/ui/bmpbtn.h"
#include "platform/afxres.h"
#include "platform/ui/desktopopen.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/document.h"
#include "support/controlbyid.h"
#include "support/fakeprompt.h"
#include "support/testenv.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QImage>
#include <QLineEdit>
#include "foundation/ui/mediamodule.h"
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {
class ResourceBrowserInFrame : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        CEditMDIApp::CodeEditorClasses() = {[] { return new CScintillaMDIDoc; }, [] { return new CScintillaMDIView; }};
        platform::SetDesktopOpener([this](const QString& target) {
            m_desktop << target;
            return true;
        });
        QDir().mkpath(testenv::AppFolder() + "Projects");
        m_site = QDir(m_dir.path()).canonicalPath() + "/site";
        QDir().mkpath(m_site + "/img");
        QDir().mkpath(m_site + "/media/pics.gif");
        testenv::WriteFile(m_site + "/index.html", "<html><body>\n</body></html>\n");
        QImage logo(8, 6, QImage::Format_RGB32);
        logo.fill(Qt::red);
        ASSERT_TRUE(logo.save(m_site + "/img/logo.PNG", "PNG"));
        ASSERT_TRUE(logo.save(m_site + "/img/mark.png", "PNG"));
        testenv::WriteFile(m_site + "/media/song.wav", QByteArray("RIFF") + QByteArray(40, '\0'));
        testenv::WriteFile(m_site + "/media/page.html", "<p>x</p>\n");
        testenv::WriteFile(m_site + "/media/a.js", "var a;\n");
        testenv::WriteFile(m_site + "/media/notes.txt", "n\n");
        QFile::link(m_site + "/img/logo.PNG", m_site + "/media/logo-link.png");
        testenv::WriteFile(m_site + "/media/tool.desktop", "[Desktop Entry]\nType=Application\nExec=x\n");
    }
    void Start()
    {
        SetStartupDone(false);
        m_app = std::make_unique<CEditMDIApp>();
        ASSERT_TRUE(m_app->InitInstance({}));
        m_frame = m_app->GetMainFrame();
        m_frame->show();
        m_rm = qobject_cast<CResourceBrowser*>(m_frame->GetOwnedWindow(IDD_RESOURCE_MANAGER));
        ASSERT_NE(m_rm, nullptr);
        // The start-up work (timer 277) restores the window as it was.
        QTRY_VERIFY(IsStartupDone());
        // The first start's welcome page went to the desktop.
        m_desktop.clear();
        m_prompt.messages.clear();
    }
    void Stop()
    {
        EndProgram(m_app);
        m_rm = nullptr;
    }
    void TearDown() override
    {
        if (m_app)
            Stop();
        platform::SetDesktopOpener({});
        CEditMDIApp::CodeEditorClasses() = {};
        QDir(testenv::AppFolder() + "Projects").removeRecursively();
    }
    CScintillaMDIView* ActiveCodeView() { return qobject_cast<CScintillaMDIView*>(m_frame->GetActiveView()); }
    // Waits until the tree has read the folder, then clicks the named entry in it.
    void ClickEntry(const QString& folder, const QString& name)
    {
        QTreeView* tree = m_rm->GetTree();
        QFileSystemModel* model = m_rm->GetModel();
        ASSERT_TRUE(m_rm->SelectPath(folder));
        const QModelIndex parent = model->index(folder);
        QTRY_VERIFY(model->index(folder + "/" + name).isValid() && model->rowCount(parent) > 0);
        const QModelIndex item = model->index(folder + "/" + name);
        tree->scrollTo(item);
        QTRY_VERIFY(tree->visualRect(item).isValid());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(item).center());
        ASSERT_EQ(m_rm->GetSelectedPath(), folder + "/" + name);
    }
    void Click(int id)
    {
        auto* button = Child<QAbstractButton>(*m_rm, id);
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->isEnabled()) << id;
        button->click();
    }

    QTemporaryDir m_dir;
    QString m_site;
    QStringList m_desktop;
    CFakePrompt m_prompt;
    std::unique_ptr<CEditMDIApp> m_app;
    CMainFrame* m_frame = nullptr;
    CResourceBrowser* m_rm = nullptr;
};
}

TEST_F(ResourceBrowserInFrame, InsertsTheSelectedImageIntoTheCodeWindowRelativeToThePage)
{
    Start();
    // A first start shows the window, on the program's Projects folder.
    EXPECT_TRUE(m_rm->isVisible());
    // Beside the main window, or where there is no room, over none of its menus and toolbars.
    EXPECT_EQ(m_rm->size(), QSize(221, 396));
    EXPECT_FALSE(CoversFrameBars(m_rm->geometry(), m_frame));
    EXPECT_EQ(m_rm->GetSelectedPath(), QDir::cleanPath(testenv::AppFolder() + "Projects"));

    // Ctrl+R hides it and shows it again.
    m_frame->activateWindow();
    QTest::keyClick(m_frame, Qt::Key_R, Qt::ControlModifier);
    EXPECT_FALSE(m_rm->isVisible());
    EXPECT_TRUE(m_frame->SendCommand(ID_VIEW_RESOURCE_MANAGER));
    EXPECT_TRUE(m_rm->isVisible());

    ASSERT_NE(m_app->OpenDocumentFile(m_site + "/index.html"), nullptr);
    CScintillaMDIView* view = ActiveCodeView();
    ASSERT_NE(view, nullptr);
    view->GetCtrl().SendScintilla(QsciScintillaBase::SCI_GOTOLINE, 1);

    // The document-folder button shows the page's folder.
    Click(IDC_RES_DOC_FOLDER);
    EXPECT_EQ(m_rm->GetSelectedPath(), m_site);

    ClickEntry(m_site + "/img", "logo.PNG");
    EXPECT_EQ(m_rm->GetSelectedResource(), m_site + "/img/logo.PNG");
    EXPECT_EQ(m_rm->GetPictureLook(), m_site + "/img/logo.PNG");
    EXPECT_TRUE(Child<QWidget>(*m_rm, IDC_RES_PICTURE)->isVisible());
    EXPECT_EQ(m_rm->GetMediaPreview(), nullptr); // no sound or video yet, no player
    Click(IDC_RES_INSERT);
    EXPECT_EQ(view->GetCtrl().GetText(), "<html><body>\n<img src=\"img/logo.PNG\"></body></html>\n");

    // A second image of the same folder: the history holds the folder once.
    ClickEntry(m_site + "/img", "mark.png");
    Click(IDC_RES_INSERT);
    EXPECT_TRUE(view->GetCtrl().GetText().contains("<img src=\"img/mark.png\">"));
    EXPECT_EQ(QStringList(m_rm->GetHistory()), QStringList{m_site + "/img"});

    // Up One Level on the file selects the site's folder.
    Click(IDC_RES_UP);
    EXPECT_EQ(m_rm->GetSelectedPath(), m_site);

    // The history menu takes the tree back to the folder.
    QTimer::singleShot(0, [] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        }
    });
    Click(IDC_RES_HISTORY);
    EXPECT_EQ(m_rm->GetSelectedPath(), m_site + "/img");

    // Without a document, Insert does nothing.
    m_app->GetDocTemplates().first()->GetDocuments().first()->SetModifiedFlag(false);
    EXPECT_TRUE(m_frame->SendCommand(afx::ID_FILE_CLOSE));
    QTRY_VERIFY(m_frame->GetActiveView() == nullptr);
    ClickEntry(m_site + "/img", "logo.PNG");
    Click(IDC_RES_INSERT);
    EXPECT_TRUE(m_prompt.messages.isEmpty());
}

TEST_F(ResourceBrowserInFrame, SelectingAFilePreviewsItByItsType)
{
    Start();
    const QString media = m_site + "/media";

    ClickEntry(media, "song.wav");
    ASSERT_NE(m_rm->GetMediaPreview(), nullptr);
    EXPECT_EQ(m_rm->GetMediaPreview()->Source(), media + "/song.wav");
    EXPECT_TRUE(m_rm->GetMediaWindow()->isVisible());
    EXPECT_FALSE(Child<QWidget>(*m_rm, IDC_RES_PICTURE)->isVisible());
    EXPECT_TRUE(Child<QAbstractButton>(*m_rm, IDC_RES_INSERT)->isEnabled());

    // A page: its picture, no insert; the sound stops.
    ClickEntry(media, "page.html");
    EXPECT_EQ(m_rm->GetPictureLook(), "<BWS");
    EXPECT_TRUE(m_rm->GetMediaPreview()->Source().isEmpty());
    EXPECT_FALSE(m_rm->GetMediaWindow()->isVisible());
    EXPECT_FALSE(Child<QAbstractButton>(*m_rm, IDC_RES_INSERT)->isEnabled());
    EXPECT_TRUE(Child<QAbstractButton>(*m_rm, IDC_RES_OPEN)->isEnabled());

    // A shortcut previews its target.
    ClickEntry(media, "logo-link.png");
    EXPECT_EQ(m_rm->GetSelectedResource(), m_site + "/img/logo.PNG");
    EXPECT_EQ(m_rm->GetPictureLook(), m_site + "/img/logo.PNG");

    // A folder named like an image is no image.
    ClickEntry(media, "pics.gif");
    EXPECT_FALSE(Child<QAbstractButton>(*m_rm, IDC_RES_INSERT)->isEnabled());
    EXPECT_EQ(m_rm->GetPictureLook(), "<NONE");

    // A desktop entry that is no link: nothing to open or insert.
    ClickEntry(media, "tool.desktop");
    EXPECT_EQ(m_rm->GetSelectedResource(), "");
    EXPECT_FALSE(Child<QAbstractButton>(*m_rm, IDC_RES_OPEN)->isEnabled());
    EXPECT_FALSE(Child<QAbstractButton>(*m_rm, IDC_RES_INSERT)->isEnabled());

    // Preview off: the picture goes and a sound is not played.
    ClickEntry(media, "notes.txt");
    EXPECT_EQ(m_rm->GetPictureLook(), "<NONE");
    Click(IDC_RES_PREVIEW_TOGGLE);
    EXPECT_FALSE(m_rm->IsPreviewOn());
    EXPECT_EQ(GetButtonCode(*Child<CBmpBtn>(*m_rm, IDC_RES_PREVIEW_TOGGLE), 'U'), "<EYEP");
    ClickEntry(media, "song.wav");
    EXPECT_TRUE(m_rm->GetMediaPreview()->Source().isEmpty());
    EXPECT_EQ(m_rm->GetPictureLook(), "<NONE");
    EXPECT_TRUE(Child<QAbstractButton>(*m_rm, IDC_RES_INSERT)->isEnabled());
    Click(IDC_RES_PREVIEW_TOGGLE);
    EXPECT_EQ(m_rm->GetMediaPreview()->Source(), media + "/song.wav");

    // A script opens in the editor at once, without the menu.
    const int docs = m_app->GetDocTemplates().first()->GetDocuments().size();
    ClickEntry(media, "a.js");
    EXPECT_EQ(m_rm->GetPictureLook(), "<JS");
    Click(IDC_RES_OPEN);
    EXPECT_EQ(m_app->GetDocTemplates().first()->GetDocuments().size(), docs + 1);
    EXPECT_EQ(m_frame->GetActiveView()->GetDocument()->GetPathName(), media + "/a.js");

    // Other files: the menu; "Open in native application" hands it to the desktop.
    ClickEntry(media, "page.html");
    QTimer::singleShot(0, [] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        }
    });
    Click(IDC_RES_OPEN);
    EXPECT_EQ(m_desktop, QStringList{media + "/page.html"});

    // The filter leaves only the files of the listed extensions (folders stay).
    auto* box = Child<QLineEdit>(*m_rm, IDC_RES_FILTER);
    box->setText("wav | js");
    Child<QPushButton>(*m_rm, IDC_RES_SET_FILTER)->click();
    QFileSystemModel* model = m_rm->GetModel();
    const QModelIndex folder = model->index(media);
    QTRY_COMPARE(model->rowCount(folder), 3);
    QStringList names;
    for (int i = 0; i < model->rowCount(folder); ++i)
        names << model->index(i, 0, folder).data().toString();
    names.sort();
    EXPECT_EQ(names, (QStringList{"a.js", "pics.gif", "song.wav"}));
}

// The tree shows each entry with the icon and the type the file-kind look-up gives
// it, and follows a file made or replaced after the folder was listed.
TEST_F(ResourceBrowserInFrame, EntriesShowTheIconAndTypeOfTheirKindAndFollowChanges)
{
    Start();
    const QString media = m_site + "/media";
    QFileSystemModel* model = m_rm->GetModel();
    ASSERT_TRUE(m_rm->SelectPath(media));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(model->index(media)) == 7; }, 10000));
    QAbstractFileIconProvider kinds;
    const auto expectKind = [&](const QString& name) {
        const QString path = media + "/" + name;
        const QModelIndex item = model->index(path);
        ASSERT_TRUE(item.isValid()) << name.toStdString();
        QIcon want = kinds.icon(QFileInfo(path));
        if (want.isNull())
            want = kinds.icon(QFileInfo(path).isDir() ? QAbstractFileIconProvider::Folder : QAbstractFileIconProvider::File);
        const QIcon got = item.data(Qt::DecorationRole).value<QIcon>();
        EXPECT_EQ(got.isNull(), want.isNull()) << name.toStdString();
        EXPECT_EQ(got.name(), want.name()) << name.toStdString();
        EXPECT_EQ(got.availableSizes(), want.availableSizes()) << name.toStdString();
        EXPECT_EQ(item.siblingAtColumn(2).data().toString(), kinds.type(QFileInfo(path))) << name.toStdString();
    };
    for (const char* name : {"song.wav", "page.html", "a.js", "notes.txt", "pics.gif", "logo-link.png", "tool.desktop"})
        expectKind(QString::fromLatin1(name));
    // Kinds differ: the column is not one text for all.
    EXPECT_NE(model->index(media + "/song.wav").siblingAtColumn(2).data(),
              model->index(media + "/a.js").siblingAtColumn(2).data());

    // A file made now appears; one replaced by a folder of the same name shows as a folder.
    testenv::WriteFile(media + "/later.css", "p {}\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->index(media + "/later.css").isValid(); }, 10000));
    expectKind("later.css");
    ASSERT_TRUE(QFile::remove(media + "/notes.txt"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->index(media + "/notes.txt").isValid(); }, 10000));
    ASSERT_TRUE(QDir().mkpath(media + "/notes.txt"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return model->index(media + "/notes.txt").isValid() && model->isDir(model->index(media + "/notes.txt")); }, 10000));
    expectKind("notes.txt");
}

TEST_F(ResourceBrowserInFrame, PlaceSizeAndVisibilityComeBackWithTheWorkspace)
{
    Start();
    // Places the user chose, clear of the main window's bars.
    const QPoint inside = m_frame->centralWidget()->mapToGlobal(QPoint(20, 20));
    m_rm->setGeometry(QRect(inside + QPoint(200, 0), QSize(240, 420)));
    const QRect big = m_rm->geometry();
    Click(IDC_RES_SIZE);
    EXPECT_TRUE(m_rm->IsSmall());
    EXPECT_LT(m_rm->height(), 40);
    m_rm->move(inside);
    const QRect small = m_rm->geometry();
    Click(IDC_RES_SIZE);
    EXPECT_EQ(m_rm->geometry(), big);
    Click(IDC_RES_SIZE);
    EXPECT_EQ(m_rm->geometry(), small);
    m_frame->SaveWorkspace();
    Stop();

    QString text;
    EXPECT_TRUE(theSettings.GetString("ResBws", "b", text));
    EXPECT_EQ(text, QString("%1,%2,%3,%4").arg(big.x()).arg(big.y()).arg(big.width()).arg(big.height()));
    short flag = -1;
    EXPECT_TRUE(theSettings.GetInt("ResBws", "Small", flag));
    EXPECT_EQ(flag, 1);

    // The next run: small, where it was, and it does not grow from run to run.
    Start();
    EXPECT_TRUE(m_rm->isVisible());
    EXPECT_TRUE(m_rm->IsSmall());
    EXPECT_EQ(m_rm->geometry(), small);
    Click(IDC_RES_SIZE);
    EXPECT_EQ(m_rm->geometry(), big);
    // Hidden when the workspace was saved: hidden at the next start.
    Click(IDC_RES_HIDE);
    EXPECT_FALSE(m_rm->isVisible());
    m_frame->SaveWorkspace();
    Stop();
    Start();
    EXPECT_FALSE(m_rm->isVisible());
    EXPECT_EQ(m_rm->geometry(), big);
}

TEST_F(ResourceBrowserInFrame, ClipartMenuShowsTheSamplesOrTheFolderTheUserChose)
{
    const QString samples = testenv::AppFolder() + "Clipart";
    QDir().mkpath(samples);
    testenv::WriteFile(samples + "/home.png", "png");
    Start();
    EXPECT_EQ(m_rm->GetClipartFolder(), samples);
    auto choose = [](int downs) {
        QTimer::singleShot(0, [downs] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (int i = 0; i < downs; ++i)
                    QTest::keyClick(menu, Qt::Key_Down);
                QTest::keyClick(menu, Qt::Key_Return);
            }
        });
    };
    // "Open Clipart Folder": the samples that come with the program.
    choose(1);
    Click(IDC_RES_CLIPART);
    EXPECT_EQ(m_rm->GetSelectedPath(), QDir::cleanPath(samples));
    // Inserting from there does not fill the history.
    m_rm->AddToHistory(samples);
    EXPECT_TRUE(m_rm->GetHistory().isEmpty());

    // "Change Clipart Folder...": the chosen folder is kept with the workspace.
    m_prompt.fileAnswers.enqueue(m_site + "/img");
    choose(2);
    Click(IDC_RES_CLIPART);
    EXPECT_EQ(m_prompt.fileDialogTitles.last(), "Select Clipart folder");
    EXPECT_EQ(m_rm->GetClipartFolder(), m_site + "/img");
    EXPECT_EQ(m_rm->GetSelectedPath(), m_site + "/img");

    // Escape hides the window, as its close button does.
    m_rm->activateWindow();
    QTest::keyClick(m_rm, Qt::Key_Escape);
    EXPECT_FALSE(m_rm->isVisible());
    m_frame->SaveWorkspace();
    Stop();
    QString clip;
    EXPECT_TRUE(theSettings.GetString("ResBws", "Clip", clip));
    EXPECT_EQ(clip, m_site + "/img");
    QDir(samples).removeRecursively();
}
