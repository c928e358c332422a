// The script host objects BinaryFile, ElfFile, QNSys and Debug: their method
// tables as specified, their results and edge cases, and the real tools as
// oracles (gcc builds the ELF fixture, objcopy and nm read it, python3's
// crcmod computes CRC-32s).

#include "debugger/symbolic/elfdwarffile.h"
#include "debugger/symbolic/elfdwarfobjectfileinterface.h"
#include "mainwindow/product/script/binaryfileesclass.h"
#include "mainwindow/product/script/debugscriptobject.h"
#include "mainwindow/product/script/elffileesclass.h"
#include "mainwindow/product/script/qnsysesclass.h"
#include "mainwindow/product/script/wscriptesclass.h"
#include "script/escontext.h"
#include "script/esobject.h"
#include "support/hexception.h"
#include "support/path.h"
#include "tests/crcoracle.h"
#include "tests/scripthost/methodtable.h"
#include "tests/testrequire.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>
#include <thread>

namespace {

QString run(ESContext *context, const QString &source)
{
    try {
        const ESCompletion completion = context->evaluate(QString(), source);
        ESValue value = completion.value;
        if (completion.type == ESCompletion::Throw && value.isObject())
            return QStringLiteral("Error: ")
                   + context->toString(methodtable::propertyOf(context, value.objectValue(), QStringLiteral("message")));
        return context->toString(value);
    } catch (const HException &failure) {
        return QStringLiteral("HException: ") + failure.text();
    }
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString scriptString(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// Runs a tool; its standard output, or a null text when it failed.
QString tool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    QString output = QLatin1String("");  // not null: the tool ran
    output += QString::fromLocal8Bit(process.readAllStandardOutput());
    return output;
}

// A host for Debug with an output file and without a session.
class OutputFileHost : public DebugScriptHost
{
public:
    explicit OutputFileHost(const QString &path) : m_path(path) {}
    SymbolicDebuggerInterface *scriptDebugger() override { return nullptr; }
    ObjectFileInterface *openActiveObjectFile() override
    {
        if (m_path.isEmpty())
            return nullptr;
        m_file = std::make_unique<ElfDwarfFile>(Path(m_path));
        m_file->load(false, 0, false, false, false, 0);
        m_view = std::make_unique<ElfDwarfObjectFileInterface>(m_file.get());
        ++opened;
        return m_view.get();
    }
    void closeObjectFile(ObjectFileInterface *file) override
    {
        QCOMPARE(file, static_cast<ObjectFileInterface *>(m_view.get()));
        ++closed;
    }
    int opened = 0, closed = 0;

private:
    QString m_path;
    std::unique_ptr<ElfDwarfFile> m_file;
    std::unique_ptr<ElfDwarfObjectFileInterface> m_view;
};

const char fixtureSource[] =
    "const unsigned table[4] = {0x11223344u, 0x55667788u, 0x99aabbccu, 0xddeeff00u};\n"
    "int global = 5;\n"
    "int zeroed[256];\n"
    "int main(void) { return global + zeroed[3] + (int)table[1]; }\n";

const testrequire::Program fixtureTools[] = {
    {"gcc", "gcc"}, {"objcopy", "binutils"}, {"nm", "binutils"}, {"readelf", "binutils"}};

} // namespace

class TestObjects : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_directory;
    QString m_elf;  // the gcc-built fixture; empty when gcc is missing

    QString path(const char *name) const { return m_directory.filePath(QLatin1String(name)); }

    // A context with the four objects over fresh instances.
    struct Objects
    {
        BinaryFileESClass binary;
        ElfFileESClass elf;
        QNSysESClass qnsys;
        DebugScriptObjectClass debug;
        std::unique_ptr<ESContext> context{ESContext::create()};
        Objects()
        {
            binary.makePrototype(context.get());
            elf.makePrototype(context.get());
            qnsys.makePrototype(context.get());
            DebugScriptObjectClass::addToContext(context.get(), &debug);
        }
        QString operator()(const QString &source) { return run(context.get(), source); }
    };

    // The fixture's tools are there (else the test is reported).
    bool requireFixture() { return testrequire::requirePrograms(fixtureTools) && !m_elf.isEmpty(); }

