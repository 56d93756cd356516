#pragma once
// The one table of commands. Every handler of a command id lives here, put there
// by the subsystem that owns the command, together with the context it serves:
// the window kind whose live object the handler is called on. The frames route a
// command (menu, toolbar, key, script) along their live objects (context target,
// view, document, child frame, main frame, application) and ask the table at
// each; nothing else finds handlers.
#include "platform/ui/cmdtarget.h"

#include <functional>
#include <map>
#include <vector>

const char* CommandContextName(CommandContext context);

class CCommandRegistry {
public:
    using Kind = CCmdTarget::Kind;
    using Execute = std::function<void(CCmdTarget& live, int id)>;
    using Update = std::function<void(CCmdTarget& live, CCmdUI* ui)>;
    // A handler that decides itself whether it serves the id (true: handled; for
    // Kind::Probe, a handler exists).
    using Handler = std::function<bool(CCmdTarget& live, int id, Kind kind, CCmdUI* ui)>;

    // The program's table (one per process; it outlives every window).
    static CCommandRegistry& Instance();

    // A subsystem's command, called on whichever live object of its context the
    // route reaches first. owner names the registration for Unregister.
    void Register(int id, CommandContext context, Execute execute, Update update = {}, const void* owner = nullptr);
    void Register(int id, CommandContext context, Handler handler, bool hasUpdate, const void* owner = nullptr);
    void RegisterRange(int first, int last, CommandContext context, Execute execute, Update update = {},
                       const void* owner = nullptr);
    void Unregister(const void* owner);

    // A command served by one object only (a view's own commands): the handler
    // goes with the object.
    void Bind(CCmdTarget* target, int id, std::function<void()> execute);
    void Bind(CCmdTarget* target, int id, std::function<void(CCmdUI*)> update);
    void BindRange(CCmdTarget* target, int first, int last, std::function<void(int)> execute,
                   std::function<void(CCmdUI*)> update);
    void Unbind(const CCmdTarget* target);
    // The object's context changed (a derived class's constructor): its commands
    // are known under the new one too.
    void Rebind(const CCmdTarget* target);

    // The live object's own commands, then those of its context.
    bool Dispatch(CCmdTarget& live, int id, Kind kind, CCmdUI* ui);

    // A command served elsewhere is also shown in this context (the Output list's
    // pop-up menu sends its commands to the main frame).
    void AddContext(int id, CommandContext context);

    // What the table has been told, for the Keyboard page and the checks: every id
    // ever registered stays known after its object goes.
    struct Known {
        unsigned contexts = 0; // bit per CommandContext
        bool execute = false;
        bool update = false;
        bool Serves(CommandContext c) const { return contexts & (1u << unsigned(c)); }
    };
    bool IsRegistered(int id) const;
    // The name a command without a menu item is listed by (the Keyboard page);
    // given by its owner with the registration.
    void SetName(int id, const QString& name);
    QString Name(int id) const;
    Known Find(int id) const;
    // Known ids in order; ranges (the tools, the favourites) are listed by their ids.
    std::vector<int> Commands() const;

private:
    CCommandRegistry() = default;
    struct Entry {
        int first = 0, last = 0;
        CommandContext context = CommandContext::None;
        const CCmdTarget* target = nullptr; // set for an object's own commands
        const void* owner = nullptr;
        std::function<void(int)> ownExecute;
        std::function<void(CCmdUI*)> ownUpdate;
        Execute execute;
        Update update;
        Handler handler;
        bool handlerUpdates = false;
    };
    bool Run(const Entry& e, CCmdTarget& live, int id, Kind kind, CCmdUI* ui) const;
    void Note(int first, int last, CommandContext context, bool execute, bool update);
    Entry* OwnEntry(const CCmdTarget* target, int id);

    // Single ids by id; ranges apart. Order of registration is the order of trial.
    std::map<int, std::vector<Entry>> m_entries;
    std::vector<Entry> m_ranges;
    std::map<const CCmdTarget*, std::vector<int>> m_bound; // ids an object bound, for Unbind
    std::map<int, Known> m_known;
    std::map<int, QString> m_names;
};
