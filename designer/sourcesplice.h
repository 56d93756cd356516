#pragma once
// Writes an edit of a page back into the page's own source. The designer gives a
// part of the page twice in its own plain form (lower-case tags, every attribute
// in double quotes, only the few references it needs): as it was loaded and as it
// is now. The two differ where the user changed something; that stretch is found
// in the source the part was read from, and only it is replaced there, so case,
// quoting, character references, line breaks and the end tags of the source stay
// as written everywhere else.
#include <QString>
#include <QVector>

namespace sourcesplice {

// A stretch of the result: the source's own text, or text the edit brought (in
// the designer's plain form, with its line ends).
struct Segment {
    QString text;
    bool fresh = false;
};

// The source with the change from before to now put in its place. False when the
// changed stretch cannot be found in the source (the parser moved or repaired what
// it touches); out is then left alone.
bool Splice(const QString& source, const QString& before, const QString& now, QVector<Segment>* out);

// The same, joined into one text.
bool Splice(const QString& source, const QString& before, const QString& now, QString* out);

}
