// The designer's command table, routing and update rules, as tables.
#include "designer/designcommandtable.h"
#include "designer/designer_ids.h"

#include <gtest/gtest.h>

using namespace designer;

// Checks that looking up a designer id gives the component command it runs, whether that command
// may prompt, and which kind of argument goes with it.
TEST(DesignCommandTable, EachIdRoutesToItsComponentCommand)
{
    // One expected row. There is no column for hasArg, because the loop derives it from arg.
    struct Case {
        int id;
        int component;
        bool prompt;
        ArgKind arg;
    };
    const Case cases[] = {
        {ID_FORWARD_FIRST, cmp::IMAGE, true, ArgKind::None},     {ID_INSERT_LINK, cmp::HYPERLINK, true, ArgKind::None},
        {ID_FORMAT_FONT, cmp::FONT, true, ArgKind::None},         {ID_ALIGN_LEFT, cmp::JUSTIFY_LEFT, false, ArgKind::None},
        {ID_CENTER, cmp::JUSTIFY_CENTER, false, ArgKind::None},   {ID_BULLET_LIST, cmp::UNORDERED_LIST, false, ArgKind::None},
        {ID_INDENT, cmp::INDENT, false, ArgKind::None},           {ID_OUTDENT, cmp::OUTDENT, false, ArgKind::None},
        {ID_EDIT_UNDO, cmp::UNDO, false, ArgKind::None},          {ID_EDIT_REDO, cmp::REDO, false, ArgKind::None},
        {ID_EDIT_FIND, cmp::FIND, true, ArgKind::None},           {ID_EDIT_PASTE, cmp::PASTE, false, ArgKind::None},
        {ID_SELECT_ALL, cmp::SELECT_ALL, false, ArgKind::None},   {ID_BOLD, cmp::BOLD, false, ArgKind::None},
        {ID_UNDERLINE, cmp::UNDERLINE, false, ArgKind::None},     {ID_FILE_PRINT, cmp::PRINT, true, ArgKind::None},
        {ID_TABLE_INSERT_ROW, cmp::INSERT_ROW, false, ArgKind::None},
        {ID_TABLE_DELETE_CELLS, cmp::DELETE_CELLS, false, ArgKind::None},
        {ID_POS_ABSOLUTE, cmp::MAKE_ABSOLUTE, false, ArgKind::None},
        {ID_POS_BRING_ABOVE_TEXT, cmp::BRING_ABOVE_TEXT, false, ArgKind::None},
        {ID_POS_UNIDIRECTIONAL, cmp::CONSTRAIN, false, ArgKind::Unidirectional},
        {ID_POS_MOVE_OBJECT, cmp::NUDGE_ELEMENT, false, ArgKind::MoveObject},
        {ID_POS_SET_GRID, cmp::SET_SNAP_GRID, false, ArgKind::SetGrid},
        {ID_EDIT_MODE, cmp::EDIT_MODE, false, ArgKind::None},     {ID_BROWSE_MODE, cmp::BROWSE_MODE, false, ArgKind::None},
    };
    // The cases below the total sample only part of the table, so the fixed size is what notices a
    // row added or dropped elsewhere. Change it together with the table.
    EXPECT_EQ(CommandTable().size(), 44u);
    for (const Case& c : cases) {
        const CommandRow row = LookupCommand(c.id);
        EXPECT_EQ(row.component, c.component) << c.id;
        EXPECT_EQ(row.prompt, c.prompt) << c.id;
        EXPECT_EQ(row.arg, c.arg) << c.id;
        // hasArg and arg must agree: a row with ArgKind::None says it has no argument, and the
        // unidirectional, move and grid rows say they have one.
        EXPECT_EQ(row.hasArg, c.arg != ArgKind::None) << c.id;
    }
    // An id in the forwarded range without a row has no component command.
    EXPECT_EQ(LookupCommand(33259).component, -1);
    // A failed lookup still echoes the id it was asked for, so the caller can tell which command
    // had no row; component -1 is the sign of the miss.
    EXPECT_EQ(LookupCommand(33259).id, 33259);
}

// Checks which handler answers an id. Routing is separate from the command table: 33259 is
// forwarded although the test above finds no component command for it.
TEST(DesignCommandTable, RoutesEveryIdTheViewAnswers)
{
    struct Case {
        int id;
        Handler handler;
    };
    const Case cases[] = {
        {ID_BOLD, Handler::Forward},          {33259, Handler::Forward},            {ID_FILE_PRINT, Handler::Forward},
        {ID_EDIT_COPY, Handler::Forward},     {ID_EDIT_REDO, Handler::Forward},     {ID_OUTDENT, Handler::Forward},
        {ID_VIEW_TAGS, Handler::View},        {ID_DESIGNER_OPTIONS, Handler::View}, {ID_INSERT_TABLE, Handler::View},
        {ID_RELOAD, Handler::View},           {ID_SWITCH_TO_CODE, Handler::View},   {ID_ADD_WEB_MENU, Handler::View},
        // The font-colour popup's items have their own actions: the ids they share are the tools'.
        {32995, Handler::View},               {ID_TOOL_LAST, Handler::View},
        {ID_TOGGLE_STYLE_BAR, Handler::Pending},
    };
    for (const Case& c : cases) {
        const RouteEntry* entry = FindRoute(c.id);
        // Must be an ASSERT, since the next line dereferences the entry and an id without a route
        // yields null.
        ASSERT_NE(entry, nullptr) << c.id;
        EXPECT_EQ(entry->handler, c.handler) << c.id;
    }
    // One entry can cover a run of ids. 32995 lands in the entry that starts at ID_TOOL_FIRST, so
    // first is the start of the run and not the id looked up.
    EXPECT_EQ(FindRoute(32995)->first, ID_TOOL_FIRST);
    // Save and Save As are mapped by the view itself; Edit Mode only through the command table.
    EXPECT_EQ(FindRoute(ID_FILE_SAVE), nullptr);
    // ID_EDIT_MODE has a row in the command table, as the first test shows, yet no route: having
    // one does not imply the other.
    EXPECT_EQ(FindRoute(ID_EDIT_MODE), nullptr);
}

