/*
 * Shows a page file in an embedded web view and runs script functions inside it. ViewCurrentPage
 * takes the file from the active editor window, remembers its path and loads it; the same path is
 * later handed to the function call dialog. CallScriptFunction settles the name and values, then
 * passes them to CWebPage, whose callback writes the status line and emits callFinished. The web
 * view must be reached through GetBrowser, since m_browser is null until the first call.
 */
#include "designer/ui/internalviewer.h"

#include "designer/pageviewer_ids.h"
#include "designer/scriptcall.h"
#include "designer/ui/funcalldlg.h"
#include "designer/ui/webpage.h"
#include "editor/ui/scintillamdiview.h"
#include "foundation/app/activeviews.h"
#include "foundation/app/foundation_ids.h"
#include "platform/prompt.h"
#include "platform/ui/document.h"
#include "platform/ui/view.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

using namespace pageviewer;

CInternalViewer::CInternalViewer(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(IDD_PAGE_VIEWER));
    setWindowTitle(QStringLiteral("Page preview"));
    setSizeGripEnabled(true);

    const struct {
        int id;
        const char* caption;
    } buttons[] = {
        {IDC_VIEW_CURRENT, "View current page"}, {IDC_BACK, "Back"}, {IDC_FORWARD, "Forward"},
        {IDC_STOP, "Stop"}, {IDC_REFRESH, "Refresh"}, {IDC_CALL_FUNCTION, "Call JS Function"},
    };
    auto* row = new QHBoxLayout;
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.caption), this);
        button->setObjectName(QString::number(b.id));
        // Push buttons in a dialog are auto-default otherwise, and Enter would click one of them.
        button->setAutoDefault(false);
        row->addWidget(button);
        m_buttons << button;
    }
    row->addStretch();
    m_status = new QLabel(this);
    m_status->setObjectName(QString::number(IDC_STATUS));
    m_status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addLayout(row);
    layout->addStretch(1); // the browser takes this place when it is made
    layout->addWidget(m_status);
    resize(640, 480);

    // Finds the button by the object name set above. An id without a button connects nothing, so a
    // new action needs its entry in the table too.
    auto on = [this](int id, auto action) {
        for (QPushButton* b : m_buttons)
            if (b->objectName() == QString::number(id))
                connect(b, &QPushButton::clicked, this, action);
    };
    on(IDC_VIEW_CURRENT, [this] { ViewCurrentPage(); });
    // The status line holds the result of the last script call, so it is cleared before moving to
    // another page. Stop leaves it alone.
    on(IDC_BACK, [this] {
        SetStatus(QString());
        GetBrowser()->back();
    });
    on(IDC_FORWARD, [this] {
        SetStatus(QString());
        GetBrowser()->forward();
    });
    on(IDC_REFRESH, [this] {
        SetStatus(QString());
        GetBrowser()->reload();
    });
    on(IDC_STOP, [this] { GetBrowser()->stop(); });
    // "()" carries no function name, so the dialog opens and asks for one.
    on(IDC_CALL_FUNCTION, [this] { CallScriptFunction(QStringLiteral("()")); });
}

QWebEngineView* CInternalViewer::GetBrowser()
{
    if (!m_browser) {
        m_browser = new QWebEngineView(this);
        m_browser->setObjectName(QString::number(IDC_BROWSER));
        auto* layout = static_cast<QVBoxLayout*>(this->layout());
        // In place of the stretch between the buttons and the status line.
        delete layout->takeAt(1);
        layout->insertWidget(1, m_browser, 1);
    }
    return m_browser;
}

QString CInternalViewer::GetStatusText() const { return m_status->text(); }

void CInternalViewer::SetStatus(const QString& text) { m_status->setText(text); }

void CInternalViewer::Navigate(const QString& path)
{
    // fromLocalFile escapes the path, so a # in a file name stays part of the name and does not
    // start a fragment.
    GetBrowser()->load(QUrl::fromLocalFile(path));
}

void CInternalViewer::ViewCurrentPage()
{
    // With no active window the page shown and its remembered path stay as they are.
    CView* view = GetActiveMdiView();
    if (!view)
        return;
    // Code windows offer to save first; any other window is the designer, whose
    // document is the page file.
    auto* codeView = qobject_cast<CScintillaMDIView*>(view);
    const QString path = codeView              ? codeView->GetBrowsableFilePath()
                         : view->GetDocument() ? view->GetDocument()->GetPathName()
                                               : QString();
    m_currentPage = path;
    // No file to show: the browser, title and status line keep their contents.
    if (path.isEmpty())
        return;
    Navigate(path);
    SetStatus(QString());
    setWindowTitle(path);
}

void CInternalViewer::CallScriptFunction(const QString& text, const QStringList* arguments)
{
    SetStatus(QString());
    QString name, parameters;
    SplitCallText(text, name, parameters);
    QStringList values;
    // There are three ways to a call. With an argument list, text is taken whole as the name and
    // the split result is dropped. "add (a, b)" has parameters, so the dialog asks for their
    // values. A name without parameters, such as "init()", is called at once with no values.
    if (arguments) {
        name = text;
        values = *arguments;
    } else if (!parameters.isEmpty() || name.isEmpty()) {
        CFunCallDlg dlg(name, parameters, m_currentPage, this);
        // OK with an empty function name counts as a cancel; the status line has already been
        // cleared.
        if (dlg.DoModal() != IDOK || dlg.GetFunctionName().isEmpty())
            return;
        name = dlg.GetFunctionName();
        values = SplitParameterValues(dlg.GetParameterValues());
    }

    CWebPage page;
    page.SetDocument(GetBrowser()->page());
    // The result may arrive after this function has returned and the window is gone. The callback
    // therefore holds a guarded pointer, which turns null when the viewer is destroyed, and its
    // own copy of the name.
    QPointer<CInternalViewer> self(this);
    page.CallJScript(name, values, [self, name](const CScriptCallResult& result) {
        if (!self)
            return;
        if (!result.ok)
            platform::MessageBox(QStringLiteral("JavaScript error: ") + result.error, MB_OK | MB_ICONEXCLAMATION);
        // A failed call also gets a status line, with an empty value, and also emits callFinished,
        // so listeners hear of both outcomes.
        const QString status = FormatCallStatus(name, result.ok ? result.value : QString());
        self->SetStatus(status);
        emit self->callFinished(status);
    });
}
