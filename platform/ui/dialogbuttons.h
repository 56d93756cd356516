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
