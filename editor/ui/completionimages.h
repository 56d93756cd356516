#pragma once
// The five pictures of completion list items: 0 keyword, 1 document word,
// 2 property, 3 method or function, 4 code template.
class QsciScintillaBase;

// Registers the pictures with the control as list types 0 to 4.
void RegisterCompletionImages(QsciScintillaBase* ctrl);
// The XPM lines of one picture (0 to 4), nullptr for another number.
const char* const* CompletionImageXpm(int image);
