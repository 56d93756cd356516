#pragma once
// The link verifier's settings, one value with an owner (see
// foundation/settings/settingsowner.h): section "VerifyLinks" (the folders, the
// same-report switch, the most redirects, the optional time-outs and the address
// history "0", "1", ...) and the report options of section "LinkVerify".
#include "foundation/settings/settingsowner.h"
#include "shell/linkreport.h"

#include <QStringList>

class CLinkVerifierSettings {
public:
    // A missing key keeps the field's default; at most 500 addresses are read, up
    // to the first missing number.
    void Load(const CIniFile& store);
    // Writes the keys whose value changed: the folders, the switch, the most
    // redirects, the history and the report options (the time-outs are only read).
    void Save(CIniFile& store) const;
    bool operator==(const CLinkVerifierSettings& other) const;

    // Empty when not stored: the window shows the program folder's "Projects" and
    // "Reports" then.
    QString m_webDir;
    QString m_reportDir;
    bool m_sameReport = true;
    // -1 when not stored (the window's own default).
    int m_maxRedirects = -1;
    // Milliseconds; 0 when not stored or not above 0.
    int m_connectTimeoutMs = 0;
    int m_requestTimeoutMs = 0;
    QStringList m_history;
    CLinkReportOptions m_report;
};

using CLinkVerifierSettingsOwner = TSettingsOwner<CLinkVerifierSettings>;
