/*
 * Runs script in the page of a web view and hands the answers to callbacks. The shorter
 * CallJScript forms go through the one taking a list. Without a page the callback runs before the
 * call returns; otherwise it runs when the engine answers. The page is held by a QPointer, which
 * turns null when the page is destroyed, so both ways in test it first.
 */
#include "designer/ui/webpage.h"

#include <QWebEngineScript>

namespace {
constexpr char kErrorPrefix[] = "JSCall Error:\n";
}

bool CWebPage::SetDocument(QWebEnginePage* page)
{
    // Stored before the test, so passing null also lets go of the page set earlier.
    m_page = page;
    if (!page) {
        SetError(QStringLiteral("NULL pointer"));
        return false;
    }
    return true;
}

// The prefix is added here, so callers pass the bare reason and m_lastError can go into a result
// as it is.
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
    // The main world is where the page's own functions can be reached. The callback holds copies
    // of name and done but not this object, which may be gone by then; a failure of the call is
    // therefore told in the result and not in m_lastError.
    m_page->runJavaScript(BuildCallScript(name, arguments), QWebEngineScript::MainWorld,
                          [name, done](const QVariant& answer) {
                              CScriptCallResult result = ParseCallResult(name, answer);
                              if (!result.ok)
                                  result.error = QLatin1String(kErrorPrefix) + result.error;
                              done(result);
                          });
}

void CWebPage::CallJScript(const QString& name, Done done) { CallJScript(name, QStringList(), std::move(done)); }

void CWebPage::CallJScript(const QString& name, const QString& argument1, Done done)
{
    CallJScript(name, QStringList{argument1}, std::move(done));
}

void CWebPage::CallJScript(const QString& name, const QString& argument1, const QString& argument2, Done done)
{
    CallJScript(name, QStringList{argument1, argument2}, std::move(done));
}

void CWebPage::CallJScript(const QString& name, const QString& argument1, const QString& argument2,
                           const QString& argument3, Done done)
{
    CallJScript(name, QStringList{argument1, argument2, argument3}, std::move(done));
}

void CWebPage::GetScripts(ScriptsDone done)
{
    if (!m_page) {
        SetError(QStringLiteral("NULL pointer"));
        done(false, {});
        return;
    }
    // Read in the script world of its own, so nothing the page defines is called.
    m_page->runJavaScript(QStringLiteral("Array.prototype.map.call(document.scripts,"
                                         " function (s) { return [s.getAttribute('src') || '', s.text]; })"),
                          QWebEngineScript::ApplicationWorld, [done](const QVariant& answer) {
                              // The page object may be gone by now: the answer is all there is.
                              if (answer.typeId() != QMetaType::QVariantList) {
                                  done(false, {});
                                  return;
                              }
                              QList<Script> scripts;
                              for (const QVariant& entry : answer.toList()) {
                                  const QVariantList pair = entry.toList();
                                  // value() gives an empty variant for an index that is not there,
                                  // so a short pair yields empty texts.
                                  scripts.append({pair.value(0).toString(), pair.value(1).toString()});
                              }
                              done(true, scripts);
                          });
}
