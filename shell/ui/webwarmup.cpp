#include "shell/ui/webwarmup.h"

#include "shell/ui/webmodule.h"

#include "foundation/settings/appsettings.h"
#include "foundation/settings/sectionnames.h"
#include "platform/ui/document.h"
#include "platform/ui/mdiframe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {
// After this much quiet between steps the next one runs: each step holds the event
// loop for a moment (the module's load, the engine's start), never twice in a row
// while the user types.
constexpr int kStepQuietMs = 300;
constexpr int kStepGapMs = 50;

int& IdleMs()
{
    static int ms = 1000;
    return ms;
}

class CWebWarmUp : public QObject {
public:
    explicit CWebWarmUp(CMDIFrameWnd* frame) : QObject(frame), m_frame(frame)
    {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(); });
        // Asked once the activation is through: the window's document is attached by then.
        connect(frame->GetMdiArea(), &QMdiArea::subWindowActivated, this, [this] { ConsiderSoon(); });
        // A new window counts too: without the window system's activation (a program
        // started in the background) no activation is reported for it.
        frame->GetMdiArea()->viewport()->installEventFilter(this);
    }
    // The frame's windows go first: the filters set on them drop out by themselves.
    ~CWebWarmUp() override { Stop(); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::ChildAdded:
            if (m_frame && watched == m_frame->GetMdiArea()->viewport())
                ConsiderSoon();
            break;
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
            m_quiet.restart();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, e);
    }

private:
    // The active window holds a page that F7 opens in the designer, and nothing was made ready yet.
    bool Wanted() const
    {
        if (m_done || !m_frame)
            return false;
        CDocument* doc = m_frame->GetActiveDocument();
        if (!doc || !IsDesignerPageFile(doc->GetPathName()))
            return false;
        // F7 hands pages to the outside designer then.
        return theSettings.GetIntOr(QString::fromLatin1(kSecGeneral), QStringLiteral("Fennic"), 0) == 0;
    }

    void ConsiderSoon()
    {
        if (!m_done && !m_watching)
            QMetaObject::invokeMethod(this, [this] { Consider(); }, Qt::QueuedConnection);
    }

    void Consider()
    {
        if (m_watching || !Wanted())
            return;
        m_watching = true;
        m_quiet.start();
        // Only while a warm-up waits: no cost on any event of a session without pages.
        qApp->installEventFilter(this);
        m_timer.start(IdleMs());
    }

    void Stop()
    {
        if (m_watching)
            qApp->removeEventFilter(this);
        m_watching = false;
        m_timer.stop();
    }

    void OnTimer()
    {
        const int wanted = m_module ? std::min(kStepQuietMs, IdleMs()) : IdleMs();
        const qint64 quiet = m_quiet.elapsed();
        if (quiet < wanted) {
            m_timer.start(int(wanted - quiet));
            return;
        }
        // Before the first step the page may have gone; its next activation asks again.
        if (!m_module) {
            if (!Wanted() || !m_frame->isVisible()) {
                Stop();
                return;
            }
            m_module = PreloadWebModule();
            if (!m_module) {
                Finish();
                return;
            }
        } else if (!m_module->WarmUpStep(m_frame)) {
            Finish();
            return;
        }
        m_timer.start(kStepGapMs);
    }

    void Finish()
    {
        m_done = true;
        Stop();
        m_frame->GetMdiArea()->viewport()->removeEventFilter(this);
    }

    QPointer<CMDIFrameWnd> m_frame;
    QTimer m_timer;
    QElapsedTimer m_quiet;
    IWebModule* m_module = nullptr;
    bool m_watching = false;
    bool m_done = false;
};
}

void InstallWebWarmUp(CMDIFrameWnd* frame)
{
    if (frame)
        new CWebWarmUp(frame);
}

void SetWebWarmUpIdle(int ms) { IdleMs() = ms; }

bool IsDesignerPageFile(const QString& path)
{
    static const QStringList kinds{
        QStringLiteral("htm"),  QStringLiteral("html"), QStringLiteral("shtm"), QStringLiteral("shtml"),
        QStringLiteral("xhtml"), QStringLiteral("hta"),  QStringLiteral("asp"),  QStringLiteral("aspx"),
        QStringLiteral("php"),  QStringLiteral("php3"), QStringLiteral("php4"), QStringLiteral("php5"),
        QStringLiteral("jsp"),  QStringLiteral("cfm")};
    return !path.isEmpty() && kinds.contains(QFileInfo(path).suffix().toLower());
}
