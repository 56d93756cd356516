#pragma once
// The colour dialog as the insert and designer commands ask for a colour.
#include "platform/wintypes.h"

class QWidget;

// Runs the colour dialog (object name "ColorDialog"), starting at `initial` when
// useInitial; false on Cancel, else the colour goes to *chosen.
bool ChooseColor(QWidget* parent, COLORREF initial, bool useInitial, COLORREF* chosen);
