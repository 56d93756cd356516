#pragma once
// The named values of a property spec: items written as
// ["name" "type" "options" "value"], the header form of code templates.
#include <QList>
#include <QString>

enum PropertyType : int {
    PROP_LIST = 0,
    PROP_EDIT = 1,
    PROP_COLOR = 2,
    PROP_COLOR_RGB = 3,
    PROP_FONT = 4,
    PROP_FILE = 5,
};

class CPropertyItem {
public:
    CPropertyItem() = default;
    CPropertyItem(const QString& n, const QString& v, int t, const QString& o)
        : name(n), value(v), type(t), options(o)
    {
    }
    // The value handed out: a "Color" item's "r,g,b" as "#RRGGBB", others as stored.
    QString GetValue() const;
    // The entries a "List" item offers: an empty one first, then the text before
    // each '|' and, when there was one, the text after the last.
    QStringList ListEntries() const;

    QString name;
    QString value;
    int type = PROP_EDIT;
    QString options;
};

// The keyword's type, case-sensitive: "Edit", "File", "List", "ColorRGB", "Color";
// anything else is an edit box.
int PropertyTypeFromKeyword(const QString& keyword);
// Items in spec order; parsing ends at the first item that lacks a separator,
// dropping that item.
QList<CPropertyItem> ParsePropertySpec(const QString& spec);
