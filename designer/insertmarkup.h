#pragma once
// The markup the insert dialogs build (table, image), the hyperlink dialog's
// type prefixes, the symbol buttons' entities and the picture-name test.
#include "platform/wintypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

struct CTableSpec {
    QByteArray indent; // placed before every line of the table
    QString caption;
    int width = 0;
    bool percent = true;
    int rows = 2;
    int columns = 2;
    int cellSpacing = 0;
    int cellPadding = 0;
    int border = 1;
    bool tableColorAuto = true;
    COLORREF tableColor = 0xFFFFFF;
    bool cellColorAuto = true;
    COLORREF cellColor = 0xFFFFFF;
};
// Rows and columns are held to 1..500 and a negative border to 0; every line ends in CR LF.
QByteArray BuildTableHTML(const CTableSpec& spec);

// The designer's table argument: counts and attribute texts as the user typed
// them (the component's own insert-table call took the same four values).
struct CInsertTableArg {
    int rows = 2;
    int columns = 2;
    QByteArray tableAttributes = "BORDER=1 BGCOLOR=black";
    QByteArray cellAttributes = "BGCOLOR=white";
    QByteArray caption = "Here's A Table";
};
// Rows and columns held to 1..99; attribute texts go into the tags as typed
// (they are markup), the caption is element text and is escaped.
QByteArray BuildInsertTableHTML(const CInsertTableArg& arg);

struct CImageSpec {
    QString source;
    QString alt;
    QString border;
    QString hspace;
    QString vspace;
    QString width;
    QString height;
    QString align; // empty: not set
};
// An img element with src and each non-empty field as typed; empty without a source.
QByteArray BuildImageHTML(const CImageSpec& spec);

// The hyperlink dialog's types ("[other]", "file:" ... "wais:") and the prefixes
// they stand for ("" for "[other]").
const QStringList& LinkTypeNames();
const QStringList& LinkTypePrefixes();
// The URL with its known prefix (any case) replaced by the prefix of the type.
QString ChangeLinkType(const QString& url, int typeIndex);

// The entity of a symbol button (1060 to 1079); empty for any other id.
QByteArray SymbolEntity(int buttonId);
constexpr int kFirstSymbolButton = 1060;
constexpr int kSymbolButtonCount = 20;

// True when the extension (any case) names a picture format.
bool IsImageFileName(const QString& path);
