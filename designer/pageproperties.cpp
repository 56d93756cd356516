/*
 * Fills the property record in one forward scan over the decoded page. ReadFromFile loads the
 * bytes, and ReadFromPage turns them into text, walks from one '<' to the next and lets ReadTag
 * split a start tag into name and attributes. Title, meta texts and background sound are taken as
 * they are met. The attributes of the first body tag are kept until the scan ends, then ReadColor
 * and ParseHtmlColor turn them into colours, so a page without a body tag still gets its colours
 * from the fallbacks.
 */
#include "designer/pageproperties.h"
#include "designer/pagecodec.h"

#include <QFile>
#include <QHash>

namespace {
struct Tag {
    QString name; // lower case
    QHash<QString, QString> attributes; // names in lower case
    int end = 0;  // just after '>'
};

// The start tag at text[i] == '<'; false when there is none.
bool ReadTag(const QString& text, int i, Tag* tag)
{
    const int n = text.size();
    int j = i + 1;
    // An end tag, a doctype or a lone '<' as in "a < b" has no letter here and is refused;
    // ReadFromPage then steps one character on.
    if (j >= n || !text.at(j).isLetter())
        return false;
    const int nameStart = j;
    while (j < n && !text.at(j).isSpace() && text.at(j) != QLatin1Char('>') && text.at(j) != QLatin1Char('/'))
        ++j;
    tag->name = text.mid(nameStart, j - nameStart).toLower();
    tag->attributes.clear();
    while (j < n) {
        // A slash separates like a space, so "br/" gives the name br and no attribute.
        while (j < n && (text.at(j).isSpace() || text.at(j) == QLatin1Char('/')))
            ++j;
        if (j >= n)
            break;
        if (text.at(j) == QLatin1Char('>')) {
            tag->end = j + 1;
            return true;
        }
        const int attrStart = j;
        while (j < n && !text.at(j).isSpace() && text.at(j) != QLatin1Char('>') && text.at(j) != QLatin1Char('=') &&
               text.at(j) != QLatin1Char('/'))
            ++j;
        const QString name = text.mid(attrStart, j - attrStart).toLower();
        while (j < n && text.at(j).isSpace())
            ++j;
        // Stays empty for an attribute without '='. It is still inserted, so contains() finds a
        // bare "loop".
        QString value;
        if (j < n && text.at(j) == QLatin1Char('=')) {
            ++j;
            while (j < n && text.at(j).isSpace())
                ++j;
            if (j < n && (text.at(j) == QLatin1Char('"') || text.at(j) == QLatin1Char('\''))) {
                const QChar quote = text.at(j);
                const int close = text.indexOf(quote, j + 1);
                // An unclosed quote takes the rest of the text as its value, and the tag then ends
                // at n.
                const int stop = close < 0 ? n : close;
                value = text.mid(j + 1, stop - j - 1);
                j = close < 0 ? n : close + 1;
            } else {
                const int valueStart = j;
                // A slash belongs to an unquoted value, so src=a/b.wav stays whole.
                while (j < n && !text.at(j).isSpace() && text.at(j) != QLatin1Char('>'))
                    ++j;
                value = text.mid(valueStart, j - valueStart);
            }
        }
        // The first of two equal names wins. The name is empty for a stray '=', which has been
        // stepped over by now, so the loop still advances.
        if (!name.isEmpty() && !tag->attributes.contains(name))
            tag->attributes.insert(name, value);
    }
    tag->end = n;
    return true;
}

// Where the next markup item after i starts, skipping comments and the text of
// script and style elements (their words are not the page's tags).
int SkipNonMarkup(const QString& text, int i, const QString& openElement)
{
    if (!openElement.isEmpty()) {
        // The result is the '<' of the end tag itself, which ReadTag refuses, so the scan goes on
        // just behind it. An element that is never closed ends the scan.
        const int close = text.indexOf(QStringLiteral("</") + openElement, i, Qt::CaseInsensitive);
        return close < 0 ? text.size() : close;
    }
    return i;
}

// Replaces these five references, in lower case only; others stay as written.
QString DecodeEntities(QString text)
{
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&nbsp;"), QString(QChar(0xA0)));
    // Must come last: "&amp;lt;" then ends as "&lt;" and is not decoded a second time into '<'.
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

// Stores the fallback when the attribute is missing, empty or not six hex digits, such as "red";
// the target is written in each case.
void ReadColor(const QHash<QString, QString>& attributes, const char* name, COLORREF fallback, COLORREF* out)
{
    COLORREF color = fallback;
    const QString value = attributes.value(QLatin1String(name));
    if (!value.isEmpty() && !ParseHtmlColor(value, &color))
        color = fallback;
    *out = color;
}
}

bool ParseHtmlColor(const QString& text, COLORREF* color)
{
    QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('#')))
        t.remove(0, 1);
    if (t.size() != 6)
        return false;
    bool ok = false;
    // "#FF8000" gives red 0xFF, green 0x80 and blue 0. A COLORREF keeps red in its low byte, so
    // the result is 0x0080FF.
    const uint rgb = t.toUInt(&ok, 16);
    if (!ok)
        return false;
    *color = RGB(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
    return true;
}

