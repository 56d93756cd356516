/*
 * Builds a tabbed dialog of check boxes over a CDesignerOptions record that the caller owns. Each
 * page copies its switches into boxes while it is being constructed, and nothing is written back
 * until OK, when the sheet's accept asks every page to store. Cancel therefore needs no undo: the
 * record was never touched. Pages and sheet share the record by reference, so it must outlive the
 * sheet. COptPage supplies the box creation and the conversion between int switches and ticks that
 * the four pages use.
 */
#include "designer/ui/designeroptionssheet.h"
#include "designer/designeroptions.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

// The numeric id becomes the object name, so a page can be found by its number. The page does no
// loading here, because Load is pure virtual until the derived constructor runs.
COptPage::COptPage(int id, const QString& title, CDesignerOptions& options) : m_options(options), m_title(title)
{
    setObjectName(QString::number(id));
    auto* layout = new QVBoxLayout(this);
    // This stretch has to remain the last layout item: AddCheck counts on it, and it pushes the
    // boxes to the top of the page.
    layout->addStretch();
}

QCheckBox* COptPage::AddCheck(int id, const QString& text)
{
    auto* box = new QCheckBox(text, this);
    // These ids are unique only within a page: 1015 names a box on both the UI Activation and the
    // Misc page. Look a box up from its page, not from the sheet.
    box->setObjectName(QString::number(id));
    // The cast is unchecked and relies on the constructor having installed a QVBoxLayout; a page
    // that replaces its layout with another kind breaks it.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    // With only the stretch present, count is 1 and the first box goes in at 0; the second finds
    // count 2 and goes in at 1, so boxes appear in the order they are added.
    layout->insertWidget(layout->count() - 1, box); // above the closing stretch
    return box;
}

void COptPage::LoadBox(QCheckBox* box, int value)
{
    // A switch counts as on when it is not 0.
    box->setChecked(value != 0);
}

// Compares the tick with the truth of the stored number rather than with the number itself. A
// stored 5 with the box still ticked stays 5; unticking gives 0; ticking a box that stood at 0
// gives 1.
void COptPage::StoreBox(const QCheckBox* box, int& value)
{
    // An unchanged box keeps the stored value as it was (any non-zero value stays).
    if (box->isChecked() != (value != 0))
        value = box->isChecked() ? 1 : 0;
}

COptGlyphPage::COptGlyphPage(CDesignerOptions& options) : COptPage(IDD, QStringLiteral("Glyph Display"), options)
{
    m_allTags = AddCheck(IDC_ALL_TAGS, QStringLiteral("&All Tags"));
    // Has to follow AddCheck, since Load uses the box pointer. A virtual call in a constructor
    // runs this class's own version, which is the one wanted here; the other pages do the same.
    Load();
}

void COptGlyphPage::Load() { LoadBox(m_allTags, m_options.m_bGlyphsAllTags); }
void COptGlyphPage::Store() { StoreBox(m_allTags, m_options.m_bGlyphsAllTags); }

COptUIActivationPage::COptUIActivationPage(CDesignerOptions& options)
    : COptPage(IDD, QStringLiteral("UI Activation"), options)
{
    m_activeDtcs = AddCheck(IDC_ACTIVE_DTCS, QStringLiteral("Active &DTCs"));
    m_activeX = AddCheck(IDC_ACTIVATE_ACTIVEX, QStringLiteral("Acitvate ActiveX &Controls"));
    m_applets = AddCheck(IDC_ACTIVATE_APPLETS, QStringLiteral("Activate Java &Applets"));
    Load();
}

void COptUIActivationPage::Load()
{
    LoadBox(m_activeDtcs, m_options.m_bActivateDtcs);
    LoadBox(m_activeX, m_options.m_bActivateActiveX);
    LoadBox(m_applets, m_options.m_bActivateApplets);
}

// Must cover the same box and field pairs as Load. A pair missing here would lose the user's
// change, and a crossed pair would write one switch into another.
void COptUIActivationPage::Store()
{
    StoreBox(m_activeDtcs, m_options.m_bActivateDtcs);
    StoreBox(m_activeX, m_options.m_bActivateActiveX);
    StoreBox(m_applets, m_options.m_bActivateApplets);
}

COptFilterPage::COptFilterPage(CDesignerOptions& options) : COptPage(IDD, QStringLiteral("Source Filtering"), options)
{
    m_dtcs = AddCheck(IDC_FILTER_DTCS, QStringLiteral("&DTCs Available At Edit Time/Update on Save"));
    m_serverScript = AddCheck(IDC_FILTER_SERVER_SCRIPT, QStringLiteral("Preserve &Active Server Script On Save"));
    m_formatting = AddCheck(IDC_FILTER_FORMATTING, QStringLiteral("Preserve &Source Code Formatting On Save"));
    Load();
}

void COptFilterPage::Load()
{
    LoadBox(m_dtcs, m_options.m_bDtcUpdateOnSave);
    LoadBox(m_serverScript, m_options.m_bPreserveServerScript);
    LoadBox(m_formatting, m_options.m_bPreserveFormatting);
}

void COptFilterPage::Store()
{
    StoreBox(m_dtcs, m_options.m_bDtcUpdateOnSave);
    StoreBox(m_serverScript, m_options.m_bPreserveServerScript);
    StoreBox(m_formatting, m_options.m_bPreserveFormatting);
}

COptMiscPage::COptMiscPage(CDesignerOptions& options) : COptPage(IDD, QStringLiteral("Misc"), options)
{
    m_zeroBorders = AddCheck(IDC_ZERO_BORDERS, QStringLiteral("Show &Borders Around Elements with Zero Borders"));
    Load();
}

void COptMiscPage::Load()
{
    LoadBox(m_zeroBorders, m_options.m_bShowZeroBorders);
    m_reserved = m_options.m_nMiscReserved;
}

void COptMiscPage::Store()
{
    StoreBox(m_zeroBorders, m_options.m_bShowZeroBorders);
    // Puts back the number read when the page was built, so a change made to this field elsewhere
    // while the sheet is open is overwritten on OK.
    m_options.m_nMiscReserved = m_reserved;
}

CDesignerOptionsSheet::CDesignerOptionsSheet(CDesignerOptions& options, const QString& caption, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DesignerOptions"));
    setWindowTitle(caption);
    auto* tabs = new QTabWidget(this);
    // The pages are created without a parent; addTab below gives them to the tab widget, which
    // then deletes them together with the sheet. The array order is also the tab order.
    m_pages[0] = new COptGlyphPage(options);
    m_pages[1] = new COptUIActivationPage(options);
    m_pages[2] = new COptFilterPage(options);
    m_pages[3] = new COptMiscPage(options);
    for (COptPage* page : m_pages)
        tabs->addTab(page, page->Title());
    // Every tab shows whole: the sheet is as wide as its tabs, with no scroll arrows.
    tabs->tabBar()->setUsesScrollButtons(false);
    // With the scroll arrows off, the bar could still shorten its labels to fit; turning eliding
    // off keeps the full text and makes the bar ask for the width it needs.
    tabs->tabBar()->setElideMode(Qt::ElideNone);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The connection names QDialog::accept, but that function is virtual, so OK still arrives at
    // the override below and the pages get stored.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
}

void CDesignerOptionsSheet::accept()
{
    // Storing comes before the base call, which closes the dialog and sets its result: code
    // waiting for that result then finds the record already updated. No page can refuse, so OK
    // stores all four.
    for (COptPage* page : m_pages)
        page->Store();
    QDialog::accept();
}
