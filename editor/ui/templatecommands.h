#pragma once
// Code templates in every code view: Ctrl+Space expands the word before the caret,
// Insert/Code template picks one, Insert/Manage Code Templates edits them, and
// File/Save as Template stores the document as a new-document template.
class CScintillaMDIView;
class QByteArray;

// Lists the templates whose titles start with prefix: the only one is inserted at
// once when insertSingle is set, otherwise they are offered as a completion list.
void ShowTemplateList(CScintillaMDIView& view, const QByteArray& prefix, bool insertSingle);
void OnExpandCodeTemplate(CScintillaMDIView& view);
void OnInsertCodeTemplate(CScintillaMDIView& view);
void OnManageCodeTemplates(CScintillaMDIView& view);

// Registers the commands with every code view; called once at start-up.
void InstallTemplateCommands();