void CPageProperties::ReadFromPage(const QByteArray& page)
{
    const QString text = CPageCodec::Detect(page).Decode(page);
    m_strTitle.clear();
    m_strDescription.clear();
    m_strKeywords.clear();
    m_strBackgroundSound.clear();
    bool titleSeen = false, soundSeen = false, bodySeen = false;
    QHash<QString, QString> body;
    QString rawElement;
    const int n = text.size();
    int i = 0;
    while (i < n) {
        i = SkipNonMarkup(text, i, rawElement);
        rawElement.clear();
        const int lt = text.indexOf(QLatin1Char('<'), i);
        if (lt < 0)
            break;
        if (text.mid(lt, 4) == QLatin1String("<!--")) {
            const int close = text.indexOf(QStringLiteral("-->"), lt + 4);
            // A comment that is never closed hides the rest of the page.
            i = close < 0 ? n : close + 3;
            continue;
        }
        Tag tag;
        if (!ReadTag(text, lt, &tag)) {
            i = lt + 1;
            continue;
        }
        i = tag.end;
        if (tag.name == QLatin1String("script") || tag.name == QLatin1String("style")) {
            // Only noted here. The next pass jumps to the end tag before it looks for '<', so
            // "a<b" in a script is not taken for a tag.
            rawElement = tag.name;
        } else if (tag.name == QLatin1String("title") && !titleSeen) {
            titleSeen = true;
            const int close = text.indexOf(QStringLiteral("</title"), i, Qt::CaseInsensitive);
            // Text up to the end tag belongs to the title, even a '<' in it. Decoding before
            // trimming also removes a leading or trailing &nbsp;.
            m_strTitle = DecodeEntities(text.mid(i, (close < 0 ? n : close) - i)).trimmed();
            i = close < 0 ? n : close;
        } else if (tag.name == QLatin1String("meta")) {
            QString kind = tag.attributes.value(QStringLiteral("http-equiv"));
            // The name attribute counts only when http-equiv is missing or empty.
            if (kind.isEmpty())
                kind = tag.attributes.value(QStringLiteral("name"));
            kind = kind.trimmed().toLower();
            const QString content = DecodeEntities(tag.attributes.value(QStringLiteral("content")));
            // The first description that is not empty stays; later ones are ignored, and keywords
            // work the same way.
            if (kind == QLatin1String("description") && m_strDescription.isEmpty())
                m_strDescription = content;
            else if (kind == QLatin1String("keywords") && m_strKeywords.isEmpty())
                m_strKeywords = content;
        } else if (tag.name == QLatin1String("bgsound") && !soundSeen) {
            soundSeen = true;
            m_strBackgroundSound = tag.attributes.value(QStringLiteral("src"));
            m_bSoundLoops = tag.attributes.contains(QStringLiteral("loop")) ? 1 : 0;
        } else if (tag.name == QLatin1String("body") && !bodySeen) {
            bodySeen = true;
            body = tag.attributes;
        }
    }
    // The fallbacks are COLORREF values with blue in the high byte, so 0xFF0000 is blue.
    // ReadFromFile and the member defaults repeat them; change them together.
    ReadColor(body, "link", 0xFF0000, &m_clrLink);
    ReadColor(body, "vlink", 0xC0C0C0, &m_clrVisitedLink);
    ReadColor(body, "alink", 0xFF8000, &m_clrActiveLink);
    ReadColor(body, "bgcolor", 0xFFFFFF, &m_clrBackground);
    if (bodySeen) {
        m_strBackgroundPicture = body.value(QStringLiteral("background"));
        // A non-empty value, such as "fixed", stops the background from scrolling.
        m_bBackgroundScrolls = body.value(QStringLiteral("bgproperties")).isEmpty() ? 1 : 0;
    }
}

void CPageProperties::ReadFromFile(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        m_strTitle.clear();
        m_strDescription.clear();
        m_strKeywords.clear();
        m_strBackgroundSound.clear();
        // The same colours that ReadFromPage gives a page without a body tag.
        m_clrBackground = 0xFFFFFF;
        m_clrLink = 0xFF0000;
        m_clrVisitedLink = 0xC0C0C0;
        m_clrActiveLink = 0xFF8000;
        return;
    }
    ReadFromPage(file.readAll());
}
