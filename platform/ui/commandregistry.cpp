/*
 * Keeps handlers in two tables, single ids in m_entries and ranges in m_ranges, and runs the first
 * one that serves a given live object. Entries bound to an object (target set) stand before those
 * of a context (target null), so a plain walk in Dispatch tries an object's own handlers first
 * within each table. Adding a handler also notes its id in m_known, which no removal touches, so
 * Find and Commands still tell of handlers that are gone.
 */
#include "platform/ui/commandregistry.h"

#include <QtGlobal>

#include <algorithm>

const char* CommandContextName(CommandContext context)
{
    switch (context) {
    case CommandContext::None: return "own";
    case CommandContext::AnyWindow: return "any window";
    case CommandContext::CodeView: return "code view";
    case CommandContext::DesignerView: return "designer view";
    case CommandContext::OutputList: return "Output list";
    case CommandContext::Pavilo: return "Pavilo";
    }
    return "";
}

CCommandRegistry& CCommandRegistry::Instance()
{
    // Never destroyed: windows that are static or outlive main() still unbind on exit.
    static auto* registry = new CCommandRegistry;
    return *registry;
}

// Both bounds are inclusive, so a range of up to 513 ids is noted. A wider one is still
// dispatched, but its ids do not become known through it.
void CCommandRegistry::Note(int first, int last, CommandContext context, bool execute, bool update)
{
    // A range wider than a menu's worth is a catch-all, not a list of commands.
    if (last - first > 512)
        return;
    for (int id = first; id <= last; ++id) {
        Known& k = m_known[id];
        // Bits and flags only accumulate: AnyWindow is 1 and CodeView is 2, so an id noted for
        // both has contexts 2 | 4 = 6.
        k.contexts |= 1u << unsigned(context);
        k.execute = k.execute || execute;
        k.update = k.update || update;
    }
}

void CCommandRegistry::Register(int id, CommandContext context, Execute execute, Update update, const void* owner)
{
    Entry e;
    e.first = e.last = id;
    e.context = context;
    e.owner = owner;
    // Noted before the moves below, because a moved-from std::function no longer tells reliably
    // whether it held a handler.
    Note(id, id, context, bool(execute), bool(update));
    e.execute = std::move(execute);
    e.update = std::move(update);
    m_entries[id].push_back(std::move(e));
}

void CCommandRegistry::Register(int id, CommandContext context, Handler handler, bool hasUpdate, const void* owner)
{
    Entry e;
    e.first = e.last = id;
    e.context = context;
    e.owner = owner;
    e.handler = std::move(handler);
    e.handlerUpdates = hasUpdate;
    // A Handler decides only when called, so the id counts as executable without asking it.
    Note(id, id, context, true, hasUpdate);
    m_entries[id].push_back(std::move(e));
}

void CCommandRegistry::RegisterRange(int first, int last, CommandContext context, Execute execute, Update update,
                                     const void* owner)
{
    Entry e;
    e.first = first;
    e.last = last;
    e.context = context;
    e.owner = owner;
    Note(first, last, context, bool(execute), bool(update));
    e.execute = std::move(execute);
    e.update = std::move(update);
    m_ranges.push_back(std::move(e));
}

void CCommandRegistry::Unregister(const void* owner)
{
    // Registrations made without an owner all carry null; matching it would remove every one of
    // them at once.
    if (!owner)
        return;
    auto byOwner = [owner](const Entry& e) { return e.owner == owner && !e.target; };
    for (auto& [id, list] : m_entries)
        list.erase(std::remove_if(list.begin(), list.end(), byOwner), list.end());
    m_ranges.erase(std::remove_if(m_ranges.begin(), m_ranges.end(), byOwner), m_ranges.end());
}

// Finds or creates the single entry an object has for an id, so its command and its update rule
// share one. The pointer leads into a vector and holds only until that list changes, so callers
// use it at once.
CCommandRegistry::Entry* CCommandRegistry::OwnEntry(const CCmdTarget* target, int id)
{
    std::vector<Entry>& list = m_entries[id];
    for (Entry& e : list)
        if (e.target == target)
            return &e;
    // An object's own handlers go before those of its context.
    auto at = std::find_if(list.begin(), list.end(), [](const Entry& e) { return !e.target; });
    Entry e;
    e.first = e.last = id;
    e.target = target;
    e.context = target->GetCommandContext();
    // Reached only when an entry is created, so each id is listed once per object.
    m_bound[target].push_back(id);
    return &*list.insert(at, std::move(e));
}

void CCommandRegistry::Bind(CCmdTarget* target, int id, std::function<void()> execute)
{
    Entry* e = OwnEntry(target, id);
    // A second binding would silently replace the first, leaving code that looks live
    // but never runs: that is a wiring fault, stopped where it is made.
    if (e->ownExecute)
        qFatal("Command %d is bound twice to the same object", id);
    Note(id, id, e->context, true, false);
    // The wrapper drops the id, giving single commands the same signature as ranges.
    e->ownExecute = [execute = std::move(execute)](int) { execute(); };
}

void CCommandRegistry::Bind(CCmdTarget* target, int id, std::function<void(CCmdUI*)> update)
{
    Entry* e = OwnEntry(target, id);
    if (e->ownUpdate)
        qFatal("The update rule of command %d is bound twice to the same object", id);
    Note(id, id, e->context, false, true);
    e->ownUpdate = std::move(update);
}

