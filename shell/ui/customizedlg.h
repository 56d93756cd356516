#pragma once
// The Customize dialog: a list of pages on the left, the chosen page on the right,
// OK, Cancel and Apply below. Any widget can be a page; pages derived from
// CCustomizePage are prepared on their first display, applied by Apply and asked
// on OK and Cancel. The dialog is modeless and kept: shown again, every page
// keeps its controls as they were.
#include <QDialog>
#include <QList>

class QLabel;
class QListWidget;
class QStackedWidget;
class CCustomizePage;

class CCustomizeDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCustomizeDlg(QWidget* parent = nullptr);

    // Adds a page at the end of the list; the dialog takes ownership. Gives its index.
    int AddPage(QWidget* page, const QString& title, const QString& tooltip = QString());
    void SetActivePage(QWidget* page);
    QWidget* GetActivePage() const;
    QList<QWidget*> GetPages() const { return m_pages; }
    // The page of that title, or nullptr.
    QWidget* FindPage(const QString& title) const;
    QString GetPageTitle(QWidget* page) const;

    // Applies every page shown so far; false when a page refused its values (that
    // page is then shown).
    bool ApplyAll();

public slots:
    void accept() override;
    void reject() override;

private:
    void ShowPage(int index);
    static CCustomizePage* AsCustomizePage(QWidget* page);

    QListWidget* m_list;
    QStackedWidget* m_stack;
    QLabel* m_caption;
    QList<QWidget*> m_pages;
};
