#pragma once
// Inserting text at a tag found in a page's text.
#include <QByteArray>

// Where InsertIntoTag puts the text: before the tag text, after the tag's '>', or
// just before that '>' (among the tag's attributes).
enum TagInsertPosition : int { INSERT_BEFORE_TAG = 0, INSERT_AFTER_TAG = 1, INSERT_IN_TAG = 2 };
// Finds tagText in the page as CTexterWB searches (letter case ignored, white space
// inside tags passed over), then inserts text as where says. False, the
// page unchanged, when the tag is missing or another '<' comes before its '>'.
bool InsertIntoTag(QByteArray& html, const QByteArray& tagText, const QByteArray& text, int where);
