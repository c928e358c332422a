/*
 * Carries out the file-access words by popping a name, an access method or an identifier and going
 * through the interpreter's file table. Opening and creating share one helper and differ only in
 * the table of C stream modes they pass; the two words that include by name share another.
 * Opening, closing, deleting and asking for a position report failure as a number on the stack,
 * while including by name throws.
 */
#include "forth/filewords.h"

#include "forth/forthexception.h"
#include "forth/forthinterpreter.h"
#include "forth/source.h"

#include <QFile>

#include <cerrno>
#include <cstdio>

namespace {

// The methods are even so that bit 0 stays free for BIN; with or without it, a method is directly
// an index into the two mode tables.
constexpr qint64 readOnly = 2;
constexpr qint64 writeOnly = 4;
constexpr qint64 readWrite = 6;

// The C stream modes by access method; OPEN-FILE keeps an existing file's
// contents for every method, CREATE-FILE always starts it empty.
constexpr const char *openModes[] = {"r", "rb", "r", "rb", "r+", "r+b", "r+", "r+b"};
constexpr const char *createModes[] = {"w", "wb", "w", "wb", "w", "wb", "w", "wb"};

void pushPair(ForthInterpreter &interpreter, qint64 first, qint64 second)
{
    interpreter.dataStack.push(ForthCell(first));
    interpreter.dataStack.push(ForthCell(second));
}

void openWithMethod(ForthInterpreter &interpreter, const char *const (&modes)[8])
{
    const qint64 method = interpreter.dataStack.pop().toInteger();
    const QString name = interpreter.popText();
    // Guards the index into the eight modes. Both operands are already popped, so the stack effect
    // is the same as for a failed open.
    if (method < 0 || method > 7) {
        pushPair(interpreter, 0, -1);
        return;
    }
    const auto [id, error] = interpreter.openFile(name, modes[method]);
    // A failed open pushes 0 in place of the identifier. Since 0 is also a real identifier, only
    // the second cell tells success from failure.
    if (id < 0)
        pushPair(interpreter, 0, error);
    else
        pushPair(interpreter, id, 0);
}

void includeNamed(ForthInterpreter &interpreter, const QString &name)
{
    const auto [id, error] = interpreter.openFile(name, "r");
    // There is no I/O result to push here, so a failed open ends the word with -1 and puts the
    // error number in the message.
    if (id < 0)
        throw ForthException(-1, QStringLiteral("i/o error %1").arg(error));
    interpreter.includeFile(id);
}

} // namespace

void FRO::execute(ForthInterpreter &interpreter)
{
    interpreter.dataStack.push(ForthCell(readOnly));
}

void FWO::execute(ForthInterpreter &interpreter)
{
    interpreter.dataStack.push(ForthCell(writeOnly));
}

void FRW::execute(ForthInterpreter &interpreter)
{
    interpreter.dataStack.push(ForthCell(readWrite));
}

void FBin::execute(ForthInterpreter &interpreter)
{
    // Turns 2 into 3, for example, which selects "rb" instead of "r"; a second BIN changes
    // nothing.
    interpreter.dataStack.push(interpreter.dataStack.pop() | ForthCell(qint64(1)));
}

void FOpenFile::execute(ForthInterpreter &interpreter)
{
    openWithMethod(interpreter, openModes);
}

void FCreateFile::execute(ForthInterpreter &interpreter)
{
    openWithMethod(interpreter, createModes);
}

void FCloseFile::execute(ForthInterpreter &interpreter)
{
    const qint64 id = interpreter.dataStack.pop().toInteger();
    if (!interpreter.isOpenFile(id)) {
        interpreter.dataStack.push(ForthCell(qint64(-1)));
        return;
    }
    interpreter.files[id]->close();
    interpreter.dataStack.push(ForthCell(qint64(0)));
}

void FDeleteFile::execute(ForthInterpreter &interpreter)
{
    const QString name = interpreter.popText();
    // Cleared first so that an error left by an earlier call is not reported; EINVAL covers a
    // failure that sets no errno, because 0 would read as success.
    errno = 0;
    const bool removed = std::remove(QFile::encodeName(name).constData()) == 0;
    interpreter.dataStack.push(ForthCell(qint64(removed ? 0 : (errno ? errno : EINVAL))));
}

void FFilePosition::execute(ForthInterpreter &interpreter)
{
    const qint64 id = interpreter.dataStack.pop().toInteger();
    if (!interpreter.isOpenFile(id)) {
        pushPair(interpreter, 0, -1);
        return;
    }
    // Identifier 0 is answered without asking its file.
    if (id == 0) {
        pushPair(interpreter, 0, 0);
        return;
    }
    errno = 0;
    const long position = std::ftell(interpreter.files[id]->file);
    if (position < 0)
        pushPair(interpreter, -1, errno ? errno : EINVAL);
    else
        pushPair(interpreter, position, 0);
}

void FIncludeFile::execute(ForthInterpreter &interpreter)
{
    const qint64 id = interpreter.dataStack.pop().toInteger();
    // Identifier 0 is handed out but never included.
    if (id > 0 && interpreter.isOpenFile(id))
        interpreter.includeFile(id);
}

void FIncluded::execute(ForthInterpreter &interpreter)
{
    includeNamed(interpreter, interpreter.popText());
}

void FInclude::execute(ForthInterpreter &interpreter)
{
    includeNamed(interpreter, interpreter.word(' ', false, true));
}

void FRepositionFile::execute(ForthInterpreter &interpreter)
{
    interpreter.dataStack.pop().toInteger();
}

void FInertFileWord::execute(ForthInterpreter &)
{
}
