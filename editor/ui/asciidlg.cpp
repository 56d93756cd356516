/*
 * Shows the character codes as two ready-drawn pictures, of which one is visible at a time. The
 * constructor has RenderChart draw both halves once, and OnSwitch only swaps which label is shown,
 * so nothing is drawn again from the codes. The labels themselves hold the state; there is no
 * separate flag.
 */
#include "editor/ui/asciidlg.h"

#include "editor/asciichart.h"

#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

CASCIIDlg::CASCIIDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("ASCII Character Codes"));
    m_lower = new QLabel(this);
    m_lower->setObjectName(QString::number(IDC_LOWER));
    m_lower->setPixmap(RenderChart(0));
    m_upper = new QLabel(this);
    m_upper->setObjectName(QString::number(IDC_UPPER));
    m_upper->setPixmap(RenderChart(128));
    // The lower half shows first, which fits the switch button's first text, "128 to 255".
    m_upper->hide();

    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("1"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    m_switch = new QPushButton(QStringLiteral("128 to 255"), this);
    m_switch->setObjectName(QString::number(IDC_SWITCH));
    // An auto-default button becomes the dialog's default when it has the focus; without that,
    // Enter stays with Close.
    m_switch->setAutoDefault(false);
    connect(m_switch, &QPushButton::clicked, this, &CASCIIDlg::OnSwitch);

    // Both pictures share one cell: only one is ever shown.
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_lower, 0, 0, 3, 1);
    layout->addWidget(m_upper, 0, 0, 3, 1);
    layout->addWidget(close, 0, 1);
    layout->addWidget(m_switch, 1, 1);
    // The pictures span three rows and the buttons use the first two, so the empty third row takes
    // the spare height and the buttons stay at the top.
    layout->setRowStretch(2, 1);
}

void CASCIIDlg::OnSwitch()
{
    // Asks for the label's own hidden flag, because isVisible would also be false while the dialog
    // itself is not on screen.
    const bool lowerShown = !m_lower->isHidden();
    m_lower->setVisible(!lowerShown);
    m_upper->setVisible(lowerShown);
    // The button names the half that the next click brings, not the one on show.
    m_switch->setText(lowerShown ? QStringLiteral("0 to 127") : QStringLiteral("128 to 255"));
}

QPixmap CASCIIDlg::RenderChart(int first)
{
    QFont font(QStringLiteral("Courier New"));
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const int rowHeight = metrics.height() + 2;
    // Four digits wide plus 6 pixels: with digits 7 pixels wide a cell is 34.
    const int cell = metrics.horizontalAdvance(QLatin1Char('0')) * 4 + 6;
    // Only the block of codes 0 to 31 has the extra "Ctrl" and "Code" columns, so the upper chart
    // is two cells narrower.
    const bool lower = first == 0;
    const QStringList firstHeads = lower ? QStringList{QStringLiteral("Ctrl"), QStringLiteral("Dec"), QStringLiteral("Hex"),
                                                       QStringLiteral("Char"), QStringLiteral("Code")}
                                         : QStringList{QStringLiteral("Dec"), QStringLiteral("Hex"), QStringLiteral("Char")};
    const QStringList heads{QStringLiteral("Dec"), QStringLiteral("Hex"), QStringLiteral("Char")};
    const int gap = 8;
    // The lower chart has 5 + 9 = 14 cells; at 34 pixels each, with three gaps of 8 and a 1-pixel
    // margin on both sides, that is 502.
    const int width = int(firstHeads.size() + 3 * heads.size()) * cell + 3 * gap + 2;
    // One row of heads and 32 rows of codes.
    const int height = 33 * rowHeight + 2;
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setFont(font);
    painter.setPen(Qt::black);
    int x = 1;
    for (int block = 0; block < 4; ++block) {
        const QStringList& columns = block == 0 ? firstHeads : heads;
        const int blockWidth = int(columns.size()) * cell;
        for (int c = 0; c < columns.size(); ++c)
            painter.drawText(QRect(x + c * cell, 0, cell, rowHeight), Qt::AlignCenter, columns[c]);
        painter.drawLine(x, rowHeight, x + blockWidth, rowHeight);
        for (int row = 0; row < 32; ++row) {
            // Codes run down a block and then on to the next: from 128, block 2, row 5 is 128 + 64
            // + 5 = 197.
            const AsciiChartCell chart = AsciiChartCellFor(first + block * 32 + row);
            QStringList texts;
            for (const QString& column : columns) {
                // Texts are picked by the column's head, which keeps them in step with the heads
                // drawn above. Any head not tested here gets the code text, so a new column needs
                // its own branch.
                if (column == QLatin1String("Ctrl"))
                    texts << chart.ctrl;
                else if (column == QLatin1String("Dec"))
                    texts << chart.dec;
                else if (column == QLatin1String("Hex"))
                    texts << chart.hex;
                else if (column == QLatin1String("Char"))
                    texts << chart.glyph;
                else
                    texts << chart.code;
            }
            for (int c = 0; c < texts.size(); ++c)
                painter.drawText(QRect(x + c * cell, (row + 1) * rowHeight, cell, rowHeight), Qt::AlignCenter,
                                 texts[c]);
        }
        x += blockWidth + gap;
        // x already stands at the next block, so going back half the gap puts the line midway
        // between the two; the last block gets none.
        if (block < 3)
            painter.drawLine(x - gap / 2, 0, x - gap / 2, height);
    }
    return pixmap;
}
