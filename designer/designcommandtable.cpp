/*
 * Holds the designer's command data and works out from it how a command should appear.
 * CommandTable ties command ids to component numbers; RouteTable says who handles an id and which
 * rule sets its state. EvaluateUpdate finds the route and applies its rule to a CCommandSnapshot,
 * read from JSON by FromJson, and to the ViewFacts. Its answer is a CommandState for the caller to
 * apply; it changes nothing itself. Both tables are searched from the top, so the first row that
 * matches an id decides.
 */
#include "designer/designcommandtable.h"
#include "designer/designer_ids.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace designer {

const std::vector<CommandRow>& CommandTable()
{
    // Built once, at the first call, and constant from then on, so the returned reference stays
    // valid while the program runs.
    static const std::vector<CommandRow> rows = [] {
        // The two helpers fill in the fields a row does not use: a plain row takes no argument and
        // may be marked as prompting, while a withArg row names its kind of argument and is not
        // marked so.
        auto plain = [](int id, int component, bool prompt = false) {
            return CommandRow{id, component, false, prompt, ArgKind::None};
        };
        auto withArg = [](int id, int component, ArgKind kind) { return CommandRow{id, component, true, false, kind}; };
        return std::vector<CommandRow>{
            plain(ID_FORWARD_FIRST, cmp::IMAGE, true),
            plain(ID_INSERT_LINK, cmp::HYPERLINK, true),
            plain(ID_FORMAT_FONT, cmp::FONT, true),
            plain(ID_ALIGN_LEFT, cmp::JUSTIFY_LEFT),
            plain(ID_ALIGN_RIGHT, cmp::JUSTIFY_RIGHT),
            plain(ID_CENTER, cmp::JUSTIFY_CENTER),
            plain(ID_NUMBER_LIST, cmp::ORDERED_LIST),
            plain(ID_BULLET_LIST, cmp::UNORDERED_LIST),
            plain(ID_INDENT, cmp::INDENT),
            plain(ID_OUTDENT, cmp::OUTDENT),
            plain(ID_EDIT_UNDO, cmp::UNDO),
            plain(ID_EDIT_REDO, cmp::REDO),
            plain(ID_DELETE, cmp::DELETE),
            plain(ID_SELECT_ALL, cmp::SELECT_ALL),
            plain(ID_EDIT_FIND, cmp::FIND, true),
            plain(ID_EDIT_CUT, cmp::CUT),
            plain(ID_EDIT_COPY, cmp::COPY),
            plain(ID_EDIT_PASTE, cmp::PASTE),
            plain(ID_SELECT_ALL, cmp::SELECT_ALL),
            plain(ID_BOLD, cmp::BOLD),
            plain(ID_ITALIC, cmp::ITALIC),
            plain(ID_UNDERLINE, cmp::UNDERLINE),
            plain(ID_FILE_PRINT, cmp::PRINT, true),
            plain(ID_TABLE_INSERT_ROW, cmp::INSERT_ROW),
            plain(ID_TABLE_INSERT_COLUMN, cmp::INSERT_COLUMN),
            plain(ID_TABLE_DELETE_ROWS, cmp::DELETE_ROWS),
            plain(ID_TABLE_DELETE_COLUMNS, cmp::DELETE_COLUMNS),
            plain(ID_TABLE_MERGE_CELLS, cmp::MERGE_CELLS),
            plain(ID_TABLE_SPLIT_CELL, cmp::SPLIT_CELL),
            plain(ID_TABLE_INSERT_CELL, cmp::INSERT_CELL),
            plain(ID_TABLE_DELETE_CELLS, cmp::DELETE_CELLS),
            plain(ID_POS_ABSOLUTE, cmp::MAKE_ABSOLUTE),
            plain(ID_POS_LOCK, cmp::LOCK_ELEMENT),
            plain(ID_POS_SEND_TO_BACK, cmp::SEND_TO_BACK),
            plain(ID_POS_BRING_TO_FRONT, cmp::BRING_TO_FRONT),
            plain(ID_POS_SEND_BACKWARD, cmp::SEND_BACKWARD),
            plain(ID_POS_BRING_FORWARD, cmp::BRING_FORWARD),
            plain(ID_POS_SEND_BELOW_TEXT, cmp::SEND_BEHIND_TEXT),
            plain(ID_POS_BRING_ABOVE_TEXT, cmp::BRING_ABOVE_TEXT),
            withArg(ID_POS_UNIDIRECTIONAL, cmp::CONSTRAIN, ArgKind::Unidirectional),
            withArg(ID_POS_MOVE_OBJECT, cmp::NUDGE_ELEMENT, ArgKind::MoveObject),
            withArg(ID_POS_SET_GRID, cmp::SET_SNAP_GRID, ArgKind::SetGrid),
            plain(ID_EDIT_MODE, cmp::EDIT_MODE),
            plain(ID_BROWSE_MODE, cmp::BROWSE_MODE),
        };
    }();
    return rows;
}

