#pragma once
// The watched expressions and their values at the latest break. Add to Watch adds
// here; every break evaluates them again; the Watch window shows them.
#include <QList>
#include <QString>

#include <functional>

class CDebugWatchList {
public:
    struct Watch {
        QString expression;
        QString value; // empty until a break has evaluated it
    };
    void AddWatch(const QString& expression);
    void RemoveWatch(int index);
    int GetCount() const { return m_watches.size(); }
    const Watch& GetWatch(int index) const { return m_watches.at(index); }
    // Evaluates every watch; an expression that fails gets the failure's text.
    void Refresh(const std::function<QString(const QString&)>& evaluate);
    // The values of a finished session are no longer true.
    void ClearValues();

private:
    QList<Watch> m_watches;
};
