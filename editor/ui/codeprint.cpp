/*
 * Prints and previews code views, and keeps the settings this needs at three levels: the printer
 * choice is shared by the application, page margins are held per view in the extension, and the
 * header and footer flags live in the view itself. Each command loads the shared setup into a
 * fresh QPrinter, runs its dialog through platform::Prompt, and writes choices back only when the
 * dialog is accepted. Print and preview both end in PrintCodeView, which computes the page
 * geometry once, then lets a paginator measure pages and paint them through RenderPage.
 */
#include "editor/ui/codeprint.h"

#include "editor/editor_ids.h"
#include "editor/printlayout.h"
#include "editor/printsettings.h"
#include "editor/ui/codeviewextension.h"
#include "editor/ui/scintilladoc.h"
#include "editor/ui/scintillamdiview.h"
#include "foundation/settings/appsettings.h"
#include "foundation/app/resstrings.h"
#include "foundation/settings/inifile.h"
#include "platform/afxres.h"
#include "platform/prompt.h"
#include "platform/ui/dialogbuttons.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QHash>
#include <QLocale>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QVBoxLayout>

namespace {
using B = QsciScintillaBase;

// The two-corner constructor keeps right and bottom as given; the form with four numbers would
// take them as width and height.
QRect ToQRect(const PrintRect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom)); }

bool IsMetric() { return QLocale().measurementSystem() == QLocale::MetricSystem; }

void OnFilePrint(CScintillaMDIView& view)
{
    QPrinter printer(QPrinter::HighResolution);
    ApplyAppPrinter(printer);
    QPrintDialog dialog(&printer, &view);
    dialog.setObjectName(QString::number(afx::ID_FILE_PRINT));
    CScintillaCtrl& ctrl = view.GetCtrl();
    // The selection choice is offered, and preselected, only when there is a selection; the user
    // can still switch to all pages, so the range is read again after the dialog.
    if (ctrl.send(B::SCI_GETSELECTIONSTART) != ctrl.send(B::SCI_GETSELECTIONEND)) {
        dialog.setOption(QAbstractPrintDialog::PrintSelection);
        printer.setPrintRange(QPrinter::Selection);
    }
    if (platform::Prompt().ExecDialog(dialog) != QDialog::Accepted)
        return;
    StoreAppPrinter(printer);
    PrintCodeView(view, printer, printer.printRange() == QPrinter::Selection);
}

void OnFilePrintPreview(CScintillaMDIView& view)
{
    QPrinter printer(QPrinter::HighResolution);
    ApplyAppPrinter(printer);
    QPrintPreviewDialog preview(&printer, &view);
    preview.setObjectName(QString::number(afx::ID_FILE_PRINT_PREVIEW));
    // The preview asks for painting again whenever its page setup changes, so the whole text is
    // laid out anew on each request. Changes made in the preview are not stored in the shared
    // setup.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &view,
                     [&view](QPrinter* target) { PrintCodeView(view, *target, false); });
    platform::Prompt().ExecDialog(preview);
}

// Margins in hundredths of a millimetre when the locale is metric, else in
// thousandths of an inch, as the view keeps them.
void OnFilePageSetup(CScintillaMDIView& view)
{
    PrintMargins& margins = PageMarginsOf(view);
    const bool metric = IsMetric();
    const QPageLayout::Unit unit = metric ? QPageLayout::Millimeter : QPageLayout::Inch;
    const double scale = metric ? 100.0 : 1000.0;
    // Margins set in another unit are kept in their own length.
    const double given = margins.metric ? 100.0 : 1000.0;
    // The stored numbers are first divided by their own scale, then converted to the dialog's
    // unit. Inch margins of 1000 under a metric locale become 1000 / 1000 * 25.4 = 25.4 mm, and
    // are stored as 2540 if accepted.
    const double toUnit = metric == margins.metric ? 1.0 : (metric ? 25.4 : 1 / 25.4);
    QPrinter printer(QPrinter::HighResolution);
    ApplyAppPrinter(printer);
    // Set after the shared paper size and orientation, so that the margins apply to the page the
    // dialog shows.
    printer.setPageMargins(QMarginsF(margins.left / given * toUnit, margins.top / given * toUnit,
                                     margins.right / given * toUnit, margins.bottom / given * toUnit),
                           unit);
    QPageSetupDialog dialog(&printer, &view);
    dialog.setObjectName(QString::number(afx::ID_FILE_PAGE_SETUP));
    if (platform::Prompt().ExecDialog(dialog) != QDialog::Accepted)
        return;
    const QMarginsF chosen = printer.pageLayout().margins(unit);
    // margins refers to the view's stored entry, so this assignment is what saves them. The unit
    // flag has to change together with the numbers, as the next conversion relies on it.
    margins = {qRound(chosen.left() * scale), qRound(chosen.top() * scale), qRound(chosen.right() * scale),
               qRound(chosen.bottom() * scale), metric};
    StoreAppPrinter(printer);
}

