#pragma once
// Small window helpers: the clipboard as text and control tool tips from the string table.
#include <QString>

class QWidget;

// Replaces the clipboard's content with the text; false without a clipboard.
bool SetClipboardText(const QString& text);
// The clipboard's text (empty when it holds none); with empty set the clipboard is
// cleared afterwards.
QString GetClipboardText(bool empty);
// The tool tip of one dialog control: the string-table entry of its numeric id
// (its objectName); false when it has no id or the table no entry.
bool DlgToolTipNeedText(const QWidget* control, QString& text);
// Gives every control of the dialog whose numeric id (its objectName) has a
// string-table entry that entry as its tool tip; returns how many got one.
int ApplyControlToolTips(QWidget* dialog);
