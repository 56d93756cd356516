/*
 * Lets another process drive and time the main window over standard input and output.
 * Newline-ended commands arrive through a socket notifier in the GUI thread's event loop, so they
 * run between the program's other events. Keys and command ids act on the window, are followed by
 * a forced repaint, and answer with the elapsed milliseconds; queries answer with a compact JSON
 * array and repaint nothing. Nothing is installed unless the environment variable is set.
 */
#include "shell/ui/measureprobe.h"

#include "editor/ui/scintillamdiview.h"
#include "shell/ui/buildlist.h"
#include "shell/ui/mainframe.h"
#include "platform/ui/document.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QToolBar>
#include <QKeyEvent>
#include <QKeySequence>
#include <QSocketNotifier>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// Flushes after each line: output to a pipe is otherwise held in a buffer, and a reader waiting
// for the answer would wait on.
void Reply(const QByteArray& line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Falls back from the modal window to the focus widget, then to the active code view's control.
// The result may be null, so callers check it.
QWidget* Target()
{
    // A modal window takes the keys even before the window system has activated it.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal->focusWidget() ? modal->focusWidget() : modal;
    if (QWidget* w = QApplication::focusWidget())
        return w;
    if (CScintillaMDIView* view = GetActiveCodeView())
        return &view->GetCtrl();
    return nullptr;
}

// Paints what the step left dirty, as the next frame would.
void Repaint()
{
    // Delivers queued events such as layout requests first, so that their work is painted and
    // timed with this step.
    QCoreApplication::sendPostedEvents();
    QWidget* w = Target();
    // A scroll area draws its contents on its viewport; repainting the area itself would leave
    // them as they were.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
        w = area->viewport();
    if (w)
        w->repaint();
}

// Takes a key in portable form, such as "Ctrl+S". Of a sequence with several strokes only the
// first is sent.
void PressKey(const QString& sequence)
{
    QWidget* w = Target();
    const QKeySequence keys = QKeySequence::fromString(sequence, QKeySequence::PortableText);
    if (!w || keys.isEmpty())
        return;
    const QKeyCombination combo = keys[0];
    // Only unmodified keys that type something carry text: "a" gives "a", "Space" gives a blank,
    // "Return" and "Ctrl+S" give none. A blank has to be named, because the command line is
    // trimmed before it gets here.
    QString text;
    if (combo.keyboardModifiers() == Qt::NoModifier && sequence.size() == 1)
        text = sequence;
    else if (combo.keyboardModifiers() == Qt::NoModifier && combo.key() == Qt::Key_Space)
        text = QStringLiteral(" ");
    // Sent, not posted: the handlers have finished when the call returns, so the measured time
    // includes them.
    QKeyEvent press(QEvent::KeyPress, combo.key(), combo.keyboardModifiers(), text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, combo.key(), combo.keyboardModifiers(), text);
    QApplication::sendEvent(w, &release);
}

class CProbe : public QObject {
public:
    explicit CProbe(CMainFrame* frame) : QObject(frame), m_frame(frame), m_notifier(STDIN_FILENO, QSocketNotifier::Read, this)
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, [this] { ReadCommands(); });
    }