void OnPrintOptions(CScintillaMDIView& view)
{
    CodePrintFlags flags = PrintFlagsOf(view);
    CScintillaPrintOptions dialog(&view);
    // The dialog takes footer before header, the reverse of the order in CodePrintFlags; both are
    // bool, so a swap would compile unnoticed.
    dialog.SetOptions(flags.footer, flags.header);
    if (platform::Prompt().ExecDialog(dialog) != QDialog::Accepted)
        return;
    dialog.GetOptions(flags.footer, flags.header);
    SetPrintFlags(view, flags);
    // Views opened later take the new flags; the open ones keep theirs.
    if (CPrintSettingsOwner* owner = InstalledPrintSettings()) {
        // The full settings are fetched and only two fields changed, so that Set and Save keep the
        // others.
        CPrintSettings settings = owner->Get();
        settings.m_header = flags.header;
        settings.m_footer = flags.footer;
        owner->Set(settings);
        owner->Save(theSettings);
    }
}

class CCodePrintExtension : public ICodeViewExtension {
public:
    // A view asked about for the first time gets default margins, inserted here; the reference
    // lets callers change the stored entry.
    PrintMargins& Margins(CScintillaMDIView& view) { return m_margins[&view]; }

    void OnViewDestroyed(CScintillaMDIView& view) override
    {
        // Entries are keyed by address: one left behind could pass its margins to a later view
        // created at the same address.
        m_margins.remove(&view);
    }

    QList<int> CommandIds() const override { return {afx::ID_FILE_PRINT, afx::ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_OPTIONS, afx::ID_FILE_PAGE_SETUP}; }
    bool OnCmdMsg(CScintillaMDIView& view, int id, CCmdTarget::Kind kind, CCmdUI* ui) override
    {
        // Foreign ids are refused first, which is why the last else below can only mean the print
        // options.
        if (id != afx::ID_FILE_PRINT && id != afx::ID_FILE_PRINT_PREVIEW && id != ID_FILE_PRINT_OPTIONS &&
            id != afx::ID_FILE_PAGE_SETUP)
            return false;
        if (kind == CCmdTarget::Kind::Probe)
            return true;
        if (kind == CCmdTarget::Kind::Update) {
            if (ui)
                ui->Enable(true);
            return true;
        }
        if (id == afx::ID_FILE_PRINT)
            OnFilePrint(view);
        else if (id == afx::ID_FILE_PRINT_PREVIEW)
            OnFilePrintPreview(view);
        else if (id == afx::ID_FILE_PAGE_SETUP)
            OnFilePageSetup(view);
        else
            OnPrintOptions(view);
        return true;
    }

private:
    QHash<CScintillaMDIView*, PrintMargins> m_margins;
};

CCodePrintExtension& Extension()
{
    // One instance serves both the registration and PageMarginsOf, so margins can be read or set
    // even before InstallCodePrinting has run.
    static CCodePrintExtension extension;
    return extension;
}

} // namespace

void InstallCodePrinting()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    AddCodeViewExtension(&Extension());
}

CodePrintFlags PrintFlagsOf(const CScintillaMDIView& view) { return {view.m_bPrintHeader, view.m_bPrintFooter}; }

