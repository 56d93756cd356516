#include "foundation/text/taginsert.h"

#include "foundation/text/texterwb.h"

bool InsertIntoTag(QByteArray& html, const QByteArray& tagText, const QByteArray& text, int where)
{
    QPair<int, int> range;
    if (!CTexterWB(html).FindRange(tagText, range, 0, true))
        return false;
    const qsizetype found = range.first;
    const qsizetype end = range.second + 1;
    const qsizetype close = html.indexOf('>', end);
    const qsizetype nextOpen = html.indexOf('<', end);
    // A page whose last tag this is has no '<' after it; the tag is closed all the same.
    if (close < 0 || (nextOpen >= 0 && nextOpen < close))
        return false;
    switch (where) {
    case INSERT_BEFORE_TAG: html.insert(found, text); break;
    case INSERT_AFTER_TAG: html.insert(close + 1, text); break;
    case INSERT_IN_TAG: html.insert(close, text); break;
    default: return false;
    }
    return true;
}