TEST(DesignCommandTable, StatesComeFromOneSnapshot)
{
    // The object under c maps component command numbers to status bits. Going by the expected
    // states, 3 means available, 7 available and on, and 1 known but not available: 38, the font
    // colour, holds 1 and its dropdown is greyed, while 27, the block format, holds 3 and its
    // dropdown is enabled.
    const CCommandSnapshot snapshot = CCommandSnapshot::FromJson(
        R"({"c":{"28":7,"43":3,"58":3,"36":3,"38":1,"27":3,"16":1},"dirty":true})");
    EXPECT_TRUE(snapshot.IsDirty());
    EXPECT_TRUE(snapshot.IsEditable());
    // What the page's snapshot does not hold comes from the view through these facts, such as the
    // tag display that gives ID_VIEW_TAGS its check mark.
    ViewFacts facts;
    facts.pathEmpty = false;
    facts.folderHasWebMenu = true;
    facts.pageUsesWebMenu = true;
    facts.tagsShown = true;
    // enabled and check count only when enableSet or checkSet is true. Otherwise the rule leaves
    // that part of the command's state alone, and the value in the row is a filler.
    struct Case {
        int id;
        bool enableSet, enabled, checkSet;
        int check;
    };
    const Case cases[] = {
        {ID_BOLD, true, true, true, 1},          {ID_ITALIC, true, true, true, 0},
        // Commands that are never on carry no check mark (a menu would show an empty box).
        {ID_EDIT_UNDO, true, true, false, 0},    {ID_TABLE_DELETE_ROWS, true, false, false, 0},
        {ID_UNDERLINE, true, false, true, 0},    {33259, false, true, false, 0},
        {ID_FILE_PRINT, false, true, false, 0},  {ID_VIEW_TAGS, true, true, true, 1},
        {ID_DESIGNER_OPTIONS, false, true, false, 0},
        {ID_INSERT_IMAGE, true, true, false, 0},  {ID_VIEW_IN_BROWSER, true, true, false, 0},
        {ID_STYLE_BLOCK_DROPDOWN, true, true, false, 0}, {ID_STYLE_COLOR_DROPDOWN, true, false, false, 0},
        {ID_SWITCH_TO_CODE, false, true, true, 1},
        // Add Menu once the page mentions the menu script; the tools are the view's to judge.
        {ID_ADD_WEB_MENU, true, false, false, 0}, {ID_TOOL_FIRST + 7, false, true, false, 0},
        // Commands still to come are greyed whatever their rule.
        {ID_TOGGLE_STYLE_BAR, true, false, false, 0},
    };
    for (const Case& c : cases) {
        const CommandState s = EvaluateUpdate(c.id, snapshot, facts);
        EXPECT_EQ(s.enableSet, c.enableSet) << c.id;
        if (c.enableSet) {
            EXPECT_EQ(s.enabled, c.enabled) << c.id;
        }
        EXPECT_EQ(s.checkSet, c.checkSet) << c.id;
        if (c.checkSet) {
            EXPECT_EQ(s.check, c.check) << c.id;
        }
    }
    // Same snapshot, one fact changed: with the menu script in the folder but not mentioned by the
    // page, Add Menu becomes available.
    facts.pageUsesWebMenu = false;
    EXPECT_TRUE(EvaluateUpdate(ID_ADD_WEB_MENU, snapshot, facts).enabled);
    // A default snapshot knows no command, so Bold is greyed.
    const CommandState none = EvaluateUpdate(ID_BOLD, CCommandSnapshot(), facts);
    EXPECT_FALSE(none.enabled);
    EXPECT_FALSE(CCommandSnapshot::FromJson("not json").IsEditable());
    // Entries are dropped one by one: x is not a command number and "2" is a string where a number
    // is needed, which leaves nothing.
    EXPECT_TRUE(CCommandSnapshot::FromJson(R"({"c":{"x":2,"36":"2"}})").IsEmpty());
}

TEST(DesignCommandTable, SnapshotCarriesTheSelectionsValues)
{
    // The object under v holds current values under the same command numbers, as text or as a
    // number. The key x and the array under 40 fit neither and are ignored without spoiling the
    // rest.
    const CCommandSnapshot s =
        CCommandSnapshot::FromJson(R"({"c":{"36":2},"v":{"36":"Arial","37":3,"27":"Heading 2","38":255,"x":1,"40":[1]}})");
    EXPECT_EQ(s.Value(cmp::FONT_NAME).toString(), QStringLiteral("Arial"));
    EXPECT_EQ(s.Value(cmp::FONT_SIZE).toInt(), 3);
    EXPECT_EQ(s.Value(cmp::BLOCK_FORMAT).toString(), QStringLiteral("Heading 2"));
    EXPECT_EQ(s.Value(cmp::FONT_COLOR).toInt(), 255);
    EXPECT_FALSE(s.Value(40).isValid());
    // Asking an empty snapshot for a value is allowed and gives an invalid QVariant, the same
    // answer as for a dropped entry.
    EXPECT_FALSE(CCommandSnapshot().Value(cmp::FONT_NAME).isValid());
}
