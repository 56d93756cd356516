/*
 * Passes the text of a double-clicked line to the callback given at construction; with an empty
 * callback nothing happens.
 */
#include "foundation/ui/exlistbox.h"

CExListBox::CExListBox(GoToFunctionFn goToFunction, QWidget* parent)
    : QListWidget(parent), m_goToFunction(std::move(goToFunction))
{
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (item && m_goToFunction)
            m_goToFunction(item->text());
    });
}
