#pragma once
// The maker's pages that the Help menu opens in the default browser. Each address
// can be set in the section "WebLinks" of the settings; the welcome page is the one
// shipped in the program folder.
#include <QList>
#include <QString>

class CIniFile;

QList<int> MakerPageCommands();
// The address of a command's page; empty for other commands.
QString MakerPageAddress(int command, const CIniFile& settings, const QString& appFolder);
