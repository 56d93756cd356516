/*
 * Builds two dialogs in code and gives their controls numeric ids, so they can be looked up by
 * number. The first is a bare list box that its user fills through List(). The second is a page of
 * instructions with five link labels, a check box and a row of buttons. Its sample page is opened
 * by a callback given to the constructor, and the state of its check box is copied to a member on
 * closing, where the caller reads it after the dialog has finished.
 */
#include "shell/ui/debuginfodlg.h"

#include "foundation/app/resstrings.h"
#include "foundation/ui/htmlhelp.h"
#include "foundation/ui/linklabel.h"
#include "platform/ui/mdiframe.h"
#include "platform/ui/named.h"
#include "platform/ui/winapp.h"
#include "platform/wintypes.h"
#include "shell/shell_ids.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CDebugDlg::CDebugDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("Stack Frames"));
    m_list = platform::Named(new QListWidget(this), IDC_FRAMES);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
}

CDebugInfo::CDebugInfo(QWidget* parent, std::function<void()> openSample)
    : QDialog(parent), m_openSample(std::move(openSample))
{
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("Debugging"));
    // The order counts: the layout below picks labels by index, 0 to 2 for the trace functions, 3
    // for the file and 4 for the script line.
    const struct {
        int id;
        const char* text;
    } labels[5] = {
        {IDC_TRACE0, "TRACE0 (expression)"},
        {IDC_TRACE, "TRACE (label, expression)"},
        {IDC_PROPERTIES, "PROPERTIES (objName, obj)"},
        {IDC_SCRIPT_FILE, "debugger.js (3KB)"},
        {IDC_SCRIPT_LINE, "<script language=\"JavaScript\" src=\"debugger.js\"></script>"},
    };
    for (int i = 0; i < 5; ++i) {
        m_labels[i] = new CLinkLabel(labels[i].id, QString::fromUtf8(labels[i].text), this);
        // Entry 4 is itself an HTML tag; automatic format detection could take it for markup and
        // not show its text.
        m_labels[i]->setTextFormat(Qt::PlainText);
        m_labels[i]->SetTextColor(RGB(0, 0, 255));
    }
    auto text = [this](const char* t) {
        auto* label = new QLabel(QString::fromUtf8(t), this);
        label->setWordWrap(true);
        return label;
    };
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text("Place the caret inside the head section of an HTML page. The editor pastes this "
                           "line into the page and copies the file below into the page's folder:"));
    layout->addWidget(m_labels[4]);
    layout->addWidget(m_labels[3]);
    layout->addWidget(text("Then the functions of the Operators menu trace variables while the page runs:"));
    for (int i = 0; i < 3; ++i)
        layout->addWidget(m_labels[i]);
    layout->addWidget(text("\"RolloverSound.htm\" in the Debugger folder is an example. Change \"Debugger=1;\" "
                           "to \"Debugger=0;\" in debugger.js before you publish the page."));
    m_dontShowBox = platform::Named(new QCheckBox(QStringLiteral("Do not show this dialog again"), this), IDC_DONT_SHOW);
    layout->addWidget(m_dontShowBox);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QString::number(IDOK));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QString::number(IDCANCEL));
    QPushButton* help = platform::Named(buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole), IDC_HELP);
    QPushButton* example =
        platform::Named(buttons->addButton(QStringLiteral("&See an example"), QDialogButtonBox::ActionRole), IDC_EXAMPLE);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] {
        // The main window is looked up at the click; without an application object the help gets
        // no parent window.
        CWinApp* app = AfxGetApp();
        ShowHtmlHelp(app ? static_cast<QWidget*>(app->m_pMainWnd) : nullptr, LoadStr(IDS_JS_MANUAL), QStringLiteral("Debugging"), true);
    });
    connect(example, &QPushButton::clicked, this, [this] {
        // The callback may be empty, which is its default; the button then just closes the dialog.
        if (m_openSample)
            m_openSample();
        reject();
    });
    layout->addWidget(buttons);
}

void CDebugInfo::done(int result)
{
    // Both accept() and reject() end here, so the tick counts after OK, Cancel and the example
    // button alike.
    m_dontShow = m_dontShowBox->isChecked();
    QDialog::done(result);
}
