#pragma once
// Server code in a page ("<% ... %>" and "<? ... ?>" blocks) means nothing to the
// editing component, which would turn it into text or comments. Before a page is
// loaded every block is replaced by a placeholder that survives the component's
// parsing and serialising where it stands: a comment in markup, a bare token inside
// a tag, a comment or a script/style/title/textarea text. Saving puts every block
// back, byte for byte.
#include <QString>
#include <QStringList>
#include <QVector>

// The filter flag that keeps the page's own line breaks (the component gives LF only).
constexpr int kFilterKeepFormatting = 16;

class CSourceFilter {
public:
    // A fresh marker for this page; text is the page, flags those of the designer options.
    QString FilterIn(const QString& text, int flags);
    // The serialised page with every placeholder still present replaced by its block.
    QString FilterOut(const QString& serialized) const;
    // Text of the designer's with the page's own line ends (CR LF where it had them
    // and they are kept), placeholders left in.
    QString LineEnds(const QString& text) const;
    // Only the placeholders put back, the line ends as they stand (for stretches of
    // the page's own text).
    QString RestoreBlocks(const QString& text) const;

    int GetBlockCount() const { return m_blocks.size(); }
    const QString& GetBlock(int index) const { return m_blocks.at(index); }
    // What every placeholder starts with (the block's number and a 'q' follow).
    const QString& GetMarker() const { return m_marker; }
    // The page used CR LF line breaks and they are put back on saving.
    bool RestoresCrLf() const { return m_crlf; }

private:
    enum class Place { Markup, Bare, AttributeName };
    QString Token(int index) const;

    QString m_marker;
    QStringList m_blocks;
    QVector<Place> m_places;
    bool m_crlf = false;
};
