#pragma once
// Attaches File/Export as Web Page or RTF and Edit/Copy as RTF to every code view.
#include <QByteArray>
#include <QString>

class CScintillaMDIView;

// Registers the code-view extension; called once at start-up.
void InstallCodeExport();

// The writers on a view's text (styled first); false after the message box of a
// file that could not be written.
bool ExportXhtml(CScintillaMDIView& view, const QString& title, const QString& path);
bool ExportRtf(CScintillaMDIView& view, const QString& path, long start, long end);
// RTF bytes of [start, end) of the view's text, end -1 the end of the text.
QByteArray BuildViewRtf(CScintillaMDIView& view, long start, long end);
