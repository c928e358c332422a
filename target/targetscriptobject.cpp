// The "TargetInterface" script object: its forty methods, published on the
// object's prototype and carried out on this target interface.

#include "target/targetinterface.h"

#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "script/escontext.h"
#include "support/atomicfile.h"
#include "support/digests.h"
#include "support/hexception.h"
#include "support/inputfile.h"
#include "target/memorychunks.h"
#include "target/targetinterfacehelperfunctions.h"
#include "target/targetmemoryinterface.h"

#include <QFile>
#include <QThread>

#include <cstdlib>
#include <vector>

namespace {

// One published method: its name, the name its function object shows, the
// argument count it is published with, the id its calls carry and its help.
struct TargetInterfaceScriptMethod
{
    const char *name;
    const char *qualifiedName;
    int argumentCount;
    int id;
    const char *helpText;
};

// In publishing order; the ids of stop/go and peekUint32/pokeUint32 are
// swapped against it, as scripts and hosts have always seen them.
const TargetInterfaceScriptMethod targetScriptMethods[] = {
    {"reset", "TargetInterface.prototype.reset", 0, 0,
     "<b>TargetInterface.reset()</b> resets the target, optionally executes the reset script and lets the target run. "},
    {"isStopped", "TargetInterface.prototype.isStopped", 0, 1,
     "<b>TargetInterface.isStopped()</b> returns true if the target is stopped."},
    {"stop", "TargetInterface.prototype.stop", 0, 3,
     "<b>TargetInterface.stop()</b> stops the target."},
    {"go", "TargetInterface.prototype.go", 0, 2,
     "<b>TargetInterface.go()</b> allows the target to run."},
    {"peekByte", "TargetInterface.prototype.peekByte", 1, 4,
     "<b>TargetInterface.peekByte(address)</b> reads a byte of target memory from address and returns it."},
    {"pokeByte", "TargetInterface.prototype.pokeByte", 2, 5,
     "<b>TargetInterface.pokeByte(address, data)</b> writes the byte data to address in target memory."},
    {"peekWord", "TargetInterface.prototype.peekWord", 1, 6,
     "<b>TargetInterface.peekWord(address)</b> reads a word as an unsigned integer from target memory from address and returns it."},
    {"pokeWord", "TargetInterface.prototype.pokeWord", 2, 7,
     "<b>TargetInterface.pokeWord(address, data)</b> writes data as a word value to address in target memory."},
    {"peekUint16", "TargetInterface.prototype.peekUint16", 1, 8,
     "<b>TargetInterface.peekUint16(address)</b> reads a 16-bit unsigned integer from target memory from address and returns it."},
    {"pokeUint16", "TargetInterface.prototype.pokeUint16", 2, 9,
     "<b>TargetInterface.pokeUint16(address, data)</b> writes data as a 16-bit value to address in target memory."},
    {"peekUint32", "TargetInterface.prototype.peekUint32", 1, 11,
     "<b>TargetInterface.peekUint32(address)</b> reads a 32-bit unsigned integer from target memory from address and returns it."},
    {"pokeUint32", "TargetInterface.prototype.pokeUint32", 2, 10,
     "<b>TargetInterface.pokeUint32(address, data)</b> writes data as a 32-bit value to address in target memory."},
    {"peekBytes", "TargetInterface.prototype.peekBytes", 2, 12,
     "<b>TargetInterface.peekBytes(address, length)</b> reads a block of bytes from target memory starting at address for length bytes and returns the result as an array containing the bytes read."},
    {"pokeBytes", "TargetInterface.prototype.pokeBytes", 3, 13,
     "<b>TargetInterface.pokeBytes(address, data)</b> writes the array data containing 8-bit data to target memory at address."},
    {"peekMultUint16", "TargetInterface.prototype.peekMultUint16", 2, 14,
     "<b>TargetInterface.peekMultUint16(address, length)</b> reads length unsigned 16-bit integers from target memory starting at address and returns them as an array."},
    {"pokeMultUint16", "TargetInterface.prototype.pokeMultUint16", 2, 15,
     "<b>TargetInterface.pokeMultUint16(address, data)</b> writes the array data containing 16-bit data to target memory at address."},
    {"peekMultUint32", "TargetInterface.prototype.peekMultUint32", 2, 16,
     "<b>TargetInterface.peekMultUint32(address, length)</b> reads length unsigned 32-bit integers from target memory starting at address and returns them as an array."},
    {"pokeMultUint32", "TargetInterface.prototype.pokeMultUint32", 2, 17,
     "<b>TargetInterface.pokeMultUint32(address, data)</b> writes the array data containing 32-bit data to target memory at address."},
    {"setBytes", "TargetInterface.prototype.setBytes", 3, 18,
     "<b>TargetInterface.setBytes(address, value, length)</b> writes length unsigned 8-bit integers of value to target memory at address."},
    {"setMultUint16", "TargetInterface.prototype.setMultUint16", 3, 19,
     "<b>TargetInterface.setMultUint16(address, value, length)</b> writes length unsigned 16-bit integers of value to target memory at address."},
    {"setMultUint32", "TargetInterface.prototype.setMultUint32", 3, 20,
     "<b>TargetInterface.setMultUint32(address, value, length)</b> writes length unsigned 32-bit integers of value to target memory at address."},
    {"eraseBytes", "TargetInterface.prototype.eraseBytes", 2, 21,
     "<b>TargetInterface.eraseBytes(address,length)</b> erases a length block of target memory starting at address."},
    {"delay", "TargetInterface.prototype.delay", 1, 22,
     "<b>TargetInterface.delay(ms)</b> waits for ms milliseconds"},
    {"message", "TargetInterface.prototype.message", 1, 23,
     "<b>TargetInterface.message(message)</b> outputs a target interface message to the target log."},
    {"error", "TargetInterface.prototype.error", 1, 24,
     "<b>TargetInterface.error(message)</b> terminates execution of the script and outputs a target interface error message to the target log."},
    {"readBinary", "TargetInterface.prototype.readBinary", 1, 25,
     "<b>TargetInterface.readBinary(filename)</b> reads a block of bytes from filename and returns them in an array."},
    {"writeBinary", "TargetInterface.prototype.writeBinary", 2, 26,
     "<b>TargetInterface.writeBinary(array, filename)</b> write the bytes in array to filename."},
    {"setDeviceTypeProperty", "TargetInterface.prototype.setDeviceTypeProperty", 1, 27,
     "<b>TargetInterface.setDeviceTypeProperty(type)</b> sets the target interface's Device Type property string to type. This would typically be used by a Connect Script to override the default Device Type property and provide a custom description of the connected target."},
    {"getProjectProperty", "TargetInterface.prototype.getProjectProperty", 1, 28,
     "<b>TargetInterface.getProjectProperty(savename)</b> returns the value of the savename project property."},
    {"peekBinary", "TargetInterface.prototype.peekBinary", 3, 29,
     "<b>TargetInterface.peekBinary(address, length, filename)</b> reads a block of bytes from target memory starting at address for length bytes and writes them to filename."},
    {"pokeBinary", "TargetInterface.prototype.pokeBinary", 2, 30,
     "<b>TargetInterface.pokeBinary(address, filename)</b> reads a block of bytes from filename and writes them to target memory starting at address."},
    {"getTargetProperty", "TargetInterface.prototype.getTargetProperty", 1, 31,
     "<b>TargetInterface.getTargetProperty(savename)</b> returns the value of the savename target property."},
    {"setTargetProperty", "TargetInterface.prototype.setTargetProperty", 2, 32,
     "<b>TargetInterface.setTargetProperty(savename)</b> set the value of the savename target property."},
    {"crc32", "TargetInterface.prototype.crc32", 2, 33,
     "<b>TargetInterface.crc32(address, length)</b> reads a block of bytes from target memory starting at address for length bytes, generates a crc32 on the block of bytes and returns it."},
    {"expandMacro", "TargetInterface.prototype.expandMacro", 1, 34,
     "<b>TargetInterface.expandMacro(string)</b> returns the string with macros expanded."},
    {"findByte", "TargetInterface.prototype.findByte", 3, 35,
     "<b>TargetInterface.findByte(address, length, byte)</b> returns the index of the byte in the specified target memory range."},
    {"findNotByte", "TargetInterface.prototype.findNotByte", 3, 36,
     "<b>TargetInterface.findNotByte(address, length, byte)</b> returns the index of the byte that isn't in the specified target memory range."},
    {"unsignedToString", "TargetInterface.prototype.unsignedToString", 2, 37,
     "<b>TargetInterface.unsignedToString(number, base=16)</b> returns the number as a base formatted string."},
    {"stringToUnsigned", "TargetInterface.prototype.stringToUnsigned", 2, 38,
     "<b>TargetInterface.stringToUnsigned(string, base=16)</b> returns the C style numeric string as a number."},
    {"unsignedOp", "TargetInterface.prototype.unsignedOp", 3, 39,
     "<b>TargetInterface.unsignedOp(op, number1, number2)</b> returns number1 op number2, op can be +,-,*,//,%,&amp;,|,^,&lt;&lt;,&gt;&gt;"},
};

enum ScriptMethodId {
    Reset, IsStopped, Go, Stop, PeekByte, PokeByte, PeekWord, PokeWord, PeekUint16, PokeUint16,
    PokeUint32, PeekUint32, PeekBytes, PokeBytes, PeekMultUint16, PokeMultUint16, PeekMultUint32,
    PokeMultUint32, SetBytes, SetMultUint16, SetMultUint32, EraseBytes, Delay, Message, Error, ReadBinary,
    WriteBinary, SetDeviceTypeProperty, GetProjectProperty, PeekBinary, PokeBinary, GetTargetProperty,
    SetTargetProperty, Crc32, ExpandMacro, FindByte, FindNotByte, UnsignedToString, StringToUnsigned, UnsignedOp
};

// The most elements a script may ask a method to read or write at once
// (the largest array the engine converts); more is refused before anything
// is allocated.
constexpr uint32_t MaximumScriptLength = ESContext::MaximumArrayArgumentLength;
// Reads that only pass bytes on (to a file, a checksum, a search) go in
// pieces of at most this size.
constexpr uint32_t ScriptReadPiece = 1u << 20;

const char scriptDigitCharacters[] = "0123456789abcdefghijklmnopqrstuvwxyz";

void checkScriptLength(const char *method, uint64_t length)
{
    if (length > MaximumScriptLength)
        throw HException(QStringLiteral("%1: length %2 is above the limit of %3")
                             .arg(QLatin1String(method))
                             .arg(length)
                             .arg(MaximumScriptLength));
}

void checkScriptBase(uint64_t base)
{
    if (base < 2 || base > 36)
        throw HException(QStringLiteral("base %1 is outside 2 to 36").arg(base));
}

void throwScriptReadFailure(TargetInterface *target, uint64_t address)
{
    throw MemoryAccessException(QStringLiteral("cannot read target memory at %1").arg(target->addressText(address)));
}

QString scriptUnsignedText(uint64_t value, uint64_t base)
{
    checkScriptBase(base);
    QString text;
    do {
        text.prepend(QLatin1Char(scriptDigitCharacters[value % base]));
        value /= base;
    } while (value != 0);
    return text;
}

// A C-style number in the base (base 16 takes an optional "0x"); 0 for text
// that is no number.
uint64_t scriptUnsignedFromText(const QString &text, uint64_t base)
{
    checkScriptBase(base);
    const QByteArray bytes = text.toLatin1();
    return std::strtoull(bytes.constData(), nullptr, int(base));
}

uint64_t scriptUnsignedOperation(const QString &op, uint64_t a, uint64_t b)
{
    if (op == QLatin1String("+"))
        return a + b;
    if (op == QLatin1String("-"))
        return a - b;
    if (op == QLatin1String("*"))
        return a * b;
    if (op == QLatin1String("//") || op == QLatin1String("%")) {
        if (b == 0)
            throw HException("division by zero");
        return op == QLatin1String("//") ? a / b : a % b;
    }
    if (op == QLatin1String("&"))
        return a & b;
    if (op == QLatin1String("|"))
        return a | b;
    if (op == QLatin1String("^"))
        return a ^ b;
    if (op == QLatin1String("<<"))
        return a << (b % 64);
    if (op == QLatin1String(">>"))
        return a >> (b % 64);
    throw HException(QStringLiteral("unknown operator %1").arg(op));
}

// One call of a method: its arguments, its result slot and the conversions
// of the helper functions in the byte order of the target's memory.
class ScriptCall
{
public:
    ScriptCall(TargetInterface *target, ESContext *context, int argumentCount, ESValue *arguments)
        : m_target(target),
          m_host(target->helperFunctions()),
          m_context(context),
          m_count(argumentCount),
          m_arguments(arguments),
          m_memory(target->memory())
    {
    }

