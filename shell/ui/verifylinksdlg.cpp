/*
 * Builds the link verifier window and its report options dialog. A check runs from OnOK through
 * OnNewJob into the crawler, whose threads report back by queued signals that fill the results
 * tree and the status fields. Each check has its own number, and results bearing another number
 * are dropped. The settings owner is shared with the options dialog, so choices accepted there
 * apply to the next saved report. The window hides on Close, and the menu command hook at the end
 * replaces it with a fresh one.
 */
#include "shell/ui/verifylinksdlg.h"
#include "shell/linkreport.h"
#include "shell/shell_ids.h"
#include "shell/ui/editmdiapp.h"
#include "shell/ui/mainframe.h"
#include "shell/weblinks.h"

#include "foundation/settings/appsettings.h"
#include "foundation/app/resstrings.h"
#include "foundation/files/appfolder.h"
#include "foundation/app/applink.h"
#include "foundation/app/foundation_ids.h"
#include "foundation/ui/getdirbutton.h"
#include "foundation/ui/linklabel.h"
#include "platform/atomicfile.h"
#include "platform/prompt.h"
#include "platform/resourcedata.h"
#include "platform/ui/desktopopen.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const char kFolderTitle[] = "Select Local Website Folder";
const int kRedirectsId = 1064;

// Makes a push button whose object name is its control id in decimal, the same naming that lets
// CLinkOptionsDlg::accept find its controls again.
QPushButton* Button(const QString& text, int id, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::number(id));
    // Qt makes push buttons in a dialog auto-default, so Enter on a focused button would click it.
    // With this off, Enter passes to the dialog instead.
    b->setAutoDefault(false);
    return b;
}

// A value label that the slots update later; its text can be selected with the mouse for copying.
QLabel* Field(const QString& text, int id, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::number(id));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// Holds the one verifier window of the program. The QPointer turns null by itself when the window
// is destroyed, including when its parent frame deletes it, so no stale pointer is left behind.
QPointer<CVerifyLinksDlg>& Current()
{
    static QPointer<CVerifyLinksDlg> dialog;
    return dialog;
}
}

