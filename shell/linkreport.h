#pragma once
// The link verifier's report file, its options, the proposed report file name and
// the local copy of a checked page.
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

class CIniFile;

// Section "LinkVerify".
struct CLinkReportOptions {
    bool status = true;
    bool type = true;
    bool size = true;
    bool modified = true;
    int delimiter = 1; // 0 Tab, 1 semicolon, 2 comma, 3 blank, 4 the custom text
    bool header = true;
    bool headings = true;
    QString customDelimiter;
    bool hasCustomDelimiter = false; // the key is present

    // A missing key keeps the field as it is.
    void Load(const CIniFile& settings);
    // Into the store only, the keys whose value changed; the file is written by the
    // next save.
    void Save(CIniFile& settings) const;
    bool operator==(const CLinkReportOptions& other) const;
    QString Delimiter() const;
};

struct CLinkReportRow {
    QString url, status, type, size, modified;
};

// The whole report as written to disk (CR LF line ends). A field that holds the
// delimiter, a double quote or a line break is written in double quotes, its quotes doubled.
QByteArray BuildLinkReport(const QList<CLinkReportRow>& rows, const CLinkReportOptions& options,
                           const QString& address, const QDate& date, const QString& makerAddress);
// "name_ext-Y-M-D.txt" from the address's last path segment; empty when the address
// gives no name.
QString ProposeReportFileName(const QString& address, const QDate& date);
// Writes the report file, making the program folder's report folder (reportsFolder)
// when it is the one missing; false with the reason in error when the file cannot be
// written whole (an earlier report then stays as it was).
bool WriteLinkReport(const QString& path, const QByteArray& bytes, const QString& reportsFolder, QString& error);
// The local copy of the page at address under localFolder; false when the address
// cannot be parsed.
bool LocalFileOfAddress(const QString& localFolder, const QString& address, QString& file);
// The text searched for in the page source: the last segment of a result's address
// ("dir/" for an address ending in "/").
QString LinkNameOfResult(const QString& url);
