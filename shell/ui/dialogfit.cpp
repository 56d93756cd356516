/*
 * Adjusts dialogs at the moment they are shown, through one event filter on the application
 * object. A Show event of a top-level dialog leads to Fit, which settles the label mnemonics first
 * and then the size, so that the minimum size is taken from the final label texts.
 */
#include "shell/ui/dialogfit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QScreen>
#include <QStyle>

namespace {
// Room beside the title for the window system's buttons and frame.
constexpr int kTitleButtonsRoom = 120;

bool HasMnemonic(const QString& text)
{
    // A doubled "&&" stands for a plain ampersand, so both characters are skipped; a lone "&" at
    // the end marks nothing.
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return true;
        ++i;
    }
    return false;
}

QString WithoutMnemonic(const QString& text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        // Drops the marker and keeps the character after it: "A && &B" becomes "A & B".
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

void FixLabel(QLabel* label)
{
    if (label->buddy() || label->textFormat() == Qt::RichText || !HasMnemonic(label->text()))
        return;
    // The control that follows the label takes its key, as the label promises.
    for (QWidget* w = label->nextInFocusChain(); w && w != label; w = w->nextInFocusChain()) {
        if (w->window() != label->window())
            break;
        if (w->focusPolicy() & Qt::TabFocus) {
            label->setBuddy(w);
            return;
        }
    }
    label->setText(WithoutMnemonic(label->text()));
}
}

void CDialogFitter::Install()
{
    static CDialogFitter* fitter = nullptr;
    // Without an application nothing is stored, so a later call can still install the filter.
    if (fitter || !qApp)
        return;
    fitter = new CDialogFitter;
    fitter->setParent(qApp);
    qApp->installEventFilter(fitter);
}

void CDialogFitter::Fit(QDialog* dialog)
{
    for (QLabel* label : dialog->findChildren<QLabel*>())
        FixLabel(label);
    // Never smaller than its content needs; a size the user chose above that stays.
    QSize wanted = dialog->size().expandedTo(dialog->minimumSizeHint());
    const int titleWidth = dialog->fontMetrics().horizontalAdvance(dialog->windowTitle()) + kTitleButtonsRoom;
    // A title 250 pixels wide asks for at least 370. The screen limit comes last and therefore
    // wins over content and title.
    wanted.setWidth(qMax(wanted.width(), titleWidth));
    if (QScreen* screen = dialog->screen())
        wanted = wanted.boundedTo(screen->availableGeometry().size());
    if (wanted != dialog->size())
        dialog->resize(wanted);
}

bool CDialogFitter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType())
        if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow())
            Fit(dialog);
    // The event is passed on, so the dialog still handles its own Show.
    return QObject::eventFilter(watched, event);
}
