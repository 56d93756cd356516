/*
 * Lists the files of one folder that match a pattern, shows the text of the current one and closes
 * with the action the user picked. The constructor builds the widgets, connects them and then
 * fills the list through OnInitDialog. From then on each change of the current row runs
 * UpdatePreview, which keeps the preview and the selected name in step. Run, Edit and New leave
 * through End, while Delete changes the folder and the list with the dialog still open. After
 * DoModal the caller reads GetResult and GetSelectedName.
 */
#include "foundation/ui/dirlist.h"

#include "foundation/app/foundation_ids.h"
#include "foundation/files/pathutil.h"
#include "platform/prompt.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

CDirList::CDirList(const QString& title, const QString& prompt, const QString& pattern, const QString& folder,
                   QWidget* parent)
    : QDialog(parent), m_title(title), m_prompt(prompt), m_folder(folder), m_pattern(pattern)
{
    setObjectName(QString::number(IDD_DIRLIST));
    auto* layout = new QGridLayout(this);
    m_promptLabel = new QLabel(m_prompt, this);
    m_promptLabel->setObjectName(QString::number(IDC_DIRLIST_PROMPT));
    layout->addWidget(m_promptLabel, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Preview"), this), 0, 1);
    m_list = new QListWidget(this);
    m_list->setObjectName(QString::number(IDC_DIRLIST_LIST));
    layout->addWidget(m_list, 1, 0);
    m_preview = new QPlainTextEdit(this);
    m_preview->setObjectName(QString::number(IDC_DIRLIST_PREVIEW));
    m_preview->setReadOnly(true);
    m_preview->setMinimumWidth(320);
    layout->addWidget(m_preview, 1, 1);

    auto* row = new QHBoxLayout;
    struct Button {
        int id;
        const char* text;
    };
    const Button buttons[] = {{IDC_DIRLIST_NEW, "&New"}, {IDC_DIRLIST_EDIT, "&Edit"}, {IDC_DIRLIST_DELETE, "&Delete"},
                              {IDOK, "&Run"}, {IDCANCEL, "&Cancel"}};
    for (const Button& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.text), this);
        button->setObjectName(QString::number(b.id));
        button->setAutoDefault(false);
        row->addWidget(button);
        switch (b.id) {
        case IDC_DIRLIST_NEW: connect(button, &QPushButton::clicked, this, [this] { End(DIRLIST_NEW); }); break;
        case IDC_DIRLIST_EDIT: connect(button, &QPushButton::clicked, this, [this] { End(DIRLIST_EDIT); }); break;
        case IDC_DIRLIST_DELETE: connect(button, &QPushButton::clicked, this, &CDirList::OnDelete); break;
        case IDOK:
            button->setDefault(true);
            connect(button, &QPushButton::clicked, this, [this] { End(DIRLIST_RUN); });
            break;
        // Cancel goes straight to QDialog::reject, so m_result keeps its initial 2.
        default: connect(button, &QPushButton::clicked, this, &QDialog::reject); break;
        }
    }
    layout->addLayout(row, 2, 0, 1, 2);
    connect(m_list, &QListWidget::currentRowChanged, this, &CDirList::UpdatePreview);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { End(DIRLIST_RUN); });
    // Comes last because it fills the list and the preview, and because selecting the first row
    // relies on the connections above.
    OnInitDialog();
}

void CDirList::OnInitDialog()
{
    QStringList names = QDir(m_folder).entryList(QStringList{m_pattern}, QDir::Files | QDir::Hidden);
    // The order of a sorted list box: letter case aside, then by case.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        // Names that differ only in case still get a fixed order: b, a, A is sorted to A, a, b.
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    m_list->addItems(names);
    if (!names.isEmpty())
        m_list->setCurrentRow(0);
    // Needed for an empty folder, where no row change is signalled.
    UpdatePreview();
    setWindowTitle(m_title);
}

// Adds a slash only when the folder lacks one: /tools and a.txt give /tools/a.txt, while the root
// folder / gives /a.txt.
QString CDirList::PathOf(const QString& name) const
{
    return m_folder.endsWith(QLatin1Char('/')) ? m_folder + name : m_folder + QLatin1Char('/') + name;
}

void CDirList::UpdatePreview()
{
    QListWidgetItem* item = m_list->currentItem();
    // This is the name GetSelectedName returns; it is empty when no row is current. A file that
    // can't be read shows an empty preview but stays selected.
    m_selected = item ? item->text() : QString();
    QString text;
    if (!m_selected.isEmpty() && !ReadFileToString(PathOf(m_selected), text))
        text.clear();
    m_preview->setPlainText(text);
}

// Run, Edit and New all close as accepted, so only GetResult tells them apart. Nothing here
// demands a selection: with an empty list the name is empty, and the caller has to allow for that.
void CDirList::End(int result)
{
    UpdatePreview();
    m_result = result;
    QDialog::accept();
}

void CDirList::OnDelete()
{
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    const QString name = m_list->item(row)->text();
    if (platform::MessageBox(QStringLiteral("Delete ") + name + QLatin1Char('?'), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    QFile file(PathOf(name));
    if (!file.remove())
        platform::MessageBox(file.errorString() + QStringLiteral(": ") + PathOf(name), MB_OK | MB_ICONEXCLAMATION);
    // takeItem hands the item over to the caller, so it is deleted here.
    delete m_list->takeItem(row);
    // The row above becomes current: after row 3 it is row 2. After row 0 there is none, so the
    // selection is cleared, and the call below empties the preview and the selected name.
    m_list->setCurrentRow(row - 1);
    if (row == 0)
        m_list->setCurrentItem(nullptr);
    UpdatePreview();
}

int CDirList::DoModal() { return platform::Prompt().ExecDialog(*this); }
