// The key that started a command, as its handler sees it: known while the
// handler runs when a shortcut started it, and no key for a menu item.
#include "platform/ui/commandkey.h"
#include "platform/ui/mdiframe.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class CTestFrame : public CMDIFrameWnd {
public:
    using CMDIFrameWnd::MapCommand;
};

TEST(CommandKey, TheShortcutsKeyIsKnownOnlyWhileItsCommandRuns)
{
    CTestFrame frame;
    constexpr int kId = 4711;
    QKeySequence seen;
    Qt::KeyboardModifiers seenMods;
    int runs = 0;
    frame.MapCommand(kId, [&] {
        ++runs;
        seen = platform::CommandKey();
        seenMods = platform::CommandKeyModifiers();
    });
    QAction* action = frame.GetCommandAction(kId);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setShortcuts({QKeySequence(QStringLiteral("Ctrl+F5")), QKeySequence(QStringLiteral("Shift+F8"))});
    QAction* item = frame.menuBar()->addMenu(QStringLiteral("Build"))->addAction(QStringLiteral("Execute"));
    QObject::connect(item, &QAction::triggered, &frame, [&frame] { frame.ExecuteCommand(kId); });
    frame.show();
    QApplication::setActiveWindow(&frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));

    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* sequence;
    } keys[] = {{Qt::Key_F5, Qt::ControlModifier, "Ctrl+F5"}, {Qt::Key_F8, Qt::ShiftModifier, "Shift+F8"}};
    for (const auto& k : keys) {
        QTest::keyClick(&frame, k.key, k.mods);
        EXPECT_EQ(seen.toString(QKeySequence::PortableText), QString::fromLatin1(k.sequence));
        EXPECT_EQ(seenMods, k.mods);
        EXPECT_TRUE(platform::CommandKey().isEmpty()) << "still set after the command";
    }
    EXPECT_EQ(runs, 2);

    // The menu item and the action triggered by code carry no key.
    item->trigger();
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(seenMods, Qt::NoModifier);
    action->trigger();
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(runs, 4);
}

} // namespace
