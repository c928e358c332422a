/*
 * Reads text from the interpreter's current input line and leaves it as cells on the data stack,
 * or compiles it as a literal. The words share the source's buffer and the interpreter's toIn, the
 * read position in it. Comment skipping and REFILL go through one helper that asks the source for
 * its next line and yields 0 when there is no source or no further line.
 */
#include "forth/parsingwords.h"

#include "forth/forthexception.h"
#include "forth/forthinterpreter.h"
#include "forth/source.h"

namespace {

int refillSource(ForthInterpreter &interpreter)
{
    return interpreter.source ? interpreter.source->refill(interpreter) : 0;
}

char popDelimiter(ForthInterpreter &interpreter)
{
    // Keeps the low eight bits, so 321 (0x141) gives the character 65.
    return static_cast<char>(interpreter.dataStack.pop().toInteger() & 0xff);
}

} // namespace

void PParen::execute(ForthInterpreter &interpreter)
{
    // A comment may span lines: without a closing parenthesis here, the next line is fetched and
    // searched. Running out of input first throws -39.
    for (;;) {
        if (interpreter.source) {
            const QByteArray &line = interpreter.source->buffer;
            // toIn is clamped to the line so that indexOf gets a valid start. For "( a ) b" with
            // toIn 2, the parenthesis is at 4 and toIn becomes 5.
            const qsizetype from = qBound<qint64>(0, interpreter.toIn, line.size());
            const qsizetype close = line.indexOf(')', from);
            if (close >= 0) {
                interpreter.toIn = close + 1;
                interpreter.source->position = static_cast<qint32>(interpreter.toIn);
                return;
            }
        }
        if (!refillSource(interpreter))
            throw ForthException(-39);
    }
}

void PBackslash::execute(ForthInterpreter &interpreter)
{
    // A successful refill replaces the line, which discards the rest of it. On the last line toIn
    // moves to the end instead, leaving nothing to read.
    if (!refillSource(interpreter) && interpreter.source)
        interpreter.toIn = interpreter.source->buffer.size();
}

void PWord::execute(ForthInterpreter &interpreter)
{
    const char delimiter = popDelimiter(interpreter);
    interpreter.dataStack.push(ForthCell(interpreter.word(delimiter, false, false)));
}

void PParse::execute(ForthInterpreter &interpreter)
{
    const char delimiter = popDelimiter(interpreter);
    interpreter.dataStack.push(ForthCell(interpreter.parse(delimiter)));
}

void PChar::execute(ForthInterpreter &interpreter)
{
    const QString text = interpreter.word(' ', false, true);
    if (text.isEmpty())
        interpreter.dataStack.push(ForthCell(qint64(0)));
    else
        interpreter.dataStack.push(ForthCell(text.left(1)));
}

void PBracketChar::execute(ForthInterpreter &interpreter)
{
    interpreter.requireCompiling();
    const QString text = interpreter.word(' ', false, true);
    // Compiles the UTF-16 code as an Integer, or 0 at the end of input, whereas PChar pushes a
    // one-character string.
    const qint64 code = text.isEmpty() ? 0 : text.at(0).unicode();
    interpreter.compile(interpreter.make<PLiteralChild>(ForthCell(code)));
}

void PSQuote::execute(ForthInterpreter &interpreter)
{
    const ForthCell text(interpreter.parse('"'));
    if (interpreter.state != 0)
        interpreter.compile(interpreter.make<PLiteralChild>(text));
    else
        interpreter.dataStack.push(text);
}

void PToNumber::execute(ForthInterpreter &interpreter)
{
    const QString text = interpreter.dataStack.pop().toText();
    // Unsigned arithmetic lets a long digit run wrap modulo 2^64 without undefined behavior.
    // "12ab" leaves 12 and then "ab" on top; text without a leading digit leaves 0 and the whole
    // text.
    quint64 number = 0;
    qsizetype at = 0;
    while (at < text.size() && text.at(at) >= u'0' && text.at(at) <= u'9') {
        number = number * 10 + quint64(text.at(at).unicode() - u'0');
        ++at;
    }
    interpreter.dataStack.push(ForthCell(qint64(number)));
    interpreter.dataStack.push(ForthCell(text.mid(at)));
}

void PRefill::execute(ForthInterpreter &interpreter)
{
    interpreter.dataStack.push(ForthCell(qint64(refillSource(interpreter))));
}

void PSourceId::execute(ForthInterpreter &interpreter)
{
    interpreter.dataStack.push(ForthCell(interpreter.sourceId));
}

void PConvert::execute(ForthInterpreter &)
{
    throw ForthException(-30);
}

void PQuery::execute(ForthInterpreter &)
{
    throw ForthException(-30);
}
