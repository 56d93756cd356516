#pragma once
// The page properties of a designer document: title, meta description and
// keywords, background sound, background picture and the body colours, read from
// the page's own <title>, <meta>, <bgsound> and <body> tags.
#include "platform/wintypes.h"

#include <QByteArray>
#include <QString>

struct CPageProperties {
    QString m_strTitle;
    QString m_strDescription;
    QString m_strKeywords;
    QString m_strBackgroundSound;
    QString m_strBackgroundPicture;
    COLORREF m_clrBackground = 0xFFFFFF;
    int m_bBackgroundScrolls = 0;
    int m_bSoundLoops = 0;
    COLORREF m_clrLink = 0xFF0000;
    COLORREF m_clrVisitedLink = 0xC0C0C0;
    COLORREF m_clrActiveLink = 0xFF8000;

    // Fills the record from the page text (as bytes read from the file).
    void ReadFromPage(const QByteArray& page);
    // Reads the page file; an unreadable file empties the texts and resets the colours.
    void ReadFromFile(const QString& path);
};

// Six hexadecimal digits (red first), with or without '#', as a colour value;
// invalid when the text is no such colour.
bool ParseHtmlColor(const QString& text, COLORREF* color);
