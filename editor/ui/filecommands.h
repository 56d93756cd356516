#pragma once
// Commands of a code window that act on the file behind the document rather than
// on its text: F7 hands the page to the page designer (or to Fennic), the View in
// Browser commands show the file or its local-server or Internet address, Get and
// Put transfer the file of a web site through the outside FTP program, and Publish
// hands the document's folder to the sibling FTP program Skiffer. Each makes sure
// the file holds the text first.
#include <QString>

// The backup of the local file that every Get makes, in the program folder.
inline constexpr char kTransferBackupFile[] = "Temp/Transfer.backup";
// The sibling FTP program, in the program folder.
inline constexpr char kSkifferProgram[] = "FTP/skfr";

// Transfers one file between its web site's local copy and the server: finds the
// site (offering the Site Manager when there is none), asks first unless
// "General"/"GetPut" is 0, keeps the local file as the backup before a download,
// and hands the transfer to the outside FTP program. False when no transfer was started.
bool TransferSiteFile(const QString& path, bool upload);

// Shows the document's folder in the desktop's file browser (when it exists) and
// starts Skiffer from the program folder.
void PublishWithFtpProgram(const QString& path);

// Registers the commands with every code view; called once at start-up.
void InstallFileCommands();
