#pragma once
// The OK and Cancel buttons of a dialog, named by their command ids as the
// dialogs' controls are, so that tests and tool tips find them.
class QDialog;
class QDialogButtonBox;

namespace platform {
// Cancel rejects the dialog; OK accepts it when okAccepts, else the caller
// connects `accepted` to its own check.
QDialogButtonBox* MakeOkCancelButtons(QDialog* dialog, bool okAccepts = true);
}

class QWidget;
namespace platform {
// The width a window needs for the whole of its caption beside the title bar's
// icon and buttons (the window manager cuts a longer caption with "...").
int CaptionWidth(const QWidget& window);
}
