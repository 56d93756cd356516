/*
 * Pins the start values of the designer's options, how the switches add up to the filter flags,
 * and what toggling the tags does.
 */
#include "designer/designeroptions.h"

#include <gtest/gtest.h>

TEST(DesignerOptions, StartValuesAndFilterFlags)
{
    CDesignerOptions o;
    EXPECT_EQ(GetFilterFlags(o), 2 + 8 + 16);
    EXPECT_EQ(o.m_bGlyphsAllTags, 0);
    EXPECT_EQ(o.m_bShowZeroBorders, 1);
    EXPECT_EQ(o.m_bActivateDtcs + o.m_bActivateActiveX + o.m_bActivateApplets + o.m_nMiscReserved, 0);
    o.m_bDtcUpdateOnSave = o.m_bPreserveServerScript = o.m_bPreserveFormatting = 0;
    EXPECT_EQ(GetFilterFlags(o), 1);
    // Only switches holding exactly 1 count, though any non-zero value is "on".
    o.m_bPreserveServerScript = 5;
    // 5 adds no flag, but being non-zero it also prevents the all-off result of 1.
    EXPECT_EQ(GetFilterFlags(o), 0);
    o.m_bPreserveFormatting = 1;
    EXPECT_EQ(GetFilterFlags(o), 16);
    o.m_bGlyphsAllTags = 7;
    o.ToggleTags();
    // 7 counts as on, so the toggle gives 0.
    EXPECT_EQ(o.m_bGlyphsAllTags, 0);
    o.ToggleTags();
    EXPECT_EQ(o.m_bGlyphsAllTags, 1);
}
