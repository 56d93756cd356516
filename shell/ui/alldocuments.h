#pragma once
// Close All and Save All over every open document.
class QWidget;

// Closes every document, asking once per modified file on disk (Yes, No, Yes to
// all, No to all, Cancel) with parent as the question's owner; new and removed
// files stay for the framework's own prompt. False when the user cancelled.
bool CloseAllDocuments(QWidget* parent);
// The Close All command: the walk above, the framework's prompt for what is left,
// then the walk again.
void CloseAllCommand(QWidget* parent);
// Saves every modified document whose file exists, then lets the framework ask about
// the rest; false when the user cancelled.
bool SaveAllModifiedDocuments();
