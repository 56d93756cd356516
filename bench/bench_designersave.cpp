// Saving an edit in the page designer with the real web engine: one word typed into
// a page and the page saved, on a 1 MB page and on a page of 20,000 nested divs
// (goal: 5 s at most, where it took 40 s on the nested page; the save alone is
// counted as save_ms). Every save writes the file as loaded with only the typed word
// added, which is checked.
#include "bench/benchmain.h"
#include "designer/designer_ids.h"
#include "designer/ui/ceditdoc.h"
#include "designer/ui/ceditview.h"
#include "designer/ui/designsite.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/mdiframe.h"
#include "platform/ui/winapp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {
// Drives the designer as a user would and times it. EditAndSave writes a generated page into
// Program's temporary folder, opens it through the document template and clicks after "Start";
// each iteration then types "Zq", waits for the site to turn dirty and saves. WaitFor keeps events
// flowing during the waits. The iterations share one open document, so the expected bytes grow
// along with the page. main prints the times against the goal after the run.
bool WaitFor(const std::function<bool()>& done, int ms = 60000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        // Tested only after done() has said no, so a condition that already holds succeeds even
        // with ms = 0. A slow done() is not interrupted and can stretch the wait beyond ms.
        if (t.elapsed() > ms)
            return false;
        // A nested loop ended by a 1 ms timer delivers pending events without spinning the thread
        // between two checks.
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// About 1 MB of paragraphs, tables and server code in CR LF lines, upper-case tags.
QByteArray LargePage()
{
    QByteArray page = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\r\n<HTML>\r\n<HEAD><TITLE>Big</TITLE></HEAD>\r\n"
                      "<BODY BGCOLOR=#FFFFFF>\r\n<P>Start here\r\n";
    int n = 0;
    while (page.size() < (1 << 20)) {
        page += "<P CLASS=row>Paragraph " + QByteArray::number(n) + " with <B>some</B> <A HREF=\"p" +
                QByteArray::number(n) + ".htm\">text</A> &amp; <% =x %> code\r\n";
        // n is raised first, so a table follows paragraphs 49, 99 and so on. Its cells and row
        // have no end tags, and the saved file must still lack them.
        if (++n % 50 == 0)
            page += "<TABLE BORDER=1><TR><TD>a<TD>b</TABLE>\r\n";
    }
    return page + "</BODY>\r\n</HTML>\r\n";
}

QByteArray NestedPage()
{
    // "Start" must occur first in this paragraph: the click and the expected text both look for
    // its first occurrence.
    QByteArray page = "<html><body>\n<p>Start here</p>\n";
    for (int i = 0; i < 20000; ++i)
        page += "<div>\n";
    page += "<p>Deep text</p>\n";
    for (int i = 0; i < 20000; ++i)
        page += "</div>\n";
    return page + "</body></html>\n";
}

// Owns everything one run needs. The folder is declared first and so removed last, after the
// program object that had its page open.
struct Program {
    Program()
    {
        app = std::make_unique<CWinApp>();
        frame = new CMDIFrameWnd;
        app->m_pMainWnd = frame;
        app->AddDocTemplate(CMultiDocTemplate::Create<CCEditDoc, CMDIChildWnd, CCEditView>(
            28254, QStringLiteral("\nZolt\nZolt\nHTML files (*.htm)\n.htm\nZolt.Document\nVelquor Fennic Document")));
        frame->resize(1000, 800);
        frame->show();
    }
    ~Program()
    {
        app->CloseAllDocuments();
        // Objects given to deleteLater() go only when this event is delivered, and no event loop
        // runs here. It is sent again after the frame is deleted, for whatever that leaves behind.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete frame;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QTemporaryDir dir;
    std::unique_ptr<CWinApp> app;
    CMDIFrameWnd* frame = nullptr;
};

void EditAndSave(benchmark::State& state, const QByteArray& page)
{
    Program program;
    const QString path = program.dir.filePath(QStringLiteral("page.asp"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(page) != page.size()) {
        state.SkipWithError("cannot write the page");
        return;
    }
    // Closing flushes the bytes to disk before the designer opens the same path.
    file.close();
    CDocument* doc = program.app->OpenDocumentFile(path);
    auto* view = doc ? qobject_cast<CCEditView*>(doc->GetFirstView()) : nullptr;
    if (!view || !view->GetSite() || !view->GetSite()->WaitPainted(60000)) {
        state.SkipWithError("the page did not open");
        return;
    }
    CSite* site = view->GetSite();
    // The web view takes its input in an inner widget, its focus proxy, so synthetic clicks and
    // keys must go there.
    QWidget* target = view->GetWebView()->focusProxy();
    QApplication::setActiveWindow(view->window());
    target->setFocus();
    // The condition never holds, so this is a plain pause of 200 ms with events running.
    WaitFor([] { return false; }, 200);
    // The caret after "Start" of the first paragraph, by a click there.
    const QVariantList xy = site->RunSync(QStringLiteral(
        "(function(){const w=document.createTreeWalker(document.body,NodeFilter.SHOW_TEXT);for(let n;(n=w.nextNode());)"
        "{const at=n.data.indexOf('Start');if(at<0)continue;const r=document.createRange();r.setStart(n,at+4);"
        "r.setEnd(n,at+5);const b=r.getBoundingClientRect();return [b.right-1,b.top+b.height/2];}})()"), 30000).toList();
    if (xy.size() != 2) {
        state.SkipWithError("no first paragraph");
        return;
    }
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(int(xy[0].toDouble()), int(xy[1].toDouble())));
    WaitFor([&] { return site->RunSync(QStringLiteral("document.hasFocus()"), 5000).toBool(); });
    QByteArray expected = page;
    double bestSave = 1e9;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // The keys reach the page asynchronously, so saving straight away could miss them; hence
        // the wait for the dirty flag.
        QTest::keyClicks(target, QStringLiteral("Zq"));
        WaitFor([&] { return site->IsDirty(); });
        QElapsedTimer save;
        save.start();
        if (!doc->DoFileSave()) {
            state.SkipWithError("the save failed");
            return;
        }
        bestSave = std::min(bestSave, double(save.elapsed()));
        // Set before the file is read back, so the check is not part of the reported time.
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        // The second round turns "StartZq" into "StartZqZq". Inserting right after "Start" gives
        // the same bytes as typing after the earlier "Zq".
        expected.insert(expected.indexOf("Start") + 5, "Zq");
        QFile saved(path);
        if (!saved.open(QIODevice::ReadOnly) || saved.readAll() != expected) {
            state.SkipWithError("the saved file is not the page with the word added");
            return;
        }
    }
    state.counters["save_ms"] = bestSave;
}

void BM_OneWordEditAndSaveLargePage(benchmark::State& state) { EditAndSave(state, LargePage()); }
BENCHMARK(BM_OneWordEditAndSaveLargePage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OneWordEditAndSaveNestedPage(benchmark::State& state) { EditAndSave(state, NestedPage()); }
BENCHMARK(BM_OneWordEditAndSaveNestedPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
}

int main(int argc, char** argv)
{
    // Chromium refuses to start as root with its sandbox on. The variable must be in place before
    // the engine starts.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return quarnbench::RunAndCompare(argc, argv, [] {
        for (const char* name : {"BM_OneWordEditAndSaveLargePage", "BM_OneWordEditAndSaveNestedPage"}) {
            const double seconds = quarnbench::Seconds(name);
            if (seconds > 0)
                std::printf("%s: %.0f ms for a typed word and its save (goal <= 5000 ms)%s\n", name, seconds * 1000,
                            seconds <= 5 ? "" : " MISSED");
        }
        std::fflush(stdout);
    });
}
