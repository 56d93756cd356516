// The program starts without the libraries that only some commands need: the XML
// check (Xerces-C and its network and crypto chain), the script engine
// (SpiderMonkey), sound and video (Qt Multimedia), the link check (libcurl), the
// secret store (libsecret, GIO), the cleaner (Tidy), the code formatter (Artistic
// Style) and TIFF pictures (libtiff). The first command that wants one loads it from the
// laid-out program folder; a module that cannot be loaded gives one message and
// nothing else. This program links none of the modules' code, as the program.
#include "shell/ui/commandowners.h"
#include "shell/ui/debugcommands.h"
#include "shell/ui/editmdiapp.h"
#include "shell/ui/mainframe.h"
#include "shell/ui/resourcebrowser.h"
#include "shell/shell_ids.h"
#include "shell/ui/buildlist.h"
#include "shell/linkcrawler.h"
#include "shell/sitepasswords.h"
#include "../ui/shelltest.h"

#include "foundation/app/latemodule.h"
#include "foundation/app/output.h"
#include "foundation/settings/appsettings.h"
#include "foundation/settings/sectionnames.h"
#include "foundation/images/tiffcodec.h"
#include "foundation/ui/eventsound.h"
#include "foundation/ui/mediamodule.h"
#include "langtools/cleanup_ids.h"
#include "langtools/langtools_ids.h"
#include "langtools/scriptmodule.h"
#include "langtools/xmlmodule.h"
#include "editor/ui/scintilladoc.h"
#include "editor/ui/scintillamdiview.h"
#include "platform/ui/document.h"
#include "support/enginewait.h"
#include "support/fakeprompt.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The libraries that start-up leaves out, as they appear in /proc/self/maps.
const char* const kLateLibraries[] = {"libxerces-c", "libcurl",   "libgnutls", "libmozjs-", "libQt6Multimedia",
                                      "libsecret-1", "libgio-2.0", "libtidy",   "libastyle", "libtiff"};

QByteArray Maps()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

bool Mapped(const char* library) { return Maps().contains(library); }

std::string Said(const CFakePrompt& prompt)
{
    QStringList texts;
    for (const auto& m : prompt.messages)
        texts << m.text;
    return texts.join('\n').toStdString();
}

class LateModules : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        InstallCommandOwners();
        app = std::make_unique<CEditMDIApp>();
        ASSERT_TRUE(app->InitInstance({}));
    }
    void TearDown() override
    {
        SetLateModuleFolders({});
        EndProgram(app);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CEditMDIApp::CodeEditorClasses() = {};
        CEditMDIApp::DesignerClasses() = {};
        UninstallDebugCommands();
    }
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(testenv::WriteFile(path, bytes));
        return path;
    }
    CMainFrame* F() { return app->GetMainFrame(); }
    QStringList Output()
    {
        QStringList lines;
        for (int i = 0; i < F()->GetOutputList()->GetCount(); ++i)
            lines << F()->GetOutputList()->GetText(i);
        return lines;
    }
    // Opens the file as the user does and lets its window come up.
    CScintillaMDIView* Open(const QString& path)
    {
        auto* doc = qobject_cast<CScintillaMDIDoc*>(app->OpenDocumentFile(path));
        testenv::WaitFor([] { return false; }, 50);
        return doc ? qobject_cast<CScintillaMDIView*>(doc->GetView()) : nullptr;
    }
    QString Status()
    {
        QLabel* status = F()->statusBar()->findChild<QLabel*>("0");
        return status ? status->text() : QString();
    }

    QTemporaryDir dir;
    CFakePrompt prompt;
    std::unique_ptr<CEditMDIApp> app;
};