// Returns a copy. An id without a row gives a default row that carries only the id, so a caller
// must look at the component before using it, as EvaluateUpdate does with its test for a negative
// one.
CommandRow LookupCommand(int id)
{
    for (const CommandRow& row : CommandTable())
        if (row.id == id)
            return row;
    CommandRow none;
    none.id = id;
    return none;
}

// For example, {"dirty":true,"c":{"5":3},"v":{"7":"Arial"}} gives a dirty snapshot with flags 3
// for component 5 and the value "Arial" for component 7. Text that is not a JSON object gives a
// snapshot that is not dirty and has no flags or values set from it.
CCommandSnapshot CCommandSnapshot::FromJson(const QByteArray& json)
{
    CCommandSnapshot snapshot;
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    snapshot.m_dirty = root.value(QStringLiteral("dirty")).toBool();
    const QJsonObject states = root.value(QStringLiteral("c")).toObject();
    for (auto it = states.begin(); it != states.end(); ++it) {
        // JSON keys are strings, so the component number has to be parsed; an entry whose key is
        // not a whole number is skipped and the others still count.
        bool ok = false;
        const int component = it.key().toInt(&ok);
        if (ok && it.value().isDouble())
            snapshot.SetFlags(component, it.value().toInt());
    }
    const QJsonObject values = root.value(QStringLiteral("v")).toObject();
    for (auto it = values.begin(); it != values.end(); ++it) {
        bool ok = false;
        const int component = it.key().toInt(&ok);
        // Strings and numbers keep their own type in the variant; entries that are booleans, null,
        // arrays or objects are left out.
        if (ok && (it.value().isString() || it.value().isDouble()))
            snapshot.SetValue(component, it.value().toVariant());
    }
    return snapshot;
}

// There is no flag of its own for this: the page counts as editable while the font name command is
// enabled. Each Update::Editable route depends on it.
bool CCommandSnapshot::IsEditable() const { return (Flags(cmp::FONT_NAME) & CMDF_ENABLED) != 0; }

