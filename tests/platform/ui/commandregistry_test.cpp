// The command registry: an object's own handlers before its context's, a context's
// handlers only on objects of that context, nothing left of an object that went.
#include "platform/ui/commandregistry.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {
// Ids of their own: the registry is the process's.
constexpr int kOwnAndContext = 0x6F00, kContextOnly = 0x6F01, kRangeFirst = 0x6F10, kRangeLast = 0x6F14,
              kSelfClosing = 0x6F20, kUpdateOnly = 0x6F21;

// A bare command target whose context is chosen when it is made. The using lines let the tests map
// handlers from outside.
struct CTarget : CCmdTarget {
    explicit CTarget(CommandContext context) { SetCommandContext(context); }
    using CCmdTarget::MapCommand;
    using CCmdTarget::MapCommandRange;
    using CCmdTarget::MapUpdate;
};

TEST(CommandRegistry, OwnHandlersComeBeforeTheContextsAndContextsServeOnlyTheirObjects)
{
    QStringList ran;
    CCommandRegistry& registry = CCommandRegistry::Instance();
    // Only the address matters: it is the token under which the three registrations are later
    // removed together. The handlers capture ran by reference, so they must be unregistered before
    // this function returns.
    static const int owner = 0;
    registry.Register(
        kOwnAndContext, CommandContext::CodeView, [&](CCmdTarget&, int) { ran << "context"; },
        [](CCmdTarget&, CCmdUI* ui) { ui->Enable(false); }, &owner);
    registry.Register(
        kContextOnly, CommandContext::CodeView, [&](CCmdTarget& live, int) { ran << CommandContextName(live.GetCommandContext()); }, {},
        &owner);
    // The handler gets the actual id, so one function can serve the whole range by subtracting the
    // first id.
    registry.RegisterRange(
        kRangeFirst, kRangeLast, CommandContext::CodeView, [&](CCmdTarget&, int id) { ran << QString::number(id - kRangeFirst); },
        {}, &owner);

    CTarget code(CommandContext::CodeView), other(CommandContext::DesignerView), plain(CommandContext::None);
    code.MapCommand(kOwnAndContext, [&] { ran << "own"; });
    // The range includes both ends: kRangeFirst + 3 runs with offset 3, while kRangeLast + 1 finds
    // nothing. The objects with another context or none get no handler even for registered ids.
    const struct {
        CCmdTarget* target;
        int id;
        bool handled;
        const char* ran;
    } cases[] = {
        {&code, kOwnAndContext, true, "own"},     {&code, kContextOnly, true, "code view"}, {&code, kRangeFirst + 3, true, "3"},
        {&other, kOwnAndContext, false, ""},      {&other, kContextOnly, false, ""},   {&plain, kRangeFirst, false, ""},
        {&code, kRangeLast + 1, false, ""},
    };
    for (const auto& c : cases) {
        ran.clear();
        EXPECT_EQ(c.target->OnCmdMsg(c.id, CCmdTarget::Kind::Execute, nullptr), c.handled) << c.id;
        EXPECT_EQ(ran.join(""), c.ran) << c.id;
        // Asking for a handler must agree with running one, in the refused cases too.
        EXPECT_EQ(c.target->HasCommandHandler(c.id), c.handled) << c.id;
    }
    // The context's update rule stands although the object's own handler runs it.
    CCmdUI ui(kOwnAndContext);
    EXPECT_TRUE(code.OnCmdMsg(kOwnAndContext, CCmdTarget::Kind::Update, &ui));
    EXPECT_FALSE(ui.m_bEnabled);

    const CCommandRegistry::Known known = registry.Find(kOwnAndContext);
    EXPECT_TRUE(known.Serves(CommandContext::CodeView));
    EXPECT_FALSE(known.Serves(CommandContext::DesignerView));
    EXPECT_TRUE(known.execute && known.update);

    // An unregistered owner's commands go; the ids stay known.
    registry.Unregister(&owner);
    // Only what was registered under the owner is gone. The handler that code mapped for itself
    // has a different lifetime and still answers.
    EXPECT_FALSE(code.HasCommandHandler(kContextOnly));
    EXPECT_FALSE(code.HasCommandHandler(kRangeFirst));
    EXPECT_TRUE(code.HasCommandHandler(kOwnAndContext));
    EXPECT_TRUE(registry.IsRegistered(kContextOnly));
}

TEST(CommandRegistry, AnObjectsHandlersGoWithItEvenWhenItsOwnCommandDestroysIt)
{
    CCommandRegistry& registry = CCommandRegistry::Instance();
    int ran = 0;
    auto* doomed = new CTarget(CommandContext::None);
    // The handler destroys its own object and then still uses its captures. The dispatcher
    // therefore has to keep the function alive until it returns, and must not touch the object
    // afterwards.
    doomed->MapCommand(kSelfClosing, [&] {
        delete doomed;
        doomed = nullptr;
        ++ran;
    });
    // Update handlers are kept apart from execute handlers, so their removal is checked as well.
    doomed->MapUpdate(kUpdateOnly, [](CCmdUI* ui) { ui->Enable(false); });
    EXPECT_TRUE(doomed->OnCmdMsg(kSelfClosing, CCmdTarget::Kind::Execute, nullptr));
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(doomed, nullptr);

    // A new object (often at the same address) finds none of the old one's handlers.
    CTarget fresh(CommandContext::None);
    EXPECT_FALSE(fresh.HasCommandHandler(kSelfClosing));
    CCmdUI ui(kUpdateOnly);
    EXPECT_FALSE(fresh.OnCmdMsg(kUpdateOnly, CCmdTarget::Kind::Update, &ui));
    // Asks the registry directly, without going through the object's own OnCmdMsg.
    EXPECT_FALSE(registry.Dispatch(*static_cast<CCmdTarget*>(&fresh), kSelfClosing, CCmdTarget::Kind::Execute, nullptr));
}
}