    // The memory, for the methods that reach it.
    TargetMemoryInterface &memory() { return requireTargetMemory(m_memory); }
    // Numbers read and words answered in the memory's order and size; a
    // target without memory reads them little-endian, words of 4 bytes.
    int byteOrder() const { return m_memory ? m_memory->byteOrder() : 0; }
    int wordSize() const { return m_memory ? m_memory->wordSize() : 4; }

    int count() const { return m_count; }
    uint64_t number(int index) { return m_host->argumentUnsigned(m_context, m_count, m_arguments, index, byteOrder()); }
    uint32_t length(int index) { return uint32_t(number(index)); }
    QString text(int index) { return m_host->argumentString(m_context, m_count, m_arguments, index); }
    uint8_t byte(int index) { return m_host->argumentByte(m_context, m_count, m_arguments, index); }
    std::unique_ptr<unsigned char[]> bytes(int index, int *n)
    {
        return m_host->argumentByteArray(m_context, m_count, m_arguments, index, n);
    }
    std::unique_ptr<uint16_t[]> halfwords(int index, int *n)
    {
        return m_host->argumentUint16Array(m_context, m_count, m_arguments, index, n);
    }
    std::unique_ptr<uint32_t[]> words(int index, int *n)
    {
        return m_host->argumentUint32Array(m_context, m_count, m_arguments, index, n);
    }

