// The property list dialog driven as a user would: rows, in-place editors and
// the values handed out to a code template.
#include "foundation/text/textbuffer.h"
#include "foundation/ui/propertylistdlg.h"
#include "platform/ui/dialogbuttons.h"

#include "support/fakeprompt.h"

#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kSpec = R"([["Title" "Edit" "" "My page"]["Colour" "Color" "" "255,0,0"]])";

TEST(PropertyListDlg, RowsSizeAndValuesHandedOut)
{
    CPropertyListDlg dialog(kSpec + R"(["Kind" "List" "a|b|c" "z"])");
    EXPECT_EQ(dialog.objectName(), "5150");
    EXPECT_EQ(dialog.windowTitle(), "Code Template Properties");
    CPropertyList* list = dialog.GetList();
    ASSERT_EQ(list->GetCount(), 3);
    EXPECT_EQ(list->GetItem(0)->GetValue(), "My page");
    EXPECT_EQ(list->GetItem(1)->GetValue(), "#FF0000");
    // Three rows: 127 pixels high, the buttons at y = 76.
    EXPECT_EQ(dialog.height(), 127);
    EXPECT_EQ(dialog.findChild<QPushButton*>("1")->y(), 76);
    // Wide enough for its whole caption; the buttons keep their place from the right.
    EXPECT_GE(dialog.width(), std::max(260, platform::CaptionWidth(dialog)));
    EXPECT_EQ(dialog.findChild<QPushButton*>("2")->pos(), QPoint(dialog.width() - 260 + 168, 76));

    QStringList many;
    for (int i = 0; i < 12; ++i)
        many << QStringLiteral("[\"n%1\" \"Edit\" \"\" \"\"]").arg(i);
    CPropertyListDlg big(many.join(QString()));
    EXPECT_EQ(big.GetList()->GetCount(), 12);
    EXPECT_EQ(big.height(), 267);
}

TEST(PropertyListDlg, EditorsStoreWhatTheUserEnters)
{
    CFakePrompt prompt;
    CPropertyListDlg dialog(kSpec + R"(["Kind" "List" "a|b|c" "z"]["Low" "edit" "" "v"])");
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    CPropertyList* list = dialog.GetList();

    // A click on the value of an edit row opens the edit box there.
    const QRect row0 = list->RowRect(0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(row0.right() - 5, row0.center().y()));
    auto* edit = list->findChild<QLineEdit*>("713");
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isVisible());
    EXPECT_EQ(edit->text(), "My page");
    edit->selectAll();
    QTest::keyClicks(edit, "Home");
    EXPECT_EQ(list->GetItem(0)->value, "Home");

    // A list row offers an empty entry and the options; an unknown value selects the empty one.
    list->SelectRow(2);
    auto* combo = list->findChild<QComboBox*>("712");
    ASSERT_NE(combo, nullptr);
    QStringList offered;
    for (int i = 0; i < combo->count(); ++i)
        offered << combo->itemText(i);
    EXPECT_EQ(offered, (QStringList{"", "a", "b", "c"}));
    EXPECT_EQ(combo->currentIndex(), 0);
    combo->hidePopup();
    combo->setCurrentIndex(2);
    emit combo->activated(2);
    EXPECT_EQ(list->GetItem(2)->value, "b");

    // The lower-case keyword gives an edit box too.
    list->SelectRow(3);
    EXPECT_EQ(edit->text(), "v");

    // A colour row opens the colour dialog; its choice is kept as "r,g,b".
    prompt.dialogHandlers["ColorDialog"] = [](QDialog& d) {
        static_cast<QColorDialog&>(d).setCurrentColor(QColor(0, 128, 255));
        return IDOK;
    };
    list->SelectRow(1);
    EXPECT_EQ(list->GetItem(1)->value, "0,128,255");
    EXPECT_EQ(list->GetItem(1)->GetValue(), "#0080FF");
    prompt.dialogHandlers.clear();
    list->SelectRow(1);
    EXPECT_EQ(list->GetItem(1)->value, "0,128,255");
}

TEST(PropertyListDlg, TheFileRowStartsInTheItemsFolder)
{
    CFakePrompt prompt;
    CPropertyListDlg dialog(R"(["Pick" "File" "" "/srv/www/old.png"])");
    prompt.fileAnswers << "/home/u/new.png";
    dialog.GetList()->SelectRow(0);
    EXPECT_EQ(prompt.fileDialogTitles, QStringList{"Select file"});
    EXPECT_EQ(prompt.lastFolders, QStringList{"/srv/www"});
    EXPECT_EQ(dialog.GetList()->GetItem(0)->value, "/home/u/new.png");

    // Cancel keeps the value.
    dialog.GetList()->SelectRow(0);
    EXPECT_EQ(dialog.GetList()->GetItem(0)->value, "/home/u/new.png");
}

TEST(PropertyListDlg, TemplateFieldsAskThroughTheDialog)
{
    CFakePrompt prompt;
    InstallPropertyListPrompter();
    prompt.dialogHandlers["5150"] = [](QDialog& d) {
        auto& dialog = static_cast<CPropertyListDlg&>(d);
        dialog.GetList()->GetItem(0)->value = "Welcome";
        return IDOK;
    };
    QByteArray text = kSpec.toUtf8() + "\r\n<h1 style=\"color:[Colour]\">[Title]</h1>";
    EXPECT_TRUE(CTextBuffer(text).PromptTemplateFields());
    EXPECT_EQ(text, "<h1 style=\"color:#FF0000\">Welcome</h1>");

    prompt.dialogHandlers.clear(); // Cancel
    text = kSpec.toUtf8() + "\n[Title]";
    EXPECT_FALSE(CTextBuffer(text).PromptTemplateFields());
    EXPECT_EQ(text, "[Title]");
    InstallTemplateFieldPrompter(nullptr);
}

TEST(PropertyListDlg, DraggingTheDividerMovesIt)
{
    CPropertyListDlg dialog(kSpec);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    CPropertyList* list = dialog.GetList();
    const int divider = list->GetDivider();
    ASSERT_GT(divider, 0);
    QWidget* vp = list->viewport();
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(divider + 2, 5));
    QMouseEvent move(QEvent::MouseMove, QPointF(divider - 40, 5), vp->mapToGlobal(QPointF(divider - 40, 5)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(divider - 40, 5));
    EXPECT_EQ(list->GetDivider(), divider - 40);
}

} // namespace
