/*
 * Lets the user pick a file from one folder, matched by a pattern, and reports which action was
 * chosen for it. Moving through the list reloads the preview, and each button except Delete closes
 * the dialog with its own result code. Delete works inside the open dialog and refills the list.
 * The caller gets the code and the file name; running, editing or creating the file is left to it.
 */
#include "shell/ui/dirlistchooser.h"

#include "platform/afxres.h"
#include "platform/prompt.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

CDirListChooser::CDirListChooser(const QString& title, const QString& prompt, const QString& pattern,
                                 const QString& folder, QWidget* parent)
    : QDialog(parent), m_pattern(pattern), m_folder(folder), m_list(new QListWidget(this)),
      m_preview(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("147"));
    setWindowTitle(title);
    m_list->setObjectName(QStringLiteral("1000"));
    m_preview->setObjectName(QStringLiteral("1001"));
    m_preview->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(prompt, this));
    auto* middle = new QHBoxLayout;
    middle->addWidget(m_list, 1);
    middle->addWidget(m_preview, 2);
    layout->addLayout(middle);
    auto* buttons = new QHBoxLayout;
    const struct {
        int code;
        const char* text;
    } list[] = {{kDirListRun, "&Run"}, {kDirListEdit, "&Edit"}, {kDirListNew, "&New"}, {kDirListCancel, "Cancel"}};
    for (const auto& b : list) {
        auto* button = new QPushButton(QString::fromLatin1(b.text), this);
        button->setObjectName(QString::number(b.code));
        const int code = b.code;
        // The code is captured by value because the loop variable refers to a local array that is
        // gone when a click arrives.
        connect(button, &QPushButton::clicked, this, [this, code] { done(code); });
        buttons->addWidget(button);
    }
    auto* del = new QPushButton(QStringLiteral("&Delete"), this);
    del->setObjectName(QStringLiteral("1002"));
    connect(del, &QPushButton::clicked, this, &CDirListChooser::DeleteSelected);
    // Index 3 puts Delete after New and before Cancel.
    buttons->insertWidget(3, del);
    layout->addLayout(buttons);
    connect(m_list, &QListWidget::currentRowChanged, this, &CDirListChooser::ShowPreview);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { done(kDirListRun); });
    // Filled after the connections are made, so selecting the first row already loads its preview.
    Fill();
}

void CDirListChooser::Fill()
{
    m_list->clear();
    m_list->addItems(QDir(m_folder).entryList({m_pattern}, QDir::Files, QDir::Name));
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

QString CDirListChooser::GetSelected() const
{
    const QListWidgetItem* item = m_list->currentItem();
    return item ? item->text() : QString();
}

void CDirListChooser::ShowPreview()
{
    QFile file(QDir(m_folder).filePath(GetSelected()));
    // Reads at most 65536 bytes, so a huge file does not stall the list. A file that cannot be
    // opened gives an empty preview.
    m_preview->setPlainText(file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.read(64 * 1024)) : QString());
}

void CDirListChooser::DeleteSelected()
{
    const QString name = GetSelected();
    if (name.isEmpty())
        return;
    if (platform::MessageBox(QStringLiteral("Delete %1?").arg(name), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    QFile::remove(QDir(m_folder).filePath(name));
    // Reads the folder again instead of removing the row, so a file that could not be deleted
    // stays listed. The selection returns to the first row.
    Fill();
}

int RunDirListChooser(QWidget* parent, const QString& title, const QString& prompt, const QString& pattern,
                      const QString& folder, QString& chosen)
{
    CDirListChooser dlg(title, prompt, pattern, folder, parent);
    int result = platform::Prompt().ExecDialog(dlg);
    if (result == QDialog::Accepted)
        result = kDirListRun;
    else if (result == QDialog::Rejected)
        result = kDirListCancel;
    // Set for every result, including Cancel, and empty when no row is current, so the code must
    // be checked first.
    chosen = dlg.GetSelected();
    return result;
}
