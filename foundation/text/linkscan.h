#pragma once
// Scanning HTML pages for the link verifier: tags, quoted attribute values, links.
#include <QString>
#include <QStringList>

// The value of the first quoted attribute at or after the first case-insensitive
// occurrence of name in tag (name need not stand as a whole word). True with an empty
// value when no quote follows or two quotes stand together; false when name occurs nowhere.
bool GetQuotedAttribute(const QString& tag, const QString& name, QString& out);
// Adds the values of attribute name of every tag, in page order, as HTML writes them
// (double-quoted, single-quoted or bare) with their character references decoded;
// empty values and mailto: values are left out, and so is everything inside comments,
// scripts and style sheets. An option element without the attribute adds its value
// when that holds "http". The href of a <base> tag is no link: the first one goes to
// base when given. A tag (or comment) with "NOINDEX" or "noindex" ends the walk with
// false. Else true when list is not empty.
bool ExtractLinks(const QString& page, const QString& name, QStringList& list, QString* base = nullptr);
// The text with its numeric references and the named ones &amp; &lt; &gt; &quot; &apos;
// &nbsp; decoded; any other "&" stays as written.
QString DecodeCharacterReferences(const QString& text);
// As ExtractLinks, but only values holding "mailto:" count, each added as the text after it.
bool ExtractMailAddresses(const QString& page, const QString& name, QStringList& list);
// Adds every tag ('<' to '>' both included); true when list is then not empty.
bool SplitTags(const QString& page, QStringList& list);
// At each '>' adds the text collected since the previous '>' up to the next '<'.
bool SplitTextBetweenTags(const QString& page, QStringList& list);
