#pragma once
// The string table's texts.
#include <QString>

// An id without an entry gives an empty text.
QString LoadStr(int id);
QString LoadResStr(unsigned short id);
// The text with every "!!" replaced by CR LF.
QString LoadResStrWithBreaks(int id);
