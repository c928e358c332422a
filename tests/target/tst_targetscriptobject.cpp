// The "TargetInterface" script object: its published method table, and every
// method called from scripts on a fake target in both byte orders and with
// words of 4 and 8 bytes (peeks and pokes, arrays, fills, erase, messages
// and errors, files, properties, checksums, searches and number utilities).

#include "faketarget.h"
#include "loadfiletestutil.h"
#include "scriptinghost.h"

#include "settings/macros/macrotable.h"
#include "support/digests.h"
#include "target/targetinterfacepropertyvalue.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Records how each method is published before publishing it.
class PublishingHost : public ScriptingHost
{
public:
    using ScriptingHost::ScriptingHost;
    struct Row
    {
        QString name, qualifiedName, help;
        int argumentCount, flags, id;
    };
    std::vector<Row> published;

    // Notes the arguments and passes them on unchanged. Without the call to the base class the
    // table could be checked, but the scripts in the other tests would find no methods.
    void defineMethod(ESContext *context, ESObject *object, const char *name, const char *qualifiedName,
                      int argumentCount, int flags, int id, const char *helpText) override
    {
        // Row lists its three texts first and then argumentCount, flags and id, an order that
        // differs from the parameters. A swap among the three ints would still compile and show up
        // as failures in methodTable().
        published.push_back({QString::fromUtf8(name), QString::fromUtf8(qualifiedName), QString::fromUtf8(helpText),
                             argumentCount, flags, id});
        ScriptingHost::defineMethod(context, object, name, qualifiedName, argumentCount, flags, id, helpText);
    }
};

// Everything one test needs, made afresh in each run of a test slot so that memory written by one
// script can't reach the next row. The member order counts: the host is given the address of
// macros, and the target that of the host, so each has to be declared after what it uses.
struct Bench
{
    MacroTable macros;
    PublishingHost host{&macros};
    FakeTarget target;

    // A byteOrder of 0 is little endian and 1 big endian, as the rows of methods_data use them;
    // wordSize is in bytes.
    Bench(int byteOrder, int wordSize) : target(&host, byteOrder, wordSize)
    {
        // The two objects refer to each other. The target takes the host in its constructor, so
        // the host learns of its target here, once both exist.
        host.target = &target;
        target.flash.store(0x100, QByteArray::fromHex("0102030405060708090a0b0c0d0e0f10"));
        // The eight bytes that methods() reads back after each script. The count is given to the
        // constructor since a literal of NULs would end at its first character.
        target.flash.store(0x200, QByteArray(8, '\0'));
        target.flash.store(0x300, QByteArray(16, '\x77'));
    }
    QString value(const QString &script) { return host.valueOf(script); }
};

} // namespace

