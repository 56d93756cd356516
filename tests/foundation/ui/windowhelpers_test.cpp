#include "foundation/ui/windowhelpers.h"

#include "platform/stringtable.h"

#include <QDialog>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

TEST(WindowHelpers, ClipboardText)
{
    EXPECT_TRUE(SetClipboardText(QStringLiteral("copied text")));
    EXPECT_EQ(GetClipboardText(false), QStringLiteral("copied text"));
    EXPECT_EQ(GetClipboardText(true), QStringLiteral("copied text"));
    EXPECT_TRUE(GetClipboardText(false).isEmpty());
}

TEST(WindowHelpers, ToolTipsFromTheStringTable)
{
    platform::AddStringTableText("64101\tBrowse for the folder\n");
    QDialog dialog;
    auto* known = new QPushButton(&dialog);
    known->setObjectName(QStringLiteral("64101"));
    auto* unknown = new QPushButton(&dialog);
    unknown->setObjectName(QStringLiteral("64102"));
    auto* named = new QPushButton(&dialog);
    named->setObjectName(QStringLiteral("okButton"));
    EXPECT_EQ(ApplyControlToolTips(&dialog), 1);
    EXPECT_EQ(known->toolTip(), QStringLiteral("Browse for the folder"));
    EXPECT_TRUE(unknown->toolTip().isEmpty());
    EXPECT_TRUE(named->toolTip().isEmpty());
}
}
