/*
 * Runs a modeless text search over a web page, with one dialog kept in theDialog and reused. Show
 * makes or reuses it, binds it to a page through SetPage and fills in a short selection. FindNext
 * hands the text to the engine and returns at once; the answer comes later to OnResult, which
 * updates the status label and emits Found. m_lastText and m_lastMatchCase record what the engine
 * is searching for, and StopFinding ends that search when the page, text or case rule changes,
 * when nothing is found or when the dialog closes.
 */
#include "designer/ui/designfind.h"

#include "editor/editor_ids.h"
#include "platform/prompt.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWebEngineFindTextResult>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {
// Goes back to null by itself when the dialog is deleted, for instance along with its parent, so
// the next Show makes a new one.
QPointer<CDesignFindDlg> theDialog;

// Widgets carry their numeric id as decimal text, so they can be looked up by object name.
QString Name(int id) { return QString::number(id); }
}

CDesignFindDlg* CDesignFindDlg::Current() { return theDialog; }

// The parent counts only when the dialog is made; a later call reuses the existing dialog and
// changes just its page.
CDesignFindDlg* CDesignFindDlg::Show(QWebEnginePage* page, QWidget* parent)
{
    // Closing only hides the dialog: it keeps the last search for the next time.
    const bool made = !theDialog;
    if (made)
        theDialog = new CDesignFindDlg(parent);
    CDesignFindDlg* dialog = theDialog;
    // First shown in the page's top right corner, where it hides the least of the
    // text; after that where the user leaves it.
    if (QWebEngineView* view = page ? QWebEngineView::forPage(page) : nullptr; made && view) {
        // The size must be settled before the move, since the left edge is worked out from the
        // width: a view ending at x 1000 and a dialog 300 wide give 1000 - 300 - 16 = 684.
        dialog->adjustSize();
        const QPoint corner = view->mapToGlobal(QPoint(view->width(), 0));
        dialog->move(corner.x() - dialog->frameGeometry().width() - 16, corner.y() + 16);
    }
    dialog->SetPage(page);
    // A short selection on one line is what the user wants to look for.
    const QString selected = page ? page->selectedText() : QString();
    // An empty, longer or multi-line selection leaves the earlier search text in the field.
    if (!selected.isEmpty() && selected.size() <= 128 && !selected.contains(QLatin1Char('\n')))
        dialog->m_find->setText(selected);
    dialog->m_status->clear();
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    dialog->m_find->selectAll();
    dialog->m_find->setFocus();
    return dialog;
}

CDesignFindDlg::CDesignFindDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(Name(IDD_FIND));
    setWindowTitle(tr("Find"));
    setModal(false);

    auto* findLabel = new QLabel(tr("Fi&nd what:"), this);
    m_find = new QLineEdit(this);
    m_find->setObjectName(Name(IDC_FIND_WHAT));
    findLabel->setBuddy(m_find);
    auto* fields = new QHBoxLayout;
    fields->addWidget(findLabel);
    fields->addWidget(m_find, 1);

    m_matchCase = new QCheckBox(tr("Match &case"), this);
    m_matchCase->setObjectName(Name(IDC_FIND_MATCH_CASE));
    auto* direction = new QGroupBox(tr("Direction"), this);
    direction->setObjectName(Name(IDC_FIND_DIRECTION));
    m_up = new QRadioButton(tr("&Up"), direction);
    m_up->setObjectName(Name(IDC_FIND_UP));
    m_down = new QRadioButton(tr("&Down"), direction);
    m_down->setObjectName(Name(IDC_FIND_DOWN));
    m_down->setChecked(true);
    auto* row = new QHBoxLayout(direction);
    row->addWidget(m_up);
    row->addWidget(m_down);
    auto* lower = new QHBoxLayout;
    lower->addWidget(m_matchCase);
    lower->addWidget(direction);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));

    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(lower);
    left->addWidget(m_status);
    left->addStretch();

    auto* buttons = new QVBoxLayout;
    m_findNext = new QPushButton(tr("&Find Next"), this);
    m_findNext->setObjectName(Name(IDC_FIND_NEXT));
    m_findNext->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(Name(IDC_FIND_CANCEL));
    buttons->addWidget(m_findNext);
    buttons->addWidget(cancel);
    buttons->addStretch();
    connect(m_findNext, &QPushButton::clicked, this, &CDesignFindDlg::FindNext);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    connect(m_find, &QLineEdit::textChanged, this, &CDesignFindDlg::UpdateButtons);
    // The field starts empty and has sent no change signal yet, so this call is what disables Find
    // Next at first.
    UpdateButtons();
}

