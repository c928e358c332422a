#include "forth/outputwords.h"

#include "forth/forthinterpreter.h"
#include "forth/forthscriptmessageinterface.h"

#include <algorithm>

namespace {

// The most blanks SPACES makes and .R pads with: a wild count cannot make
// the interpreter allocate without bound.
constexpr qint64 maxBlanks = 500;

QString blanks(qint64 count)
{
    return QString(int(std::clamp<qint64>(count, 0, maxBlanks)), QLatin1Char(' '));
}

void print(ForthInterpreter &interpreter, const QString &text)
{
    if (interpreter.messages)
        interpreter.messages->print(text);
}

// The first place marker %1 to %99 in `text` at or after `from`: its start,
// length and number, or a start of -1. Two digits are read when there are.
struct PlaceMarker
{
    qsizetype start = -1;
    qsizetype length = 0;
    int number = 0;
};

PlaceMarker nextPlaceMarker(const QString &text, qsizetype from)
{
    const auto digitAt = [&text](qsizetype at) {
        return at < text.size() && text[at] >= u'0' && text[at] <= u'9' ? text[at].unicode() - u'0' : -1;
    };
    for (qsizetype at = text.indexOf(u'%', from); at >= 0; at = text.indexOf(u'%', at + 1)) {
        const int tens = digitAt(at + 1);
        if (tens < 0)
            continue;
        const int units = digitAt(at + 2);
        const int number = units < 0 ? tens : tens * 10 + units;
        if (number > 0)
            return {at, units < 0 ? 2 : 3, number};
    }
    return {};
}

// Every occurrence of the lowest-numbered marker replaced by `argument`.
QString replaceLowestMarker(const QString &text, const QString &argument)
{
    int lowest = 100;
    for (PlaceMarker marker = nextPlaceMarker(text, 0); marker.start >= 0;
         marker = nextPlaceMarker(text, marker.start + marker.length))
        lowest = std::min(lowest, marker.number);
    if (lowest == 100)
        return text;
    QString result;
    qsizetype copied = 0;
    for (PlaceMarker marker = nextPlaceMarker(text, 0); marker.start >= 0;
         marker = nextPlaceMarker(text, marker.start + marker.length)) {
        if (marker.number != lowest)
            continue;
        result += QStringView(text).mid(copied, marker.start - copied);
        result += argument;
        copied = marker.start + marker.length;
    }
    result += QStringView(text).mid(copied);
    return result;
}

} // namespace

void PDot::execute(ForthInterpreter &interpreter)
{
    const ForthCell x = interpreter.dataStack.pop();
    print(interpreter, x.displayText() + QLatin1Char(' '));
}

void PDotS::execute(ForthInterpreter &interpreter)
{
    if (!interpreter.messages)
        return;
    QString text = QStringLiteral("\n");
    for (int u = interpreter.dataStack.depth() - 1; u >= 0; --u)
        text += interpreter.dataStack.pick(u).displayText() + QLatin1Char(' ');
    print(interpreter, text + QStringLiteral("<-Top "));
}

// An Integer width right-aligns the text with leading blanks (at most
// maxBlanks of them); a width of another kind leaves it unaligned.
void PDotR::execute(ForthInterpreter &interpreter)
{
    const auto [x, width] = interpreter.dataStack.popPair();
    const QString text = x.displayText();
    const qint64 padding = width.isInteger() && width.value > text.size() ? width.value - text.size() : 0;
    print(interpreter, blanks(padding) + text);
}

void PDotQuote::execute(ForthInterpreter &interpreter)
{
    interpreter.requireCompiling();
    const QString text = interpreter.parse('"');
    interpreter.compile(interpreter.make<PLiteralChild>(ForthCell(text)));
    interpreter.compile(interpreter.make<PDot>());
}

void PDotParen::execute(ForthInterpreter &interpreter)
{
    const QString text = interpreter.parse(')');
    if (interpreter.messages)
        interpreter.messages->error(text);
}

void PEmit::execute(ForthInterpreter &interpreter)
{
    const qint64 n = interpreter.dataStack.pop().toInteger();
    print(interpreter, QString(QChar::fromLatin1(char(n & 0xff))));
}

void PSpace::execute(ForthInterpreter &interpreter)
{
    print(interpreter, QStringLiteral(" "));
}

void PSpaces::execute(ForthInterpreter &interpreter)
{
    const qint64 n = interpreter.dataStack.pop().toInteger();
    interpreter.dataStack.push(ForthCell(blanks(n)));
}

void PCR::execute(ForthInterpreter &interpreter)
{
    interpreter.dataStack.push(ForthCell(QStringLiteral("\n")));
}

// The length counts UTF-16 code units.
void PCount::execute(ForthInterpreter &interpreter)
{
    const QString text = interpreter.dataStack.pop().toText();
    interpreter.dataStack.push(ForthCell(text));
    interpreter.dataStack.push(ForthCell(qint64(text.size())));
}

void PCommaComma::execute(ForthInterpreter &interpreter)
{
    const auto [x1, x2] = interpreter.dataStack.popPair();
    interpreter.dataStack.push(ForthCell(x1.displayText() + x2.displayText()));
}

void PStringArg::execute(ForthInterpreter &interpreter)
{
    const ForthCell x = interpreter.dataStack.pop();
    const QString text = interpreter.dataStack.pop().toText();
    interpreter.dataStack.push(ForthCell(replaceLowestMarker(text, x.displayText())));
}

// A percent-encoding of every character that is not a letter or digit, by its
// UTF-16 code in lower-case hexadecimal, at least two digits (%20, %2f, %20ac).
void PHTMLEscape::execute(ForthInterpreter &interpreter)
{
    const QString text = interpreter.dataStack.pop().toText();
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c.isLetterOrNumber())
            escaped += c;
        else
            escaped += QLatin1Char('%') + QString::number(c.unicode(), 16).rightJustified(2, QLatin1Char('0'));
    }
    interpreter.dataStack.push(ForthCell(escaped));
}
