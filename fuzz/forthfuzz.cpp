#include "fuzz/forthfuzz.h"

#include "forth/forthexception.h"
#include "forth/forthinstaller.h"
#include "forth/forthinterpreter.h"
#include "forth/forthscriptmessageinterface.h"
#include "forth/source.h"

#include <QByteArray>

namespace {

// Code elements one input may run: enough for loops to do real work, few
// enough that an endless one ends quickly.
constexpr qint64 fuzzBudget = 200000;

// Keeps only the size of what was said, so that output cannot pile up.
class CountingMessages : public ForthScriptMessageInterface
{
public:
    void print(const QString &text) override { printed += text.size(); }
    void error(const QString &text) override { printed += text.size(); }
    void warning(const ForthLocation &, const QString &text) override { printed += text.size(); }
    qsizetype printed = 0;
};

// Stands in for a file-access word: it does nothing but refuse.
class InertFileWord : public pcode
{
public:
    void execute(ForthInterpreter &) override { throw ForthException(-21, name); }
};

constexpr const char *fileWords[] = {
    "BIN", "CLOSE-FILE", "CREATE-FILE", "DELETE-FILE", "FILE-POSITION", "INCLUDE-FILE",
    "INCLUDED", "OPEN-FILE", "R/O", "R/W", "READ-FILE", "READ-LINE", "REPOSITION-FILE",
    "RESIZE-FILE", "W/O", "WRITE-FILE", "WRITE-LINE", "INCLUDE",
};

void makeFileWordsInert(ForthInterpreter &interpreter)
{
    for (const char *name : fileWords)
        interpreter.addPrimitive(interpreter.make<InertFileWord>(), QString::fromLatin1(name), false);
}

} // namespace

int fuzzForth(const std::uint8_t *data, std::size_t size)
{
    ForthInterpreter interpreter;
    installForthWords(interpreter);
    makeFileWordsInert(interpreter);
    CountingMessages messages;
    interpreter.messages = &messages;
    interpreter.setExecutionBudget(fuzzBudget);

    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QByteArray &line : input.split('\n')) {
        StringSource source(line);
        interpreter.source = &source;
        interpreter.interpret();
        interpreter.source = nullptr;
    }
    return 0;
}