class TestTargetScriptObject : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The forty methods in publishing order with their ids, argument counts
    // and help texts.
    void methodTable_data()
    {
        // Position is the index in publishing order and differs from the id in four rows: stop is
        // at 2 with id 3, go at 3 with id 2, peekUint32 at 10 with id 11 and pokeUint32 at 11 with
        // id 10.
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("argumentCount");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("help");
        QTest::newRow("reset") << 0 << "reset" << 0 << 0
            << "<b>TargetInterface.reset()</b> resets the target, optionally executes the reset script and lets the target run. ";
        QTest::newRow("isStopped") << 1 << "isStopped" << 0 << 1
            << "<b>TargetInterface.isStopped()</b> returns true if the target is stopped.";
        QTest::newRow("stop") << 2 << "stop" << 0 << 3
            << "<b>TargetInterface.stop()</b> stops the target.";
        QTest::newRow("go") << 3 << "go" << 0 << 2
            << "<b>TargetInterface.go()</b> allows the target to run.";
        QTest::newRow("peekByte") << 4 << "peekByte" << 1 << 4
            << "<b>TargetInterface.peekByte(address)</b> reads a byte of target memory from address and returns it.";
        QTest::newRow("pokeByte") << 5 << "pokeByte" << 2 << 5
            << "<b>TargetInterface.pokeByte(address, data)</b> writes the byte data to address in target memory.";
        QTest::newRow("peekWord") << 6 << "peekWord" << 1 << 6
            << "<b>TargetInterface.peekWord(address)</b> reads a word as an unsigned integer from target memory from address and returns it.";
        QTest::newRow("pokeWord") << 7 << "pokeWord" << 2 << 7
            << "<b>TargetInterface.pokeWord(address, data)</b> writes data as a word value to address in target memory.";
        QTest::newRow("peekUint16") << 8 << "peekUint16" << 1 << 8
            << "<b>TargetInterface.peekUint16(address)</b> reads a 16-bit unsigned integer from target memory from address and returns it.";
        QTest::newRow("pokeUint16") << 9 << "pokeUint16" << 2 << 9
            << "<b>TargetInterface.pokeUint16(address, data)</b> writes data as a 16-bit value to address in target memory.";
        QTest::newRow("peekUint32") << 10 << "peekUint32" << 1 << 11
            << "<b>TargetInterface.peekUint32(address)</b> reads a 32-bit unsigned integer from target memory from address and returns it.";
        QTest::newRow("pokeUint32") << 11 << "pokeUint32" << 2 << 10
            << "<b>TargetInterface.pokeUint32(address, data)</b> writes data as a 32-bit value to address in target memory.";
        QTest::newRow("peekBytes") << 12 << "peekBytes" << 2 << 12
            << "<b>TargetInterface.peekBytes(address, length)</b> reads a block of bytes from target memory starting at address for length bytes and returns the result as an array containing the bytes read.";
        QTest::newRow("pokeBytes") << 13 << "pokeBytes" << 3 << 13
            << "<b>TargetInterface.pokeBytes(address, data)</b> writes the array data containing 8-bit data to target memory at address.";
        QTest::newRow("peekMultUint16") << 14 << "peekMultUint16" << 2 << 14
            << "<b>TargetInterface.peekMultUint16(address, length)</b> reads length unsigned 16-bit integers from target memory starting at address and returns them as an array.";
        QTest::newRow("pokeMultUint16") << 15 << "pokeMultUint16" << 2 << 15
            << "<b>TargetInterface.pokeMultUint16(address, data)</b> writes the array data containing 16-bit data to target memory at address.";
        QTest::newRow("peekMultUint32") << 16 << "peekMultUint32" << 2 << 16
            << "<b>TargetInterface.peekMultUint32(address, length)</b> reads length unsigned 32-bit integers from target memory starting at address and returns them as an array.";
        QTest::newRow("pokeMultUint32") << 17 << "pokeMultUint32" << 2 << 17
            << "<b>TargetInterface.pokeMultUint32(address, data)</b> writes the array data containing 32-bit data to target memory at address.";
        QTest::newRow("setBytes") << 18 << "setBytes" << 3 << 18
            << "<b>TargetInterface.setBytes(address, value, length)</b> writes length unsigned 8-bit integers of value to target memory at address.";
        QTest::newRow("setMultUint16") << 19 << "setMultUint16" << 3 << 19
            << "<b>TargetInterface.setMultUint16(address, value, length)</b> writes length unsigned 16-bit integers of value to target memory at address.";
        QTest::newRow("setMultUint32") << 20 << "setMultUint32" << 3 << 20
            << "<b>TargetInterface.setMultUint32(address, value, length)</b> writes length unsigned 32-bit integers of value to target memory at address.";
        QTest::newRow("eraseBytes") << 21 << "eraseBytes" << 2 << 21
            << "<b>TargetInterface.eraseBytes(address,length)</b> erases a length block of target memory starting at address.";
        QTest::newRow("delay") << 22 << "delay" << 1 << 22
            << "<b>TargetInterface.delay(ms)</b> waits for ms milliseconds";
        QTest::newRow("message") << 23 << "message" << 1 << 23
            << "<b>TargetInterface.message(message)</b> outputs a target interface message to the target log.";
        QTest::newRow("error") << 24 << "error" << 1 << 24
            << "<b>TargetInterface.error(message)</b> terminates execution of the script and outputs a target interface error message to the target log.";
        QTest::newRow("readBinary") << 25 << "readBinary" << 1 << 25
            << "<b>TargetInterface.readBinary(filename)</b> reads a block of bytes from filename and returns them in an array.";
        QTest::newRow("writeBinary") << 26 << "writeBinary" << 2 << 26
            << "<b>TargetInterface.writeBinary(array, filename)</b> write the bytes in array to filename.";
        QTest::newRow("setDeviceTypeProperty") << 27 << "setDeviceTypeProperty" << 1 << 27
            << "<b>TargetInterface.setDeviceTypeProperty(type)</b> sets the target interface's Device Type property string to type. This would typically be used by a Connect Script to override the default Device Type property and provide a custom description of the connected target.";
        QTest::newRow("getProjectProperty") << 28 << "getProjectProperty" << 1 << 28
            << "<b>TargetInterface.getProjectProperty(savename)</b> returns the value of the savename project property.";
        QTest::newRow("peekBinary") << 29 << "peekBinary" << 3 << 29
            << "<b>TargetInterface.peekBinary(address, length, filename)</b> reads a block of bytes from target memory starting at address for length bytes and writes them to filename.";
        QTest::newRow("pokeBinary") << 30 << "pokeBinary" << 2 << 30
            << "<b>TargetInterface.pokeBinary(address, filename)</b> reads a block of bytes from filename and writes them to target memory starting at address.";
        QTest::newRow("getTargetProperty") << 31 << "getTargetProperty" << 1 << 31
            << "<b>TargetInterface.getTargetProperty(savename)</b> returns the value of the savename target property.";
        QTest::newRow("setTargetProperty") << 32 << "setTargetProperty" << 2 << 32
            << "<b>TargetInterface.setTargetProperty(savename)</b> set the value of the savename target property.";
        QTest::newRow("crc32") << 33 << "crc32" << 2 << 33
            << "<b>TargetInterface.crc32(address, length)</b> reads a block of bytes from target memory starting at address for length bytes, generates a crc32 on the block of bytes and returns it.";
        QTest::newRow("expandMacro") << 34 << "expandMacro" << 1 << 34
            << "<b>TargetInterface.expandMacro(string)</b> returns the string with macros expanded.";
        QTest::newRow("findByte") << 35 << "findByte" << 3 << 35
            << "<b>TargetInterface.findByte(address, length, byte)</b> returns the index of the byte in the specified target memory range.";
        QTest::newRow("findNotByte") << 36 << "findNotByte" << 3 << 36
            << "<b>TargetInterface.findNotByte(address, length, byte)</b> returns the index of the byte that isn't in the specified target memory range.";
        QTest::newRow("unsignedToString") << 37 << "unsignedToString" << 2 << 37
            << "<b>TargetInterface.unsignedToString(number, base=16)</b> returns the number as a base formatted string.";
        QTest::newRow("stringToUnsigned") << 38 << "stringToUnsigned" << 2 << 38
            << "<b>TargetInterface.stringToUnsigned(string, base=16)</b> returns the C style numeric string as a number.";
        QTest::newRow("unsignedOp") << 39 << "unsignedOp" << 3 << 39
            << "<b>TargetInterface.unsignedOp(op, number1, number2)</b> returns number1 op number2, op can be +,-,*,//,%,&amp;,|,^,&lt;&lt;,&gt;&gt;";
    }
    void methodTable()
    {
        QFETCH(int, position);
        QFETCH(QString, name);
        QFETCH(int, argumentCount);
        QFETCH(int, id);
        QFETCH(QString, help);
        Bench bench(0, 4);
        bench.host.context();
        // Checked before at() so that a missing method is reported as a wrong count, not as an
        // exception from a position past the end. A new method changes this number as well as the
        // table.
        QCOMPARE(int(bench.host.published.size()), 40);
        const PublishingHost::Row &row = bench.host.published.at(size_t(position));
        QCOMPARE(row.name, name);
        QCOMPARE(row.qualifiedName, QStringLiteral("TargetInterface.prototype.") + name);
        QCOMPARE(row.argumentCount, argumentCount);
        QCOMPARE(row.flags, 0);
        QCOMPARE(row.id, id);
        QCOMPARE(row.help, help);
        // Published methods carry their help and their full name.
        QCOMPARE(bench.value(QStringLiteral("TargetInterface.%1.help").arg(name)), help);
    }

    // Each method from a script: the script's value, and the eight bytes at
    // 0x200 afterwards (which start as zeros). Memory holds 01 02 ... 10 at
    // 0x100 and sixteen 0x77 at 0x300.
    void methods_data()
    {
        QTest::addColumn<int>("byteOrder");
        QTest::addColumn<int>("wordSize");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("value");
        // Holds hex text, not raw bytes. methods() compares it with toHex(), which gives
        // lower-case digits, so "ab" matches and "AB" would not.
        QTest::addColumn<QByteArray>("memory");
        const QByteArray zeros("0000000000000000");
        // Adds one script as two rows, little and big endian, for a single word size. The word
        // size goes into the row name, so the same tag can be used for 4 and for 8 without a
        // clash.
        const auto both = [&](const char *tag, int wordSize, const QString &script, const QString &little,
                              const QString &big, const QByteArray &littleMemory, const QByteArray &bigMemory) {
            // addRow formats like printf. The tag goes in as an argument, so a tag holding a
            // percent sign, such as the remainder operation's, is printed as it is.
            QTest::addRow("%s little %d", tag, wordSize) << 0 << wordSize << script << little << littleMemory;
            QTest::addRow("%s big %d", tag, wordSize) << 1 << wordSize << script << big << bigMemory;
        };
        // For scripts whose outcome depends on neither byte order nor word size: four rows with a
        // single expected value.
        const auto same = [&](const char *tag, const QString &script, const QString &value, const QByteArray &memory) {
            for (int wordSize : {4, 8})
                both(tag, wordSize, script, value, value, memory, memory);
        };
        // Run control.
        same("reset", "TargetInterface.reset()", "undefined", zeros);
        same("isStopped", "TargetInterface.isStopped()", "true", zeros);
        same("go", "TargetInterface.go()", "undefined", zeros);
        same("stop", "TargetInterface.stop()", "undefined", zeros);
        // Peeks and pokes.
        same("peekByte", "TargetInterface.peekByte(0x101)", "2", zeros);
        // The value is cut to its low byte, 0x1AB to 0xAB, and the result is the address, 0x201 or
        // 513. The zeros on both sides show that one byte was written.
        same("pokeByte yields its first argument", "TargetInterface.pokeByte(0x201, 0x1AB)", "513",
             "00ab000000000000");
        // The bytes at 0x100 are 01 02: little endian makes 0x0201, which is 513, and big endian
        // 0x0102, which is 258.
        both("peekUint16", 4, "TargetInterface.peekUint16(0x100)", "513", "258", zeros, zeros);
        both("pokeUint16", 4, "TargetInterface.pokeUint16(0x200, 0x1234)", "undefined", "undefined",
             "3412000000000000", "1234000000000000");
        both("peekUint32", 4, "TargetInterface.peekUint32(0x100)", "67305985", "16909060", zeros, zeros);
        both("pokeUint32", 4, "TargetInterface.pokeUint32(0x200, 0x12345678)", "undefined", "undefined",
             "7856341200000000", "1234567800000000");
        both("peekWord", 4, "TargetInterface.peekWord(0x100)", "67305985", "16909060", zeros, zeros);
        // A word of 8 bytes comes back as an array of bytes, since a script number is exact only
        // up to 2 to the power 53. The bytes are in memory order, which is why both byte orders
        // give the same text.
        both("peekWord", 8, "TargetInterface.peekWord(0x100)", "1,2,3,4,5,6,7,8", "1,2,3,4,5,6,7,8", zeros, zeros);
        both("pokeWord", 4, "TargetInterface.pokeWord(0x200, 0x12345678)", "undefined", "undefined",
             "7856341200000000", "1234567800000000");
        // The number is widened to 64 bits before it is written. Little endian leaves the four
        // zero bytes at the end, big endian at the start.
        both("pokeWord", 8, "TargetInterface.pokeWord(0x200, 0x12345678)", "undefined", "undefined",
             "7856341200000000", "0000000012345678");
        both("pokeWord of an array", 8, "TargetInterface.pokeWord(0x200, [1, 2, 3, 4, 5, 6, 7, 8])", "undefined",
             "undefined", "0102030405060708", "0102030405060708");
        // An array given as an address is read in the target's byte order. Little endian makes [1,
        // 3] the address 0x301, where 0x77 is stored (119); big endian makes it 0x103, which holds
        // 4.
        both("address as an array", 4, "TargetInterface.peekByte([1, 3])", "119", "4", zeros, zeros);
        // Arrays, fills and erase.
        same("peekBytes", "TargetInterface.peekBytes(0x100, 4)", "1,2,3,4", zeros);
        // No bytes is a valid request and gives an empty array. The row asks for its length
        // because the text of an empty array would itself be empty.
        same("peekBytes of none", "TargetInterface.peekBytes(0x100, 0).length", "0", zeros);
        same("pokeBytes", "TargetInterface.pokeBytes(0x200, [1, 2, 0x1FF])", "undefined", "0102ff0000000000");
        both("peekMultUint16", 4, "TargetInterface.peekMultUint16(0x100, 2)", "513,1027", "258,772", zeros, zeros);
        both("pokeMultUint16", 4, "TargetInterface.pokeMultUint16(0x200, [0x1234, 0x5678])", "undefined",
             "undefined", "3412785600000000", "1234567800000000");
        // The length counts elements, not bytes. The second one starts at 0x104: 05 06 07 08 is
        // 134678021 in little endian and 84281096 in big endian.
        both("peekMultUint32", 4, "TargetInterface.peekMultUint32(0x100, 2)", "67305985,134678021",
             "16909060,84281096", zeros, zeros);
        both("pokeMultUint32", 4, "TargetInterface.pokeMultUint32(0x200, [0x01020304, 5])", "undefined",
             "undefined", "0403020105000000", "0102030400000005");
        same("setBytes", "TargetInterface.setBytes(0x201, 0x1AB, 3)", "undefined", "00ababab00000000");
        // The value is cut to 16 bits, 0x51234 to 0x1234, and the length of 2 counts elements, so
        // four bytes change and the last four stay zero.
        both("setMultUint16", 4, "TargetInterface.setMultUint16(0x200, 0x51234, 2)", "undefined", "undefined",
             "3412341200000000", "1234123400000000");
        both("setMultUint32", 4, "TargetInterface.setMultUint32(0x200, 0x11223344, 2)", "undefined", "undefined",
             "4433221144332211", "1122334411223344");
        // Four bytes are asked for but all eight read ff, because the fake flash erases whole
        // blocks; sideEffects_data() shows a request for 16 bytes widened to 4096.
        same("eraseBytes", "TargetInterface.eraseBytes(0x200, 4)", "undefined", "ffffffffffffffff");
        same("delay yields its argument", "TargetInterface.delay(1)", "1", zeros);
        // Checksums and searches.
        same("crc32", "TargetInterface.crc32(0x100, 16)",
             QString::number(crc32(QByteArray::fromHex("0102030405060708090a0b0c0d0e0f10").constData(), 16)), zeros);
        // A checksum over no bytes is 0. The row above takes its expected number from the
        // project's crc32 function, as unsigned decimal text, so it checks agreement with that
        // function.
        same("crc32 of nothing", "TargetInterface.crc32(0x100, 0)", "0", zeros);
        same("findByte", "TargetInterface.findByte(0x100, 16, 5)", "4", zeros);
        // A search that finds nothing returns the length of the range, one past its last offset. A
        // script has to compare with the length, not with -1.
        same("findByte not found", "TargetInterface.findByte(0x100, 16, 0x99)", "16", zeros);
        same("findNotByte", "TargetInterface.findNotByte(0x300, 16, 0x77)", "16", zeros);
        same("findNotByte found", "TargetInterface.findNotByte(0x2FE, 16, 0x77)", "0", zeros);
        // Number utilities.
        same("unsignedToString", "TargetInterface.unsignedToString(255)", "ff", zeros);
        same("unsignedToString base 10", "TargetInterface.unsignedToString(255, 10)", "255", zeros);
        // A base is used if exactly two arguments are given. With three, the 10 is ignored and 255
        // is shown in the default base 16.
        same("unsignedToString three arguments", "TargetInterface.unsignedToString(255, 10, 1)", "ff", zeros);
        same("unsignedToString base 2", "TargetInterface.unsignedToString(5, 2)", "101", zeros);
        // All 64 bits set, passed as an array because a script number can't hold 2 to the power 64
        // minus 1 exactly. The full value is used even with words of 4 bytes.
        same("unsignedToString of 64 bits", "TargetInterface.unsignedToString([255, 255, 255, 255, 255, 255, 255, 255], 36)",
             "3w5e11264sgsf", zeros);
        same("unsignedToString base 1", "TargetInterface.unsignedToString(5, 1)", "exception: base 1 is outside 2 to 36",
             zeros);
        same("unsignedToString base 37", "TargetInterface.unsignedToString(5, 37)",
             "exception: base 37 is outside 2 to 36", zeros);
        both("stringToUnsigned", 4, "TargetInterface.stringToUnsigned('0x1F')", "31", "31", zeros, zeros);
        // The result has the width of a target word. With 8 bytes it is an array in the target's
        // byte order, so 31 stands first in little endian and last in big endian.
        both("stringToUnsigned", 8, "TargetInterface.stringToUnsigned('0x1F')", "31,0,0,0,0,0,0,0",
             "0,0,0,0,0,0,0,31", zeros, zeros);
        both("stringToUnsigned base 8", 4, "TargetInterface.stringToUnsigned('17', 8)", "15", "15", zeros, zeros);
        both("stringToUnsigned of no number", 4, "TargetInterface.stringToUnsigned('zz')", "0", "0", zeros, zeros);
        both("stringToUnsigned of no number", 8, "TargetInterface.stringToUnsigned('zz')", "0,0,0,0,0,0,0,0",
             "0,0,0,0,0,0,0,0", zeros, zeros);
        // Base 0 is refused, although C's strtoul would take it as a request to detect the base
        // from the prefix.
        same("stringToUnsigned base 0", "TargetInterface.stringToUnsigned('1', 0)",
             "exception: base 0 is outside 2 to 36", zeros);
        // The shift count is reduced, not taken as it is: 65 leaves 1 whether divided by 32 or by
        // 64, and 1 shifted by 1 is 2. The right shift below does the same with 68, which leaves
        // 4: 256 becomes 16.
        both("unsignedOp shift", 4, "TargetInterface.unsignedOp('<<', 1, 65)", "2", "2", zeros, zeros);
        // Arithmetic wraps at the width of the target word: 0 minus 1 is 4294967295 with 4 bytes
        // and eight times 255 with 8.
        both("unsignedOp wraps", 4, "TargetInterface.unsignedOp('-', 0, 1)", "4294967295", "4294967295", zeros,
             zeros);
        both("unsignedOp wraps", 8, "TargetInterface.unsignedOp('-', 0, 1)", "255,255,255,255,255,255,255,255",
             "255,255,255,255,255,255,255,255", zeros, zeros);
        // Each pair is the argument text and the result. They run with words of 4 bytes, where
        // results come back as plain numbers and 0xFFFFFFFF plus 1 wraps to 0.
        const char *operations[][2] = {{"'+', 0xFFFFFFFF, 1", "0"}, {"'*', 3, 5", "15"}, {"'//', 7, 2", "3"},
                                       {"'%', 7, 2", "1"},          {"'&', 12, 10", "8"}, {"'|', 12, 10", "14"},
                                       {"'^', 12, 10", "6"},        {"'>>', 256, 68", "16"}};
        // The argument text doubles as the tag. arg() replaces %1 in the template and doesn't scan
        // the inserted text, so the '%' operator survives.
        for (const auto &operation : operations)
            both(operation[0], 4, QStringLiteral("TargetInterface.unsignedOp(%1)").arg(QLatin1String(operation[0])),
                 QLatin1String(operation[1]), QLatin1String(operation[1]), zeros, zeros);
        same("unsignedOp division by zero", "TargetInterface.unsignedOp('//', 7, 0)", "exception: division by zero",
             zeros);
        same("unsignedOp remainder by zero", "TargetInterface.unsignedOp('%', 7, 0)", "exception: division by zero",
             zeros);
        same("unsignedOp unknown", "TargetInterface.unsignedOp('**', 7, 2)", "exception: unknown operator **", zeros);
        // Lengths a script may not ask for.
        same("peekBytes too long", "TargetInterface.peekBytes(0, 0x2000000)",
             "exception: peekBytes: length 33554432 is above the limit of 16777216", zeros);
        // The limit, 16777216 or 2 to the power 24, applies to the length as passed, in elements.
        // In bytes this length would be four times as large and no longer fit in 32 bits.
        same("setMultUint32 too long", "TargetInterface.setMultUint32(0, 1, 0xFFFFFFFF)",
             "exception: setMultUint32: length 4294967295 is above the limit of 16777216", zeros);
        // Properties and macros.
        same("unknown target property", "TargetInterface.getTargetProperty('Nothing')", "undefined", zeros);
        same("project property without project", "TargetInterface.getProjectProperty('x')", "undefined", zeros);
        same("expandMacro", "TargetInterface.expandMacro('a$(Where)b')", "a/tmp/placeb", zeros);
        same("message yields its argument", "TargetInterface.message('hi')", "hi", zeros);
        same("error ends the script", "TargetInterface.error('boom'); 5", "exception: boom", zeros);
    }
    void methods()
    {
        QFETCH(int, byteOrder);
        QFETCH(int, wordSize);
        QFETCH(QString, script);
        QFETCH(QString, value);
        QFETCH(QByteArray, memory);
        Bench bench(byteOrder, wordSize);
        bench.macros.setGlobalMacro(QStringLiteral("Where"), QStringLiteral("/tmp/place"));
        QCOMPARE(bench.value(script), value);
        // Memory is read straight from the fake flash after the script, not through another script
        // method, so a fault in a peek can't hide one in a poke.
        QCOMPARE(bench.target.flash.load(0x200, 8).toHex(), memory);
    }

    // What the methods ask of the target and the host besides memory.
    void sideEffects_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("host");
        QTest::addColumn<QStringList>("memory");
        QTest::newRow("reset") << "TargetInterface.reset()" << QStringList{"reset 0 0"} << QStringList()
                               << QStringList();
        QTest::newRow("go and stop") << "TargetInterface.go(); TargetInterface.stop()" << QStringList{"go", "stop"}
                                     << QStringList() << QStringList();
        QTest::newRow("message") << "TargetInterface.message('hi')" << QStringList() << QStringList{"message hi 0"}
                                 << QStringList();
        // The message after the error isn't in the expected host calls, so error() stops the
        // script at once. Its own text reaches the host with "error: " in front.
        QTest::newRow("error") << "TargetInterface.error('boom'); TargetInterface.message('after')" << QStringList()
                               << QStringList{"message error: boom 0"} << QStringList();
        // The erase is framed by beginErase and endErase, and the fake records both the range
        // asked for and the block it became: 16 bytes at 0x1000 widen to 4096.
        QTest::newRow("eraseBytes") << "TargetInterface.eraseBytes(0x1000, 16)" << QStringList() << QStringList()
                                    << QStringList{"beginErase", "erase 0x1000 16 -> 0x1000 4096", "endErase"};
    }
    void sideEffects()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, events);
        QFETCH(QStringList, host);
        QFETCH(QStringList, memory);
        Bench bench(0, 4);
        bench.host.valueOf(script);
        QCOMPARE(bench.target.events, events);
        QCOMPARE(bench.host.calls, host);
        // Rows that don't touch memory expect an empty list, which works because the store() calls
        // in Bench aren't recorded here.
        QCOMPARE(bench.target.flash.calls, memory);
    }

    // The target's own properties: Connection read and set by key, the
    // device type set by its method.
    void targetProperties()
    {
        Bench bench(0, 4);
        bench.target.setConnection(QStringLiteral("USB"));
        QCOMPARE(bench.value(QStringLiteral("TargetInterface.getTargetProperty('Connection')")), QStringLiteral("USB"));
        QCOMPARE(bench.value(QStringLiteral("TargetInterface.setTargetProperty('Connection', 'TCP')")),
                 QStringLiteral("undefined"));
        QCOMPARE(bench.target.connection(), QStringLiteral("TCP"));
        // Unlike setTargetProperty, this method returns its argument, so the value object is
        // checked as well to show that the type was stored.
        QCOMPARE(bench.value(QStringLiteral("TargetInterface.setDeviceTypeProperty('Chip X')")),
                 QStringLiteral("Chip X"));
        QCOMPARE(bench.target.deviceTypeValue()->stringValue(), QStringLiteral("Chip X"));
    }

    // Methods that reach memory refuse a target without it; the number
    // utilities work without it.
    void withoutMemory_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("value");
        // At least one method for each way of using memory: peeks, pokes, fills, erase, checksum,
        // search and file transfer. All have to give the same exception.
        for (const char *script : {"peekByte(0)", "pokeUint32(0, 1)", "peekBytes(0, 4)", "pokeMultUint16(0, [1])",
                                   "setBytes(0, 1, 4)", "eraseBytes(0, 4)", "crc32(0, 4)", "findByte(0, 4, 1)",
                                   "peekWord(0)", "peekBinary(0, 4, '/tmp/x')"})
            QTest::newRow(script) << QStringLiteral("TargetInterface.") + QLatin1String(script)
                                  << "exception: no target memory";
        QTest::newRow("unsignedOp") << "TargetInterface.unsignedOp('+', 1, 2)" << "3";
        QTest::newRow("stringToUnsigned") << "TargetInterface.stringToUnsigned('10')" << "16";
    }
    void withoutMemory()
    {
        QFETCH(QString, script);
        QFETCH(QString, value);
        Bench bench(0, 4);
        bench.target.hasMemory = false;
        QCOMPARE(bench.value(script), value);
    }

    // The file methods expand macros in the path; writes replace the file
    // whole; a file that cannot be opened gives undefined; a failed write
    // is an error.
    void files()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Bench bench(0, 4);
        bench.macros.setGlobalMacro(QStringLiteral("Dir"), dir.path());
        QCOMPARE(bench.value(QStringLiteral("TargetInterface.writeBinary('$(Dir)/a.bin', [65, 66, 67, 0x144])")),
                 QStringLiteral("undefined"));
        QCOMPARE(readTestFile(dir.filePath(QStringLiteral("a.bin"))), QByteArray("ABCD"));
        QCOMPARE(bench.value(QStringLiteral("TargetInterface.readBinary('$(Dir)/a.bin')")),
                 QStringLiteral("65,66,67,68"));
        QCOMPARE(bench.value(QStringLiteral("TargetInterface.pokeBinary(0x201, '$(Dir)/a.bin')")),
                 QStringLiteral("513"));
        // The length of 6 is explicit because the expected bytes begin with a NUL, at which a
        // plain literal would end. The NULs at both ends show that nothing beside the four bytes
        // changed.
        QCOMPARE(bench.target.flash.load(0x200, 6), QByteArray("\0ABCD\0", 6));
        // filter() picks the calls that contain the word, so other recorded calls don't matter.
        // The four bytes go out as a single chunk marked as the last.
        QCOMPARE(bench.target.flash.calls.filter(QStringLiteral("writeChunk")), QStringList{"writeChunk 0x201 4 last"});
        QCOMPARE(bench.value(QStringLiteral("TargetInterface.peekBinary(0x100, 5, '$(Dir)/b.bin')")),
                 QStringLiteral("256"));
        QCOMPARE(readTestFile(dir.filePath(QStringLiteral("b.bin"))), QByteArray::fromHex("0102030405"));
        QCOMPARE(bench.target.flash.calls.filter(QStringLiteral("readChunk")).last(),
                 QStringLiteral("readChunk 0x100 5"));
        // A directory where a file should be: undefined, nothing written.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("d")));
        // A directory can't be opened as a file for these calls, and "none" was never created.
        // Failing to open gives undefined, where a failed write gives an exception.
        for (const char *script : {"readBinary('$(Dir)/d')", "writeBinary('$(Dir)/d', [1])",
                                   "peekBinary(0x100, 2, '$(Dir)/d')", "pokeBinary(0x100, '$(Dir)/none')"})
            QCOMPARE(bench.value(QStringLiteral("TargetInterface.") + QLatin1String(script)),
                     QStringLiteral("undefined"));
        // /dev/full opens normally and then fails writes for lack of space, so this reaches the
        // write error and not the open error. left(27) cuts the text after "/de", which leaves the
        // rest of the message unchecked.
        QCOMPARE(bench.value(QStringLiteral("TargetInterface.writeBinary('/dev/full', [1, 2])")).left(27),
                 QStringLiteral("exception: cannot write /de"));
    }

    // peekBinary reads in the memory's read chunks.
    void peekBinaryChunks()
    {
        QTemporaryDir dir;
        Bench bench(0, 4);
        // With at most 4 bytes per chunk, 10 bytes take three reads of 4, 4 and 2, each starting
        // where the one before ended.
        bench.target.flash.chunkLimit = 4;
        const QString path = dir.filePath(QStringLiteral("c.bin"));
        bench.value(QStringLiteral("TargetInterface.peekBinary(0x100, 10, '%1')").arg(path));
        // The parentheses keep the commas in the braces from splitting the macro's arguments.
        // Comparing the whole list also rules out further recorded calls.
        QCOMPARE(bench.target.flash.calls,
                 (QStringList{"readChunk 0x100 4", "readChunk 0x104 4", "readChunk 0x108 2"}));
        QCOMPARE(readTestFile(path), QByteArray::fromHex("0102030405060708090a"));
    }
};

QTEST_GUILESS_MAIN(TestTargetScriptObject)
#include "tst_targetscriptobject.moc"