    quint64 nmAddress(const QString &symbol)
    {
        const QString listing = tool(QStringLiteral("nm"), {m_elf});
        for (const QString &line : listing.split(QLatin1Char('\n'))) {
            const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (words.size() == 3 && words.at(2) == symbol)
                return words.at(0).toULongLong(nullptr, 16);
        }
        return ~quint64(0);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_directory.isValid());
        if (!testrequire::missingPrograms(fixtureTools).isEmpty())
            return;
        QVERIFY(writeFile(path("fixture.c"), fixtureSource));
        QVERIFY(!tool(QStringLiteral("gcc"), {QStringLiteral("-O0"), QStringLiteral("-o"), path("fixture"),
                                              path("fixture.c")})
                     .isNull());
        m_elf = path("fixture");
    }

    void binaryFileMethodTable()
    {
        Objects objects;
        const methodtable::Row rows[] = {
            {"load", "BinaryFile.prototype.load", 1, 0,
             "<b>BinaryFile.load(path)</b> loads binary file from <i>path</i>."},
            {"loadAppend", "BinaryFile.prototype.loadAppend", 1, 1,
             "<b>BinaryFile.loadAppend(path)</b> loads binary file from <i>path</i> and appends it to the binary "
             "image."},
            {"save", "BinaryFile.prototype.save", 1, 2, "<b>BinaryFile.save(path)</b> saves binary file to <i>path</i>."},
            {"saveRange", "BinaryFile.prototype.saveRange", 3, 3,
             "<b>BinaryFile.saveRange(path, offset, length)</b> saves part of the binary file to <i>path</i>. The "
             "<i>offset</i> argument specifies the byte offset to start from. The <i>length</i> argument specifies "
             "the maximum number of bytes that should be saved."},
            {"peekUint32", "BinaryFile.prototype.peekUint32", 2, 4,
             "<b>BinaryFile.peekUint32(offset, littleEndian)</b> returns a 32-bit word peeked from <i>offset</i>. "
             "The <i>littleEndian</i> argument specifies the endianness of the access, if true or undefined it will "
             "be little endian, otherwise it will be big endian."},
            {"pokeUint32", "BinaryFile.prototype.pokeUint32", 3, 5,
             "<b>BinaryFile.pokeUint32(offset, value, littleEndian)</b> poke a <i>value</i> to 32-bit word located "
             "at <i>offset</i>. The <i>littleEndian</i> argument specifies the endianness of the access, if true or "
             "undefined it will be little endian, otherwise it will be big endian."},
            {"peekBytes", "BinaryFile.prototype.peekBytes", 2, 6,
             "<b>BinaryFile.peekBytes(offset, length)</b> returns byte array containing <i>length</i> bytes peeked "
             "from <i>offset</i>."},
            {"pokeBytes", "BinaryFile.prototype.pokeBytes", 2, 7,
             "<b>BinaryFile.pokeBytes(offset, byteArray)</b> poke byte array <i>byteArray</i> to <i>offset</i>."},
            {"crc32", "BinaryFile.prototype.crc32", 2, 8,
             "<b>BinaryFile.crc32(offset, length)</b> returns the CRC-32 checksum of an address range <i>length</i> "
             "bytes long, starting at <i>offset</i>. This function computes a CRC-32 checksum on a block of data "
             "using the standard CRC-32 polynomial (0x04C11DB7) with an initial value of 0xFFFFFFFF. Note that this "
             "implementation doesn't reflect the input or the output and the result is inverted."},
            {"length", "BinaryFile.prototype.length", 0, 9,
             "<b>BinaryFile.length()</b> returns the length of the binary file in bytes."},
            {"resize", "BinaryFile.prototype.resize", 2, 10,
             "<b>BinaryFile.resize(length, fill)</b> resizes the binary image to <i>length</i> bytes. If the "
             "operation extends the size, the binary image will be padded with bytes of value <i>fill</i>."},
        };
        methodtable::compare(objects.context.get(), "BinaryFile", rows);
    }

    void elfFileMethodTable()
    {
        Objects objects;
        const methodtable::Row rows[] = {
            {"load", "ElfFile.prototype.load", 1, 0, "<b>ElfFile.load(path)</b> loads Elf file from <i>path</i>."},
            {"save", "ElfFile.prototype.save", 1, 1, "<b>ElfFile.save(path)</b> saves Elf file to <i>path</i>."},
            {"peekUint32", "ElfFile.prototype.peekUint32", 2, 2,
             "<b>ElfFile.peekUint32(address, virtualNotPhysical)</b> returns a 32-bit word peeked from "
             "<i>address</i>. If <i>virtualNotPhysical</i> is true or undefined, <i>address</i> is a virtual "
             "address otherwise it is a physical address."},
            {"pokeUint32", "ElfFile.prototype.pokeUint32", 3, 3,
             "<b>ElfFile.pokeUint32(address, value, virtualNotPhysical)</b> poke a <i>value</i> to 32-bit word "
             "located at <i>address</i>. If <i>virtualNotPhysical</i> is true or undefined, <i>address</i> is a "
             "virtual address otherwise it is a physical address."},
            {"peekBytes", "ElfFile.prototype.peekBytes", 5, 4,
             "<b>ElfFile.peekBytes(address, length, virtualNotPhysical, padding, programNotSection)</b> returns byte "
             "array containing <i>length</i> bytes peeked from <i>address</i>. If <i>virtualNotPhysical</i> is true "
             "or undefined, <i>address</i> is a virtual address otherwise it is a physical address. If "
             "<i>padding</i> is defined, it specifies the byte value used to fill gaps in the program. If "
             "<i>programNotSection</i> is true or undefined, data is read using program headers rather than section "
             "headers."},
            {"pokeBytes", "ElfFile.prototype.pokeBytes", 3, 5,
             "<b>ElfFile.pokeBytes(address, byteArray, virtualNotPhysical)</b> poke byte array <i>byteArray</i> to "
             "<i>address</i>. If <i>virtualNotPhysical</i> is true or undefined, <i>address</i> is a virtual "
             "address otherwise it is a physical address."},
            {"crc32", "ElfFile.prototype.crc32", 5, 6,
             "<b>ElfFile.crc32(address, length, virtualNotPhysical, padding, programNotSection)</b> returns the "
             "CRC-32 checksum of an address range <i>length</i> bytes long, located at <i>address</i>. If "
             "<i>virtualNotPhysical</i> is true or undefined, <i>address</i> is a virtual address otherwise it is a "
             "physical address. If <i>padding</i> is defined, it specifies the byte value used to fill gaps in the "
             "program. If <i>programNotSection</i> is true or undefined, data is read using program headers rather "
             "than section headers. This function computes a CRC-32 checksum on a block of data using the standard "
             "CRC-32 polynomial (0x04C11DB7) with an initial value of 0xFFFFFFFF. Note that this implementation "
             "doesn't reflect the input or the output and the result is inverted."},
            {"symbolValue", "ElfFile.prototype.symbolValue", 1, 7,
             "<b>ElfFile.symbolValue(symbol)</b> returns the value of <i>symbol</i> in Elf file."},
            {"isLittleEndian", "ElfFile.prototype.isLittleEndian", 0, 8,
             "<b>ElfFile.isLittleEndian()</b> returns true if the Elf file has numbers encoded as little endian."},
            {"getEntryPoint", "ElfFile.prototype.getEntryPoint", 0, 9,
             "<b>ElfFile.getEntryPoint()</b> returns the entry point in the ELF file."},
            {"findProgram", "ElfFile.prototype.findProgram", 1, 10,
             "<b>ElfFile.findProgram(address)</b> returns an object with <i>start</i>, the <i>data</i> and the "
             "<i>size</i> to allocate of the Elf program that contains <i>address</i>."},
            {"getSection", "ElfFile.prototype.getSection", 1, 11,
             "<b>ElfFile.getSection(name)</b> returns an object with <i>start</i> and the <i>data</i> of the Elf "
             "section corresponding to the <i>name</i>."},
        };
        methodtable::compare(objects.context.get(), "ElfFile", rows);
    }

    void qnsysMethodTable()
    {
        Objects objects;
        const methodtable::Row rows[] = {
            {"renameFile", "QNSys.prototype.renameFile", 2, 0,
             "<b>QNSys.renameFile(oldPath, newPath)</b> renames file <i>oldPath</i> to be <i>newPath</i>."},
            {"copyFile", "QNSys.prototype.copyFile", 2, 1,
             "<b>QNSys.copyFile(srcPath, destPath)</b> copies file <i>srcPath</i> to <i>destPath</i>."},
            {"removeFile", "QNSys.prototype.removeFile", 1, 2, "<b>QNSys.removeFile(path)</b> deletes file <i>path</i>."},
            {"fileExists", "QNSys.prototype.fileExists", 1, 3,
             "<b>QNSys.fileExists(path)</b> returns true if file <i>path</i> exists."},
            {"fileSize", "QNSys.prototype.fileSize", 1, 4,
             "<b>QNSys.fileSize(path)</b> return the number of bytes in file <i>path</i>."},
            {"makeDirectory", "QNSys.prototype.makeDirectory", 1, 5,
             "<b>QNSys.makeDirectory(path)</b> create the directory <i>path</i>."},
            {"removeDirectory", "QNSys.prototype.removeDirectory", 1, 6,
             "<b>QNSys.removeDirectory(path)</b> remove the directory <i>path</i>."},
            {"writeStringToFile", "QNSys.prototype.writeStringToFile", 2, 7,
             "<b>QNSys.writeStringToFile(path, string)</b> creates a file <i>path</i> containing <i>string</i>."},
            {"readStringFromFile", "QNSys.prototype.readStringFromFile", 1, 8,
             "<b>QNSys.readStringFromFile(path)</b> returns the string contained in the file <i>path</i>."},
            {"writeByteArrayToFile", "QNSys.prototype.writeByteArrayToFile", 2, 9,
             "<b>QNSys.writeByteArrayToFile(path, array)</b> creates a file <i>path</i> containing the byte array "
             "<i>array</i>."},
            {"readByteArrayFromFile", "QNSys.prototype.readByteArrayFromFile", 1, 10,
             "<b>QNSys.readByteArrayFromFile(path)</b> returns the byte array contained in the file <i>path</i>."},
            {"crc32", "QNSys.prototype.crc32", 1, 11,
             "<b>QNSys.crc32(array)</b> returns the CRC-32 checksum of the byte array <i>array</i>. This function "
             "computes a CRC-32 checksum on a block of data using the standard CRC-32 polynomial (0x04C11DB7) with an "
             "initial value of 0xFFFFFFFF. Note that this implementation doesn't reflect the input or the output and "
             "the result is inverted."},
            {"run", "QNSys.prototype.run", 2, 12,
             "<b>QNSys.run(cmd, wait)</b> runs command line <i>cmd</i> optionally waits for it to complete if "
             "<i>wait</i> is true."},
            {"getRunStdout", "QNSys.prototype.getRunStdout", 0, 13,
             "<b>QNSys.getRunStdout()</b> returns the stdout output from the last <i>QNSys.run()</i> call."},
            {"getRunStderr", "QNSys.prototype.getRunStderr", 0, 14,
             "<b>QNSys.getRunStderr()</b> returns the stderr output from the last <i>QNSys.run()</i> call."},
            {"packU32", "QNSys.prototype.packU32", 4, 15,
             "<b>QNSys.packU32(array, offset, number, le)</b> packs <i>number</i> into the <i>array</i> at "
             "<i>offset</i>."},
            {"unpackU32", "QNSys.prototype.unpackU32", 3, 16,
             "<b>QNSys.unpackU32(array, offset, le)</b> returns the number unpacked from the <i>array</i> at "
             "<i>offset</i>."},
            {"popup", "QNSys.prototype.popup", 1, 17,
             "<b>QNSys.popup(text)</b> prompt the user with text and return true for yes and false for no."},
            {"appendStringToFile", "QNSys.prototype.appendStringToFile", 2, 18,
             "<b>QNSys.appendStringToFile(path, string)</b> appends <i>string</i> to the end of the file "
             "<i>path</i>."},
        };
        methodtable::compare(objects.context.get(), "QNSys", rows);
    }

    void debugMethodTable()
    {
        Objects objects;
        const methodtable::Row rows[] = {
            {"breakexpr", "Debug.property.breakexpr", 1, 0,
             "<b>Debug.breakexpr(expression, count, hardware)</b> set a breakpoint on <i>expression</i>, with "
             "optional ignore <i>count</i> and use <i>hardware</i> parameters. Return the, none zero, allocated "
             "breakpoint number."},
            {"breakline", "Debug.property.breakline", 2, 1,
             "<b>Debug.breakline(filename, linenumber, temporary, count, hardware)</b> set a breakpoint on "
             "<i>filename</i> and <i>linenumber</i>, with optional <i>temporary</i>, ignore <i>count</i> and use "
             "<i>hardware</i> parameters. Return the, none zero, allocated breakpoint number."},
            {"breaknow", "Debug.property.breaknow", 0, 3, "<b>Debug.breaknow()</b> break execution now."},
            {"deletebreak", "Debug.property.deletebreak", 1, 4,
             "<b>Debug.deletebreak(number)</b> delete the specified breakpoint or all breakpoints if zero is "
             "supplied."},
            {"showbreak", "Debug.property.showbreak", 1, 5,
             "<b>Debug.showbreak(number)</b> show information on the specified breakpoint or all breakpoints if "
             "zero is supplied."},
            {"showexceptions", "Debug.property.showexceptions", 1, 6,
             "<b>Debug.showexceptions()</b> show the exceptions."},
            {"enableexception", "Debug.property.enableexception", 1, 7,
             "<b>Debug.enableexception(exception, enable)</b> <i>enable</i> break on <i>exception</i>."},
            {"stepinto", "Debug.property.stepinto", 0, 8, "<b>Debug.stepinto()</b> step an instruction or a statement."},
            {"stepover", "Debug.property.stepover", 0, 9,
             "<b>Debug.stepover()</b> step an instruction or a statement stepping over function calls."},
            {"stepout", "Debug.property.stepout", 0, 11,
             "<b>Debug.stepout()</b> continue execution and break on return from current function."},
            {"go", "Debug.property.go", 0, 10, "<b>Debug.go()</b> continue execution."},
            {"evaluate", "Debug.prototype.evaluate", 1, 12,
             "<b>Debug.evaluate(expression)</b> evaluates debug <i>expression</i> and returns it as a JavaScript "
             "value."},
            {"print", "Debug.property.print", 1, 14,
             "<b>Debug.print(expression, fmt)</b> evaluate and display debug<i>expression</i> using optional "
             "<i>fmt</i>. Supported formats are <i>b</i> binary, <i>c</i> character, <i>d</i> decimal, <i>e</i> "
             "scientific float, <i>f</i> decimal float, <i>g</i> scientific or decimal float, <i>i</i> signed "
             "decimal, <i>o</i> octal, <i>p</i> pointer value, <i>s</i> null terminated string, <i>u</i> unsigned "
             "decimal, <i>x</i> hexadecimal."},
            {"printregisters", "Debug.property.printregisters", 0, 15,
             "<b>Debug.printregisters()</b> display CPU registers."},
            {"printlocals", "Debug.property.printlocals", 1, 16, "<b>Debug.printlocals()</b> display local variables."},
            {"printglobals", "Debug.property.printglobals", 1, 17,
             "<b>Debug.printglobals()</b> display global variables."},
            {"wait", "Debug.property.wait", 1, 18,
             "<b>Debug.wait(ms)</b> wait <i>ms</i> millseconds for a breakpoint and return the number of the "
             "breakpoint that hit."},
            {"stopped", "Debug.property.stopped", 0, 19, "<b>Debug.stopped()</b> return stopped state."},
            {"quit", "Debug.property.quit", 0, 20, "<b>Debug.quit()</b> stop debugging."},
            {"locate", "Debug.property.locate", 0, 22,
             "<b>Debug.locate(frame)</b> locate the debugger to the optional <i>frame</i> context."},
            {"locatepc", "Debug.property.locatepc", 1, 23,
             "<b>Debug.locatepc(pc)</b> locate the debugger to the specified <i>pc</i>."},
            {"locateregisters", "Debug.property.locateregisters", 0, 24,
             "<b>Debug.locateregisters(registers)</b> locate the debugger to the specified <i>register</i> "
             "context."},
            {"where", "Debug.property.where", 0, 21, "<b>Debug.where()</b> display call stack."},
            {"disassembly", "debug.property.disassembly", 0, 25,
             "<b>Debug.disassembly(source, labels, before, after)</b> set debugger mode to disassembly mode. "
             "Optionally specify <i>source</i> and <i>labels</i> to be displayed and the number of bytes to "
             "disassemble <i>before</i> and <i>after</i> the located program counter."},
            {"source", "debug.property.source", 0, 26,
             "<b>Debug.source(before, after)</b> set debugger mode to source mode. Optionally specify the number of "
             "source lines to display <i>before</i> and <i>after</i> the location."},
            {"getfilename", "Debug.property.getfilename", 0, 27, "<b>Debug.getfilename()</b> return located filename."},
            {"getlinenumber", "Debug.property.getlinenumber", 0, 28,
             "<b>Debug.getlineumber()</b> return located linenumber."},
            {"setprintradix", "Debug.property.setprintradix", 1, 29,
             "<b>Debug.setprintradix(radix)</b> set the default radix for printing variables."},
            {"setprintarray", "Debug.property.setprintarray", 1, 30,
             "<b>Debug.setprintarray(elements)</b> set the maximum number of array elements for printing "
             "variables."},
            {"setprintstring", "Debug.property.setprintstring", 1, 31,
             "<b>Debug.setprintstring(c)</b> set the default to print character pointers as strings."},
            {"echo", "Debug.property.echo", 1, 32, "<b>Debug.echo(s)</b> display string."},
            {"getfunction", "Debug.property.getfunction", 1, 33,
             "<b>Debug.getfunction(address)</b> return function name containing address."},
        };
        methodtable::compare(objects.context.get(), "Debug", rows);
    }

    void binaryFile_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        QTest::newRow("new image") << "BinaryFile.length()" << "0";
        QTest::newRow("resize fills 0xFF") << "BinaryFile.resize(4); BinaryFile.peekBytes(0, 4).join()"
                                           << "255,255,255,255";
        QTest::newRow("resize with a fill")
            << "BinaryFile.resize(4); BinaryFile.resize(6, 0); BinaryFile.peekBytes(0, 6).join()"
            << "255,255,255,255,0,0";
        QTest::newRow("resize shrinks") << "BinaryFile.resize(6); BinaryFile.resize(2); BinaryFile.length()" << "2";
        QTest::newRow("resize to a huge size fails")
            << "BinaryFile.resize(4); [BinaryFile.resize(0x7FFFFFFF), BinaryFile.length()].join()" << "false,4";
        QTest::newRow("peek at L - 4")
            << "BinaryFile.resize(8, 1); BinaryFile.pokeUint32(4, 0x12345678); BinaryFile.peekUint32(4)"
            << QString::number(0x12345678);
        QTest::newRow("big-endian poke and peek")
            << "BinaryFile.resize(4, 0); BinaryFile.pokeUint32(0, 0x01020304, false); "
               "[BinaryFile.peekBytes(0, 4).join(), BinaryFile.peekUint32(0, false)].join(' ')"
            << "1,2,3,4 16909060";
        QTest::newRow("peek at L - 3") << "BinaryFile.resize(8); typeof BinaryFile.peekUint32(5)" << "undefined";
        QTest::newRow("peek at -1") << "BinaryFile.resize(8); typeof BinaryFile.peekUint32(-1)" << "undefined";
        QTest::newRow("peek near 2^31 does not wrap")
            << "BinaryFile.resize(8); typeof BinaryFile.peekUint32(0x7FFFFFFE)" << "undefined";
        QTest::newRow("poke at -1")
            << "BinaryFile.resize(4, 7); [BinaryFile.pokeUint32(-1, 0), BinaryFile.peekBytes(0, 4).join()].join(' ')"
            << "false 7,7,7,7";
        QTest::newRow("peekBytes clipped") << "BinaryFile.resize(8, 9); BinaryFile.peekBytes(6, 10).length" << "2";
        QTest::newRow("peekBytes at L") << "BinaryFile.resize(8); typeof BinaryFile.peekBytes(8, 1)" << "undefined";
        QTest::newRow("pokeBytes writes what fits")
            << "BinaryFile.resize(4, 0); [BinaryFile.pokeBytes(2, [1, 2, 3, 4]), BinaryFile.peekBytes(0, 4).join()]"
               ".join(' ')"
            << "true 0,0,1,2";
        QTest::newRow("pokeBytes at L") << "BinaryFile.resize(4); BinaryFile.pokeBytes(4, [1])" << "false";
        QTest::newRow("pokeBytes of a non-array")
            << "BinaryFile.resize(4); BinaryFile.pokeBytes(0, 5)" << "Error: array argument expected";
        QTest::newRow("crc32 of 123456789")
            << "BinaryFile.resize(9); BinaryFile.pokeBytes(0, [49, 50, 51, 52, 53, 54, 55, 56, 57]); "
               "BinaryFile.crc32(0, 9) == 0xFC891918"
            << "true";
        QTest::newRow("peekBytes past the array limit")
            << "BinaryFile.resize(0x1000001, 0); BinaryFile.peekBytes(0, 0x1000001)" << "Error: byte array too long";
        QTest::newRow("crc32 past the array limit")
            << "BinaryFile.resize(0x1000001, 0); typeof BinaryFile.crc32(0, 0x1000001)" << "number";
        QTest::newRow("crc32 of nothing") << "BinaryFile.resize(4); typeof BinaryFile.crc32(4, 4)" << "undefined";
        QTest::newRow("save without an image") << "BinaryFile.save('/nonexistent/x')" << "/nonexistent/x";
        QTest::newRow("load of a missing file")
            << "[BinaryFile.load('/nonexistent/x'), BinaryFile.length()].join()" << "false,0";
        QTest::newRow("save to a full device") << "BinaryFile.resize(4); BinaryFile.save('/dev/full')" << "false";
        QTest::newRow("saveRange past the end") << "BinaryFile.resize(4); BinaryFile.saveRange('/x', 4, 1)" << "/x";
    }
    void binaryFile()
    {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        Objects objects;
        QCOMPARE(objects(source), expected);
    }

    void binaryFileFiles()
    {
        Objects objects;
        QVERIFY(writeFile(path("in.bin"), QByteArray("abcdef")));
        const QString in = scriptString(path("in.bin"));
        QCOMPARE(objects(QStringLiteral("[BinaryFile.load(%1), BinaryFile.loadAppend(%1), BinaryFile.length()]"
                                        ".join()")
                             .arg(in)),
                 QStringLiteral("true,true,12"));
        QCOMPARE(objects(QStringLiteral("BinaryFile.saveRange(%1, 4, 5)").arg(scriptString(path("range.bin")))),
                 QStringLiteral("true"));
        QCOMPARE(readFile(path("range.bin")), QByteArray("efabc"));
        QCOMPARE(QFile::permissions(path("range.bin")) & 0x7777,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
        // The image survives into a second context of the same instance.
        std::unique_ptr<ESContext> second(ESContext::create());
        objects.binary.makePrototype(second.get());
        QCOMPARE(run(second.get(), QStringLiteral("BinaryFile.length()")), QStringLiteral("12"));
        // A failed save leaves the old file as it was.
        QVERIFY(QDir().mkpath(path("blocked.bin")));
        QCOMPARE(objects(QStringLiteral("BinaryFile.save(%1)").arg(scriptString(path("blocked.bin")))),
                 QStringLiteral("false"));
    }

    void crcAgainstOracle()
    {
        Objects objects;
        QStringList paths;
        QRandomGenerator random(219);
        for (int size : {1, 3, 64, 1000, 4099}) {
            QByteArray bytes(size, Qt::Uninitialized);
            for (char &byte : bytes)
                byte = char(random.bounded(256));
            paths.append(m_directory.filePath(QStringLiteral("random%1.bin").arg(size)));
            QVERIFY(writeFile(paths.last(), bytes));
        }
        const QList<uint32_t> expected = crcoracle::crcs(paths);
        if (expected.isEmpty())
            return;
        for (int i = 0; i < paths.size(); ++i) {
            const QString file = scriptString(paths.at(i));
            QCOMPARE(objects(QStringLiteral("BinaryFile.load(%1); BinaryFile.crc32(0, BinaryFile.length())").arg(file)),
                     QString::number(expected.at(i)));
            QCOMPARE(objects(QStringLiteral("QNSys.crc32(QNSys.readByteArrayFromFile(%1))").arg(file)),
                     QString::number(expected.at(i)));
        }
    }

    void elfFile()
    {
        if (!requireFixture())
            return;
        Objects objects;
        const QString elf = scriptString(m_elf);
        QCOMPARE(objects(QStringLiteral("ElfFile.load(%1)").arg(elf)), QStringLiteral("undefined"));
        QCOMPARE(objects(QStringLiteral("ElfFile.isLittleEndian()")), QStringLiteral("true"));
        const quint64 table = nmAddress(QStringLiteral("table"));
        const quint64 zeroed = nmAddress(QStringLiteral("zeroed"));
        const quint64 main = nmAddress(QStringLiteral("main"));
        QVERIFY(table != ~quint64(0) && zeroed != ~quint64(0) && main != ~quint64(0));
        QCOMPARE(objects(QStringLiteral("ElfFile.symbolValue('table')")), QString::number(table));
        QCOMPARE(objects(QStringLiteral("typeof ElfFile.symbolValue('none')")), QStringLiteral("undefined"));
        QCOMPARE(objects(QStringLiteral("ElfFile.peekUint32(%1)").arg(table + 4)), QString::number(0x55667788u));
        // bss lies past the program's file bytes: no word there.
        QCOMPARE(objects(QStringLiteral("typeof ElfFile.peekUint32(%1)").arg(zeroed + 64)), QStringLiteral("undefined"));
        // An address whose 32-bit sum wraps round to the first program.
        QCOMPARE(objects(QStringLiteral("typeof ElfFile.peekUint32(0xFFFFFFFE)")), QStringLiteral("undefined"));
        QCOMPARE(objects(QStringLiteral("ElfFile.pokeBytes(0xFFFFFFFF, [1, 2])")), QStringLiteral("false"));
        QCOMPARE(objects(QStringLiteral("ElfFile.peekBytes(%1, 4).join()").arg(table)), QStringLiteral("68,51,34,17"));
        QCOMPARE(objects(QStringLiteral("ElfFile.crc32(%1, 16) == ElfFile.crc32(%1, 16, true, 0, false)").arg(table)),
                 QStringLiteral("true"));
        QCOMPARE(objects(QStringLiteral("ElfFile.pokeUint32(%1, 0x0A0B0C0D); ElfFile.peekUint32(%1)").arg(table)),
                 QString::number(0x0A0B0C0D));
        QCOMPARE(objects(QStringLiteral("ElfFile.pokeBytes(%1, [1, 2]) && ElfFile.peekBytes(%1, 2).join()").arg(table)),
                 QStringLiteral("1,2"));
        // The object's properties in the order they were stored.
        const ESCompletion found =
            objects.context->evaluate(QString(), QStringLiteral("ElfFile.findProgram(%1)").arg(main));
        QVERIFY(found.value.isObject());
        QStringList names;
        for (const ESProperty &entry : found.value.objectValue()->properties)
            names.append(entry.name ? entry.name->text : QString());
        QCOMPARE(names, (QStringList{QStringLiteral("start"), QStringLiteral("size"), QStringLiteral("data")}));
        QCOMPARE(objects(QStringLiteral("var p = ElfFile.findProgram(%1); (p.start <= %1) + ' ' + "
                                        "(p.data.length <= p.size)")
                             .arg(main)),
                 QStringLiteral("true true"));
        QCOMPARE(objects(QStringLiteral("typeof ElfFile.getSection('.none')")), QStringLiteral("undefined"));
        // The entry point as readelf's header gives it.
        const QString header = tool(QStringLiteral("readelf"), {QStringLiteral("-h"), m_elf});
        const QString entryLine = header.split(QLatin1Char('\n')).filter(QStringLiteral("Entry point")).value(0);
        QCOMPARE(objects(QStringLiteral("ElfFile.getEntryPoint()")),
                 QString::number(entryLine.section(QLatin1Char(':'), 1).trimmed().toULongLong(nullptr, 16)));
    }

    // getSection gives the bytes objcopy extracts for the section.
    void elfSectionAgainstObjcopy()
    {
        if (!requireFixture())
            return;
        QVERIFY(!tool(QStringLiteral("objcopy"), {QStringLiteral("-O"), QStringLiteral("binary"),
                                                  QStringLiteral("--only-section=.text"), m_elf, path("text.bin")})
                     .isNull());
        const QByteArray expected = readFile(path("text.bin"));
        QVERIFY(!expected.isEmpty());
        Objects objects;
        objects(QStringLiteral("ElfFile.load(%1)").arg(scriptString(m_elf)));
        QCOMPARE(objects(QStringLiteral("QNSys.writeByteArrayToFile(%1, ElfFile.getSection('.text').data)")
                             .arg(scriptString(path("script-text.bin")))),
                 QStringLiteral("true"));
        QCOMPARE(readFile(path("script-text.bin")), expected);
    }

    void elfLoadErrorEndsTheRun()
    {
        Objects objects;
        QVERIFY(objects(QStringLiteral("ElfFile.load('/nonexistent/elf')")).startsWith(QStringLiteral("HException: ")));
    }

    void qnsysFiles()
    {
        Objects objects;
        const QString text = scriptString(path("text.txt"));
        QCOMPARE(objects(QStringLiteral("QNSys.writeStringToFile(%1, 'one')").arg(text)), QStringLiteral("true"));
        QCOMPARE(objects(QStringLiteral("QNSys.appendStringToFile(%1, ' two')").arg(text)), QStringLiteral("true"));
        QCOMPARE(objects(QStringLiteral("QNSys.readStringFromFile(%1)").arg(text)), QStringLiteral("one two"));
        QCOMPARE(objects(QStringLiteral("QNSys.fileSize(%1)").arg(text)), QStringLiteral("7"));
        QCOMPARE(objects(QStringLiteral("QNSys.fileSize('/nonexistent/x')")), QStringLiteral("0"));
        QCOMPARE(objects(QStringLiteral("QNSys.fileExists(%1)").arg(scriptString(m_directory.path()))),
                 QStringLiteral("true"));
        QCOMPARE(objects(QStringLiteral("typeof QNSys.readStringFromFile('/nonexistent/x')")),
                 QStringLiteral("undefined"));
        // Failed writes are failures, never successes.
        QCOMPARE(objects(QStringLiteral("QNSys.writeStringToFile('/dev/full', 'x')")), QStringLiteral("false"));
        QCOMPARE(objects(QStringLiteral("QNSys.writeByteArrayToFile('/dev/full', [1])")), QStringLiteral("false"));
        QCOMPARE(objects(QStringLiteral("QNSys.writeStringToFile(%1, 'x')").arg(scriptString(m_directory.path()))),
                 QStringLiteral("false"));
        const QString bytes = scriptString(path("bytes.bin"));
        QCOMPARE(objects(QStringLiteral("QNSys.writeByteArrayToFile(%1, [1, 2], [3])").arg(bytes)),
                 QStringLiteral("true"));
        QCOMPARE(readFile(path("bytes.bin")), QByteArray("\x01\x02\x03", 3));
        QCOMPARE(objects(QStringLiteral("QNSys.writeByteArrayToFile(%1, [4, 5], 'x')").arg(bytes)),
                 QStringLiteral("Error: array argument expected"));
        QCOMPARE(readFile(path("bytes.bin")), QByteArray("\x04\x05", 2));
        QCOMPARE(objects(QStringLiteral("QNSys.readByteArrayFromFile(%1).join()").arg(bytes)), QStringLiteral("4,5"));
        QCOMPARE(objects(QStringLiteral("typeof QNSys.crc32([])")), QStringLiteral("undefined"));
        QCOMPARE(objects(QStringLiteral("QNSys.crc32(5)")), QStringLiteral("Error: array argument expected"));
        const QString moved = scriptString(path("moved.txt"));
        QCOMPARE(objects(QStringLiteral("[QNSys.renameFile(%1, %2), QNSys.fileExists(%1), QNSys.copyFile(%2, %1), "
                                        "QNSys.removeFile(%2), QNSys.fileExists(%2)].join()")
                             .arg(text, moved)),
                 QStringLiteral("true,false,true,true,false"));
        const QString nested = scriptString(path("a/b/c"));
        QCOMPARE(objects(QStringLiteral("[QNSys.makeDirectory(%1), QNSys.removeDirectory(%1), QNSys.fileExists(%1)]"
                                        ".join()")
                             .arg(nested)),
                 QStringLiteral("true,true,false"));
    }

    void qnsysRun()
    {
        Objects objects;
        QCOMPARE(objects(QStringLiteral("QNSys.run('sh -c \"echo x >&2; exit 3\"', true)")), QStringLiteral("3"));
        QCOMPARE(objects(QStringLiteral("QNSys.getRunStderr()")), QStringLiteral("x"));
        QCOMPARE(objects(QStringLiteral("QNSys.getRunStdout()")), QStringLiteral(""));
        // A run without waiting leaves the lines of the last waited one.
        objects(QStringLiteral("QNSys.run('true', false)"));
        QCOMPARE(objects(QStringLiteral("QNSys.getRunStderr()")), QStringLiteral("x"));
        QCOMPARE(objects(QStringLiteral("QNSys.run('sh -c \"printf \\'a\\\\nb\\\\n\\'\"', true); "
                                        "QNSys.getRunStdout()")),
                 QStringLiteral("a\nb"));
    }

    // The run's token reaches the command: cancelling it ends a sleeping
    // child long before its time.
    void qnsysRunEndedByTheToken()
    {
        Objects objects;
        Cancellation token;
        objects.context->setCancellation(token);
        std::thread stopper([token]() mutable {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            token.cancel();
        });
        QElapsedTimer clock;
        clock.start();
        const QString result = objects(QStringLiteral("QNSys.run('sleep 30', true)"));
        stopper.join();
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        Q_UNUSED(result);
    }

    void packing_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        QTest::newRow("big-endian by default") << "var a = []; QNSys.packU32(a, 0, 0x12345678); a.join()"
                                               << "18,52,86,120";
        QTest::newRow("little-endian") << "var a = []; QNSys.packU32(a, 0, 0x12345678, true); a.join()"
                                       << "120,86,52,18";
        QTest::newRow("at an offset") << "var a = [9]; QNSys.packU32(a, 1, 1); a.join()" << "9,0,0,0,1";
        QTest::newRow("round trip") << "var a = []; QNSys.packU32(a, 0, 0x12345678); QNSys.unpackU32(a, 0)"
                                    << QString::number(0x12345678);
        QTest::newRow("round trip little-endian")
            << "var a = []; QNSys.packU32(a, 0, 0xFEDCBA98, true); QNSys.unpackU32(a, 0, true)"
            << QString::number(0xFEDCBA98u);
        QTest::newRow("missing elements count 0") << "QNSys.unpackU32([1], 0)" << QString::number(0x01000000);
        QTest::newRow("elements cut to 8 bits") << "QNSys.unpackU32([0, 0, 0, 257], 0)" << "1";
        QTest::newRow("pack gives undefined") << "typeof QNSys.packU32([], 0, 1)" << "undefined";
        QTest::newRow("no array: the first argument") << "QNSys.packU32(5, 0, 1)" << "5";
        QTest::newRow("unpack of no array") << "QNSys.unpackU32('s', 0)" << "s";
    }
    void packing()
    {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        Objects objects;
        QCOMPARE(objects(source), expected);
    }

    void popupOnConsole_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("prompts");
        QTest::newRow("end of input") << QByteArray() << "false" << 1;
        QTest::newRow("y asks again, YES accepts") << QByteArray("y\nYES\n") << "true" << 2;
        QTest::newRow("no") << QByteArray("No\n") << "false" << 1;
        QTest::newRow("end after a wrong answer") << QByteArray("maybe\n") << "false" << 2;
    }
    void popupOnConsole()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, expected);
        QFETCH(int, prompts);
        QVERIFY(writeFile(path("answers.txt"), input));
        std::FILE *in = std::fopen(QFile::encodeName(path("answers.txt")).constData(), "r");
        std::FILE *out = std::fopen(QFile::encodeName(path("prompt.txt")).constData(), "w");
        QVERIFY(in && out);
        Objects objects;
        objects.qnsys.setConsoleStreams(in, out);
        const QString answer = objects(QStringLiteral("QNSys.popup('Go on?')"));
        std::fclose(in);
        std::fclose(out);
        QCOMPARE(answer, expected);
        QString shown = QStringLiteral("Go on?");
        for (int i = 0; i < prompts; ++i)
            shown += QStringLiteral("[yes/no] ");
        QCOMPARE(QString::fromLatin1(readFile(path("prompt.txt"))), shown);
    }

    // The stand-alone WScript writes to its output without a line end.
    void standaloneWScript()
    {
        WScriptESClass wscript;
        std::unique_ptr<ESContext> context(ESContext::create());
        wscript.makePrototype(context.get());
        const methodtable::Row rows[] = {{"Echo", "WScript.prototype.Echo", 1, 0, nullptr}};
        methodtable::compare(context.get(), "WScript", rows);
        std::FILE *out = std::fopen(QFile::encodeName(path("echo.txt")).constData(), "w");
        QVERIFY(out);
        wscript.setOutput(out);
        QCOMPARE(run(context.get(), QStringLiteral("WScript.Echo('one'); WScript.Echo(2); typeof WScript.Echo()")),
                 QStringLiteral("undefined"));
        std::fclose(out);
        QCOMPARE(readFile(path("echo.txt")), QByteArray("one2undefined"));
    }

    void debugObject_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        QTest::newRow("go is not supported") << "Debug.go()" << "Error: Not supported";
        QTest::newRow("an Error for every other method") << "Debug.where()" << "Error: Not supported";
        QTest::newRow("evaluate without a session") << "Debug.evaluate('x + 1')" << "x + 1";
        QTest::newRow("getfunction without a session") << "Debug.getfunction(0x1000)" << "";
        QTest::newRow("an unknown symbol's address") << "Debug.evaluate('&nothing')" << "&nothing";
    }
    void debugObject()
    {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        Objects objects;
        OutputFileHost host(m_elf);
        objects.debug.setHost(&host);
        QCOMPARE(objects(source), expected);
        QCOMPARE(host.opened, host.closed);
    }

    void debugSymbolAddressWithoutSession()
    {
        if (!requireFixture())
            return;
        Objects objects;
        OutputFileHost host(m_elf);
        objects.debug.setHost(&host);
        QCOMPARE(objects(QStringLiteral("Debug.evaluate('& global ')")),
                 QString::number(nmAddress(QStringLiteral("global"))));
        QCOMPARE(host.opened, 1);
        QCOMPARE(host.closed, 1);
    }
};

QTEST_GUILESS_MAIN(TestObjects)
#include "tst_objects.moc"