// Builds the controls, connects them and the crawler, then loads the stored settings. Loading
// comes last because it writes into the controls created here.
CVerifyLinksDlg::CVerifyLinksDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog), m_settings(new CLinkVerifierSettingsOwner(this))
{
    setObjectName(QString::number(IDD_VERIFY_LINKS));
    setWindowTitle(QStringLiteral("Verify links"));
    setModal(false);

    auto* grid = new QGridLayout;
    m_address = new QComboBox(this);
    m_address->setObjectName(QString::number(IDC_VL_ADDRESS));
    m_address->setEditable(true);
    // The combo box must not add typed text by itself, since OnOK inserts new addresses at their
    // sorted place.
    m_address->setInsertPolicy(QComboBox::NoInsert);
    m_address->setMinimumWidth(360);
    auto* verify = Button(QStringLiteral("Verify links!"), IDOK, this);
    verify->setDefault(true);
    grid->addWidget(new QLabel(QStringLiteral("Web page"), this), 0, 0);
    grid->addWidget(m_address, 0, 1);
    grid->addWidget(verify, 0, 2);

    m_localFolder = new QLineEdit(this);
    m_localFolder->setObjectName(QString::number(IDC_VL_LOCAL_FOLDER));
    m_localPick = new CGetDirButton(this);
    m_localPick->setText(QStringLiteral("..."));
    m_localPick->setObjectName(QString::number(IDC_VL_LOCAL_PICK));
    grid->addWidget(new QLabel(QStringLiteral("Local folder"), this), 1, 0);
    grid->addWidget(m_localFolder, 1, 1);
    grid->addWidget(m_localPick, 1, 2);

    m_reportFolder = new QLineEdit(this);
    m_reportFolder->setObjectName(QString::number(IDC_VL_REPORT_FOLDER));
    m_reportPick = new CGetDirButton(this);
    m_reportPick->setText(QStringLiteral("..."));
    m_reportPick->setObjectName(QString::number(IDC_VL_REPORT_PICK));
    grid->addWidget(new QLabel(QStringLiteral("Report folder"), this), 2, 0);
    grid->addWidget(m_reportFolder, 2, 1);
    grid->addWidget(m_reportPick, 2, 2);

    m_reportFile = new QLineEdit(QString::fromLatin1(kDefaultReportFile), this);
    m_reportFile->setObjectName(QString::number(IDC_VL_REPORT_FILE));
    m_sameReport = new QCheckBox(QStringLiteral("Always use the same report file"), this);
    m_sameReport->setObjectName(QString::number(IDC_VL_SAME_REPORT));
    m_sameReport->setChecked(true);
    grid->addWidget(new QLabel(QStringLiteral("Report file"), this), 3, 0);
    grid->addWidget(m_reportFile, 3, 1);
    grid->addWidget(m_sameReport, 3, 2);

    m_results = new QTreeWidget(this);
    m_results->setObjectName(QString::number(IDC_VL_RESULTS));
    m_results->setRootIsDecorated(false);
    m_results->setUniformRowHeights(true);
    m_results->setHeaderLabels({QStringLiteral("URL"), QStringLiteral("Status"), QStringLiteral("Type"),
                                QStringLiteral("Size"), QStringLiteral("Modified")});
    // One width per column, in the order of the header labels. OnLinkChecked and SaveReport rely
    // on the same order: URL, status, type, size, modified.
    const int widths[] = {275, 150, 75, 75, 200};
    for (int i = 0; i < 5; ++i)
        m_results->setColumnWidth(i, widths[i]);
    // Changing the palette's text colour makes the rows red without setting a colour on each item.
    QPalette red = m_results->palette();
    red.setColor(QPalette::Text, QColor(255, 0, 0));
    m_results->setPalette(red);
    // Qt emits customContextMenuRequested only under this policy; without it OnContextMenu would
    // not run.
    m_results->setContextMenuPolicy(Qt::CustomContextMenu);

    auto* hint = new CLinkLabel(IDC_VL_HINT, QStringLiteral("Double-click to edit link. Right-click for menu."), this);
    hint->SetTextColor(RGB(0, 0, 255));

    m_urlCount = Field(QStringLiteral("0"), IDC_VL_URL_COUNT, this);
    m_connection = Field(QStringLiteral("Not connected"), IDC_VL_CONNECTION, this);
    m_thread = Field(QString(), IDC_VL_THREAD, this);
    m_threadCount = Field(QStringLiteral("0"), IDC_VL_THREAD_COUNT, this);
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("URL count"), this), 0, 0);
    fields->addWidget(m_urlCount, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Thread count"), this), 0, 2);
    fields->addWidget(m_threadCount, 0, 3);
    fields->addWidget(new QLabel(QStringLiteral("Connection"), this), 1, 0);
    fields->addWidget(m_connection, 1, 1, 1, 3);
    fields->addWidget(new QLabel(QStringLiteral("Thread"), this), 2, 0);
    fields->addWidget(m_thread, 2, 1, 1, 3);
    m_redirects = new QSpinBox(this);
    m_redirects->setObjectName(QString::number(kRedirectsId));
    m_redirects->setRange(0, 50);
    // Starts at the crawler's default limit; LoadSettings replaces it when a stored value is zero
    // or more.
    m_redirects->setValue(CCrawlOptions().maxRedirects);
    fields->addWidget(new QLabel(QStringLiteral("Redirects followed"), this), 3, 0);
    fields->addWidget(m_redirects, 3, 1, Qt::AlignLeft);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);

    auto* buttons = new QHBoxLayout;
    auto* stop = Button(QStringLiteral("Stop all threads"), IDC_VL_STOP, this);
    auto* browser = Button(QStringLiteral("Open in Browser"), IDC_VL_OPEN_BROWSER, this);
    auto* edit = Button(QStringLiteral("Open for editing"), IDC_VL_OPEN_EDIT, this);
    auto* options = Button(QStringLiteral("Options"), IDC_VL_OPTIONS, this);
    auto* save = Button(QStringLiteral("Save report"), IDC_VL_SAVE_REPORT, this);
    auto* close = Button(QStringLiteral("Close"), IDCANCEL, this);
    for (QPushButton* b : {stop, browser, edit, options, save, close})
        buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    // The stretch factor gives the results tree the extra height when the window grows.
    layout->addWidget(m_results, 1);
    layout->addWidget(hint);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    resize(820, 560);

    connect(verify, &QPushButton::clicked, this, &CVerifyLinksDlg::OnOK);
    connect(close, &QPushButton::clicked, this, &CVerifyLinksDlg::OnCancel);
    connect(stop, &QPushButton::clicked, this, &CVerifyLinksDlg::OnStopAllThreads);
    // The lambda reads the address at the moment of the click, so later edits in the box are taken
    // into account.
    connect(browser, &QPushButton::clicked, this, [this] { OpenInBrowser(m_address->currentText()); });
    connect(edit, &QPushButton::clicked, this, &CVerifyLinksDlg::OnOpenForEditing);
    connect(options, &QPushButton::clicked, this, &CVerifyLinksDlg::OnOptions);
    connect(save, &QPushButton::clicked, this, &CVerifyLinksDlg::SaveReport);
    connect(m_address, &QComboBox::activated, this, &CVerifyLinksDlg::OnAddressChosen);
    connect(m_address, &QComboBox::editTextChanged, this, &CVerifyLinksDlg::OnAddressEdit);
    // The slot takes no arguments and works on the tree's current row, which is the row just
    // double-clicked.
    connect(m_results, &QTreeWidget::itemDoubleClicked, this, &CVerifyLinksDlg::OnLocateLink);
    connect(m_results, &QTreeWidget::customContextMenuRequested, this, &CVerifyLinksDlg::OnContextMenu);

    // The spider threads' reports arrive as queued copies on this window's thread.
    connect(&m_crawler, &CLinkCrawler::urlShown, this, &CVerifyLinksDlg::OnShowURL, Qt::QueuedConnection);
    connect(&m_crawler, &CLinkCrawler::statusText, this, &CVerifyLinksDlg::OnStatusText, Qt::QueuedConnection);
    connect(&m_crawler, &CLinkCrawler::urlCountChanged, this, &CVerifyLinksDlg::OnURLCount, Qt::QueuedConnection);
    connect(&m_crawler, &CLinkCrawler::threadCountChanged, this, &CVerifyLinksDlg::UpdateThreadCount,
            Qt::QueuedConnection);
    connect(&m_crawler, &CLinkCrawler::linkChecked, this, &CVerifyLinksDlg::OnLinkChecked, Qt::QueuedConnection);
    connect(&m_crawler, &CLinkCrawler::ready, this, &CVerifyLinksDlg::OnSpiderDone, Qt::QueuedConnection);

    LoadSettings();
    m_address->setFocus();
}

