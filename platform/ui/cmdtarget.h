#pragma once
// Command routing by numeric id. The handlers live in the command registry
// (commandregistry.h): an object's own (MapCommand, MapUpdate) and its context's.
// The main frame walks the live objects in order (view, document, child frame,
// main frame, application) and the first that has a handler wins.
#include <QString>

#include <functional>

class QAction;
class QLabel;

// What an update handler says about one command: enabled, checked, text.
class CCmdUI {
public:
    explicit CCmdUI(int id = 0) : m_nID(id) {}

    void Enable(bool on = true)
    {
        m_bEnabled = on;
        m_bEnableSet = true;
    }
    void SetCheck(int check = 1)
    {
        m_nCheck = check;
        m_bCheckSet = true;
    }
    void SetRadio(bool on = true) { SetCheck(on ? 1 : 0); }
    void SetText(const QString& text)
    {
        m_strText = text;
        m_bTextSet = true;
    }

    // Applies what was set to a menu or toolbar action / a status-bar indicator.
    void ApplyTo(QAction* action) const;
    void ApplyTo(QLabel* indicator) const;

    int m_nID;
    bool m_bEnabled = true;
    bool m_bEnableSet = false;
    int m_nCheck = 0;
    bool m_bCheckSet = false;
    QString m_strText;
    bool m_bTextSet = false;
};

// The window kind a command serves (see commandregistry.h).
enum class CommandContext {
    None,         // only the object's own commands (documents, child frames, the application)
    AnyWindow,    // the main frame: served whatever window is active
    CodeView,     // the active code view
    DesignerView, // the active designer view
    OutputList,   // the Output list and its pop-up menu (served through the main frame)
    Pavilo,       // the companion browser's frame
};

class CCmdTarget {
public:
    enum class Kind {
        Execute, // run the command handler
        Update,  // run the update handler
        Probe,   // only tell whether a command handler exists
    };
    virtual ~CCmdTarget();

    // Handles one step of routing; true when this target (or one it routes to) handled it.
    virtual bool OnCmdMsg(int id, Kind kind, CCmdUI* ui);

    // Convenience for callers that hold one target.
    bool HasCommandHandler(int id) { return OnCmdMsg(id, Kind::Probe, nullptr); }

    // The context whose registered commands this object serves besides its own.
    CommandContext GetCommandContext() const { return m_context; }

protected:
    // This object's own commands and its context's, from the command registry,
    // without routing further.
    bool DispatchOwn(int id, Kind kind, CCmdUI* ui);
    void SetCommandContext(CommandContext context);

    void MapCommand(int id, std::function<void()> handler);
    void MapCommandRange(int first, int last, std::function<void(int)> handler);
    void MapUpdate(int id, std::function<void(CCmdUI*)> handler);
    void MapUpdateRange(int first, int last, std::function<void(CCmdUI*)> handler);

    template <class T>
    void MapCommand(int id, void (T::*handler)())
    {
        T* self = static_cast<T*>(this);
        MapCommand(id, [self, handler] { (self->*handler)(); });
    }
    template <class T>
    void MapUpdate(int id, void (T::*handler)(CCmdUI*))
    {
        T* self = static_cast<T*>(this);
        MapUpdate(id, [self, handler](CCmdUI* ui) { (self->*handler)(ui); });
    }

private:
    CommandContext m_context = CommandContext::None;
};
