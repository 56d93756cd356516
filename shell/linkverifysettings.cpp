/*
 * Moves the verifier's settings between a CIniFile and the fields of one value, Load and Save
 * naming the keys alike and each ending with the report options, which m_report reads and writes
 * itself. The time-outs go one way, from store to field, yet operator== compares them too, so two
 * values differ when only a time-out does.
 */
#include "shell/linkverifysettings.h"

#include "foundation/settings/sectionnames.h"
#include "shell/shell_ids.h"

namespace {
const int kHistoryMax = 500;
// Optional request time-outs of the verifier, in milliseconds.
const char kKeyConnectTimeout[] = "ConnectTimeout";
const char kKeyRequestTimeout[] = "RequestTimeout";
// The most redirects a request follows, shown and set in the window.
const char kKeyMaxRedirects[] = "MaxRedirects";

QString Sec() { return QString::fromLatin1(kSecVerifyLinks); }
QString Key(const char* key) { return QString::fromLatin1(key); }

int PositiveOrZero(const CIniFile& store, const char* key)
{
    int ms = 0;
    // A failed read, zero and a negative number all give 0: -5 becomes 0, 2500 stays 2500.
    return store.GetInt(Sec(), Key(key), ms) && ms > 0 ? ms : 0;
}
} // namespace

void CLinkVerifierSettings::Load(const CIniFile& store)
{
    store.GetString(Sec(), Key(kKeyWebDir), m_webDir);
    store.GetString(Sec(), Key(kKeyReportDir), m_reportDir);
    int same = 1;
    if (store.GetInt(Sec(), Key(kKeyUseSameReport), same))
        m_sameReport = same != 0;
    int redirects = 0;
    if (store.GetInt(Sec(), Key(kKeyMaxRedirects), redirects))
        m_maxRedirects = redirects;
    // Unlike the fields above, a time-out falls back to 0 when its key is missing, even if an
    // earlier Load had set it.
    m_connectTimeoutMs = PositiveOrZero(store, kKeyConnectTimeout);
    m_requestTimeoutMs = PositiveOrZero(store, kKeyRequestTimeout);
    // The loop appends, so without this a second Load would list the addresses twice.
    m_history.clear();
    QString value;
    for (int i = 0; i < kHistoryMax; ++i) {
        if (!store.GetString(Sec(), QString::number(i), value))
            break;
        m_history << value;
    }
    m_report.Load(store);
}

void CLinkVerifierSettings::Save(CIniFile& store) const
{
    SaveSettingText(store, Sec(), Key(kKeyWebDir), m_webDir);
    SaveSettingText(store, Sec(), Key(kKeyReportDir), m_reportDir);
    SaveSettingInt(store, Sec(), Key(kKeyUseSameReport), m_sameReport ? 1 : 0, 1);
    // The -1 of an unset value stays out of the store; 0 is a real setting and is written.
    if (m_maxRedirects >= 0)
        SaveSettingInt(store, Sec(), Key(kKeyMaxRedirects), m_maxRedirects);
    for (int i = 0; i < m_history.size(); ++i)
        SaveSettingText(store, Sec(), QString::number(i), m_history[i]);
    m_report.Save(store);
}

bool CLinkVerifierSettings::operator==(const CLinkVerifierSettings& other) const
{
    return m_webDir == other.m_webDir && m_reportDir == other.m_reportDir && m_sameReport == other.m_sameReport &&
           m_maxRedirects == other.m_maxRedirects && m_connectTimeoutMs == other.m_connectTimeoutMs &&
           m_requestTimeoutMs == other.m_requestTimeoutMs && m_history == other.m_history && m_report == other.m_report;
}
