/*
 * Takes one snapshot of a path's file information and lays it out as rows of selectable text. The
 * constructor does all the work: the helpers turn each value into text and a lambda adds the row,
 * so later changes on disk do not show.
 */
#include "shell/ui/filepropertiesdlg.h"

#include "platform/wintypes.h"
#include "shell/filetree_ids.h"
#include "shell/filetreepaths.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

namespace {
// File systems that record no creation time give an invalid date, shown as "-".
QString DateText(const QDateTime& time)
{
    return time.isValid() ? QLocale().toString(time, QLocale::LongFormat) : QStringLiteral("-");
}

QString KindText(const QFileInfo& info)
{
    // Links are tested first because isDir() follows them: a link to a folder would otherwise read
    // "Folder".
    if (info.isSymLink())
        return QStringLiteral("Link to %1").arg(info.symLinkTarget());
    if (info.isDir())
        return QStringLiteral("Folder");
    // Only the part after the last dot counts: "a.tar.gz" gives "GZ file", "Makefile" gives
    // "File".
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? QStringLiteral("File") : QStringLiteral("%1 file").arg(suffix.toUpper());
}

QString SizeText(const QFileInfo& info)
{
    if (!info.isDir())
        return filetree::FormatSize(info.size());
    // The immediate contents only: a deep walk of a big folder would freeze the window.
    int count = 0;
    // The System flag brings in broken links and special files too; "." and ".." are not counted,
    // so an empty folder gives "0 items".
    QDirIterator it(info.absoluteFilePath(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        ++count;
    }
    return count == 1 ? QStringLiteral("1 item") : QStringLiteral("%1 items").arg(count);
}
}

CFilePropertiesDlg::CFilePropertiesDlg(const QString& path, QWidget* parent) : QDialog(parent)
{
    using namespace filetree;
    setObjectName(QString::number(IDD_FILE_PROPERTIES));
    const QFileInfo info(path);
    // A path ending in a slash, such as "/", has no file name, so the path itself is shown.
    setWindowTitle(QStringLiteral("%1 Properties").arg(info.fileName().isEmpty() ? path : info.fileName()));
    auto* form = new QFormLayout(this);
    const auto add = [&](int id, const char* label, const QString& value) {
        auto* field = new QLabel(value, this);
        // The control id serves as object name, by which a field can be found.
        field->setObjectName(QString::number(id));
        field->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(QString::fromLatin1(label), field);
    };
    add(IDC_PROP_NAME, "Name:", info.fileName().isEmpty() ? path : info.fileName());
    add(IDC_PROP_FOLDER, "Location:", QDir::toNativeSeparators(info.absolutePath()));
    add(IDC_PROP_TYPE, "Type:", KindText(info));
    add(IDC_PROP_SIZE, "Size:", SizeText(info));
    add(IDC_PROP_CREATED, "Created:", DateText(info.birthTime()));
    add(IDC_PROP_MODIFIED, "Modified:", DateText(info.lastModified()));
    add(IDC_PROP_ACCESSED, "Accessed:", DateText(info.lastRead()));
    add(IDC_PROP_OWNER, "Owner:", QStringLiteral("%1 (group %2)").arg(info.owner(), info.group()));
    add(IDC_PROP_PERMISSIONS, "Permissions:", FormatPermissions(info.permissions()));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QString::number(IDCANCEL));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}
