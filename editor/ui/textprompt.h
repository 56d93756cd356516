#pragma once
// The one-line text prompt of the insert and text commands (function name,
// anchor name, line number), run through the prompt service so tests can answer it.
#include <QString>

class QWidget;

// The dialog's objectName, by which tests find and answer it.
inline const char* const kTextPromptName = "TextPrompt";

// True on OK with the entered text in answer. The field's label is label, or the
// caption when there is none.
bool AskForText(QWidget* parent, const QString& caption, const QString& initial, QString* answer,
                const QString& label = QString());
