/*
 * Builds, shows and throws the error object; the text is converted to UTF-8 once, at construction,
 * so the pointer from what() stays valid while the object lives unchanged.
 */
#include "foundation/script/customexception.h"

#include "platform/prompt.h"

CCustomException::CCustomException(int code, const QString& title, const QString& text)
    : m_code(code), m_title(title), m_text(text), m_what(text.toUtf8())
{
}

void CCustomException::Show() const
{
    platform::MessageBox(m_text, MB_OK, m_title);
}

const char* CCustomException::what() const noexcept
{
    return m_what.constData();
}

void ThrowCustomException(int code, const QString& title, const QString& text)
{
    throw CCustomException(code, title, text);
}
