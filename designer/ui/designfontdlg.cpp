/*
 * Lets the user pick a font for a selection and shows a live sample of it. The constructor fills
 * the controls from the starting choice, and each change of a control runs UpdateSample, which
 * rebuilds the sample from what the controls hold. The name, size and styles reach m_choice in
 * accept, while a picked colour is written there at once. In the result, colorSet means that the
 * user picked a colour, not that the selection had one.
 */
#include "designer/ui/designfontdlg.h"

#include "foundation/ui/bmpbtn.h"
#include "foundation/ui/colordialog.h"
#include "platform/prompt.h"
#include "platform/ui/dialogbuttons.h"
#include "platform/ui/named.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace fontdlg;

namespace {
// The point sizes a browser gives the HTML sizes 1 to 7.
constexpr int kPoints[] = {8, 10, 12, 14, 18, 24, 36};
}

CDesignFontDlg::CDesignFontDlg(const DesignFontChoice& start, QWidget* parent) : QDialog(parent), m_choice(start)
{
    setObjectName(QString::number(IDD_DESIGN_FONT));
    setWindowTitle(QStringLiteral("Font"));

    m_name = platform::Named(new QComboBox(this), IDC_FONT_NAME);
    m_name->setEditable(true);
    m_name->setInsertPolicy(QComboBox::NoInsert);
    // A page names a font by its family alone: the foundry Qt adds to tell twins apart goes.
    QStringList families;
    for (QString family : QFontDatabase::families()) {
        // "Name [Maker]" is cut at index 4 to "Name"; a name without the bracket gives -1 and
        // stays whole.
        const qsizetype foundry = family.indexOf(QStringLiteral(" ["));
        if (foundry > 0)
            family.truncate(foundry);
        families << family;
    }
    families.sort(Qt::CaseInsensitive);
    // Cutting the foundry can leave the same family twice, so this has to follow the loop.
    families.removeDuplicates();
    m_name->addItems(families);
    // The match ignores case and gives -1 for a family that is not listed. The edit text set below
    // shows the starting name even then, or nothing when it is empty.
    const int known = m_name->findText(start.name, Qt::MatchFixedString);
    m_name->setCurrentIndex(known);
    m_name->setEditText(start.name);

    m_size = platform::Named(new QComboBox(this), IDC_FONT_SIZE);
    // A mixed or unknown size stays as it is unless the user picks one.
    m_size->addItem(QString(), 0);
    // The blank entry sits at index 0, so each index equals its HTML size: index 3 reads "3 (12
    // pt)" and carries 3. The selection below relies on this, and a size outside 1 to 7 falls back
    // to the blank entry.
    for (int i = 0; i < 7; ++i)
        m_size->addItem(QStringLiteral("%1 (%2 pt)").arg(i + 1).arg(kPoints[i]), i + 1);
    m_size->setCurrentIndex(start.size >= 1 && start.size <= 7 ? start.size : 0);

    m_color = new CBmpBtn(IDC_FONT_COLOR, QString(), this);
    m_color->setFixedSize(40, 20);
    SetButtonColorCode(*m_color, start.colorSet ? start.color : 0);
    connect(m_color, &CBmpBtn::clicked, this, [this] {
        COLORREF chosen = 0;
        // Cancelling the colour dialog leaves the button, the choice and the sample as they were.
        if (!ChooseColor(this, GetButtonColor(*m_color), true, &chosen))
            return;
        m_choice.colorSet = true;
        m_choice.color = chosen;
        SetButtonColorCode(*m_color, chosen);
        UpdateSample();
    });

    m_bold = platform::Named(new QCheckBox(QStringLiteral("&Bold"), this), IDC_FONT_BOLD);
    m_italic = platform::Named(new QCheckBox(QStringLiteral("&Italic"), this), IDC_FONT_ITALIC);
    m_underline = platform::Named(new QCheckBox(QStringLiteral("&Underline"), this), IDC_FONT_UNDERLINE);
    m_bold->setChecked(start.bold);
    m_italic->setChecked(start.italic);
    m_underline->setChecked(start.underline);
    // The colour the selection has is kept unless the user chooses one.
    m_colorKnown = start.colorSet;
    // Cleared after m_choice was copied from start, so that it turns true only through the colour
    // button; m_colorKnown remembers the starting state for the sample.
    m_choice.colorSet = false;

    m_sample = platform::Named(new QLabel(QStringLiteral("AaBbYyZz"), this), IDC_FONT_SAMPLE);
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setMinimumSize(200, 60);
    m_sample->setFrameShape(QFrame::StyledPanel);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Font:"), m_name);
    form->addRow(QStringLiteral("&Size:"), m_size);
    form->addRow(QStringLiteral("&Color:"), m_color);
    auto* styles = new QHBoxLayout;
    styles->addWidget(m_bold);
    styles->addWidget(m_italic);
    styles->addWidget(m_underline);
    form->addRow(QStringLiteral("Style:"), styles);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_sample);
    layout->addWidget(platform::MakeOkCancelButtons(this));

    // Connected last, because UpdateSample reads all these controls and the sample label, and
    // filling them above would otherwise call it too early.
    connect(m_name, &QComboBox::currentTextChanged, this, &CDesignFontDlg::UpdateSample);
    connect(m_size, &QComboBox::currentIndexChanged, this, &CDesignFontDlg::UpdateSample);
    for (QCheckBox* box : {m_bold, m_italic, m_underline})
        connect(box, &QCheckBox::toggled, this, &CDesignFontDlg::UpdateSample);
    UpdateSample();
}

int CDesignFontDlg::DoModal() { return platform::Prompt().ExecDialog(*this); }

void CDesignFontDlg::UpdateSample()
{
    QFont font = m_sample->font();
    // With an empty name the sample keeps the family it showed last.
    if (!m_name->currentText().isEmpty())
        font.setFamily(m_name->currentText());
    const int size = m_size->currentData().toInt();
    // Size 3 reads kPoints[2], which is 12 points; the blank entry carries 0 and is shown at 12
    // points too.
    font.setPointSize(size >= 1 ? kPoints[size - 1] : 12);
    font.setBold(m_bold->isChecked());
    font.setItalic(m_italic->isChecked());
    font.setUnderline(m_underline->isChecked());
    m_sample->setFont(font);
    QPalette palette = m_sample->palette();
    // With no colour known or picked, the label keeps its own text colour instead of the button's
    // placeholder 0.
    if (m_choice.colorSet || m_colorKnown) {
        const COLORREF c = GetButtonColor(*m_color);
        // A COLORREF holds red in its lowest byte: 0x00FF8000 gives red 0, green 128 and blue 255.
        palette.setColor(QPalette::WindowText, QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
    }
    m_sample->setPalette(palette);
}

void CDesignFontDlg::accept()
{
    // An empty name or a size of 0 passes on that the user left it mixed or unknown.
    m_choice.name = m_name->currentText().trimmed();
    m_choice.size = m_size->currentData().toInt();
    m_choice.bold = m_bold->isChecked();
    m_choice.italic = m_italic->isChecked();
    m_choice.underline = m_underline->isChecked();
    QDialog::accept();
}