// A row covers the ids from first to last, both included, so it relies on how the ids are
// numbered. The last field is read only for Update::ComponentEnabled and is 0 elsewhere;
// Update::Component takes its component from CommandTable instead. Where two rows cover the same
// id, the upper one hides the lower, so a row for a single id must stand above a range that
// includes it.
const std::vector<RouteEntry>& RouteTable()
{
    // Searched from the top. The font-colour popup shares ids with the tools; its
    // items carry their own actions, so those ids always mean the tools.
    static const std::vector<RouteEntry> entries{
        {ID_BACKGROUND_COLOR, ID_BACKGROUND_COLOR, Handler::View, Update::None, 0},
        {ID_INSERT_SCRIPT, ID_INSERT_SCRIPT, Handler::View, Update::Editable, 0},
        {ID_FORWARD_FIRST, ID_BROWSE_MODE, Handler::Forward, Update::Component, 0},
        {ID_FILE_PRINT, ID_FILE_PRINT, Handler::Forward, Update::None, 0},
        {ID_EDIT_COPY, ID_EDIT_PASTE, Handler::Forward, Update::Component, 0},
        {ID_INDENT, ID_OUTDENT, Handler::Forward, Update::Component, 0},
        {ID_EDIT_UNDO, ID_EDIT_REDO, Handler::Forward, Update::Component, 0},
        {ID_HEADING1, ID_HEADING2, Handler::View, Update::ComponentEnabled, cmp::BLOCK_FORMAT},
        {ID_HEADING3, ID_HEADING3, Handler::View, Update::ComponentEnabled, cmp::BLOCK_FORMAT},
        {ID_STYLE_FONT_NAME, ID_STYLE_FONT_NAME, Handler::View, Update::None, 0},
        {ID_STYLE_TEXT_STYLE, ID_STYLE_TEXT_STYLE, Handler::View, Update::None, 0},
        {ID_STYLE_FONT_SIZE, ID_STYLE_FONT_SIZE, Handler::View, Update::None, 0},
        {ID_BLOCK_FORMAT_FIRST, ID_BLOCK_FORMAT_LAST, Handler::View, Update::Editable, 0},
        {ID_BACK_COLOR_FIRST, ID_BACK_COLOR_LAST, Handler::View, Update::Always, 0},
        {ID_FORMAT_STYLE, ID_FORMAT_STYLE, Handler::View, Update::ComponentEnabled, cmp::BLOCK_FORMAT},
        {ID_STYLE_COLOR_DROPDOWN, ID_STYLE_COLOR_DROPDOWN, Handler::View, Update::ComponentEnabled, cmp::FONT_COLOR},
        {ID_STYLE_BLOCK_DROPDOWN, ID_STYLE_BLOCK_DROPDOWN, Handler::View, Update::ComponentEnabled, cmp::BLOCK_FORMAT},
        {ID_FORMAT_COLOR, ID_FORMAT_COLOR, Handler::View, Update::Always, 0},
        {ID_DESIGNER_OPTIONS, ID_DESIGNER_OPTIONS, Handler::View, Update::None, 0},
        {ID_TOGGLE_STYLE_BAR, ID_TOGGLE_STYLE_BAR, Handler::Pending, Update::None, 0},
        {ID_TOGGLE_OBJECT_BAR, ID_TOGGLE_OBJECT_BAR, Handler::Pending, Update::None, 0},
        {ID_FORMAT_BACKGROUND, ID_FORMAT_BACKGROUND, Handler::View, Update::None, 0},
        {ID_HORIZONTAL_RULE, ID_NEW_PARAGRAPH, Handler::View, Update::Editable, 0},
        {ID_SWITCH_TO_CODE, ID_SWITCH_TO_CODE, Handler::View, Update::CheckAlways, 0},
        {ID_NON_BREAKING_SPACE, ID_INSERT_HIDDEN_FIELD, Handler::View, Update::Editable, 0},
        {ID_INSERT_LAYER, ID_INSERT_IMAGE, Handler::View, Update::Editable, 0},
        {ID_INSERT_FORM, ID_INSERT_FORM, Handler::View, Update::Editable, 0},
        {ID_INSERT_BUTTON, ID_INSERT_TEXT_FIELD, Handler::View, Update::Editable, 0},
        {ID_VIEW_IN_BROWSER, ID_VIEW_IN_BROWSER, Handler::View, Update::PathNotEmpty, 0},
        {ID_VIEW_IN_BROWSER_ALT, ID_VIEW_IN_BROWSER_ALT, Handler::View, Update::PathNotEmpty, 0},
        {ID_VIEW_IN_BROWSER_LOCAL, ID_VIEW_IN_BROWSER_INTERNET, Handler::View, Update::None, 0},
        {ID_VIEW_TAGS, ID_VIEW_TAGS, Handler::View, Update::Tags, 0},
        {ID_FONT_COLOR, ID_FONT_COLOR, Handler::View, Update::Editable, 0},
        {ID_RELOAD, ID_RELOAD, Handler::View, Update::None, 0},
        {ID_ADD_WEB_MENU, ID_ADD_WEB_MENU, Handler::View, Update::NoWebMenu, 0},
        {ID_SET_MENU_COLORS, ID_EDIT_WEB_MENU, Handler::View, Update::FolderHasWebMenu, 0},
        {ID_TOOLS_ADD_EDIT, ID_TOOLS_ADD_EDIT, Handler::View, Update::None, 0},
        {ID_INSERT_SOUND, ID_INSERT_VIDEO, Handler::View, Update::Editable, 0},
        {ID_INSERT_FLASH, ID_INSERT_SHOCKWAVE, Handler::View, Update::Editable, 0},
        {ID_PAGE_PROPERTIES, ID_PAGE_PROPERTIES, Handler::View, Update::None, 0},
        {ID_INSERT_TABLE, ID_INSERT_TABLE, Handler::View, Update::None, 0},
        {ID_QUICK_PREVIEW, ID_QUICK_PREVIEW, Handler::View, Update::None, 0},
        {ID_EXPORT_MHTML, ID_EXPORT_TEXT, Handler::View, Update::None, 0},
        {ID_INSERT_SYMBOL, ID_INSERT_SYMBOL, Handler::View, Update::None, 0},
        {ID_PUBLISH, ID_PUBLISH, Handler::View, Update::None, 0},
        {ID_INSERT_DATE, ID_INSERT_DATE_TIME, Handler::View, Update::Editable, 0},
        {ID_TOOL_FIRST, ID_TOOL_LAST, Handler::View, Update::None, 0},
        {ID_INSERT_RESOURCE_IMAGE, ID_INSERT_RESOURCE_SHOCKWAVE, Handler::View, Update::Editable, 0},
    };
    return entries;
}