    void undefined() { m_host->resultUndefined(result()); }
    void boolean(bool value) { m_host->resultBoolean(result(), value); }
    void unsignedNumber(uint32_t value) { m_host->resultUnsigned(result(), value); }
    void word(uint64_t value)
    {
        if (wordSize() == 8)
            m_host->resultUnsigned64(m_context, result(), value, byteOrder());
        else
            m_host->resultUnsigned(result(), uint32_t(value));
    }
    void string(const QString &value) { m_host->resultString(m_context, result(), value); }
    void byteArray(const unsigned char *values, uint32_t n) { m_host->resultByteArray(result(), m_context, values, int(n)); }
    void halfwordArray(const uint16_t *values, uint32_t n) { m_host->resultUint16Array(result(), m_context, values, int(n)); }
    void wordArray(const uint32_t *values, uint32_t n) { m_host->resultUint32Array(result(), m_context, values, int(n)); }

    // Reads [address, address + length) in pieces and hands each on.
    // `chunked`: through readChunk (as file dumps go), else readBlock.
    template <typename Piece>
    void readPieces(uint64_t address, uint32_t length, uint32_t limit, bool chunked, Piece piece)
    {
        TargetMemoryInterface &mem = memory();
        std::vector<unsigned char> buffer(std::min(length, std::min(limit, ScriptReadPiece)));
        uint32_t offset = 0;
        while (offset < length) {
            const uint32_t n = chunkLength(length - offset, std::min(limit, ScriptReadPiece));
            if (!read(mem, address + offset, n, buffer.data(), chunked))
                throwScriptReadFailure(m_target, address + offset);
            if (!piece(buffer.data(), n, offset))
                return;
            offset += n;
        }
    }

private:
    static bool read(TargetMemoryInterface &mem, uint64_t address, uint32_t n, unsigned char *buffer, bool chunked)
    {
        return chunked ? mem.readChunk(address, n, buffer) : mem.readBlock(address, n, buffer);
    }
    ESValue *result() { return &m_arguments[0]; }

