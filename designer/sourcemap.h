#pragma once
// Ties the elements of a loaded page to the stretch of source text each starts,
// so that saving can give back the page as it was written except where the user
// changed it. Every start tag gets a numbered marker attribute before the page is
// parsed; the designer reports the page as pieces, one from each marked element
// to the next, each either unchanged (the source stretch is used) or changed (its
// new markup is used).
#include <QString>
#include <QVector>

// From just after a tag's name to just after its closing '>' (or the end of the
// text), passing over quoted attribute values.
int SourceTagEnd(const QString& text, int i);
// Where the raw text of element name (script, style, title...) that starts at from
// ends: at its end tag, or the end of the text.
int SourceRawTextEnd(const QString& text, int from, const QString& name);

class CSourceMap {
public:
    // The text with a marker attribute in every start tag (a fresh name for this text).
    QString Mark(const QString& text);
    const QString& AttributeName() const { return m_attribute; }
    int GetElementCount() const { return m_starts.size(); }

    // The source stretch of element id (-1: what precedes the first present element)
    // up to the next element of present (ids the parsed page kept, ascending); empty
    // when id is not among them.
    QString Stretch(int id, const QVector<int>& present) const;
    // The same, without a copy (valid while the map is).
    QStringView StretchView(int id, const QVector<int>& present) const;
    int GetTextSize() const { return int(m_text.size()); }

private:
    QString m_text;
    QString m_attribute;
    QVector<int> m_starts; // where each start tag begins in m_text
};
