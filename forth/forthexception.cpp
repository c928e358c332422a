/*
 * Turns a throw code and an optional message into the text a user reads. Both constructors store
 * the code first and then have throwText build the full line, which goes to the base class for
 * code that sees only an HException. throwText asks throwCodeText for the standard wording, and
 * throwCodeText searches a small table in order.
 */
#include "forth/forthexception.h"

#include <utility>

ForthException::ForthException(qint64 code)
    : HException(std::string())
    , code(code)
{
    // Qualified because this class's own message hides the base's; the text is built in the body,
    // once code and message are set, as throwText reads both.
    HException::message = throwText(*this).toStdString();
}

ForthException::ForthException(qint64 code, QString message)
    : HException(std::string())
    , code(code)
    , message(std::move(message))
{
    HException::message = throwText(*this).toStdString();
}

namespace {

struct ThrowCodeRow
{
    qint64 code;
    const char *text;
};

// ANS numbering where ANS has the code (but -3 is underflow and -4 overflow),
// the interpreter's own conditions from -256 down.
constexpr ThrowCodeRow throwCodeRows[] = {
    {-3, "stack underflow"},
    {-4, "stack overflow"},
    {-5, "return stack overflow"},
    {-6, "return stack underflow"},
    {-7, "loop stack overflow"},
    {-9, "invalid address"},
    {-10, "divide by zero"},
    {-12, "argument type mismatch"},
    {-13, "undefined word"},
    {-14, "interpreting a compile-only word"},
    {-17, "string buffer overflow"},
    {-20, "write error"},
    {-21, "unsupported operation"},
    {-22, "control structure mismatch"},
    {-23, "misaligned address"},
    {-24, "invalid argument"},
    {-25, "return stack imbalance"},
    {-26, "loop parameters unavailable"},
    {-27, "invalid recursion"},
    {-28, "user interrupt"},
    {-30, "olsolescent feature"},
    {-31, ">BODY error"},
    {-36, "invalid file position"},
    {-37, "file I/O exception"},
    {-38, "non-existent file"},
    {-39, "unexpected EOF"},
    {-49, "search order overflow"},
    {-50, "search order underflow"},
    {-53, "exception stack overflow"},
    {-57, "receive/transmit exception"},
    {-256, "no current definition"},
    {-257, "LEAVE not in DO"},
    {-264, "no DO loop"},
    {-265, "host execution of this word not supported"},
    {-266, "invalid wordlist"},
    {-267, "unimplemented word"},
    {-268, "no store method defined"},
    {-269, "out of context"},
    {-270, "sealed definition"},
};

} // namespace

QString throwCodeText(qint64 code)
{
    // Abort codes get no text of their own, so throwText can show the message without a leading ":
    // ".
    if (code == -1 || code == -2)
        return {};
    for (const ThrowCodeRow &row : throwCodeRows) {
        if (row.code == code)
            return QString::fromLatin1(row.text);
    }
    // A code missing from the table, say 5, gives "5 THROW undefined".
    return QString::number(code) + QLatin1String(" THROW undefined");
}

QString throwText(const ForthException &exception)
{
    const bool abort = exception.code == -1 || exception.code == -2;
    if (abort && exception.message.isEmpty())
        return QStringLiteral("abort thrown");
    QString text = throwCodeText(exception.code);
    if (!exception.message.isEmpty()) {
        // With -13 and the message FOO this yields "undefined word: FOO"; with -2 it is FOO alone.
        if (!text.isEmpty())
            text += QLatin1String(": ");
        text += exception.message;
    }
    return text;
}
