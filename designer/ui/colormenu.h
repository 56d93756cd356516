#pragma once
// The colour popup: 16 named colours of the default palette and "Automatic"
// (the window-text colour), each with its swatch; the item of the current
// command has its swatch framed.
#include "platform/wintypes.h"

#include <QMenu>

class CColorMenu : public QMenu {
    Q_OBJECT
public:
    static constexpr int kItems = 17;
    // Items get the ids first .. first + 16 as their objectNames.
    explicit CColorMenu(int firstId, QWidget* parent = nullptr);

    int AutomaticId() const { return m_nFirst + kItems - 1; }
    int m_nCurrent;

    // The colour of an item's id; the Automatic id (or any id outside the first 16
    // items) gives the window-text colour.
    COLORREF GetColor(int id) const;
    static QString ColorName(int index);
    // Marks the item whose colour is the value (only the first 16 items); none when no match.
    void MarkColor(COLORREF color);
    // Gives each item's action to handler with its id.
    template <typename F>
    void OnChosen(F handler)
    {
        for (QAction* a : actions())
            connect(a, &QAction::triggered, this, [handler, id = a->objectName().toInt()] { handler(id); });
    }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void DrawSwatches();
    int m_nFirst;
};

// The background-colour popup's first id, and its item chosen last in this run.
constexpr int kBackgroundColorFirstId = 33210;
int& LastBackgroundColorId();
