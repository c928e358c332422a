#pragma once

#include "support/hexception.h"

#include <QString>

// The one error of the expression machinery: lexer, parser, value operations,
// evaluator and the target reads made during evaluation. It carries one
// complete message. Thrown by value, caught by reference.
class ParserException : public HException
{
public:
    explicit ParserException(const QString &message) : HException(message), m_message(message) {}

    const QString &message() const { return m_message; }

private:
    QString m_message;
};
