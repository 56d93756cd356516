#pragma once
// One help book's window: its index of keywords beside the pages.
#include <QMap>
#include <QUrl>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;

class CHelpViewer : public QWidget {
    Q_OBJECT
public:
    explicit CHelpViewer(QWidget* parent = nullptr);
    // False when the book has no start page.
    bool OpenBook(const QString& folder);
    QString GetBookFolder() const { return m_folder; }
    void ShowStartPage();
    // True when the keyword is in the index; otherwise the index is shown with the
    // keyword typed in.
    bool ShowKeyword(const QString& keyword);

    QUrl CurrentPage() const;
    bool IsIndexShown() const;
    QString IndexFilter() const;

    // Reads "keyword<TAB>target" lines; blank lines and lines starting with '#' are skipped.
    static QMap<QString, QString> ReadIndex(const QByteArray& text);

private:
    void FilterIndex(const QString& text);
    void OpenTarget(const QString& target);

    QString m_folder;
    QMap<QString, QString> m_index; // lower-cased keyword -> target
    QMap<QString, QString> m_names; // lower-cased keyword -> keyword as written
    QTabWidget* m_tabs;
    QLineEdit* m_filter;
    QListWidget* m_list;
    QTextBrowser* m_page;
};