// Signals are blocked before the threads are stopped, so nothing they report during shutdown is
// queued for a window that is going away. Events already queued are discarded by Qt when the
// receiver is destroyed.
CVerifyLinksDlg::~CVerifyLinksDlg()
{
    m_crawler.blockSignals(true);
    m_crawler.Stop();
}

// Copies the stored settings into the controls and the crawler. Empty folders fall back to the
// projects and reports folders under the application folder.
void CVerifyLinksDlg::LoadSettings()
{
    m_settings->Load(theSettings);
    const CLinkVerifierSettings& settings = m_settings->Get();
    const QString web = settings.m_webDir.isEmpty() ? GetAppFolder() + QLatin1String(kProjectsFolder) : settings.m_webDir;
    const QString reports =
        settings.m_reportDir.isEmpty() ? GetAppFolder() + QLatin1String(kReportsFolder) : settings.m_reportDir;
    m_localFolder->setText(web);
    m_reportFolder->setText(reports);
    m_localPick->SetTarget(m_localFolder, web, QString::fromLatin1(kFolderTitle));
    m_reportPick->SetTarget(m_reportFolder, reports, QString::fromLatin1(kFolderTitle));
    m_sameReport->setChecked(settings.m_sameReport);
    // Sorted without regard to case, the order OnOK assumes when it looks for the place of a new
    // address.
    QStringList history = settings.m_history;
    history.sort(Qt::CaseInsensitive);
    // Filling the list can select its first item and change the edit text. Blocking the signals
    // keeps OnAddressEdit from proposing a report name for an address the user did not type.
    m_address->blockSignals(true);
    m_address->addItems(history);
    m_address->setCurrentIndex(-1);
    m_address->setEditText(QString());
    m_address->blockSignals(false);

    // Starts from the crawler's defaults, and a stored timeout of zero or less leaves the default
    // in place. The redirect limit accepts zero as a real value and goes to the spin box, which
    // clamps it to 0 to 50, so a stored 80 shows as 50.
    CCrawlOptions options;
    if (settings.m_connectTimeoutMs > 0)
        options.connectTimeoutMs = settings.m_connectTimeoutMs;
    if (settings.m_requestTimeoutMs > 0)
        options.timeoutMs = settings.m_requestTimeoutMs;
    if (settings.m_maxRedirects >= 0)
        m_redirects->setValue(settings.m_maxRedirects);
    m_crawler.SetOptions(options);
}

