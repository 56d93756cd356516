#include "shell/ui/quickhelp.h"

#include "foundation/settings/appsettings.h"
#include "foundation/files/appfolder.h"
#include "shell/shell_ids.h"
#include "shell/ui/mainframe.h"
#include "shell/ui/toolwindowplace.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {
constexpr int kBrowserId = 1056;
constexpr int kMinSide = 50;
}

CQuickHelp::CQuickHelp(CMainFrame* frame)
    : QDialog(frame, Qt::Tool), m_frame(frame), m_browser(new QTextBrowser(this)),
      m_settings(new CQuickHelpSettingsOwner(this))
{
    setObjectName(QString::number(IDD_QUICK_HELP));
    setWindowTitle(QStringLiteral("Quick Help"));
    m_browser->setObjectName(QString::number(kBrowserId));
    m_browser->setOpenExternalLinks(true);
    // The stored size holds down to 50 pixels a side; the browser's own minimum would not.
    m_browser->setMinimumSize(1, 1);
    setMinimumSize(kMinSide, kMinSide);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);

    m_settings->Load(theSettings);
    const CQuickHelpSettings& settings = m_settings->Get();
    m_defaultPlace = !settings.m_placeStored;
    const QRect rect = settings.m_rect;
    setGeometry(rect.x(), rect.y(), qMax(rect.width(), kMinSide), qMax(rect.height(), kMinSide));
}

CQuickHelp* CQuickHelp::Install(CMainFrame* frame)
{
    auto* help = new CQuickHelp(frame);
    help->hide();
    frame->SetOwnedWindow(IDD_QUICK_HELP, help);
    FrameRoles().quickHelp = help;
    return help;
}

void CQuickHelp::ShowQuickHelp(const QString& word)
{
    if (!m_frame->Options().noQuickHelp)
        ShowWord(word);
}

void CQuickHelp::ShowWord(const QString& word)
{
    m_word = word;
    const QString page = GetAppFolder() + QStringLiteral("Bin/QuickHelp/") + word + QStringLiteral(".htm");
    if (QFileInfo(page).isFile())
        m_browser->setSource(QUrl::fromLocalFile(page));
    else
        m_browser->setHtml(QStringLiteral("<p>There is no quick help page for <b>%1</b>.</p>").arg(word.toHtmlEscaped()));
    if (isHidden()) {
        // The window is shown where it was, unless that is outside the main window or
        // over its menus, toolbars or the caret, or (at its built-in first place) over
        // another of the program's windows (the Resource Browser): then in a corner of
        // the editing area that is free of those. Showing it must not take the focus from the editor.
        QRect placed = geometry();
        const QRect caret = ActiveCaretRect();
        if (!m_frame->geometry().contains(placed) || CoversFrameBars(placed, m_frame) ||
            (!caret.isEmpty() && placed.intersects(caret)) ||
            (m_defaultPlace && CoversOtherWindows(placed, this, m_frame)))
            placed = PlaceInEditingAreaCorner(placed.size(), m_frame, this);
        m_defaultPlace = false;
        setAttribute(Qt::WA_ShowWithoutActivating);
        show();
        setGeometry(placed);
    }
}

void CQuickHelp::SaveGeometry()
{
    CQuickHelpSettings settings = m_settings->Get();
    settings.m_rect = geometry();
    m_settings->Set(settings);
    m_settings->Get().Save(theSettings);
}

void CQuickHelp::keyPressEvent(QKeyEvent* event)
{
    // Enter does nothing; Escape hides, as the close button does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
