#pragma once
// The program folder, ending in '/'.
#include <QString>

QString GetAppFolder();
void FillAppFolder(QString& out);
