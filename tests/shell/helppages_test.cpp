// The help pages the program opens name menu items and keys: every "Menu / Item"
// they name is an item of the code editor's menus, and a key given with it, as
// "Build / Execute (Ctrl+F5)" or "Ctrl+F5 (Build / Execute)", is that item's key.
#include "editor/editor_ids.h"
#include "platform/resourcedata.h"

#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {
using namespace platform;

QString PageText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(f.readAll());
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text.simplified();
}

// The item text as a user reads it: no mnemonic, no key hint, no "...".
QString Readable(QString text)
{
    text = text.section(QLatin1Char('\t'), 0, 0);
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&')).replace(QChar(1), QLatin1Char('&'));
    if (text.endsWith(QStringLiteral("...")))
        text.chop(3);
    return text;
}

QString Normal(const QString& keys) { return QKeySequence::fromString(keys, QKeySequence::PortableText).toString(); }

class HelpPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        QList<MenuItemData> bar;
        ASSERT_TRUE(LoadMenuResource(IDR_CODE_EDITOR_MENU, bar));
        for (const MenuItemData& top : bar)
            if (top.kind == MenuItemData::Popup)
                for (const MenuItemData& item : top.children)
                    if (item.kind == MenuItemData::Command)
                        menus[Readable(top.text)].append(qMakePair(Readable(item.text), item.id));
        QList<AccelData> accels;
        ASSERT_TRUE(LoadAccelResource(128, accels));
        for (const AccelData& a : accels)
            keys.insert(Normal(a.keys), a.id);
    }
    // The command of the longest item of menu that starts text as whole words, or 0.
    int ItemAt(const QString& menu, const QString& text, QString* item) const
    {
        int id = 0;
        for (const auto& entry : menus.value(menu))
            if (text.startsWith(entry.first) && entry.first.size() > item->size()
                && !text.mid(entry.first.size(), 1).contains(QRegularExpression(QStringLiteral("\\w")))) {
                *item = entry.first;
                id = entry.second;
            }
        return id;
    }

    QMap<QString, QList<QPair<QString, int>>> menus;
    QMultiMap<QString, int> keys;
};

TEST_F(HelpPages, NamedMenuItemsExistAndTheirKeysAreTheirs)
{
    const QString data = QStringLiteral(QUARN_SOURCE_DIR "/data/Bin/");
    QStringList pages{data + "Welcome.htm", data + "Manual/jsmanual/quarn.html"};
    for (const QString& name : QDir(data + "QuickHelp").entryList({"*.htm"}))
        pages << data + "QuickHelp/" + name;
    const QRegularExpression path(QStringLiteral("\\b(%1) [/>] ").arg(QStringList(menus.keys()).join('|')));
    const QRegularExpression keyBefore(QStringLiteral("((?:(?:Ctrl|Shift|Alt)\\+)*F\\d+) \\($"));
    int named = 0, keyed = 0;
    for (const QString& page : pages) {
        const QString text = PageText(page);
        ASSERT_FALSE(text.isEmpty()) << page.toStdString();
        for (auto it = path.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString rest = text.mid(m.capturedEnd());
            QString item;
            const int id = ItemAt(m.captured(1), rest, &item);
            EXPECT_NE(id, 0) << page.toStdString() << ": " << m.captured(0).toStdString() << rest.left(30).toStdString();
            if (!id)
                continue;
            ++named;
            // "Menu / Item (Key)" or "Key (Menu / Item)".
            QString key;
            const QString after = rest.mid(item.size());
            static const QRegularExpression keyAfter(QStringLiteral("^ \\(((?:(?:Ctrl|Shift|Alt)\\+)*F\\d+)\\)"));
            if (const QRegularExpressionMatch k = keyAfter.match(after); k.hasMatch())
                key = k.captured(1);
            else if (const QRegularExpressionMatch b = keyBefore.match(text.left(m.capturedStart())); b.hasMatch())
                key = b.captured(1);
            if (key.isEmpty())
                continue;
            ++keyed;
            EXPECT_TRUE(keys.values(Normal(key)).contains(id))
                << page.toStdString() << ": " << key.toStdString() << " is not the key of " << item.toStdString();
        }
    }
    // The pages do name items and keys: a pattern that stopped matching would pass silently.
    EXPECT_GE(named, 10);
    EXPECT_GE(keyed, 4);
}

} // namespace