void SetPrintFlags(CScintillaMDIView& view, const CodePrintFlags& flags)
{
    view.m_bPrintHeader = flags.header;
    view.m_bPrintFooter = flags.footer;
}

PrintMargins& PageMarginsOf(CScintillaMDIView& view) { return Extension().Margins(view); }

AppPrinterSetup& AppPrinter()
{
    // Lives as long as the program; chosen stays false until a dialog's result is stored.
    static AppPrinterSetup setup;
    return setup;
}

void ApplyAppPrinter(QPrinter& printer)
{
    const AppPrinterSetup& setup = AppPrinter();
    // Until something has been stored, the printer keeps Qt's defaults.
    if (!setup.chosen)
        return;
    // The name comes first, so that paper size and orientation are applied to the printer it
    // selects.
    if (!setup.printerName.isEmpty())
        printer.setPrinterName(setup.printerName);
    if (setup.pageSize.isValid())
        printer.setPageSize(setup.pageSize);
    printer.setPageOrientation(setup.orientation);
}

void StoreAppPrinter(const QPrinter& printer)
{
    AppPrinterSetup& setup = AppPrinter();
    // Output to a PDF file has no printer name to keep, so the name stored earlier stays while the
    // paper and orientation are still taken over.
    if (printer.outputFormat() == QPrinter::NativeFormat)
        setup.printerName = printer.printerName();
    setup.pageSize = printer.pageLayout().pageSize();
    setup.orientation = printer.pageLayout().orientation();
    setup.chosen = true;
}

void OnFilePrintSetup(QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    ApplyAppPrinter(printer);
    // The print dialog serves here only to choose a printer and paper; nothing is printed, and a
    // page range picked in it is dropped with the local printer.
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QString::number(afx::ID_FILE_PRINT_SETUP));
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    if (platform::Prompt().ExecDialog(dialog) == QDialog::Accepted)
        StoreAppPrinter(printer);
}

namespace {

// The header band: title with date and time, then a rule above the text.
void DrawPageHeader(QPainter& painter, const PrintPageGeometry& geometry, const QString& header)
{
    const int pageWidth = geometry.page.right - geometry.page.left;
    // The text may use the band from its own top down to headerBandBottom; the rule is placed
    // separately by the geometry.
    painter.drawText(QRect(geometry.headerTextX, geometry.headerTextY, pageWidth,
                           geometry.headerBandBottom - geometry.headerTextY),
                     Qt::AlignLeft | Qt::AlignTop, header);
    painter.drawLine(geometry.page.left, geometry.headerRuleY, geometry.page.right, geometry.headerRuleY);
}

// The footer band: a rule below the text, then the page number.
void DrawPageFooter(QPainter& painter, const PrintPageGeometry& geometry, int page)
{
    const int pageWidth = geometry.page.right - geometry.page.left;
    painter.drawText(QRect(geometry.footerTextX, geometry.footerTextY, pageWidth,
                           geometry.page.bottom - geometry.footerTextY),
                     Qt::AlignLeft | Qt::AlignTop, LoadStr(IDS_PRINT_FOOTER).arg(page));
    painter.drawLine(geometry.page.left, geometry.footerRuleY, geometry.page.right, geometry.footerRuleY);
}

// Lays out (and with draw set, paints) one page of the range from..to inside the
// margins and bands; the position after the last character that fit.
long RenderPage(CScintillaCtrl& ctrl, QPainter& painter, const PrintPageGeometry& geometry,
                const CodePrintFlags& flags, const QString& header, int page, long from, long to, bool draw)
{
    if (draw) {
        painter.setPen(Qt::black);
        if (flags.header)
            DrawPageHeader(painter, geometry, header);
        if (flags.footer)
            DrawPageFooter(painter, geometry, page);
    }
    // A view colours only what it shows.
    ctrl.SendScintilla(B::SCI_COLOURISE, 0UL, to);
    // With 0 the control only measures; with 1 it also paints. Both use the same text rectangle,
    // so a page breaks at the same position when measured and when painted.
    return ctrl.SendScintilla(B::SCI_FORMATRANGE, draw ? 1UL : 0UL, &painter, ToQRect(geometry.text), from, to);
}

} // namespace

