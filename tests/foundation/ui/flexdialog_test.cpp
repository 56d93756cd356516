/*
 * Shows a small dialog of five controls, resizes it and compares the control rectangles with those
 * it started with. The constructor builds the controls and fixes the start size; OnInitDialog then
 * ties four of them to the edges and, when given a store, brings back the saved placement. The
 * tests look controls up by object name, which is the decimal text of the id. The placement test
 * passes one settings file through several dialogs, and the last test follows Apply and OK into
 * ApplyData, steered and observed through the public fields.
 */
#include "foundation/ui/flexdialog.h"

#include "foundation/settings/inifile.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

enum { IDD_TEST = 4000, IDC_LABEL = 1001, IDC_LIST = 1002, IDC_BUTTON = 1003, IDC_COMBO = 1004 };

class CTestFlexDlg : public CNSFlexDialog {
public:
    // The 7 handed to the base class comes back as the argument of ApplyData. The rectangles set
    // here, together with the final resize to 300 x 220, are the starting layout that the tests
    // measure against.
    explicit CTestFlexDlg(CIniFile* store = nullptr) : CNSFlexDialog(IDD_TEST, nullptr, 7), m_store(store)
    {
        auto* label = new QLabel(QStringLiteral("Files:"), this);
        label->setObjectName(QString::number(IDC_LABEL));
        label->setGeometry(10, 10, 60, 20);
        auto* list = new QListWidget(this);
        list->setObjectName(QString::number(IDC_LIST));
        list->setGeometry(10, 35, 200, 150);
        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setObjectName(QString::number(IDC_BUTTON));
        ok->setGeometry(220, 35, 70, 25);
        auto* combo = new QComboBox(this);
        combo->setObjectName(QString::number(IDC_COMBO));
        combo->setGeometry(10, 190, 200, 24);
        auto* apply = new QPushButton(QStringLiteral("Apply"), this);
        apply->setObjectName(QString::number(kApplyId));
        apply->setGeometry(220, 65, 70, 25);
        resize(300, 220);
    }
    int applied = 0;
    bool commit = true;
    int lastParam = -1;

protected:
    bool OnInitDialog() override
    {
        CNSFlexDialog::OnInitDialog();
        AddConstraint(IDC_LABEL, CNSFlexHorizontalConstraint::Fixed, CNSFlexVerticalConstraint::Fixed);
        AddConstraint(IDC_LIST, CNSFlexHorizontalConstraint::Stretch, CNSFlexVerticalConstraint::Stretch);
        AddConstraint(IDC_BUTTON, CNSFlexHorizontalConstraint::Move, CNSFlexVerticalConstraint::Fixed);
        AddConstraint(IDC_COMBO, CNSFlexHorizontalConstraint::Stretch, CNSFlexVerticalConstraint::Move);
        // Without a store the dialog keeps its built size. With one, SetPlacementStore has to come
        // first, because RestorePlacement takes no argument and depends on the store and section
        // set there.
        if (m_store) {
            SetPlacementStore(m_store, QStringLiteral("Vars"));
            RestorePlacement();
        }
        return true;
    }
    // Returns what the test put in commit, so a test can play a dialog whose data is refused. The
    // call is counted even then.
    bool ApplyData(int param) override
    {
        lastParam = param;
        ++applied;
        return commit;
    }

private:
    // Not owned. The tests declare the store before the dialog, so the dialog is destroyed first.
    CIniFile* m_store;
};

// Gives the rectangle in the dialog's own coordinates. The id must belong to an existing child, as
// the search result is used without a check.
QRect Geometry(QWidget* dialog, int id) { return dialog->findChild<QWidget*>(QString::number(id))->geometry(); }

TEST(FlexDialog, ResizingKeepsTheConstraints)
{
    CTestFlexDlg dialog;
    dialog.show();
    EXPECT_EQ(dialog.GetMinTrackSize(), QSize(300, 220));
    EXPECT_EQ(dialog.minimumSize(), QSize(300, 220));
    // Taken after show(), so that OnInitDialog has registered the constraints and these are the
    // rectangles before any resize by the test.
    const QRect label = Geometry(&dialog, IDC_LABEL), list = Geometry(&dialog, IDC_LIST),
                button = Geometry(&dialog, IDC_BUTTON), combo = Geometry(&dialog, IDC_COMBO);

    // The dialog grows by 100 across and 40 down. The stretched list goes from 200 x 150 to 300 x
    // 190, while the button only moves, from x 220 to 320.
    dialog.resize(400, 260);
    EXPECT_EQ(Geometry(&dialog, IDC_LABEL), label);
    EXPECT_EQ(Geometry(&dialog, IDC_LIST), list.adjusted(0, 0, 100, 40));
    EXPECT_EQ(Geometry(&dialog, IDC_BUTTON), button.translated(100, 0));
    // Top and bottom both shift by 40 (190 to 230 at the top), so the height stays 24 while the
    // right edge gains 100.
    EXPECT_EQ(Geometry(&dialog, IDC_COMBO), combo.adjusted(0, 40, 100, 40)) << "the combo keeps its height";

    // Many sizes later, back at the start: every control where it began.
    for (int i = 0; i < 20; ++i)
        dialog.resize(301 + i * 7, 221 + i * 3);
    // The loop ends at 434 x 278. Rounding or accumulated differences along the way would show up
    // here as a shifted rectangle.
    dialog.resize(300, 220);
    EXPECT_EQ(Geometry(&dialog, IDC_LIST), list);
    EXPECT_EQ(Geometry(&dialog, IDC_BUTTON), button);
    // Nothing smaller than the template.
    dialog.resize(100, 100);
    EXPECT_EQ(dialog.size(), QSize(300, 220));
}

