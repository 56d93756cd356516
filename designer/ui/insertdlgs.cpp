/*
 * Gathers the input for inserting a table, a symbol, a hyperlink or a script. Each dialog runs
 * through the prompt service and leaves its result in members before it closes with OK, so the
 * result is ready when DoModal returns. The table dialog fills a CTableSpec and has BuildTableHTML
 * make the markup; the symbol dialog stores the entity of the clicked button; the link and script
 * dialogs keep the text as entered. The table dialogs of one run share their two last chosen
 * colours through variables at file level.
 */
#include "designer/ui/insertdlgs.h"

#include "designer/insertmarkup.h"
#include "foundation/text/stringutil.h"
#include "foundation/ui/bmpbtn.h"
#include "platform/prompt.h"
#include "platform/ui/dialogbuttons.h"
#include "platform/ui/named.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString Id(int id) { return QString::number(id); }

int ReadInt(const QLineEdit* edit) { return DecimalToInt(edit->text().trimmed()); }

// The chosen colours stay for the rest of the run.
COLORREF lastTableColor = 0xFFFFFF;
COLORREF lastCellColor = 0xFFFFFF;

// What each symbol button shows: the character its entity stands for.
const char16_t* const kSymbolFaces[kSymbolButtonCount] = {
    u"nbsp", u"\u00A3", u"\u20AC", u"\u00A9", u"\u00AE", u"\u2122", u"\u201E",
    u"\u201C", u"\u00AB", u"\u00BB", u">",   u"<",    u"\u2265", u"\u2264",
    u"\u2248", u"\u2260", u"\u2261", u"\u00A7", u"&&",   u"\u221E",
};

} // namespace

CTableDlg::CTableDlg(const QByteArray& indent, QWidget* parent) : QDialog(parent), m_indent(indent)
{
    using namespace insdlg;
    setObjectName(Id(IDD_INSERT_TABLE));
    setWindowTitle(QStringLiteral("Insert Table"));
    m_caption = platform::Named(new QLineEdit(this), IDC_TABLE_CAPTION);
    m_width = platform::Named(new QLineEdit(this), IDC_TABLE_WIDTH);
    m_pixels = platform::Named(new QRadioButton(QStringLiteral("Pixels"), this), IDC_TABLE_PIXELS);
    m_percent = platform::Named(new QRadioButton(QStringLiteral("Percent"), this), IDC_TABLE_PERCENT);
    m_percent->setChecked(true);
    m_rows = platform::Named(new QLineEdit(QStringLiteral("2"), this), IDC_TABLE_ROWS);
    m_columns = platform::Named(new QLineEdit(QStringLiteral("2"), this), IDC_TABLE_COLUMNS);
    m_spacing = platform::Named(new QLineEdit(this), IDC_TABLE_SPACING);
    m_padding = platform::Named(new QLineEdit(this), IDC_TABLE_PADDING);
    // The border field and its spin control are one control: the spin box's own field.
    m_borderSpin = platform::Named(new QSpinBox(this), IDC_TABLE_BORDER_SPIN);
    m_borderSpin->setRange(0, 20);
    m_borderSpin->setValue(1);
    // The spin box's inner line edit is fetched so that the border can be read as text like the
    // other numbers. It belongs to the spin box and must not be deleted or laid out separately.
    m_border = m_borderSpin->findChild<QLineEdit*>();
    m_border->setObjectName(Id(IDC_TABLE_BORDER));

    m_tableColor = new CBmpBtn(IDC_TABLE_COLOR, QString(), this);
    // The button starts with the colour chosen last, even though Auto is ticked again in each new
    // dialog.
    SetButtonColorCode(*m_tableColor, lastTableColor);
    m_cellColor = new CBmpBtn(IDC_CELL_COLOR, QString(), this);
    SetButtonColorCode(*m_cellColor, lastCellColor);
    for (CBmpBtn* b : {m_tableColor, m_cellColor})
        b->setMinimumSize(40, 20);
    m_tableAuto = platform::Named(new QCheckBox(QStringLiteral("Auto"), this), IDC_TABLE_COLOR_AUTO);
    m_tableAuto->setChecked(true);
    m_cellAuto = platform::Named(new QCheckBox(QStringLiteral("Auto"), this), IDC_CELL_COLOR_AUTO);
    m_cellAuto->setChecked(true);
    connect(m_tableAuto, &QCheckBox::toggled, this, &CTableDlg::UpdateColorButtons);
    connect(m_cellAuto, &QCheckBox::toggled, this, &CTableDlg::UpdateColorButtons);
    connect(m_tableColor, &CBmpBtn::clicked, this, [this] { OnColorButton(m_tableColor, &lastTableColor); });
    connect(m_cellColor, &CBmpBtn::clicked, this, [this] { OnColorButton(m_cellColor, &lastCellColor); });
    // Both Auto boxes were ticked before their signals were connected, so the initial disabled
    // state of the colour buttons has to be set by hand.
    UpdateColorButtons();

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Caption:"), m_caption);
    auto* widthRow = new QHBoxLayout;
    widthRow->addWidget(m_width);
    widthRow->addWidget(m_pixels);
    widthRow->addWidget(m_percent);
    form->addRow(QStringLiteral("Width:"), widthRow);
    form->addRow(QStringLiteral("Rows:"), m_rows);
    form->addRow(QStringLiteral("Columns:"), m_columns);
    form->addRow(QStringLiteral("Cell spacing:"), m_spacing);
    form->addRow(QStringLiteral("Cell padding:"), m_padding);
    form->addRow(QStringLiteral("Border:"), m_borderSpin);
    auto* tableColorRow = new QHBoxLayout;
    tableColorRow->addWidget(m_tableColor);
    tableColorRow->addWidget(m_tableAuto);
    form->addRow(QStringLiteral("Table color:"), tableColorRow);
    auto* cellColorRow = new QHBoxLayout;
    cellColorRow->addWidget(m_cellColor);
    cellColorRow->addWidget(m_cellAuto);
    form->addRow(QStringLiteral("Cell color:"), cellColorRow);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(platform::MakeOkCancelButtons(this));
}

