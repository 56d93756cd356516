/*
 * Turns a code view's text and styling into HTML or RTF, for a file or the clipboard. The
 * extension receives the two command ids from a view: export asks for a path and picks the format
 * by its suffix, copy puts RTF and plain text on the clipboard. Both read the view through
 * ReadSource and build their styles from the current editor settings, so the output follows the
 * settings at the time of the command.
 */
#include "editor/ui/codeexportcommands.h"

#include "editor/codeexport.h"
#include "editor/editor_ids.h"
#include "editor/editorsettings.h"
#include "editor/scintillasettings.h"
#include "editor/ui/codeviewextension.h"
#include "editor/ui/scintillamdiview.h"
#include "foundation/files/pathutil.h"
#include "platform/atomicfile.h"
#include "platform/prompt.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMimeData>

namespace {
using B = QsciScintillaBase;

QVector<QString> FillExportStyles(CScintillaMDIView& view)
{
    // The definitions are returned for the writer and also copied to the view; BuildExportStyles
    // has to give at least kExportStyleCount entries for the loop.
    const QVector<QString> defs = BuildExportStyles(CurrentEditorSettings().m_looks);
    for (int s = 0; s < kExportStyleCount; ++s)
        view.m_strExportStyles[s] = defs[s];
    return defs;
}

ExportSource ReadSource(CScintillaMDIView& view)
{
    CScintillaCtrl& ctrl = view.GetCtrl();
    // The control styles text lazily, so the lexer is run to the end (-1) before any style is
    // read; text not yet scrolled to would otherwise come out unstyled.
    ctrl.send(B::SCI_COLOURISE, 0, -1);
    ExportSource source;
    source.text = ctrl.GetText();
    // One style byte for each text byte: styles[i] belongs to text[i], also inside a multi-byte
    // UTF-8 character.
    source.styles.resize(source.text.size());
    for (int i = 0; i < source.text.size(); ++i)
        source.styles[i] = char(ctrl.GetStyleAt(i));
    // Folding counts as on while the fold margin has a width; at width 0 foldLevels stays empty.
    source.folding = ctrl.send(B::SCI_GETMARGINWIDTHN, MARGIN_FOLD) != 0;
    if (source.folding) {
        const long lines = ctrl.send(B::SCI_GETLINECOUNT);
        source.foldLevels.reserve(int(lines));
        for (long line = 0; line < lines; ++line)
            source.foldLevels << int(ctrl.send(B::SCI_GETFOLDLEVEL, uintptr_t(line)));
    }
    const int tab = int(ctrl.send(B::SCI_GETTABWIDTH));
    source.tabSize = tab > 0 ? tab : 4;
    // A control that does not show UTF-8 shows a single-byte (Windows-1252) text.
    source.encoding = ctrl.send(B::SCI_GETCODEPAGE) == B::SC_CP_UTF8 ? ExportSource::Encoding::Utf8
                                                                    : ExportSource::Encoding::Windows1252;
    return source;
}

bool WriteOrComplain(const QString& path, const QByteArray& bytes)
{
    if (platform::WriteFileAtomically(path, bytes))
        return true;
    platform::MessageBox(QStringLiteral("Could not save file %1").arg(path), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

void OnFileExport(CScintillaMDIView& view)
{
    const QString docPath = view.GetDocPathName();
    QString proposed = QStringLiteral("Untitled");
    // A document without a file on disk is proposed as Untitled, with no folder.
    if (!docPath.isEmpty() && QFileInfo(docPath).isFile()) {
        GetPathPart(docPath, proposed, 2);
        proposed = QFileInfo(docPath).absolutePath() + QLatin1Char('/') + proposed;
    }
    QString path = platform::Prompt().GetSaveFileNameWithSuffix(
        QStringLiteral("Save file as..."), proposed,
        QStringLiteral("HTML Files (*.html *.htm);;HTML Applications (*.hta);;Active Server Pages (*.asp);;"
                       "PHP Files (*.php);;RTF Files (*.rtf);;All Files (*)"),
        QStringLiteral("html"));
    if (path.isEmpty())
        return;
    // A dialog that did not complete the name: completed here, and a file of the
    // completed name is not replaced without the question.
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".html");
        if (QFileInfo::exists(path)
            && platform::MessageBox(QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(path),
                                    MB_YESNO | MB_ICONEXCLAMATION)
                   != IDYES)
            return;
    }
    // The export would replace the text being exported (and the window would reload it).
    const QFileInfo target(path);
    // Canonical paths resolve links and relative parts, so another spelling of the document's path
    // is caught too. They are empty for a missing file, hence the exists test: without it two
    // missing files would compare equal.
    if (!docPath.isEmpty() && target.exists()
        && target.canonicalFilePath() == QFileInfo(docPath).canonicalFilePath()) {
        platform::MessageBox(QStringLiteral("%1 is the document being exported and cannot be replaced by its "
                                            "export.\nChoose another name.")
                                 .arg(path),
                             MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Only the suffix decides: rtf in any letter case gives RTF, anything else, .php or .txt
    // included, gets the XHTML text.
    if (target.suffix().toLower() == QLatin1String("rtf"))
        ExportRtf(view, path, 0, -1);
    else
        ExportXhtml(view, target.fileName(), path);
}

void OnEditCopyAsRtf(CScintillaMDIView& view)
{
    CScintillaCtrl& ctrl = view.GetCtrl();
    long start = ctrl.send(B::SCI_GETSELECTIONSTART);
    long end = ctrl.send(B::SCI_GETSELECTIONEND);
    // With nothing selected the whole text is copied.
    if (start == end) {
        start = 0;
        end = ctrl.GetLength();
    }
    // Both forms cover the same range, so a program that takes no RTF can paste the plain text.
    // The clipboard takes ownership of data.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/rtf"), BuildViewRtf(view, start, end));
    data->setText(QString::fromUtf8(ctrl.GetTextRange(start, end)));
    QApplication::clipboard()->setMimeData(data);
}

class CCodeExportExtension : public ICodeViewExtension {
public:
    QList<int> CommandIds() const override { return {ID_FILE_EXPORT, ID_EDIT_COPY_AS_RTF}; }
    bool OnCmdMsg(CScintillaMDIView& view, int id, CCmdTarget::Kind kind, CCmdUI* ui) override
    {
        // False leaves a foreign id to other handlers. Probe only answers that the id is handled
        // here, Update enables it, and any other kind runs the command.
        if (id != ID_FILE_EXPORT && id != ID_EDIT_COPY_AS_RTF)
            return false;
        if (kind == CCmdTarget::Kind::Probe)
            return true;
        if (kind == CCmdTarget::Kind::Update) {
            if (ui)
                ui->Enable(true);
            return true;
        }
        if (id == ID_FILE_EXPORT)
            OnFileExport(view);
        else
            OnEditCopyAsRtf(view);
        return true;
    }
};

} // namespace

void InstallCodeExport()
{
    // Static because the extension is registered by address and has to outlive this call; the flag
    // keeps a second call from registering it again.
    static CCodeExportExtension extension;
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    AddCodeViewExtension(&extension);
}

bool ExportXhtml(CScintillaMDIView& view, const QString& title, const QString& path)
{
    const QVector<QString> defs = FillExportStyles(view);
    return WriteOrComplain(path, BuildXhtml(title, defs, ReadSource(view)));
}

QByteArray BuildViewRtf(CScintillaMDIView& view, long start, long end)
{
    const ExportSource source = ReadSource(view);
    const QVector<QString> defs = FillExportStyles(view);
    const ScintillaFont& font = CurrentEditorSettings().m_looks.m_font;
    const int points = EditorFontHeightToPoints(font.lfHeight);
    // RTF counts font sizes in half points, so 10 points are passed as 20; a height that gives no
    // positive size is passed as 0.
    return BuildRtf(defs, source, start, end, font.lfFaceName, points > 0 ? 2 * points : 0);
}

bool ExportRtf(CScintillaMDIView& view, const QString& path, long start, long end)
{
    return WriteOrComplain(path, BuildViewRtf(view, start, end));
}
