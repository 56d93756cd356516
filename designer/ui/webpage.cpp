#include "designer/ui/webpage.h"

#include <QWebEngineScript>

namespace {
constexpr char kErrorPrefix[] = "JSCall Error:\n";
}

bool CWebPage::SetDocument(QWebEnginePage* page)
{
    m_page = page;
    if (!page) {
        SetError(QStringLiteral("NULL pointer"));
        return false;
    }
    return true;
}

void CWebPage::SetError(const QString& text) { m_lastError = QLatin1String(kErrorPrefix) + text; }

void CWebPage::CallJScript(const QString& name, const QStringList& arguments, Done done)
{
    if (!m_page) {
        SetError(QStringLiteral("NULL pointer"));
        CScriptCallResult result;
        result.error = m_lastError;
        done(result);
        return;
    }
    m_page->runJavaScript(BuildCallScript(name, arguments), QWebEngineScript::MainWorld,
                          [name, done](const QVariant& answer) {
                              CScriptCallResult result = ParseCallResult(name, answer);
                              if (!result.ok)
                                  result.error = QLatin1String(kErrorPrefix) + result.error;
                              done(result);
                          });
}