// Starts from a copy of the current settings so that values without a control in this window, such
// as the timeouts and the report options, survive the save.
void CVerifyLinksDlg::SaveSettings()
{
    CLinkVerifierSettings settings = m_settings->Get();
    settings.m_webDir = m_localFolder->text();
    settings.m_reportDir = m_reportFolder->text();
    settings.m_sameReport = m_sameReport->isChecked();
    settings.m_maxRedirects = m_redirects->value();
    settings.m_history.clear();
    for (int i = 0; i < m_address->count(); ++i)
        settings.m_history << m_address->itemText(i);
    m_settings->Set(settings);
    m_settings->Save(theSettings);
}

// Remembers the address in the history, empties the previous results and starts a check. A blank
// or all-space address does nothing and leaves the old results standing.
void CVerifyLinksDlg::OnOK()
{
    const QString address = m_address->currentText().trimmed();
    if (address.isEmpty())
        return;
    // MatchFixedString compares the whole text without regard to case, so an address differing
    // only in case is not added twice. With a.com and c.com in the list, b.com stops the loop at 1
    // and goes between them.
    if (m_address->findText(address, Qt::MatchFixedString) < 0) {
        // The list stays sorted.
        int at = 0;
        while (at < m_address->count() && m_address->itemText(at).compare(address, Qt::CaseInsensitive) < 0)
            ++at;
        // Inserting and selecting the item must not count as typing, or OnAddressEdit could
        // replace the report file name.
        m_address->blockSignals(true);
        m_address->insertItem(at, address);
        m_address->setCurrentIndex(at);
        m_address->blockSignals(false);
    }
    // A new check shows only its own results.
    m_results->clear();
    m_urlCount->setText(QStringLiteral("0"));
    OnNewJob(address);
}

// Applies the redirect limit, starts the crawler and records the number of the new check. Returns
// false, after telling the user, when no thread could be started; m_check then keeps its old
// value.
bool CVerifyLinksDlg::OnNewJob(const QString& address)
{
    // Working on a copy of the present options keeps the timeouts set by LoadSettings. The limit
    // is read from the spin box here, so a change there takes effect with the next check.
    CCrawlOptions options = m_crawler.Options();
    options.maxRedirects = m_redirects->value();
    m_crawler.SetOptions(options);
    if (!m_crawler.Start(address)) {
        platform::MessageBox(QStringLiteral("Cannot Start New Thread"), MB_OK);
        platform::MessageBox(LoadStr(IDS_LV_NO_THREAD), MB_OK);
        return false;
    }
    // OnLinkChecked compares against this number. The results arrive through queued connections,
    // so they are handled from the event loop and not in the middle of the start call.
    m_check = m_crawler.CurrentCheck();
    return true;
}

// Shows the count that Stop returns, which is the number of threads still active. With 0 it stays
// silent; with 1 or more it also shows a message.
void CVerifyLinksDlg::OnStopAllThreads()
{
    const int stopped = m_crawler.Stop();
    m_threadCount->setText(QString::number(stopped));
    if (stopped >= 1)
        platform::MessageBox(QStringLiteral("Number of threads still active %1").arg(stopped), MB_OK);
}

// Stops the threads, forgets the checked links and saves the settings before hiding. The window
// object lives on, and GetLinkVerifier still returns it until the menu command replaces it.
void CVerifyLinksDlg::OnCancel()
{
    OnStopAllThreads();
    m_crawler.ClearCheckedLinks();
    SaveSettings();
    hide();
}

void CVerifyLinksDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter in the address box starts a check, as the default button does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OnOK();
        return;
    }
    // Enter returns above without reaching this call, because QDialog would also click the default
    // button and start a second check.
    QDialog::keyPressEvent(event);
}

// Picking an address from the list ends the running check and clears its results, but starts no
// new one; that waits for OnOK.
void CVerifyLinksDlg::OnAddressChosen()
{
    OnStopAllThreads();
    m_results->clear();
}

// With the same-report box checked the file name stays as it is. Otherwise each edit proposes a
// name from the address and today's date, and an empty proposal leaves the previous name in place.
void CVerifyLinksDlg::OnAddressEdit(const QString& text)
{
    if (m_sameReport->isChecked())
        return;
    const QString name = ProposeReportFileName(text, QDate::currentDate());
    if (!name.isEmpty())
        m_reportFile->setText(name);
}

// Adds one row per reported link. A late result of an earlier check can still be in the event
// queue after a new one has cleared the tree; its number differs from m_check, so it is dropped.
void CVerifyLinksDlg::OnLinkChecked(const CLinkResult& result)
{
    if (result.link.isEmpty() || result.check != m_check)
        return;
    auto* item = new QTreeWidgetItem(QStringList{result.link, result.status, result.type, result.size, result.modified});
    m_results->addTopLevelItem(item);
}

void CVerifyLinksDlg::OnShowURL(const QString& address)
{
    m_thread->setText(address);
}

void CVerifyLinksDlg::OnStatusText(const QString& text)
{
    m_connection->setText(text);
}

void CVerifyLinksDlg::OnURLCount(int total)
{
    m_urlCount->setText(QString::number(total));
}

void CVerifyLinksDlg::UpdateThreadCount(int running)
{
    m_threadCount->setText(QString::number(running));
}

// The ready signal is queued, so the crawler may be at work again, or still, by the time it is
// handled. The fields are reset only once it is no longer busy.
void CVerifyLinksDlg::OnSpiderDone()
{
    if (m_crawler.IsBusy())
        return;
    m_threadCount->setText(QStringLiteral("0"));
    m_thread->setText(QStringLiteral("Ready"));
    m_connection->setText(QStringLiteral("Connection closed"));
}

// Maps the address in the box, not a result row, to a file under the local folder. An empty return
// means failure, and the user has already been told why, so callers just return.
QString CVerifyLinksDlg::GetLocalFileOfAddress()
{
    if (m_localFolder->text().isEmpty()) {
        platform::MessageBox(LoadStr(IDS_LV_NO_LOCAL_FOLDER), MB_OK);
        return QString();
    }
    QString file;
    if (!LocalFileOfAddress(m_localFolder->text(), m_address->currentText().trimmed(), file)) {
        platform::MessageBox(LoadStr(IDS_LV_BAD_URL), MB_OK);
        return QString();
    }
    return file;
}

// The file to open comes from the checked page's address, while the selected row supplies the link
// to find in it. Both travel in one string, the file first and the link name after a semicolon.
// Without a main frame nothing is sent.
void CVerifyLinksDlg::OnLocateLink()
{
    const QString file = GetLocalFileOfAddress();
    QTreeWidgetItem* row = m_results->currentItem();
    if (file.isEmpty() || !row)
        return;
    auto* frame = GetShellMainFrame();
    if (frame)
        SendAppCommand(0, frame->GetLinkWindow(), LINK_CODE_OPEN_AND_FIND,
                       file + QLatin1Char(';') + LinkNameOfResult(row->text(0)));
}

// Opens the local copy of the page in the address box; the results tree plays no part.
void CVerifyLinksDlg::OnOpenForEditing()
{
    const QString file = GetLocalFileOfAddress();
    if (file.isEmpty())
        return;
    if (CEditMDIApp* app = GetEditApp())
        app->OpenDocumentFile(file);
}

// The dialog works on this window's own settings owner, so accepted choices are there when
// SaveReport next reads the report options.
void CVerifyLinksDlg::OnOptions()
{
    CLinkOptionsDlg options(m_settings, this);
    platform::Prompt().ExecDialog(options);
}

void CVerifyLinksDlg::OpenInBrowser(const QString& address)
{
    if (!address.isEmpty())
        platform::OpenWithDesktop(address);
}