TEST(FlexDialog, AMissingControlStopsTheCapture)
{
    CTestFlexDlg dialog;
    dialog.show();
    const QRect list = Geometry(&dialog, IDC_LIST);
    // No child is named 9999. The list has a valid stretch constraint of its own, yet it must stay
    // put as well.
    dialog.AddConstraint(9999, CNSFlexHorizontalConstraint::Move, CNSFlexVerticalConstraint::Move);
    dialog.resize(400, 300);
    EXPECT_EQ(Geometry(&dialog, IDC_LIST), list) << "no control moves while one is missing";
}

TEST(FlexDialog, PlacementRoundTripsThroughTheSettingsFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Settings.ini"));
    {
        CIniFile store;
        store.Load(path);
        CTestFlexDlg dialog(&store);
        dialog.show();
        dialog.move(40, 50);
        dialog.resize(420, 300);
        // Read while the dialog is still open: moving and resizing alone must have put the values
        // into the store.
        short w = 0, x = 0;
        ASSERT_TRUE(store.GetInt(QStringLiteral("Vars"), QStringLiteral("w"), w));
        EXPECT_EQ(w, 420);
        ASSERT_TRUE(store.GetInt(QStringLiteral("Vars"), QStringLiteral("x"), x));
        // Compared with the actual position instead of 40, since a window system may place a
        // window elsewhere than asked.
        EXPECT_EQ(x, dialog.pos().x());
        EXPECT_FALSE(QFile::exists(path)) << "only the store's owner saves it";
        ASSERT_EQ(store.Save(), 1);
    }
    {
        CIniFile store;
        store.Load(path);
        CTestFlexDlg dialog(&store);
        dialog.show();
        EXPECT_EQ(dialog.size(), QSize(420, 300));
        // The restored width is 420, 120 more than the start width, so the button must have
        // followed the right edge to 340.
        EXPECT_EQ(Geometry(&dialog, IDC_BUTTON).left(), 220 + 120);
    }
    {
        // Off every screen and larger than it: back where it can be seen.
        CIniFile store;
        store.Load(path);
        // Only x, y and w are overwritten. The height of 300 from the first block stays, which
        // shows that each value is corrected by itself.
        store.SetInt(QStringLiteral("Vars"), QStringLiteral("x"), 30000);
        store.SetInt(QStringLiteral("Vars"), QStringLiteral("y"), -5000);
        store.SetInt(QStringLiteral("Vars"), QStringLiteral("w"), 20000);
        CTestFlexDlg dialog(&store);
        dialog.show();
        const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(avail.contains(dialog.pos())) << dialog.pos().x() << "," << dialog.pos().y();
        EXPECT_LE(dialog.width(), avail.width());
        EXPECT_EQ(dialog.height(), 300) << "kept from the store";
    }
    {
        // Only "x": the other values stay as they are.
        CIniFile store;
        store.SetInt(QStringLiteral("Vars"), QStringLiteral("x"), 10);
        CTestFlexDlg dialog(&store);
        dialog.show();
        EXPECT_EQ(dialog.size(), QSize(300, 220));
    }
}

TEST(FlexDialog, OkAndApplyCommitThroughApplyData)
{
    CTestFlexDlg dialog;
    dialog.show();
    auto* apply = dialog.findChild<QPushButton*>(QString::number(CNSFlexDialog::kApplyId));
    // Apply starts disabled, is enabled by SetModified and goes back to disabled once ApplyData
    // has returned true.
    EXPECT_FALSE(apply->isEnabled());
    dialog.SetModified(true);
    EXPECT_TRUE(apply->isEnabled());
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_EQ(dialog.applied, 1);
    EXPECT_EQ(dialog.lastParam, 7);
    EXPECT_FALSE(apply->isEnabled());

    dialog.commit = false;
    // accept() asks ApplyData first; false leaves the dialog visible, and the second call, with
    // commit set to true, closes it as accepted.
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible()) << "a refused commit keeps the dialog open";
    dialog.commit = true;
    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace
