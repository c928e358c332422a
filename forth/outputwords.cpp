#include "forth/outputwords.h"

#include "forth/forthexception.h"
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

// The longest string the string words build (UTF-16 code units): a string
// doubled again and again with ",," ends in an error, not in the host's
// memory running out.
constexpr qint64 maxStringLength = qint64(1) << 20;

void requireStringLength(qint64 length)
{
    if (length > maxStringLength)
        throw ForthException(-17, QStringLiteral("string longer than %1 characters").arg(maxStringLength));
}

void printToSink(ForthInterpreter &interpreter, const QString &text)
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
// The length is known before anything is built.
QString replaceLowestMarker(const QString &text, const QString &argument)
{
    QList<PlaceMarker> markers;
    for (PlaceMarker marker = nextPlaceMarker(text, 0); marker.start >= 0;
         marker = nextPlaceMarker(text, marker.start + marker.length))
        markers.append(marker);
    if (markers.isEmpty())
        return text;
    const int lowest = std::min_element(markers.cbegin(), markers.cend(), [](const auto &a, const auto &b) {
                           return a.number < b.number;
                       })->number;
    markers.removeIf([lowest](const PlaceMarker &marker) { return marker.number != lowest; });
    qint64 length = text.size();
    for (const PlaceMarker &marker : markers)
        length += argument.size() - marker.length;
    requireStringLength(length);

    QString result;
    result.reserve(length);
    qsizetype copied = 0;
    for (const PlaceMarker &marker : markers) {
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
    printToSink(interpreter, x.displayText() + QLatin1Char(' '));
}

// One print per cell: a full stack of long strings is never joined into one
// text here.
void PDotS::execute(ForthInterpreter &interpreter)
{
    if (!interpreter.messages)
        return;
    printToSink(interpreter, QStringLiteral("\n"));
    for (int u = interpreter.dataStack.depth() - 1; u >= 0; --u)
        printToSink(interpreter, interpreter.dataStack.pick(u).displayText() + QLatin1Char(' '));
    printToSink(interpreter, QStringLiteral("<-Top "));
}

// An Integer width right-aligns the text with leading blanks (at most
// maxBlanks of them); a width of another kind leaves it unaligned.
void PDotR::execute(ForthInterpreter &interpreter)
{
    const auto [x, width] = interpreter.dataStack.popPair();
    const QString text = x.displayText();
    const qint64 padding = width.isInteger() && width.value() > text.size() ? width.value() - text.size() : 0;
    printToSink(interpreter, blanks(padding) + text);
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
    printToSink(interpreter, QString(QChar::fromLatin1(char(n & 0xff))));
}

void PSpace::execute(ForthInterpreter &interpreter)
{
    printToSink(interpreter, QStringLiteral(" "));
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
    const QString first = x1.displayText();
    const QString second = x2.displayText();
    requireStringLength(qint64(first.size()) + second.size());
    interpreter.dataStack.push(ForthCell(first + second));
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
    requireStringLength(escaped.size());
    interpreter.dataStack.push(ForthCell(escaped));
}