private:
    void ReadCommands()
    {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        // At end of input the descriptor stays readable, and an enabled notifier would fire
        // without end. The program itself runs on.
        if (n <= 0) {
            m_notifier.setEnabled(false);
            return;
        }
        // A read can end in the middle of a line: "sta" waits here until "tus\n" completes it.
        m_pending.append(buffer, int(n));
        for (int eol = m_pending.indexOf('\n'); eol >= 0; eol = m_pending.indexOf('\n')) {
            const QByteArray line = m_pending.left(eol).trimmed();
            // Taken out before it runs: a command that opens a modal window starts a nested event
            // loop, which can enter this method again, and the same line would then run twice.
            m_pending.remove(0, eol + 1);
            Run(line);
        }
    }

    void Run(const QByteArray& line)
    {
        QElapsedTimer clock;
        clock.start();
        if (line == "quit") {
            std::fflush(stdout);
            // Ends the process at once, with no close event, save prompt or destructors. Buffered
            // output is not sure to be written by this call, hence the flush before it.
            std::_Exit(0);
        } else if (line.startsWith("key ")) {
            PressKey(QString::fromUtf8(line.mid(4)));
        } else if (line == "status" || line == "output" || line == "document" || line == "caret"
                   || line == "title" || line == "documents" || line == "message" || line == "bars" || line.startsWith("widget ")
                   || line.startsWith("text ")) {
            // Read-only: answered at once, nothing repainted.
            Reply(QJsonDocument(Query(line)).toJson(QJsonDocument::Compact));
            return;
        } else if (line.startsWith("cmd ")) {
            // Text that is not a number becomes id 0. The result is not looked at, so "ok" means
            // the call returned, not that a command was carried out.
            m_frame->OnCmdMsg(line.mid(4).toInt(), CCmdTarget::Kind::Execute, nullptr);
        } else {
            Reply("unknown");
            return;
        }
        Repaint();
        // The time includes the repaint: 12345678 ns is reported as "ok 12.35".
        Reply("ok " + QByteArray::number(double(clock.nsecsElapsed()) / 1e6, 'f', 2));
    }

    // An empty array means there was nothing to report; only "status" then gives one empty string.
    // A new query word must be listed in Run as well as here.
    QJsonArray Query(const QByteArray& what) const
    {
        QJsonArray values;
        if (what == "status") {
            const QLabel* pane = m_frame->GetStatusPane(0);
            // The whole message, also where the pane shows it cut.
            values.append(!pane ? QString() : pane->toolTip().isEmpty() ? pane->text() : pane->toolTip());
        } else if (what == "output") {
            if (const CBuildList* list = m_frame->GetOutputList())
                for (int i = 0; i < list->GetCount(); ++i)
                    values.append(list->GetText(i));
        } else if (what == "document") {
            if (CDocument* doc = m_frame->GetActiveDocument())
                values.append(doc->GetPathName());
        } else if (what == "caret") {
            if (CScintillaMDIView* view = GetActiveCodeView()) {
                CScintillaCtrl& c = view->GetCtrl();
                const long pos = c.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
                const int x = int(c.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, pos));
                const int y = int(c.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos));
                const int height = int(c.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL));
                // Screen position of the middle of the caret's line: with y 32 and a line height
                // of 16, the point lies 40 below the viewport's top.
                const QPoint at = c.viewport()->mapToGlobal(QPoint(x, y + height / 2));
                values = {at.x(), at.y()};
            }
        } else if (what == "title") {
            // The active document's window title, as its tab and caption show it.
            if (CMDIChildWnd* child = m_frame->MDIGetActive())
                values.append(child->windowTitle());
        } else if (what == "documents") {
            // Every document window's path, in the order of the windows.
            for (CMDIChildWnd* child : m_frame->GetChildFrames())
                if (CDocument* doc = child->GetActiveDocument())
                    values.append(doc->GetPathName());
        } else if (what == "message") {
            // The message box the user is asked in: its caption and its text.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                values = {box->windowTitle(), box->text()};
        } else if (what == "bars") {
            // The menu bar and the toolbars shown: what no popup may cover.
            QList<QWidget*> bars{m_frame->menuBar()};
            for (QToolBar* bar : m_frame->findChildren<QToolBar*>())
                bars.append(bar);
            for (QWidget* w : bars) {
                if (!w || !w->isVisible())
                    continue;
                const QPoint at = w->mapToGlobal(QPoint(0, 0));
                // One inner array for each visible bar: screen x, y, width and height.
                values.append(QJsonArray{at.x(), at.y(), w->width(), w->height()});
            }
        } else if (what.startsWith("text ")) {
            // The text of a pane or label of that object name in the main window.
            const QString name = QString::fromUtf8(what.mid(5));
            for (QLabel* label : m_frame->findChildren<QLabel*>(name))
                if (label->isVisible()) {
                    values.append(label->text());
                    break;
                }
        } else {
            // Whatever no branch above took is read as "widget " and a name, the prefix being
            // seven characters long.
            const QString name = QString::fromUtf8(what.mid(7));
            // The window the user works in first: ids repeat from window to window.
            QList<QWidget*> windows{QApplication::activeModalWidget(), QApplication::activeWindow()};
            // The list may now hold nulls and the same window twice; nulls are skipped, and
            // repeats do no harm because the first visible match returns.
            windows += QApplication::topLevelWidgets();
            for (QWidget* top : windows) {
                if (!top)
                    continue;
                // Searches descendants only, so a top-level window's own name does not match.
                const QList<QWidget*> found = top->findChildren<QWidget*>(name);
                for (QWidget* w : found) {
                    if (!w->isVisible())
                        continue;
                    const QPoint at = w->mapToGlobal(QPoint(0, 0));
                    return QJsonArray{at.x(), at.y(), w->width(), w->height()};
                }
            }
        }
        return values;
    }

    CMainFrame* m_frame;
    QSocketNotifier m_notifier;
    // Bytes received but not yet run, kept from one read to the next.
    QByteArray m_pending;
};

} // namespace

void InstallMeasureProbe(CMainFrame* frame)
{
    if (!frame || !qEnvironmentVariableIsSet("QUARN_PROBE"))
        return;
    // The frame is the parent and deletes the probe.
    new CProbe(frame);
    // This line answers no command: it tells the reader that the window has been painted for the
    // first time.
    frame->SetFirstPaintCallback([] { Reply("shown"); });
}
