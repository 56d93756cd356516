#pragma once
// The error of a debugger operation. The commands that start an operation catch it
// and show its text in a message box; the program goes on.
#include <QByteArray>
#include <QString>
#include <exception>

class CDebugError : public std::exception {
public:
    enum Kind {
        NotSupported, // no session is connected, or the session is not at a break
        Aborted,      // a session is connected already
        InvalidArg,   // an index outside the list
        Protocol,     // the browser answered with an error
        Timeout,      // the browser did not answer in time
        Closed,       // the connection to the browser ended
        Refused,      // an endpoint that is not the session's own loopback one
    };
    CDebugError(Kind kind, const QString& text) : m_kind(kind), m_text(text), m_what(text.toUtf8()) {}

    Kind GetKind() const { return m_kind; }
    const QString& GetText() const { return m_text; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    Kind m_kind;
    QString m_text;
    QByteArray m_what;
};