int CTableDlg::DoModal() { return platform::Prompt().ExecDialog(*this); }

void CTableDlg::UpdateColorButtons()
{
    m_tableColor->setEnabled(!m_tableAuto->isChecked());
    m_cellColor->setEnabled(!m_cellAuto->isChecked());
}

// The choice is stored in the file-level variable at once, not on OK, so it is offered again next
// time even if the table dialog is then cancelled.
void CTableDlg::OnColorButton(CBmpBtn* button, COLORREF* remembered)
{
    *remembered = ChooseButtonColor(*button);
}

// Overrides QDialog's slot so that the markup is built before the dialog closes. The colours come
// from the file-level variables, not from the buttons, and are passed along even when Auto is
// ticked; the two Auto flags go with them in the spec.
void CTableDlg::accept()
{
    CTableSpec spec;
    spec.indent = m_indent;
    spec.caption = m_caption->text();
    spec.width = ReadInt(m_width);
    spec.percent = m_percent->isChecked();
    spec.rows = ReadInt(m_rows);
    spec.columns = ReadInt(m_columns);
    spec.cellSpacing = ReadInt(m_spacing);
    spec.cellPadding = ReadInt(m_padding);
    spec.border = ReadInt(m_border);
    spec.tableColorAuto = m_tableAuto->isChecked();
    spec.tableColor = lastTableColor;
    spec.cellColorAuto = m_cellAuto->isChecked();
    spec.cellColor = lastCellColor;
    m_html = BuildTableHTML(spec);
    QDialog::accept();
}

CSymbolDlg::CSymbolDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(Id(insdlg::IDD_INSERT_SYMBOL));
    setWindowTitle(QStringLiteral("Insert HTML Symbol"));
    auto* grid = new QGridLayout;
    for (int i = 0; i < kSymbolButtonCount; ++i) {
        // The face at index i and the entity for this id must stand for the same symbol, so
        // kSymbolFaces has to keep the order of the ids that SymbolEntity knows.
        const int id = kFirstSymbolButton + i;
        auto* button = new CBmpBtn(id, QStringLiteral("C:") + QString::fromUtf16(kSymbolFaces[i]) + QLatin1Char('~'),
                                   this);
        button->setToolTip(QString::fromLatin1(SymbolEntity(id)));
        button->setMinimumSize(36, 28);
        // One click both chooses and closes. The id is captured by value because the loop variable
        // is gone by then, and the entity is stored before done ends the modal run.
        connect(button, &CBmpBtn::clicked, this, [this, id] {
            m_entity = SymbolEntity(id);
            done(IDOK);
        });
        // Five buttons to a row: index 7 goes to row 1, column 2, counting from zero.
        grid->addWidget(button, i / 5, i % 5);
    }
    // Leaves through reject without touching m_entity, so the caller has to go by the result of
    // DoModal.
    auto* close = platform::Named(new QPushButton(QStringLiteral("Close"), this), IDCANCEL);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(close, 0, Qt::AlignRight);
}

