// The designer switches as the user sees them: glyphs for all tags, outlines of
// borderless tables, browse and edit mode, and the options sheet.
#include "designertest.h"

#include "designer/designeroptions.h"
#include "designer/ui/designeroptionssheet.h"

#include <QCheckBox>
#include <QTabWidget>

using namespace designer;
using designertest::CDesignerApp;
using designertest::WaitFor;

namespace {
// The table has no border attribute, so it is one of the borderless tables that get an outline
// while that switch is on.
const QByteArray kPage =
    "<html><body><p id=\"a\">Text</p><table id=\"t\"><tr><td>cell</td></tr></table></body></html>";

// A glyph is generated content in front of the element and no part of the document, so it is read
// from the computed style. That gives none without a glyph; otherwise the text comes in its CSS
// quotes, which the expected values include.
QString GlyphOf(CCEditView* view)
{
    return designertest::Run(view, QStringLiteral("getComputedStyle(document.getElementById('a'), '::before').content"))
        .toString();
}

QString OutlineOf(CCEditView* view)
{
    return designertest::Run(view, QStringLiteral("getComputedStyle(document.getElementById('t')).outlineStyle")).toString();
}
}

class DesignOptionsTest : public ::testing::Test {
protected:
    CFakePrompt prompt;
    std::unique_ptr<CDesignerApp> d = std::make_unique<CDesignerApp>();
    void TearDown() override
    {
        // The options are shared by the whole process and outlive the application object. They go
        // back to their defaults once the windows are gone, because the tests count on the default
        // values when they start.
        d.reset();
        TheDesignerOptions() = CDesignerOptions();
    }
};

TEST_F(DesignOptionsTest, ViewTagsShowsGlyphsInThisAndLaterWindows)
{
    CCEditView* view = d->OpenPage(QStringLiteral("tags.htm"), kPage);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(GlyphOf(view), QStringLiteral("none"));
    EXPECT_EQ(d->Update(ID_VIEW_TAGS).m_nCheck, 0);
    d->Execute(ID_VIEW_TAGS);
    EXPECT_EQ(TheDesignerOptions().m_bGlyphsAllTags, 1);
    EXPECT_EQ(GlyphOf(view), QStringLiteral("\"<p>\""));
    EXPECT_EQ(d->Update(ID_VIEW_TAGS).m_nCheck, 1);
    EXPECT_TRUE(d->Update(ID_VIEW_TAGS).m_bEnabled);
    // The glyphs are the designer's: they never reach the page.
    EXPECT_FALSE(designertest::Markup(view).contains(QLatin1String("<style")));

    CCEditView* second = d->OpenPage(QStringLiteral("second.htm"), kPage);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GlyphOf(second), QStringLiteral("\"<p>\""));

    // The command is a switch, so running it a second time takes the option from 1 back to 0 and
    // clears the glyphs in the window now active.
    d->Execute(ID_VIEW_TAGS);
    EXPECT_EQ(TheDesignerOptions().m_bGlyphsAllTags, 0);
    EXPECT_EQ(GlyphOf(second), QStringLiteral("none"));
}

TEST_F(DesignOptionsTest, TheSheetChangesTheSwitchesOnlyOnOk)
{
    CCEditView* view = d->OpenPage(QStringLiteral("borders.htm"), kPage);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(OutlineOf(view), QStringLiteral("dashed"));

    // Returns the box, or null when the page or the box was not found, so the caller can tell a
    // missing control from one that was merely off.
    auto untick = [](QDialog& dialog) {
        QWidget* misc = dialog.findChild<QWidget*>(QStringLiteral("148"));
        auto* box = misc ? misc->findChild<QCheckBox*>(QStringLiteral("1015")) : nullptr;
        if (box)
            box->setChecked(false);
        return box;
    };
    // The box is really changed before the sheet is rejected. The unchanged switch afterwards
    // shows that the controls hold their state to themselves until OK.
    prompt.dialogHandlers[QStringLiteral("DesignerOptions")] = [&](QDialog& dialog) {
        untick(dialog);
        dialog.reject();
        return int(IDCANCEL);
    };
    d->Execute(ID_DESIGNER_OPTIONS);
    EXPECT_EQ(TheDesignerOptions().m_bShowZeroBorders, 1);
    EXPECT_EQ(OutlineOf(view), QStringLiteral("dashed"));

    prompt.dialogHandlers[QStringLiteral("DesignerOptions")] = [&](QDialog& dialog) {
        EXPECT_NE(untick(dialog), nullptr);
        dialog.accept();
        return int(IDOK);
    };
    d->Execute(ID_DESIGNER_OPTIONS);
    EXPECT_EQ(TheDesignerOptions().m_bShowZeroBorders, 0);
    EXPECT_EQ(OutlineOf(view), QStringLiteral("none"));
    EXPECT_EQ(GetFilterFlags(TheDesignerOptions()), 26);
}

