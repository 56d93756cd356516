// The editing component's prompting commands in the designer view: Find, Insert
// Link, Format Font, the component's image insert and File Print, each with the
// program's own dialog; and Print Preview beside Print.
#include "designer/designer_ids.h"
#include "designer/ui/ceditview.h"
#include "designer/ui/designfind.h"
#include "designer/ui/designfontdlg.h"
#include "designer/ui/designsite.h"
#include "designer/ui/insimagedlg.h"

#include "editor/htmlgenerators.h"
#include "editor/ui/codeprint.h"
#include "platform/afxres.h"
#include "platform/prompt.h"

#include <QDir>
#include <QEventLoop>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QWebEngineView>

using namespace designer;

// Returns whether the command was carried out. Find and Print report true even when their handlers
// turn back early, because those return nothing, while the link, font and image commands pass on
// their real result. A component id without a dialog here goes straight to the site, and gives
// false when there is no site.
bool CCEditView::RunPromptedCommand(int component)
{
    switch (component) {
    case cmp::FIND:
        OnFind();
        return true;
    case cmp::HYPERLINK:
        return OnInsertLink();
    case cmp::FONT:
        return OnFormatFont();
    case cmp::IMAGE:
        return OnInsertComponentImage();
    case cmp::PRINT:
        OnFilePrint();
        return true;
    default:
        return m_site && m_site->Exec(component);
    }
}

void CCEditView::OnFind()
{
    // The site is used only once a web view was found, so this relies on a view implying a site.
    if (QWebEngineView* web = GetWebView(); web && m_site->IsActive())
        CDesignFindDlg::Show(web->page(), window());
}

bool CCEditView::OnInsertLink()
{
    if (!m_site || !Snapshot().IsEditable())
        return false;
    IHtmlGenerators* generators = GetHtmlGenerators();
    // An empty address stands both for no registered generators and for no address from the
    // dialog, and in either case the page is left alone. The address comes as UTF-8 bytes.
    const QByteArray address = generators ? generators->RunLinkDialog(this) : QByteArray();
    return !address.isEmpty() && m_site->Exec(cmp::HYPERLINK, QString::fromUtf8(address));
}

bool CCEditView::OnFormatFont()
{
    if (!m_site || !Snapshot().IsEditable())
        return false;
    const CCommandSnapshot& now = Snapshot();
    DesignFontChoice start;
    // A mixed selection has no single font name, so the name stays at its default and a name
    // picked in the dialog counts as a change.
    if (!(now.Flags(cmp::FONT_NAME) & CMDF_NINCHED))
        start.name = now.Value(cmp::FONT_NAME).toString();
    // A value that is no number gives 0, so a chosen size of 1 or more then differs from it and is
    // applied.
    start.size = now.Value(cmp::FONT_SIZE).toInt();
    const QVariant color = now.Value(cmp::FONT_COLOR);
    start.colorSet = color.isValid() && color.toInt() != -1;
    // The mask keeps the 24 colour bits of a COLORREF: 0x020000FF becomes 0x0000FF, which is red.
    // An invalid value or -1 means no single colour and is stored as 0 with colorSet false.
    start.color = start.colorSet ? COLORREF(color.toInt()) & 0xFFFFFF : 0;
    start.bold = now.Flags(cmp::BOLD) & CMDF_LATCHED;
    start.italic = now.Flags(cmp::ITALIC) & CMDF_LATCHED;
    start.underline = now.Flags(cmp::UNDERLINE) & CMDF_LATCHED;
    CDesignFontDlg dialog(start, this);
    // The site is tested again because the modal dialog runs an event loop, during which it can go
    // away.
    if (dialog.DoModal() != QDialog::Accepted || !m_site)
        return false;
    // Only what the user changed is applied, so a mixed selection keeps the rest.
    const DesignFontChoice& chosen = dialog.GetChoice();
    // Set when at least one command succeeded. The |= evaluates its right side each time, so an
    // earlier success does not stop the later commands.
    bool changed = false;
    if (!chosen.name.isEmpty() && chosen.name != start.name)
        changed |= m_site->Exec(cmp::FONT_NAME, chosen.name);
    if (chosen.size >= 1 && chosen.size != start.size)
        changed |= m_site->Exec(cmp::FONT_SIZE, chosen.size);
    if (chosen.colorSet)
        changed |= m_site->Exec(cmp::FONT_COLOR, int(chosen.color));
    const struct {
        bool wanted, had;
        int component;
    } toggles[] = {{chosen.bold, start.bold, cmp::BOLD},
                   {chosen.italic, start.italic, cmp::ITALIC},
                   {chosen.underline, start.underline, cmp::UNDERLINE}};
    // These commands are sent without a value and flip the style, so one runs only where the
    // wanted state differs from the old. Bold that was on and stays on sends nothing; running it
    // anyway would switch bold off.
    for (const auto& t : toggles)
        if (t.wanted != t.had)
            changed |= m_site->Exec(t.component);
    return changed;
}

