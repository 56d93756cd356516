// The PHP generators (variables, class header, constructor, Get/Set) and the
// table of function-name commands.
#include "editor/phpfunctions.h"
#include "editor/phpgenerators.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

TEST(PhpGenerators, CollectVars)
{
    using L = QList<QByteArray>;
    struct Case { QByteArray selected; L vars; };
    // A variable is what stands between "var $" and the next semicolon, which is why an initial
    // value comes along as "count = 0". Without the dollar sign, the semicolon or a name there is
    // no entry, and text behind the semicolon is ignored.
    const Case cases[] = {
        {"var $speed;\r\nvar $color;", {"speed", "color"}},
        {"  \tvar   $a;  \n", {"a"}},
        {"var $count = 0;", {"count = 0"}},
        {"var count;", {}},
        {"var $x", {}},
        {"var $;", {}},
        {"class A {\nvar $v; // note\n}", {"v"}},
        {"$x = 1;", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CollectPhpVars(c.selected), c.vars) << c.selected.toStdString();
}

TEST(PhpGenerators, ClassHeader)
{
    struct Case { QByteArray selected; bool found; QByteArray name, parent; };
    // The name ends at a blank, a brace or the end of the text, the parent is optional, and the
    // first class wins where there are two. The bare word "class" without a name does not count as
    // a header.
    const Case cases[] = {
        {"class Car {", true, "Car", ""},
        {"class Car", true, "Car", ""},
        {"  class Car extends Vehicle\r\n{", true, "Car", "Vehicle"},
        {"class Car  extends  Vehicle {", true, "Car", "Vehicle"},
        {"// x\nclass A\nclass B", true, "A", ""},
        {"var $x;", false, "", ""},
        {"class", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected.toStdString());
        // Prefilled, to show that both results are overwritten: the parent is emptied when there
        // is no extends, and both are emptied when no header is found.
        QByteArray name = "old", parent = "old";
        EXPECT_EQ(FindPhpClassHeader(c.selected, &name, &parent), c.found);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(parent, c.parent);
    }
}

TEST(PhpGenerators, CarExtendsVehicleConstructor)
{
    const QByteArray sel = "class Car extends Vehicle\r\nvar $speed;\r\nvar $color;";
    QByteArray name, parent;
    ASSERT_TRUE(FindPhpClassHeader(sel, &name, &parent));
    // The variables become parameters in their order of appearance and then one assignment each.
    // The parent's constructor is called before the assignments.
    EXPECT_EQ(MakePhpConstructor(name, parent, CollectPhpVars(sel)),
              "\r\nfunction Car($speed, $color)\r\n{"
              "\r\n\tparent::Vehicle();\r\n"
              "\r\n\t$this->speed=$speed;"
              "\r\n\t$this->color=$color;"
              "\r\n}\r\n");
    // Without a parent and variables, the call, the parameters and the assignments all drop out
    // and an empty body remains.
    EXPECT_EQ(MakePhpConstructor("A", "", {}), "\r\nfunction A()\r\n{\r\n}\r\n");
}

TEST(PhpGenerators, GetSetPairs)
{
    // The capital letter goes into the function names alone; the parameter and the property keep
    // their spelling. One line break leads the whole output, so an empty list still yields just
    // that.
    EXPECT_EQ(MakePhpGetSetFunctions({"speed"}),
              "\r\n"
              "\r\nfunction SetSpeed($speed)\r\n{\r\n\t$this->speed = $speed;\r\n}\r\n"
              "\r\nfunction GetSpeed()\r\n{\r\n\treturn($this->speed);\r\n}\r\n");
    const QByteArray two = MakePhpGetSetFunctions({"_x", "\xC3\xA4rger"});
    // An underscore has no capital form, so the name follows "Set" unchanged.
    EXPECT_TRUE(two.contains("function Set_x($_x)"));
    // Only ASCII letters change case; a multi-byte first character stays.
    EXPECT_TRUE(two.contains("function Get\xC3\xA4rger()"));
    EXPECT_EQ(MakePhpGetSetFunctions({}), "\r\n");
}

TEST(PhpFunctions, NineSubmenusOf125Commands)
{
    const QList<CPhpFunctionCommand>& commands = PhpFunctionCommands();
    ASSERT_EQ(commands.size(), 125);
    QSet<int> ids;
    QList<int> perMenu(PhpFunctionSubmenus().size(), 0);
    for (const CPhpFunctionCommand& c : commands) {
        ids.insert(c.id);
        // The submenu number is used as an index into the counters, so it is checked before the
        // count goes up.
        ASSERT_GE(c.submenu, 0);
        ASSERT_LT(c.submenu, perMenu.size());
        ++perMenu[c.submenu];
        EXPECT_FALSE(QByteArray(c.name).contains('(')) << c.name;
        EXPECT_EQ(PhpFunctionName(c.id), c.name);
    }
    // Every id of the range once.
    EXPECT_EQ(ids.size(), 125);
    // With 125 distinct ids, a lowest of 33672 and a highest of 33796 leave no gap, as 33796 -
    // 33672 + 1 = 125.
    EXPECT_EQ(*std::min_element(ids.begin(), ids.end()), 33672);
    EXPECT_EQ(*std::max_element(ids.begin(), ids.end()), 33796);
    EXPECT_EQ(perMenu, (QList<int>{15, 10, 11, 13, 8, 7, 21, 17, 23}));

    // Ids do not give the position in the list: 33795 is the last but one id, yet it stands at
    // index 69, behind the 64 commands of the first six submenus and five more.
    EXPECT_EQ(PhpFunctionName(33672), "array");
    EXPECT_EQ(PhpFunctionName(33795), "disk_total_space");
    EXPECT_EQ(PhpFunctionName(33796), "trim");
    EXPECT_EQ(PhpFunctionName(33671), "");
    // disk_total_space stands in menu order right behind disk_free_space.
    EXPECT_EQ(commands[15 + 10 + 11 + 13 + 8 + 7 + 5].id, 33795);
}

} // namespace
