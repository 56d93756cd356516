#pragma once
// A list box whose double-clicked line goes to the function it names in the
// active code window (the main frame's go-to-function).
#include <QListWidget>

#include <functional>

class CExListBox : public QListWidget {
    Q_OBJECT
public:
    using GoToFunctionFn = std::function<bool(const QString& entry)>;
    explicit CExListBox(GoToFunctionFn goToFunction, QWidget* parent = nullptr);

private:
    GoToFunctionFn m_goToFunction;
};
