#include "designer/ui/designeroptionssheet.h"
#include "designer/designeroptions.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
QWidget* AddPage(QTabWidget* tabs, int id, const QString& title)
{
    auto* page = new QWidget;
    page->setObjectName(QString::number(id));
    new QVBoxLayout(page);
    tabs->addTab(page, title);
    return page;
}

QCheckBox* AddCheck(QWidget* page, int id, const QString& text, int value)
{
    auto* box = new QCheckBox(text, page);
    box->setObjectName(QString::number(id));
    // A switch counts as on when it is not 0.
    box->setChecked(value != 0);
    static_cast<QVBoxLayout*>(page->layout())->addWidget(box);
    return box;
}

void Store(const QCheckBox* box, int& value)
{
    // An unchanged box keeps the stored value as it was (any non-zero value stays).
    if (box->isChecked() != (value != 0))
        value = box->isChecked() ? 1 : 0;
}
}

CDesignerOptionsSheet::CDesignerOptionsSheet(CDesignerOptions& options, const QString& caption, QWidget* parent)
    : QDialog(parent), m_options(options)
{
    setObjectName(QStringLiteral("DesignerOptions"));
    setWindowTitle(caption);
    auto* tabs = new QTabWidget(this);
    QWidget* glyph = AddPage(tabs, IDD_GLYPH_PAGE, QStringLiteral("Glyph Display"));
    m_allTags = AddCheck(glyph, IDC_ALL_TAGS, QStringLiteral("&All Tags"), options.m_bGlyphsAllTags);
    QWidget* ui = AddPage(tabs, IDD_UI_ACTIVATION_PAGE, QStringLiteral("UI Activation"));
    m_activeDtcs = AddCheck(ui, IDC_ACTIVE_DTCS, QStringLiteral("Active &DTCs"), options.m_bActivateDtcs);
    m_activeX = AddCheck(ui, IDC_ACTIVATE_ACTIVEX, QStringLiteral("Acitvate ActiveX &Controls"), options.m_bActivateActiveX);
    m_applets = AddCheck(ui, IDC_ACTIVATE_APPLETS, QStringLiteral("Activate Java &Applets"), options.m_bActivateApplets);
    QWidget* filter = AddPage(tabs, IDD_FILTER_PAGE, QStringLiteral("Source Filtering"));
    m_filterDtcs = AddCheck(filter, IDC_FILTER_DTCS, QStringLiteral("&DTCs Available At Edit Time/Update on Save"),
                            options.m_bDtcUpdateOnSave);
    m_filterScript = AddCheck(filter, IDC_FILTER_SERVER_SCRIPT, QStringLiteral("Preserve &Active Server Script On Save"),
                              options.m_bPreserveServerScript);
    m_filterFormatting = AddCheck(filter, IDC_FILTER_FORMATTING,
                                  QStringLiteral("Preserve &Source Code Formatting On Save"), options.m_bPreserveFormatting);
    QWidget* misc = AddPage(tabs, IDD_MISC_PAGE, QStringLiteral("Misc"));
    m_zeroBorders = AddCheck(misc, IDC_ZERO_BORDERS, QStringLiteral("Show &Borders Around Elements with Zero Borders"),
                             options.m_bShowZeroBorders);
    for (QWidget* page : {glyph, ui, filter, misc})
        static_cast<QVBoxLayout*>(page->layout())->addStretch();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
}

void CDesignerOptionsSheet::accept()
{
    Store(m_allTags, m_options.m_bGlyphsAllTags);
    Store(m_activeDtcs, m_options.m_bActivateDtcs);
    Store(m_activeX, m_options.m_bActivateActiveX);
    Store(m_applets, m_options.m_bActivateApplets);
    Store(m_filterDtcs, m_options.m_bDtcUpdateOnSave);
    Store(m_filterScript, m_options.m_bPreserveServerScript);
    Store(m_filterFormatting, m_options.m_bPreserveFormatting);
    Store(m_zeroBorders, m_options.m_bShowZeroBorders);
    QDialog::accept();
}