int CSymbolDlg::DoModal() { return platform::Prompt().ExecDialog(*this); }

CLinkDlg::CLinkDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(Id(insdlg::IDD_HYPERLINK));
    setWindowTitle(QStringLiteral("Hyperlink"));
    m_type = platform::Named(new QComboBox(this), insdlg::IDC_LINK_TYPE);
    m_type->addItems(LinkTypeNames());
    m_type->setCurrentIndex(4);
    m_edit = platform::Named(new QLineEdit(m_url, this), insdlg::IDC_LINK_URL);
    // activated is emitted for choices by the user only, so selecting an entry by program does not
    // rewrite the address.
    connect(m_type, &QComboBox::activated, this, &CLinkDlg::OnTypeChosen);
    auto* form = new QFormLayout;
    auto* typeLabel = new QLabel(QStringLiteral("&Type:"), this);
    typeLabel->setBuddy(m_type);
    form->addRow(typeLabel, m_type);
    auto* urlLabel = new QLabel(QStringLiteral("&URL:"), this);
    urlLabel->setBuddy(m_edit);
    form->addRow(urlLabel, m_edit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(platform::MakeOkCancelButtons(this));
    resize(420, sizeHint().height());
}

int CLinkDlg::DoModal() { return platform::Prompt().ExecDialog(*this); }

// The focus is set on showing rather than in the constructor, and the address is selected so that
// typing or pasting replaces it.
void CLinkDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_edit->setFocus();
    m_edit->selectAll();
}

void CLinkDlg::OnTypeChosen(int index)
{
    // Works on the text now in the field, not on m_url, so an address the user has already typed
    // is carried over to the new type.
    m_edit->setText(ChangeLinkType(m_edit->text(), index));
}

void CLinkDlg::accept()
{
    // m_url changes only on OK; after Cancel it still holds the earlier address.
    m_url = m_edit->text();
    QDialog::accept();
}

CInsertScriptDlg::CInsertScriptDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(Id(insdlg::IDD_INSERT_SCRIPT));
    setWindowTitle(QStringLiteral("Insert Script"));
    m_edit = platform::Named(new QPlainTextEdit(this), insdlg::IDC_SCRIPT_TEXT);
    // Long script lines scroll sideways instead of wrapping, so the lines seen are the lines that
    // will be returned.
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    const QString labels[3] = {QStringLiteral("&JavaScript"), QStringLiteral("&VBScript"), QStringLiteral("&HTML")};
    auto* kinds = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        m_kinds[i] = new QRadioButton(labels[i], this);
        m_kinds[i]->setObjectName(QStringLiteral("kind%1").arg(i));
        kinds->addWidget(m_kinds[i]);
    }
    // m_kind is an index into m_kinds, 0 for JavaScript, 1 for VBScript and 2 for HTML. It has to
    // be within that range before the constructor body runs.
    m_kinds[m_kind]->setChecked(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    layout->addLayout(kinds);
    layout->addWidget(platform::MakeOkCancelButtons(this));
    resize(480, 320);
}

int CInsertScriptDlg::DoModal() { return platform::Prompt().ExecDialog(*this); }

// The constructor ends with other controls, so the focus is put on the text field here, once the
// base class has handled the event.
void CInsertScriptDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_edit->setFocus();
}

void CInsertScriptDlg::accept()
{
    m_text = m_edit->toPlainText();
    // The buttons share a parent and exclude each other, so at most one matches. If none is
    // checked, m_kind keeps its previous value.
    for (int i = 0; i < 3; ++i) {
        if (m_kinds[i]->isChecked())
            m_kind = i;
    }
    QDialog::accept();
}