// Builds a popup from the first sub-menu of the menu resource. Nothing opens when no row is
// current or the resource cannot be loaded or is empty.
void CVerifyLinksDlg::OnContextMenu(const QPoint& pos)
{
    if (!m_results->currentItem())
        return;
    QList<platform::MenuItemData> bar;
    if (!platform::LoadMenuResource(IDR_LINK_MENU, bar) || bar.isEmpty())
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("PopupMenu%1").arg(IDR_LINK_MENU));
    for (const platform::MenuItemData& item : bar.first().children) {
        if (item.kind == platform::MenuItemData::Separator) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(item.text);
        action->setObjectName(QString::number(item.id));
        // The command id travels with the action, so the chosen entry can be passed to
        // OnContextCommand. When the menu is dismissed, exec returns null and no command runs.
        action->setData(item.id);
    }
    if (QAction* chosen = menu.exec(m_results->viewport()->mapToGlobal(pos)))
        OnContextCommand(chosen->data().toInt());
}

void CVerifyLinksDlg::OnContextCommand(int id)
{
    QTreeWidgetItem* row = m_results->currentItem();
    switch (id) {
    case ID_LINK_LOCATE: OnLocateLink(); break;
    case ID_LINK_OPEN_BROWSER:
        // The results keep no scheme; the link opens over plain HTTP.
        if (row)
            OpenInBrowser(row->text(0).contains(QLatin1String("://")) ? row->text(0)
                                                                      : QStringLiteral("http://") + row->text(0));
        break;
    // Deleting a QTreeWidgetItem also takes it out of its tree, and deleting a null pointer does
    // nothing, so no check is needed.
    case ID_LINK_REMOVE: delete row; break;
    case ID_LINK_CLEAR: m_results->clear(); break;
    default: break;
    }
}

// Collects the rows in the order shown, builds the report bytes from them and writes the file. On
// failure the reason is added to the message and the results stay in the tree, so the user can
// change the folder and save again.
void CVerifyLinksDlg::SaveReport()
{
    const CLinkReportOptions& options = m_settings->Get().m_report;
    QList<CLinkReportRow> rows;
    for (int i = 0; i < m_results->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_results->topLevelItem(i);
        rows << CLinkReportRow{item->text(0), item->text(1), item->text(2), item->text(3), item->text(4)};
    }
    // Adds a slash only where one is missing: /home/me/reports and report.txt give
    // /home/me/reports/report.txt. An empty folder leaves the bare file name rather than a path
    // from the root.
    QString path = m_reportFolder->text();
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    path += m_reportFile->text();
    const QByteArray bytes = BuildLinkReport(rows, options, m_address->currentText(), QDate::currentDate(),
                                             MakerPageAddress(ID_WEB_SITE, theSettings, GetAppFolder()));
    QString error;
    if (!WriteLinkReport(path, bytes, GetAppFolder() + QLatin1String(kReportsFolder), error)) {
        platform::MessageBox(LoadStr(IDS_LV_SAVE_FAILED) + QStringLiteral("\n\n") + error, MB_OK);
        return;
    }
    platform::MessageBox(QStringLiteral("Report saved"), MB_OK);
}