QString CDesignFindDlg::GetFindString() const { return m_find->text(); }
bool CDesignFindDlg::MatchCase() const { return m_matchCase->isChecked(); }
bool CDesignFindDlg::SearchDown() const { return m_down->isChecked(); }

void CDesignFindDlg::UpdateButtons() { m_findNext->setEnabled(!m_find->text().isEmpty()); }

void CDesignFindDlg::SetPage(QWebEnginePage* page)
{
    // Showing the dialog again for the same page keeps the running search, so FindNext goes on
    // from the current match.
    if (m_page == page)
        return;
    // Must come before m_page changes, because it has to end the search on the old page.
    StopFinding();
    if (m_page)
        disconnect(m_page, nullptr, this, nullptr);
    m_page = page;
    // The page goes with its designer window: so does the search.
    if (page)
        connect(page, &QObject::destroyed, this, &QDialog::close);
}

void CDesignFindDlg::StopFinding()
{
    // An empty text tells the engine to end its search. If the page has been destroyed, m_page is
    // already null and just the record below is cleared.
    if (m_page && !m_lastText.isEmpty())
        m_page->findText(QString());
    m_lastText.clear();
    m_searching = false;
}

void CDesignFindDlg::FindNext()
{
    const QString text = m_find->text();
    if (text.isEmpty() || !m_page)
        return;
    // The engine goes on with a search only for the same text; another case
    // rule is a new search, starting at the match the last one stopped on.
    if (text != m_lastText || MatchCase() != m_lastMatchCase)
        StopFinding();
    // Stored after StopFinding, which empties m_lastText.
    m_lastText = text;
    m_lastMatchCase = MatchCase();
    QWebEnginePage::FindFlags flags;
    if (MatchCase())
        flags |= QWebEnginePage::FindCaseSensitively;
    // The direction is not part of the test for a new search, so switching from Down to Up walks
    // back through the same matches.
    if (!SearchDown())
        flags |= QWebEnginePage::FindBackward;
    m_searching = true;
    // The answer arrives after this method has returned, when the dialog may already be deleted;
    // the guard then drops it.
    QPointer<CDesignFindDlg> guard(this);
    m_page->findText(text, flags, [guard](const QWebEngineFindTextResult& result) {
        if (guard)
            guard->OnResult(result);
    });
}

void CDesignFindDlg::OnResult(const QWebEngineFindTextResult& result)
{
    m_searching = false;
    const int count = result.numberOfMatches();
    if (count == 0) {
        m_status->setText(tr("Not found"));
        // Copied first because StopFinding empties m_lastText and the message still needs the
        // text. With the record empty, pressing Find Next again starts a new search.
        const QString text = m_lastText;
        StopFinding();
        emit Found(0, 0);
        platform::MessageBox(tr("Cannot find \"%1\".").arg(text), MB_OK | MB_ICONINFORMATION, tr("Find"));
        return;
    }
    m_status->setText(tr("Match %1 of %2").arg(result.activeMatch()).arg(count));
    emit Found(result.activeMatch(), count);
}

void CDesignFindDlg::done(int result)
{
    // Ending the search leaves the match found last selected in the page, which
    // takes the keys again.
    StopFinding();
    // Null once the page is gone, and then no focus is moved.
    QWebEngineView* view = m_page ? QWebEngineView::forPage(m_page) : nullptr;
    QDialog::done(result);
    if (view)
        view->setFocus(Qt::OtherFocusReason);
}
