#pragma once
// The error object of the tokenizer and its callers: a code, a title and a text.
// Thrown by value; callers catch it by reference and usually drop it unseen.
#include <QByteArray>
#include <QString>
#include <exception>

class CCustomException : public std::exception {
public:
    CCustomException(int code, const QString& title, const QString& text);
    ~CCustomException() override = default;

    int GetCode() const { return m_code; }
    const QString& GetTitle() const { return m_title; }
    const QString& GetText() const { return m_text; }

    // A message box with the text, the title as caption and an OK button.
    virtual void Show() const;

    const char* what() const noexcept override;

private:
    int m_code;
    QString m_title;
    QString m_text;
    QByteArray m_what;
};

[[noreturn]] void ThrowCustomException(int code, const QString& title, const QString& text);
