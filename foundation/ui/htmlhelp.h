#pragma once
// The help viewer: HTML books in folders (Bin/Manual/<book>/ of the program folder)
// with a start page "index.html" and a keyword index "keywords.txt" of lines
// "keyword<TAB>page or address".
#include <QString>

class QWidget;
class CHelpViewer;

// Opens the book at its start page, then at the keyword's page when a keyword is
// given; an unknown keyword shows the index with the keyword typed in. helpFile
// names the book ("jsmanual.chm" is the book "jsmanual"); with inManualFolder it is
// looked for in Bin/Manual/. The viewer stays above owner only when
// "General"/"HelpOnTop" is set.
void ShowHtmlHelp(QWidget* owner, const QString& helpFile, const QString& keyword, bool inManualFolder);
// The book folder a help file name stands for.
QString GetHelpBookFolder(const QString& helpFile, bool inManualFolder);
// The viewer ShowHtmlHelp last used, or nullptr.
CHelpViewer* GetHelpViewer();