// The pointer leads into the static table and stays valid; it is null for an id that no row
// covers.
const RouteEntry* FindRoute(int id)
{
    for (const RouteEntry& e : RouteTable())
        if (id >= e.first && id <= e.last)
            return &e;
    return nullptr;
}

// Lists the components that can be on as well as enabled, such as BOLD; CUT is not among them. A
// new command that toggles needs a case here, or EvaluateUpdate will not give it a check state.
bool CanLatch(int component)
{
    switch (component) {
    case cmp::MAKE_ABSOLUTE:
    case cmp::LOCK_ELEMENT:
    case cmp::CONSTRAIN:
    case cmp::BOLD:
    case cmp::ITALIC:
    case cmp::UNDERLINE:
    case cmp::JUSTIFY_CENTER:
    case cmp::JUSTIFY_LEFT:
    case cmp::JUSTIFY_RIGHT:
    case cmp::ORDERED_LIST:
    case cmp::UNORDERED_LIST:
    case cmp::BROWSE_MODE:
    case cmp::EDIT_MODE:
        return true;
    default:
        return false;
    }
}

// Enabled and checked are answered separately, each with its own "set" flag, so the caller can
// tell "off" from "not decided here". With both flags present, ID_BOLD comes out enabled and
// checked; ID_EDIT_CUT comes out enabled, with checkSet left alone.
CommandState EvaluateUpdate(int id, const CCommandSnapshot& snapshot, const ViewFacts& facts)
{
    CommandState state;
    const RouteEntry* entry = FindRoute(id);
    // An id without a route gets the untouched default state.
    if (!entry)
        return state;
    auto enable = [&state](bool on) {
        state.enableSet = true;
        state.enabled = on;
    };
    auto check = [&state](bool on) {
        state.checkSet = true;
        state.check = on ? 1 : 0;
    };
    // Tested before the update rule: the pending rows have Update::None, which would leave their
    // enabled state undecided instead of off.
    if (entry->handler == Handler::Pending) {
        enable(false);
        return state;
    }
    switch (entry->update) {
    // Decides nothing; whether the command is available is left to the caller.
    case Update::None:
        break;
    case Update::Component: {
        const CommandRow row = LookupCommand(id);
        // A route's range can include ids that have no row in CommandTable; with no component to
        // ask about, their state stays undecided.
        if (row.component < 0)
            break;
        const int flags = snapshot.Flags(row.component);
        // A menu item given a check state shows a check box: only the commands
        // that can be on get one.
        if (CanLatch(row.component))
            check(flags & CMDF_LATCHED);
        enable(flags & CMDF_ENABLED);
        break;
    }
    case Update::Editable:
        enable(snapshot.IsEditable());
        break;
    case Update::Always:
        enable(true);
        break;
    // Sets the check mark only and leaves the enabled state undecided.
    case Update::CheckAlways:
        check(true);
        break;
    case Update::PathNotEmpty:
        enable(!facts.pathEmpty);
        break;
    case Update::NoWebMenu:
        enable(!facts.pageUsesWebMenu);
        break;
    case Update::FolderHasWebMenu:
        enable(facts.folderHasWebMenu);
        break;
    // The check shows whether tags are displayed, independent of whether the page can be edited,
    // so it can stay on while the command is disabled.
    case Update::Tags:
        check(facts.tagsShown);
        enable(snapshot.IsEditable());
        break;
    // The component comes from the route, because several ids can follow one component:
    // ID_HEADING1 and ID_FORMAT_STYLE are both enabled exactly when BLOCK_FORMAT is, and neither
    // has a row in CommandTable.
    case Update::ComponentEnabled:
        enable(snapshot.Flags(entry->component) & CMDF_ENABLED);
        break;
    }
    return state;
}

} // namespace designer