void CCommandRegistry::BindRange(CCmdTarget* target, int first, int last, std::function<void(int)> execute,
                                 std::function<void(CCmdUI*)> update)
{
    // Overlapping ranges of one object may coexist: with 100-110 bound before 105-120, id 107 is
    // tried in the first and reaches the second only if the first has no handler of the requested
    // kind.
    Entry e;
    e.first = first;
    e.last = last;
    e.target = target;
    e.context = target->GetCommandContext();
    Note(first, last, e.context, bool(execute), bool(update));
    e.ownExecute = std::move(execute);
    e.ownUpdate = std::move(update);
    // Before every context range, after the object's earlier ranges.
    auto at = std::find_if(m_ranges.begin(), m_ranges.end(), [](const Entry& r) { return !r.target; });
    m_ranges.insert(at, std::move(e));
}

// Called from the target's destructor, so the pointer is only compared and never dereferenced. A
// target that bound nothing passes through without effect.
void CCommandRegistry::Unbind(const CCmdTarget* target)
{
    if (auto it = m_bound.find(target); it != m_bound.end()) {
        for (int id : it->second) {
            std::vector<Entry>& list = m_entries[id];
            list.erase(std::remove_if(list.begin(), list.end(), [target](const Entry& e) { return e.target == target; }),
                       list.end());
        }
        m_bound.erase(it);
    }
    m_ranges.erase(std::remove_if(m_ranges.begin(), m_ranges.end(),
                                  [target](const Entry& e) { return e.target == target; }),
                   m_ranges.end());
}

// Dispatch matches an object's own entry by target alone, so the new context matters for what
// m_known reports. The bit of the earlier context stays set there.
void CCommandRegistry::Rebind(const CCmdTarget* target)
{
    const CommandContext context = target->GetCommandContext();
    if (auto it = m_bound.find(target); it != m_bound.end())
        for (int id : it->second)
            for (Entry& e : m_entries[id])
                if (e.target == target) {
                    e.context = context;
                    Note(id, id, context, bool(e.ownExecute), bool(e.ownUpdate));
                }
    for (Entry& e : m_ranges)
        if (e.target == target) {
            e.context = context;
            Note(e.first, e.last, context, bool(e.ownExecute), bool(e.ownUpdate));
        }
}

// Changes what is known, not what is dispatched. An id not noted before is created here, so
// IsRegistered becomes true for it with both flags still false.
void CCommandRegistry::AddContext(int id, CommandContext context) { m_known[id].contexts |= 1u << unsigned(context); }

// False sends Dispatch on to the next entry. An entry with only an update rule therefore does not
// hide a later one that holds the command.
bool CCommandRegistry::Run(const Entry& e, CCmdTarget& live, int id, Kind kind, CCmdUI* ui) const
{
    if (e.handler) {
        // Copy: the handler may close the window whose object it serves.
        auto handler = e.handler;
        return handler(live, id, kind, ui);
    }
    switch (kind) {
    case Kind::Execute:
        if (e.target && e.ownExecute) {
            // Unbinding inside the handler erases e and the function stored in it, so the copy is
            // what runs and e is not read after the call.
            auto handler = e.ownExecute;
            handler(id);
            return true;
        }
        if (!e.target && e.execute) {
            auto handler = e.execute;
            handler(live, id);
            return true;
        }
        return false;
    case Kind::Update:
        if (e.target && e.ownUpdate) {
            auto handler = e.ownUpdate;
            handler(ui);
            return true;
        }
        if (!e.target && e.update) {
            auto handler = e.update;
            handler(live, ui);
            return true;
        }
        return false;
    // Nothing runs and ui is not touched here, so a probe may pass a null ui.
    case Kind::Probe: return e.target ? bool(e.ownExecute) : bool(e.execute);
    }
    return false;
}

bool CCommandRegistry::Dispatch(CCmdTarget& live, int id, Kind kind, CCmdUI* ui)
{
    const CommandContext context = live.GetCommandContext();
    // A live object whose context is None is served by its own entries alone.
    auto serves = [&](const Entry& e) {
        return e.target ? e.target == &live : context != CommandContext::None && e.context == context;
    };
    // By index, looked up again after each trial: a handler may register or unbind.
    for (size_t i = 0;; ++i) {
        // find() rather than operator[], so that asking for an unknown id does not add an empty
        // list.
        auto it = m_entries.find(id);
        if (it == m_entries.end() || i >= it->second.size())
            break;
        const Entry& e = it->second[i];
        if (serves(e) && Run(e, live, id, kind, ui))
            return true;
    }
    // Tried after all single entries, so even a context's single id goes before an object's own
    // range.
    for (size_t i = 0; i < m_ranges.size(); ++i) {
        const Entry& e = m_ranges[i];
        if (id >= e.first && id <= e.last && serves(e) && Run(e, live, id, kind, ui))
            return true;
    }
    return false;
}

bool CCommandRegistry::IsRegistered(int id) const { return m_known.count(id) != 0; }

void CCommandRegistry::SetName(int id, const QString& name) { m_names[id] = name; }

QString CCommandRegistry::Name(int id) const
{
    auto it = m_names.find(id);
    return it == m_names.end() ? QString() : it->second;
}

CCommandRegistry::Known CCommandRegistry::Find(int id) const
{
    // An unknown id gives an empty Known; operator[] would add it and make IsRegistered true.
    auto it = m_known.find(id);
    return it == m_known.end() ? Known() : it->second;
}

std::vector<int> CCommandRegistry::Commands() const
{
    std::vector<int> ids;
    ids.reserve(m_known.size());
    // The map iterates by ascending key, which gives the sorted order.
    for (const auto& [id, known] : m_known)
        ids.push_back(id);
    return ids;
}