int PrintCodeView(CScintillaMDIView& view, QPrinter& printer, bool selectionOnly, std::vector<long>* starts)
{
    CScintillaCtrl& ctrl = view.GetCtrl();
    long start = 0;
    long end = ctrl.send(B::SCI_GETTEXTLENGTH);
    if (selectionOnly) {
        start = ctrl.send(B::SCI_GETSELECTIONSTART);
        end = ctrl.send(B::SCI_GETSELECTIONEND);
    }
    QPainter painter;
    // A printer that cannot be started gives 0 pages and leaves starts untouched.
    if (!painter.begin(&printer))
        return 0;
    const CodePrintFlags flags = PrintFlagsOf(view);
    // Measured on the printer, not the screen, because the page geometry is in printer pixels.
    const int lineHeight = QFontMetrics(painter.font(), &printer).height();
    const PrintPageGeometry geometry = ComputePrintPage({0, 0, printer.width(), printer.height()}, PageMarginsOf(view),
                                                        printer.logicalDpiX(), printer.logicalDpiY(), flags.header,
                                                        flags.footer, lineHeight);
    QString title = view.GetDocument() ? view.GetDocument()->GetTitle() : QString();
    // Both values go in with one arg call: a title that itself contains %2 stays as written, where
    // chained calls would put the date into it.
    const QString header = LoadStr(IDS_PRINT_HEADER)
                               .arg(title, QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
    // Measuring draws no bands, so flags, header and page number are only placeholders here; the
    // room for the bands is already taken out of geometry.text.
    auto layout = [&](int, long from, long to) -> long {
        return RenderPage(ctrl, painter, geometry, {false, false}, QString(), 0, from, to, false);
    };
    auto draw = [&](int page, long from, long to) -> long {
        return RenderPage(ctrl, painter, geometry, flags, header, page, from, to, true);
    };

    CPrintPaginator paginator;
    // A last page of 0 means no limit was chosen, so the paginator gets 0xFFFF as its bound;
    // likewise a first page of 0 starts at page 1.
    paginator.Begin(start, end, printer.toPage() > 0 ? printer.toPage() : 0xFFFF);
    const int first = printer.fromPage() > 0 ? printer.fromPage() : 1;
    int printed = 0;
    for (int page = first; paginator.PreparePage(page, layout); ++page) {
        // The printer already stands on a blank sheet after begin, so a new one is asked for only
        // between pages: printing pages 3 to 5 calls newPage twice. A failed newPage ends the loop
        // with the pages done so far counted.
        if (printed && !printer.newPage())
            break;
        paginator.PrintPage(page, draw);
        ++printed;
    }
    // Copied before End closes the paginator's run.
    if (starts)
        *starts = paginator.PageStarts();
    paginator.End();
    painter.end();
    return printed;
}

CScintillaPrintOptions::CScintillaPrintOptions(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(IDD_PRINT_OPTIONS));
    setWindowTitle(QStringLiteral("Print Options"));
    m_header = new QCheckBox(QStringLiteral("Page &Header"), this);
    m_header->setObjectName(QString::number(IDC_PRINT_HEADER));
    m_footer = new QCheckBox(QStringLiteral("Page &Footer"), this);
    m_footer->setObjectName(QString::number(IDC_PRINT_FOOTER));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_header);
    layout->addWidget(m_footer);
    layout->addWidget(platform::MakeOkCancelButtons(this));
    // Both boxes have to exist by now; they start checked until the caller sets the view's own
    // flags.
    SetOptions(true, true);
}

void CScintillaPrintOptions::SetOptions(bool footer, bool header)
{
    m_footer->setChecked(footer);
    m_header->setChecked(header);
}

void CScintillaPrintOptions::GetOptions(bool& footer, bool& header) const
{
    footer = m_footer->isChecked();
    header = m_header->isChecked();
}
