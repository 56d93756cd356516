#pragma once
// Every dialog of the program, as it is shown: at least the size its content needs
// in the current font, wide enough for its whole title, and no label showing a
// literal "&" (a label's mnemonic goes to the control after it, or is dropped).
#include <QObject>

class QDialog;

class CDialogFitter : public QObject {
    Q_OBJECT
public:
    // Watches every dialog of the application.
    static void Install();
    // What Install does to each dialog as it is shown.
    static void Fit(QDialog* dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