// One case: a module stays loaded for the rest of the process, so what start-up
// leaves out is seen only before anything wants it.
TEST_F(LateModules, StartUpLeavesThemOutAndTheFirstCommandLoadsThem)
{
    const QString script = Write("start.js", "var a = 1;\n");
    const QString xml = Write("broken.xml", "<a>\n<b>\n</a>\n");
    const QString wave = Write("ding.wav", QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16));
    ASSERT_NE(Open(script), nullptr);
    testenv::WaitFor([] { return false; }, 200);
    for (const char* library : kLateLibraries)
        EXPECT_FALSE(Mapped(library)) << library;
    EXPECT_FALSE(IsXmlModuleLoaded());
    EXPECT_FALSE(IsScriptModuleLoaded());
    EXPECT_FALSE(IsMediaModuleLoaded());

    // Modules that do not load (here: files that are no libraries): each command
    // that wants one says so once, does nothing else, and the program goes on.
    QTemporaryDir broken;
    for (const char* name : {"libquarn_lang.so", "libquarn_media.so"})
        ASSERT_TRUE(testenv::WriteFile(broken.filePath(QLatin1String(name)), "not a library\n"));
    SetLateModuleFolders({broken.path()});

    ASSERT_TRUE(F()->SendCommand(langtools::kIdSyntaxCheck));
    ASSERT_EQ(prompt.messages.size(), 1) << Said(prompt);
    EXPECT_TRUE(prompt.messages[0].text.startsWith("The JavaScript engine cannot start:\n")) << Said(prompt);
    EXPECT_TRUE(prompt.messages[0].text.contains("libquarn_lang.so")) << Said(prompt);
    EXPECT_EQ(Status(), "The JavaScript engine could not be started");
    prompt.messages.clear();

    // Shown as it is, not formatted on opening.
    theSettings.SetInt(QString::fromLatin1(kSecGeneral), QString::fromLatin1(langtools::kKeyXmlAutoformat), 0);
    CScintillaMDIView* xmlView = Open(xml);
    ASSERT_NE(xmlView, nullptr);
    ASSERT_TRUE(F()->SendCommand(langtools::kIdXmlCheck));
    ASSERT_EQ(prompt.messages.size(), 1) << Said(prompt);
    EXPECT_TRUE(prompt.messages[0].text.startsWith("The XML check and validation cannot start:\n")) << Said(prompt);
    EXPECT_TRUE(Output().filter("fatal error").isEmpty());
    prompt.messages.clear();

    // Sounds stay silent, as without an audio device.
    EXPECT_FALSE(PlayWaveFile(wave));
    EXPECT_TRUE(prompt.messages.isEmpty()) << Said(prompt);
    // The Resource Browser's preview of a sound says it once for its window.
    auto* browser = qobject_cast<CResourceBrowser*>(F()->GetOwnedWindow(IDD_RESOURCE_MANAGER));
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(browser->IsPreviewOn());
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(browser->SelectPath(wave));
        ASSERT_TRUE(browser->SelectPath(script));
    }
    ASSERT_EQ(prompt.messages.size(), 1) << Said(prompt);
    EXPECT_TRUE(prompt.messages[0].text.startsWith("Sound and video cannot start:\n")) << Said(prompt);
    EXPECT_TRUE(prompt.messages[0].text.contains("libquarn_media.so")) << Said(prompt);
    EXPECT_EQ(browser->GetMediaPreview(), nullptr);
    prompt.messages.clear();
    EXPECT_FALSE(IsXmlModuleLoaded());
    EXPECT_FALSE(IsScriptModuleLoaded());
    EXPECT_FALSE(IsMediaModuleLoaded());
    for (const char* library : kLateLibraries)
        EXPECT_FALSE(Mapped(library)) << library;

    // The laid-out program folder: the same commands load their modules and work.
    SetLateModuleFolders({QStringLiteral(QUARN_APP_DIR)});
    ASSERT_TRUE(F()->SendCommand(langtools::kIdXmlCheck));
    EXPECT_TRUE(prompt.messages.isEmpty()) << Said(prompt);
    EXPECT_TRUE(IsXmlModuleLoaded());
    EXPECT_TRUE(Mapped("libxerces-c"));
    const QStringList fatal = Output().filter(xml + "(3) : fatal error: ");
    EXPECT_EQ(fatal.size(), 1) << Output().join('|').toStdString()
        << xmlView->GetCtrl().GetText().toStdString();
    EXPECT_EQ(GetErrorListCount(), 1);
    ASSERT_TRUE(F()->SendCommand(langtools::kIdXmlFormat));
    EXPECT_TRUE(Mapped("libtidy"));

    ASSERT_NE(Open(script), nullptr);
    ASSERT_TRUE(F()->SendCommand(langtools::kIdSyntaxCheck));
    EXPECT_EQ(Status(), "No errors found");
    EXPECT_TRUE(IsScriptModuleLoaded());
    EXPECT_TRUE(Mapped("libmozjs-"));
    ASSERT_NE(Open(Write("answer.js", "6 * 7\n")), nullptr);
    ASSERT_TRUE(F()->SendCommand(langtools::kIdExecute));
    EXPECT_EQ(Status(), "Script returned: 42");
    // The formatter, as last set up (nothing set up: its defaults).
    CScintillaMDIView* code = Open(Write("format.js", "function f(){return 1;}\n"));
    ASSERT_NE(code, nullptr);
    ASSERT_TRUE(F()->SendCommand(langtools::kIdRepeatReformat));
    EXPECT_TRUE(Mapped("libastyle"));
    EXPECT_NE(code->GetCtrl().GetText(), QByteArray("function f(){return 1;}\n"));

    // A TIFF picture: here a file that is none.
    int tiffCode = 0;
    EXPECT_TRUE(LoadTiffDib(Write("picture.tif", "II*\0not a picture"), tiffCode).isEmpty());
    EXPECT_TRUE(Mapped("libtiff"));

    EXPECT_EQ(PlayWaveFile(wave), HasWaveOut());
    EXPECT_TRUE(IsMediaModuleLoaded());
    EXPECT_TRUE(Mapped("libQt6Multimedia"));
    ASSERT_TRUE(browser->SelectPath(wave));
    ASSERT_NE(browser->GetMediaPreview(), nullptr);
    EXPECT_EQ(browser->GetMediaPreview()->Source(), wave);

    // The link check's library: a refused connection on this machine.
    EXPECT_FALSE(SiteHasRobotsFile(QStringLiteral("http://127.0.0.1:9/"), 5000));
    EXPECT_TRUE(Mapped("libcurl"));

    // The secret store is asked for on a session bus: here one that is not there,
    // so the passwords stay in the user's own file.
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(dir.filePath("no-bus")));
    EXPECT_EQ(websites::ActivePasswordStore(), websites::PasswordStore::PrivateFile);
    EXPECT_TRUE(Mapped("libsecret-1"));
    if (bus.isEmpty())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
    EXPECT_TRUE(prompt.messages.isEmpty()) << Said(prompt);
}

}
