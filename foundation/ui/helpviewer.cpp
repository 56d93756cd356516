/*
 * Shows a help book, a folder of HTML pages with a keyword list, as an index beside a page view.
 * OpenBook has to succeed first, since it sets the folder and fills the table from lower-case
 * keywords to targets. The index list, the filter box and ShowKeyword pass what they find to
 * OpenTarget, which loads local pages into the view and hands other addresses to the desktop.
 */
#include "foundation/ui/helpviewer.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

CHelpViewer::CHelpViewer(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpViewer"));
    resize(900, 640);
    auto* layout = new QVBoxLayout(this);
    auto* splitter = new QSplitter(this);
    m_tabs = new QTabWidget(splitter);
    auto* indexPage = new QWidget(m_tabs);
    auto* indexLayout = new QVBoxLayout(indexPage);
    m_filter = new QLineEdit(indexPage);
    m_filter->setPlaceholderText(tr("Type in the keyword to find"));
    m_list = new QListWidget(indexPage);
    indexLayout->addWidget(m_filter);
    indexLayout->addWidget(m_list);
    m_tabs->addTab(indexPage, tr("Index"));
    m_page = new QTextBrowser(splitter);
    // The view must not follow links by itself, because the anchorClicked handler below decides
    // where each one opens.
    m_page->setOpenLinks(false);
    splitter->setStretchFactor(1, 3);
    layout->addWidget(splitter);

    connect(m_filter, &QLineEdit::textChanged, this, &CHelpViewer::FilterIndex);
    connect(m_filter, &QLineEdit::returnPressed, this, [this] {
        // Enter opens the current row, which FilterIndex has moved to the match. An unknown key
        // yields an empty target, which OpenTarget ignores.
        if (QListWidgetItem* item = m_list->currentItem())
            OpenTarget(m_index.value(item->text().toLower()));
    });
    connect(m_list, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { OpenTarget(m_index.value(item->text().toLower())); });
    connect(m_page, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (url.isLocalFile() || url.isRelative())
            m_page->setSource(m_page->source().resolved(url));
        else
            QDesktopServices::openUrl(url);
    });
    connect(m_page, &QTextBrowser::sourceChanged, this, [this] { setWindowTitle(m_page->documentTitle()); });
}

QMap<QString, QString> CHelpViewer::ReadIndex(const QByteArray& text)
{
    QMap<QString, QString> index;
    for (QByteArray line : text.split('\n')) {
        // Trimming comes before the search for the tab, so a line with only a keyword or only a
        // target loses its tab and is skipped below.
        line = line.trimmed();
        const qsizetype tab = line.indexOf('\t');
        if (line.isEmpty() || line.startsWith('#') || tab <= 0)
            continue;
        // Only the first tab separates, and a repeated keyword keeps its last target.
        index.insert(QString::fromUtf8(line.left(tab)).trimmed(), QString::fromUtf8(line.mid(tab + 1)).trimmed());
    }
    return index;
}

bool CHelpViewer::OpenBook(const QString& folder)
{
    // Checked before any member changes, so a failed call leaves the open book as it was.
    if (!QFileInfo(QDir(folder).filePath(QStringLiteral("index.html"))).isFile())
        return false;
    m_folder = folder;
    m_index.clear();
    m_names.clear();
    QFile file(QDir(folder).filePath(QStringLiteral("keywords.txt")));
    // A book without a keyword file still opens, with an empty index.
    if (file.open(QIODevice::ReadOnly)) {
        const QMap<QString, QString> index = ReadIndex(file.readAll());
        for (auto it = index.begin(); it != index.end(); ++it) {
            // Look-ups use the lower-case key, while m_names keeps the spelling shown in the list.
            m_index.insert(it.key().toLower(), it.value());
            m_names.insert(it.key().toLower(), it.key());
        }
    }
    m_list->clear();
    for (const QString& name : m_names)
        m_list->addItem(name);
    m_page->setSearchPaths({folder});
    return true;
}

void CHelpViewer::ShowStartPage() { OpenTarget(QStringLiteral("index.html")); }

bool CHelpViewer::ShowKeyword(const QString& keyword)
{
    const QString key = keyword.trimmed().toLower();
    if (m_index.contains(key)) {
        OpenTarget(m_index.value(key));
        return true;
    }
    // A changed filter text also runs FilterIndex, so an entry that begins with the keyword is
    // already selected.
    m_filter->setText(keyword);
    m_tabs->setCurrentIndex(0);
    m_filter->setFocus();
    return false;
}

void CHelpViewer::OpenTarget(const QString& target)
{
    if (target.isEmpty())
        return;
    const QUrl url(target);
    if (!url.scheme().isEmpty() && url.scheme() != QLatin1String("file")) {
        QDesktopServices::openUrl(url);
        return;
    }
    QUrl page = QUrl::fromLocalFile(QDir(m_folder).filePath(url.path()));
    // The fragment is set separately: in "page.html#top" passed whole to fromLocalFile, "#top"
    // would become part of the file name.
    if (url.hasFragment())
        page.setFragment(url.fragment());
    m_page->setSource(page);
}

void CHelpViewer::FilterIndex(const QString& text)
{
    // Index lists jump to the first entry starting with what is typed.
    const QString t = text.trimmed().toLower();
    // An empty filter matches the first row. Without a match the current row stays, and Enter
    // would open that one.
    for (int i = 0; i < m_list->count(); ++i) {
        if (m_list->item(i)->text().toLower().startsWith(t)) {
            m_list->setCurrentRow(i);
            m_list->scrollToItem(m_list->item(i));
            return;
        }
    }
}

QUrl CHelpViewer::CurrentPage() const { return m_page->source(); }
// The first tab alone is not enough; the filter must hold text, as it does after ShowKeyword
// misses a non-empty keyword.
bool CHelpViewer::IsIndexShown() const { return m_tabs->currentIndex() == 0 && m_filter->text().size() > 0; }
QString CHelpViewer::IndexFilter() const { return m_filter->text(); }
