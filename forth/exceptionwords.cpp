/*
 * CATCH runs an execution token inside a C++ try block and pushes 0, or the code of the
 * ForthException that ended the run; THROW and ABORT raise those exceptions.
 */
#include "forth/exceptionwords.h"

#include "forth/forthexception.h"
#include "forth/forthinterpreter.h"

void PThrow::execute(ForthInterpreter &interpreter)
{
    const qint64 code = interpreter.dataStack.pop().toInteger();
    if (code != 0)
        throw ForthException(code);
}

// No handler stack of its own: CATCHes nest through the host's exception
// handling, as deep as definitions may nest.
void PCatch::execute(ForthInterpreter &interpreter)
{
    const int returnDepth = interpreter.returnStack.depth();
    // The token is still on the stack here and is not part of the depth to restore; qMax keeps an
    // empty stack from giving -1.
    const int dataDepth = qMax(0, interpreter.dataStack.depth() - 1);
    pcode *const savedIp = interpreter.ip;
    qint64 code = 0;
    try {
        pcode *word = interpreter.dataStack.pop().codeWord();
        interpreter.runChain(word);
    } catch (const ForthException &exception) {
        interpreter.returnStack.setDepth(returnDepth);
        interpreter.dataStack.setDepth(dataDepth);
        code = exception.code;
    }
    interpreter.ip = savedIp;
    interpreter.dataStack.push(code);
}

void PAbort::execute(ForthInterpreter &)
{
    throw ForthException(-1);
}