    TargetInterface *m_target;
    TargetInterfaceHelperFunctions *m_host;
    ESContext *m_context;
    int m_count;
    ESValue *m_arguments;
    TargetMemoryInterface *m_memory;
};

// peekMultUint16, peekMultUint32: `count` values read at the address.
template <typename T, typename Read, typename Result>
void scriptPeekValues(ScriptCall &call, TargetInterface *target, const char *method, Read read, Result result)
{
    TargetMemoryInterface &mem = call.memory();
    const uint64_t address = call.number(0);
    const uint32_t count = call.length(1);
    checkScriptLength(method, count);
    std::vector<T> values(count);
    if (count != 0 && !read(mem, address, count, values.data()))
        throwScriptReadFailure(target, address);
    result(values.data(), count);
}

// pokeBytes, pokeMultUint16, pokeMultUint32: the array argument written at
// the address, then released.
template <typename Read, typename Write, typename Release>
void scriptPokeArray(ScriptCall &call, Read read, Write write, Release release)
{
    TargetMemoryInterface &mem = call.memory();
    const uint64_t address = call.number(0);
    int n = 0;
    auto values = read(&n);
    if (n > 0)
        write(mem, address, uint32_t(n), values.get());
    release(std::move(values));
    call.undefined();
}

// setBytes, setMultUint16, setMultUint32: `count` copies of the value's low
// bits written at the address.
template <typename T, typename Write>
void scriptSetValues(ScriptCall &call, const char *method, Write write)
{
    TargetMemoryInterface &mem = call.memory();
    const uint64_t address = call.number(0);
    const uint64_t value = call.number(1);
    const uint32_t count = call.length(2);
    checkScriptLength(method, count);
    const std::vector<T> values(count, T(value));
    if (count != 0)
        write(mem, address, count, values.data());
    call.undefined();
}

void scriptReadBinaryFile(ScriptCall &call, const QString &path)
{
    // Through the input gate: a pipe or a device is no file to read.
    QFile file(path);
    if (!openRegularFile(file, unboundedInputFileSize).isEmpty())
        return call.undefined();
    checkScriptLength("readBinary", uint64_t(file.size()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || bytes.size() != file.size())
        throw HException(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    call.byteArray(reinterpret_cast<const unsigned char *>(bytes.constData()), uint32_t(bytes.size()));
}

// Writes the whole file beside its place and renames it over it; false when
// it cannot be made at all.
bool scriptOpenForWriting(AtomicFile &file)
{
    return file.open();
}

void scriptCommitOrThrow(AtomicFile &file, const QString &path)
{
    if (!file.commit())
        throw HException(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

} // namespace

void TargetInterface::defineScriptMethods(ESContext *context, ESObject *, ESObject *prototype)
{
    for (const TargetInterfaceScriptMethod &method : targetScriptMethods)
        defineScriptMethod(context, prototype, method.name, method.qualifiedName, method.argumentCount, 0,
                           method.id, method.helpText);
}

void TargetInterface::callScriptMethod(ESContext *context, ESObject *function, ESObject *, int argumentCount,
                                       ESValue *arguments)
{
    ScriptCall call(this, context, argumentCount, arguments);
    TargetInterfaceHelperFunctions *host = helperFunctions();
    switch (host->methodId(function)) {
    case Reset:
        reset(false, false);
        return call.undefined();
    case IsStopped:
        return call.boolean(isStopped());
    case Go:
        go();
        return call.undefined();
    case Stop:
        stop();
        return call.undefined();
    case PeekByte:
        return call.unsignedNumber(call.memory().peekByte(call.number(0)));
    case PokeByte:
        call.memory().pokeByte(call.number(0), uint8_t(call.number(1)));
        return;  // the call yields its first argument
    case PeekWord:
        return call.word(call.memory().peekWord(call.number(0)));
    case PokeWord:
        call.memory().pokeWord(call.number(0), call.number(1));
        return call.undefined();
    case PeekUint16:
        return call.unsignedNumber(call.memory().peekUint16(call.number(0)));
    case PokeUint16:
        call.memory().pokeUint16(call.number(0), uint16_t(call.number(1)));
        return call.undefined();
    case PeekUint32:
        return call.unsignedNumber(call.memory().peekUint32(call.number(0)));
    case PokeUint32:
        call.memory().pokeUint32(call.number(0), uint32_t(call.number(1)));
        return call.undefined();
    case PeekBytes:
        return scriptPeekValues<unsigned char>(
            call, this, "peekBytes",
            [](TargetMemoryInterface &mem, uint64_t address, uint32_t n, unsigned char *values) {
                return mem.readBlock(address, n, values);
            },
            [&](const unsigned char *values, uint32_t n) { call.byteArray(values, n); });
    case PokeBytes:
        return scriptPokeArray(
            call, [&](int *n) { return call.bytes(1, n); },
            [](TargetMemoryInterface &mem, uint64_t address, uint32_t n, const unsigned char *values) {
                mem.writeBlock(address, n, values);
            },
            [&](auto values) { host->freeByteArray(std::move(values)); });
    case PeekMultUint16:
        return scriptPeekValues<uint16_t>(
            call, this, "peekMultUint16",
            [](TargetMemoryInterface &mem, uint64_t address, uint32_t n, uint16_t *values) {
                return mem.readUint16s(address, n, values);
            },
            [&](const uint16_t *values, uint32_t n) { call.halfwordArray(values, n); });
    case PeekMultUint32:
        return scriptPeekValues<uint32_t>(
            call, this, "peekMultUint32",
            [](TargetMemoryInterface &mem, uint64_t address, uint32_t n, uint32_t *values) {
                return mem.readUint32s(address, n, values);
            },
            [&](const uint32_t *values, uint32_t n) { call.wordArray(values, n); });
    case PokeMultUint16:
        return scriptPokeArray(
            call, [&](int *n) { return call.halfwords(1, n); },
            [](TargetMemoryInterface &mem, uint64_t address, uint32_t n, const uint16_t *values) {
                mem.writeUint16s(address, n, values);
            },
            [&](auto values) { host->freeUint16Array(std::move(values)); });
    case PokeMultUint32:
        return scriptPokeArray(
            call, [&](int *n) { return call.words(1, n); },
            [](TargetMemoryInterface &mem, uint64_t address, uint32_t n, const uint32_t *values) {
                mem.writeUint32s(address, n, values);
            },
            [&](auto values) { host->freeUint32Array(std::move(values)); });
    case SetBytes:
        return scriptSetValues<unsigned char>(
            call, "setBytes", [](TargetMemoryInterface &mem, uint64_t address, uint32_t n, const unsigned char *values) {
                mem.writeBlock(address, n, values);
            });
    case SetMultUint16:
        return scriptSetValues<uint16_t>(
            call, "setMultUint16", [](TargetMemoryInterface &mem, uint64_t address, uint32_t n, const uint16_t *values) {
                mem.writeUint16s(address, n, values);
            });
    case SetMultUint32:
        return scriptSetValues<uint32_t>(
            call, "setMultUint32", [](TargetMemoryInterface &mem, uint64_t address, uint32_t n, const uint32_t *values) {
                mem.writeUint32s(address, n, values);
            });
    case EraseBytes: {
        TargetMemoryInterface &mem = call.memory();
        const uint64_t address = call.number(0);
        const uint32_t length = call.length(1);
        mem.beginErase();
        mem.eraseRange(address, length, nullptr, nullptr);
        mem.endErase();
        return call.undefined();
    }
    case Delay:
        QThread::usleep(uint32_t(call.length(0) * 1000u));
        return;
    case Message:
        host->message(call.text(0), 0);
        return;
    case Error: {
        const QString text = call.text(0);
        host->message(QStringLiteral("error: ") + text, 0);
        throw HException(text);
    }
    case ReadBinary:
        return scriptReadBinaryFile(call, expandMacros(call.text(0)));
    case WriteBinary: {
        const QString path = expandMacros(call.text(0));
        AtomicFile file(path);
        if (!scriptOpenForWriting(file))
            return call.undefined();
        int n = 0;
        auto bytes = call.bytes(1, &n);
        file.write(reinterpret_cast<const char *>(bytes.get()), n);
        host->freeByteArray(std::move(bytes));
        scriptCommitOrThrow(file, path);
        return call.undefined();
    }
    case SetDeviceTypeProperty:
        setDeviceType(call.text(0));
        return;
    case GetProjectProperty: {
        const QString value = projectProperty(call.text(0), true, QString());
        return value.isNull() ? call.undefined() : call.string(value);
    }
    case PeekBinary: {
        TargetMemoryInterface &mem = call.memory();
        const uint64_t address = call.number(0);
        const uint32_t length = call.length(1);
        const QString path = expandMacros(call.text(2));
        AtomicFile file(path);
        if (!scriptOpenForWriting(file))
            return call.undefined();
        call.readPieces(address, length, mem.maxReadChunk(), true, [&](const unsigned char *piece, uint32_t n, uint32_t) {
            return file.write(reinterpret_cast<const char *>(piece), n);
        });
        scriptCommitOrThrow(file, path);
        return;
    }
    case PokeBinary: {
        TargetMemoryInterface &mem = call.memory();
        const uint64_t address = call.number(0);
        const QString path = expandProjectMacros(call.text(1));
        QFile file(path);
        if (!openRegularFile(file, unboundedInputFileSize).isEmpty())
            return call.undefined();
        checkScriptLength("pokeBinary", uint64_t(file.size()));
        const QByteArray data = file.readAll();
        if (file.error() != QFileDevice::NoError || data.size() != file.size())
            throw HException(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        const auto *bytes = reinterpret_cast<const unsigned char *>(data.constData());
        uint32_t remaining = uint32_t(data.size());
        uint64_t at = address;
        while (remaining > 0) {
            const uint32_t chunk = chunkLength(remaining, mem.maxWriteChunk());
            remaining -= chunk;
            mem.writeChunk(at, chunk, bytes, remaining == 0);
            at += chunk;
            bytes += chunk;
        }
        return;
    }
    case GetTargetProperty:
    case SetTargetProperty: {
        const QString key = call.text(0);
        PropertyValueList values;
        propertyValues(values);
        for (PropertyValue *value : values) {
            if (!value->propertyClass() || value->propertyClass()->name() != key)
                continue;
            if (host->methodId(function) == SetTargetProperty) {
                value->setStringValue(call.text(1));
                return call.undefined();
            }
            return call.string(value->stringValue());
        }
        return call.undefined();
    }
    case Crc32: {
        const uint64_t address = call.number(0);
        const uint32_t length = call.length(1);
        uint32_t running = crc32Init();
        call.readPieces(address, length, TargetMemoryInterface::NoChunkLimit, false,
                        [&](const unsigned char *piece, uint32_t n, uint32_t) {
                            running = crc32Update(piece, n, running);
                            return true;
                        });
        return call.unsignedNumber(length == 0 ? 0 : crc32Final(running));
    }
    case ExpandMacro:
        return call.string(expandProjectMacros(call.text(0)));
    case FindByte:
    case FindNotByte: {
        const bool equal = host->methodId(function) == FindByte;
        const uint64_t address = call.number(0);
        const uint32_t length = call.length(1);
        const uint8_t byte = call.byte(2);
        uint32_t found = length;
        call.readPieces(address, length, TargetMemoryInterface::NoChunkLimit, false,
                        [&](const unsigned char *piece, uint32_t n, uint32_t offset) {
                            for (uint32_t i = 0; i < n; ++i)
                                if ((piece[i] == byte) == equal) {
                                    found = offset + i;
                                    return false;
                                }
                            return true;
                        });
        return call.unsignedNumber(found);
    }
    case UnsignedToString: {
        const uint64_t value = call.number(0);
        const uint64_t base = call.count() == 2 ? uint32_t(call.number(1)) : 16;
        return call.string(scriptUnsignedText(value, base));
    }
    case StringToUnsigned: {
        const QString text = call.text(0);
        const uint64_t base = call.count() == 2 ? uint32_t(call.number(1)) : 16;
        return call.word(scriptUnsignedFromText(text, base));
    }
    case UnsignedOp: {
        const QString op = call.text(0);
        return call.word(scriptUnsignedOperation(op, call.number(1), call.number(2)));
    }
    default:
        return;
    }
}
