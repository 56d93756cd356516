#pragma once
// Scanning HTML pages for the link verifier: tags, quoted attribute values, links.
#include <QString>
#include <QStringList>

// The value of the first quoted attribute at or after the first case-insensitive
// occurrence of name in tag (name need not stand as a whole word). True with an empty
// value when no quote follows or two quotes stand together; false when name occurs nowhere.
bool GetQuotedAttribute(const QString& tag, const QString& name, QString& out);
// Adds the values of attribute name of every tag, in page order (mailto: values left
// out), plus the first quoted value of option elements holding "http". A tag with
// "NOINDEX" or "noindex" ends the walk with false. Else true when list is not empty.
bool ExtractLinks(const QString& page, const QString& name, QStringList& list);
// As ExtractLinks, but only values holding "mailto:" count, each added as the text after it.
bool ExtractMailAddresses(const QString& page, const QString& name, QStringList& list);
// Adds every tag ('<' to '>' both included); true when list is then not empty.
bool SplitTags(const QString& page, QStringList& list);
// At each '>' adds the text collected since the previous '>' up to the next '<'.
bool SplitTextBetweenTags(const QString& page, QStringList& list);