// Fills the controls from the current report options. Nothing is written back until accept, so
// Cancel leaves the settings unchanged.
CLinkOptionsDlg::CLinkOptionsDlg(CLinkVerifierSettingsOwner* settings, QWidget* parent)
    : QDialog(parent), m_settings(settings)
{
    setObjectName(QString::number(IDD_LINK_OPTIONS));
    setWindowTitle(QStringLiteral("Report options"));
    const CLinkReportOptions& o = m_settings->Get().m_report;

    auto* layout = new QVBoxLayout(this);
    // Makes a check box named by its id. The name matters because accept finds the boxes by it and
    // keeps no pointers.
    auto check = [this, layout](const QString& text, int id, bool on) {
        auto* box = new QCheckBox(text, this);
        box->setObjectName(QString::number(id));
        box->setChecked(on);
        layout->addWidget(box);
        return box;
    };
    // The URL column is fixed on: the box is disabled and accept does not read it.
    check(QStringLiteral("URL"), IDC_LO_URL, true)->setEnabled(false);
    check(QStringLiteral("Status"), IDC_LO_STATUS, o.status);
    check(QStringLiteral("Type"), IDC_LO_TYPE, o.type);
    check(QStringLiteral("Size"), IDC_LO_SIZE, o.size);
    check(QStringLiteral("Modified"), IDC_LO_MODIFIED, o.modified);
    auto* group = new QButtonGroup(this);
    group->setObjectName(QStringLiteral("delimiter"));
    const QStringList names = {QStringLiteral("Tab"), QStringLiteral("Semicolon"), QStringLiteral("Comma"),
                               QStringLiteral("Space"), QStringLiteral("Other:")};
    auto* other = new QHBoxLayout;
    // A radio button's position is both its id in the group and the stored delimiter value, so the
    // order of the names must not change. The control ids must likewise run on from IDC_LO_TAB.
    for (int i = 0; i < names.size(); ++i) {
        auto* radio = new QRadioButton(names[i], this);
        radio->setObjectName(QString::number(IDC_LO_TAB + i));
        group->addButton(radio, i);
        // A stored value outside 0 to 4 selects Semicolon: 3 checks Space, while 7 falls back to
        // 1.
        radio->setChecked(i == (o.delimiter >= 0 && o.delimiter <= 4 ? o.delimiter : 1));
        // The first four choices get a line each; the fifth shares its row with the text box for a
        // custom delimiter.
        if (i < 4)
            layout->addWidget(radio);
        else
            other->addWidget(radio);
    }
    auto* custom = new QLineEdit(o.customDelimiter, this);
    custom->setObjectName(QString::number(IDC_LO_OTHER_TEXT));
    other->addWidget(custom);
    layout->addLayout(other);
    check(QStringLiteral("Include report header"), IDC_LO_HEADER, o.header);
    check(QStringLiteral("Include column headings on first row"), IDC_LO_HEADINGS, o.headings);
    auto* buttons = new QHBoxLayout;
    auto* ok = Button(QStringLiteral("OK"), IDOK, this);
    ok->setDefault(true);
    auto* cancel = Button(QStringLiteral("Cancel"), IDCANCEL, this);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Reads the controls into a copy of the settings and puts the whole copy back, so everything
// outside the report options is kept.
void CLinkOptionsDlg::accept()
{
    // The lookup result is used without a null test, so each id passed here must belong to a check
    // box made in the constructor.
    auto on = [this](int id) { return findChild<QCheckBox*>(QString::number(id))->isChecked(); };
    CLinkVerifierSettings settings = m_settings->Get();
    CLinkReportOptions& o = settings.m_report;
    o.status = on(IDC_LO_STATUS);
    o.type = on(IDC_LO_TYPE);
    o.size = on(IDC_LO_SIZE);
    o.modified = on(IDC_LO_MODIFIED);
    o.header = on(IDC_LO_HEADER);
    o.headings = on(IDC_LO_HEADINGS);
    // checkedId returns -1 when no button is checked; the lower bound turns that into 0, which is
    // Tab.
    o.delimiter = std::max(0, findChild<QButtonGroup*>(QStringLiteral("delimiter"))->checkedId());
    o.customDelimiter = findChild<QLineEdit*>(QString::number(IDC_LO_OTHER_TEXT))->text();
    // Into the store only; the file is written when the verifier closes.
    m_settings->Set(settings);
    o.Save(theSettings);
    QDialog::accept();
}

// Null until the menu command has first opened the window, and again once that window has been
// destroyed.
CVerifyLinksDlg* GetLinkVerifier() { return Current(); }

// Puts a handler in front of the frame's existing command hook. Other ids go to the earlier
// handler, whose result is returned, or false when there was none, so several installers can be
// chained. The earlier handler is captured by value because the hook itself is overwritten.
void InstallLinkVerifier()
{
    auto previous = MainFrameHooks().command;
    MainFrameHooks().command = [previous](CMainFrame* frame, int id) {
        if (id != ID_VERIFY_LINKS)
            return previous && previous(frame, id);
        // The previous window (and every thread it started) goes first.
        delete Current().data();
        Current() = new CVerifyLinksDlg(frame);
        Current()->show();
        Current()->raise();
        Current()->activateWindow();
        return true;
    };
}