bool CCEditView::OnInsertComponentImage()
{
    if (!m_site || !Snapshot().IsEditable())
        return false;
    const QByteArray markup = GetImageHTML(this, m_strPathName);
    return !markup.isEmpty() && PasteHTML(QString::fromUtf8(markup));
}

void CCEditView::OnFilePrint()
{
    QWebEngineView* web = GetWebView();
    // A set m_printer marks a print job still running in the engine, so another print or a preview
    // is refused until that job ends.
    if (!web || !m_site->IsActive() || m_printer)
        return;
    // The local pointer owns the printer until the engine takes it over, so the early returns and
    // the PDF branch free it.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    ApplyAppPrinter(*printer);
    QPrintDialog dialog(printer.get(), this);
    dialog.setObjectName(QString::number(afx::ID_FILE_PRINT));
    if (platform::Prompt().ExecDialog(dialog) != QDialog::Accepted || !GetWebView())
        return;
    StoreAppPrinter(*printer);
    const QString file = printer->outputFileName();
    if (printer->outputFormat() == QPrinter::PdfFormat && !file.isEmpty()) {
        // Straight from the engine, the file keeps the page's text as text.
        QPointer<CCEditView> guard(this);
        // The PDF arrives after this function has returned and the printer is gone, so the
        // callback holds its own copy of the file name. The guard covers a view closed in the
        // meantime: the file is still written, only the signal is dropped.
        web->page()->printToPdf(
            [guard, file](const QByteArray& pdf) {
                // QSaveFile replaces the target only on commit, so a failed open or a short write
                // leaves an existing file as it was. Empty data counts as failure before the file
                // is opened.
                QSaveFile out(file);
                const bool written = !pdf.isEmpty() && out.open(QIODevice::WriteOnly) &&
                                     out.write(pdf) == pdf.size() && out.commit();
                if (!written)
                    platform::MessageBox(QStringLiteral("The page could not be printed to \"%1\".")
                                             .arg(QDir::toNativeSeparators(file)),
                                         MB_OK | MB_ICONEXCLAMATION);
                if (guard)
                    emit guard->printedToFile(file, written);
            },
            printer->pageLayout(), printer->pageRanges());
        return;
    }
    // The engine prints in the background and needs the printer until printFinished, so ownership
    // leaves this function here and the handler below deletes it.
    m_printer = printer.release();
    QPointer<CCEditView> guard(this);
    QPrinter* job = m_printer;
    // Connected for one signal only: a handler left over from this job would otherwise run at the
    // end of the next one and delete the same printer twice. The member is cleared only if it
    // still points to this job.
    connect(
        web, &QWebEngineView::printFinished, this,
        [guard, job](bool) {
            delete job;
            if (guard && guard->m_printer == job)
                guard->m_printer = nullptr;
        },
        Qt::SingleShotConnection);
    web->print(m_printer);
}

void CCEditView::OnFilePrintPreview()
{
    QWebEngineView* web = GetWebView();
    if (!web || !m_site->IsActive() || m_printer)
        return;
    // The engine hands over its pages as pictures at the printer's resolution: at
    // the screen's, a preview takes a moment rather than many seconds.
    QPrinter printer(QPrinter::ScreenResolution);
    ApplyAppPrinter(printer);
    QPrintPreviewDialog preview(&printer, this);
    preview.setObjectName(QString::number(afx::ID_FILE_PRINT_PREVIEW));
    QPointer<QWebEngineView> view(web);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [view](QPrinter* target) {
        // The preview wants its pages now; the engine prints in the background.
        bool printed = false;
        // The local loop holds paintRequested back until the engine reports its result. It also
        // ends when the view is destroyed, which would otherwise leave it waiting forever; printed
        // then stays false. Both connections have the loop as receiver, so they vanish with it.
        if (view) {
            QEventLoop loop;
            QObject::connect(view, &QWebEngineView::printFinished, &loop, [&](bool ok) {
                printed = ok;
                loop.quit();
            });
            QObject::connect(view, &QObject::destroyed, &loop, &QEventLoop::quit);
            view->print(target);
            loop.exec();
        }
        // Also reached when the view is already gone, so the preview shows a message rather than
        // an empty page, provided the painter can start on the target.
        if (!printed) {
            QPainter painter;
            if (painter.begin(target))
                painter.drawText(QRect(0, 0, 2000, 200), Qt::AlignLeft | Qt::AlignTop,
                                 QStringLiteral("The page could not be laid out for printing."));
        }
    });
    platform::Prompt().ExecDialog(preview);
}
