#pragma once
// How the designer view dispatches commands: the table that maps the program's
// command ids to the editing component's commands, the routing of every id the
// view answers, and the update rules that turn one snapshot of the component's
// command states into enabled and checked states. No window is needed here.
#include <QByteArray>
#include <QHash>
#include <QVariant>
#include <vector>

namespace designer {

// Commands that need a value before they run.
enum class ArgKind { None, Unidirectional, MoveObject, SetGrid };

struct CommandRow {
    int id = 0;
    int component = -1;  // -1: no row for the id
    bool hasArg = false;
    bool prompt = false;
    ArgKind arg = ArgKind::None;
};

// The 44 rows, in their order.
const std::vector<CommandRow>& CommandTable();
// The first row of the id; a row with the id and component -1 when there is none.
CommandRow LookupCommand(int id);

// The component's command states as the designer script last reported them.
class CCommandSnapshot {
public:
    // {"c":{"<component command>":flags,...},"v":{...},"dirty":bool}; anything else gives an empty snapshot.
    static CCommandSnapshot FromJson(const QByteArray& json);
    int Flags(int component) const { return m_flags.value(component, 0); }
    void SetFlags(int component, int flags) { m_flags.insert(component, flags); }
    // The selection lies in editable page content (the component's font-name command is enabled).
    bool IsEditable() const;
    bool IsEmpty() const { return m_flags.isEmpty(); }
    // The page content changed since it was loaded or last saved.
    bool IsDirty() const { return m_dirty; }
    void SetDirty(bool dirty) { m_dirty = dirty; }
    // A value the component reports for the selection ({"v":{...}}: font name 36,
    // font size 37, block format 27, font colour 38); invalid when not reported.
    QVariant Value(int component) const { return m_values.value(component); }
    void SetValue(int component, const QVariant& value) { m_values.insert(component, value); }

private:
    QHash<int, int> m_flags;
    QHash<int, QVariant> m_values;
    bool m_dirty = false;
};

// Who runs a command the view receives.
enum class Handler {
    Forward, // through the command table to the component
    View,    // the view's own handler
    Pending, // a handler of the designer commands still to come: routed, disabled
};

// How the state of a command is found.
enum class Update {
    None,             // left as it is
    Component,        // enabled and latched from the component's row command
    Editable,         // enabled while the selection is editable
    Always,           // enabled
    CheckAlways,      // check mark set
    PathNotEmpty,     // enabled once the page has a path
    NoWebMenu,        // enabled unless the page mentions "webmenu.js"
    FolderHasWebMenu, // enabled when the page folder holds "webmenu.js"
    Tags,             // check mark from the glyph switch, enabled while editable
    ComponentEnabled, // enabled while the entry's component command is
};

struct RouteEntry {
    int first;
    int last;
    Handler handler;
    Update update;
    int component; // for ComponentEnabled
};

// Every id range the view answers, in the order they are searched.
const std::vector<RouteEntry>& RouteTable();
// The first entry whose range holds id, or nullptr.
const RouteEntry* FindRoute(int id);

// What the view knows besides the snapshot.
struct ViewFacts {
    bool pathEmpty = true;
    bool pageUsesWebMenu = false;
    bool folderHasWebMenu = false;
    bool tagsShown = false;
};

struct CommandState {
    bool enableSet = false;
    bool enabled = true;
    bool checkSet = false;
    int check = 0;
};

// The component command can be on (bold, an alignment, a list, a positioning
// switch, the edit or browse mode): its items carry a check mark.
bool CanLatch(int component);

// The state of one command; a Pending handler is always disabled.
CommandState EvaluateUpdate(int id, const CCommandSnapshot& snapshot, const ViewFacts& facts);

} // namespace designer