TEST_F(DesignOptionsTest, BrowseModeStopsEditingAndEditModeResumesIt)
{
    CCEditView* view = d->OpenPage(QStringLiteral("browse.htm"), kPage);
    ASSERT_NE(view, nullptr);
    // A newly opened page starts in edit mode, shown by the latched flag of that command.
    EXPECT_NE(view->QueryEditCommand(cmp::EDIT_MODE) & CMDF_LATCHED, 0);
    d->Execute(ID_BROWSE_MODE);
    EXPECT_EQ(designertest::Run(view, QStringLiteral("document.designMode")).toString(), QStringLiteral("off"));
    EXPECT_EQ(d->Update(ID_BROWSE_MODE).m_nCheck, 1);
    EXPECT_FALSE(d->Update(ID_BOLD).m_bEnabled);
    EXPECT_FALSE(d->Update(ID_VIEW_TAGS).m_bEnabled);
    // Edit mode has no menu item: Quick Preview sends it to the view.
    view->OnEditCommand(ID_EDIT_MODE);
    EXPECT_EQ(designertest::Run(view, QStringLiteral("document.designMode")).toString(), QStringLiteral("on"));
    EXPECT_EQ(d->Update(ID_BROWSE_MODE).m_nCheck, 0);
}

TEST(DesignerOptionPages, PagesInOrderKeepTicksAcrossPagesAndCarryTheHiddenSwitch)
{
    CDesignerOptions options;
    options.m_bPreserveFormatting = 5; // any non-zero value is on and stays as it is
    options.m_nMiscReserved = 7;
    // The sheet writes its result into the caller's object, which is read after accept, so options
    // must live at least as long as the sheet.
    CDesignerOptionsSheet sheet(options, QStringLiteral("Quarn"));
    auto* tabs = sheet.findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    const QStringList titles = {QStringLiteral("Glyph Display"), QStringLiteral("UI Activation"),
                                QStringLiteral("Source Filtering"), QStringLiteral("Misc")};
    ASSERT_EQ(tabs->count(), titles.size());
    for (int i = 0; i < tabs->count(); ++i)
        EXPECT_EQ(tabs->tabText(i), titles[i]);
    EXPECT_NE(qobject_cast<COptGlyphPage*>(tabs->widget(0)), nullptr);
    EXPECT_NE(qobject_cast<COptMiscPage*>(tabs->widget(3)), nullptr);

    // Shown without a nested event loop, so the test can go on and work the controls itself.
    sheet.show();
    tabs->widget(0)->findChild<QCheckBox*>(QStringLiteral("1013"))->click();
    tabs->setCurrentIndex(2);
    auto* formatting = tabs->widget(2)->findChild<QCheckBox*>(QStringLiteral("1006"));
    // The value 5 appears as a plain tick. Since this box is not clicked, accept must leave 5 in
    // place and not turn it into 1.
    EXPECT_TRUE(formatting->isChecked());
    tabs->widget(2)->findChild<QCheckBox*>(QStringLiteral("1004"))->click();
    // Coming back to the first page must find the earlier click still there: changing pages
    // neither saves nor reloads the ticks.
    tabs->setCurrentIndex(0);
    EXPECT_TRUE(tabs->widget(0)->findChild<QCheckBox*>(QStringLiteral("1013"))->isChecked());

    sheet.accept();
    // One accept takes over the clicks from two different pages: box 1013 was switched on and box
    // 1004 off.
    EXPECT_EQ(options.m_bGlyphsAllTags, 1);
    EXPECT_EQ(options.m_bDtcUpdateOnSave, 0);
    EXPECT_EQ(options.m_bPreserveFormatting, 5);
    EXPECT_EQ(options.m_nMiscReserved, 7);
    EXPECT_EQ(GetFilterFlags(options), 8);
}
