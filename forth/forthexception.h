#pragma once

#include "support/hexception.h"

#include <QString>
#include <QtGlobal>

// The one error of the Forth interpreter: a signed throw code and an optional
// message. Thrown and caught by value; CATCH and the outer interpreter are
// the only places that catch it. As an HException it reads as throwText()
// gives it; `message` here is the Forth message alone.
class ForthException : public HException
{
public:
    explicit ForthException(qint64 code);
    ForthException(qint64 code, QString message);

    qint64 code = 0;
    QString message;
};

// The standard text of a code ("stack underflow"), empty for -1 and -2, or
// "<code> THROW undefined" for a code without a text of its own.
QString throwCodeText(qint64 code);

// What the user sees: the code's text, then ": " and the message when there
// is one (for -1 and -2 the message alone, or "abort thrown" without one).
QString throwText(const ForthException &exception);
