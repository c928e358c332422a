// The text of the file disassembly views without a window: objdump's
// lines reformatted with their address entries (a table of line forms, and
// the real output of both objdumps on objects the real compilers build,
// checked against an independent parse in python3), and the hexadecimal
// rows of data sections checked against objdump's own section dump; the
// objdump view over them.

#include "debugwindows/filedisassemblycodeedit.h"
#include "debugwindows/model/filedisassemblytext.h"
#include "support/addresslineindex.h"
#include "tests/codeeditinspector.h"
#include "tests/guitest.h"
#include "tests/testrequire.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A shell script at the path that its owner may run.
bool writeScript(const QString &path, const QString &script)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("#!/bin/sh\n" + script.toUtf8() + "\n") < 0)
        return false;
    file.close();
    return file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

QByteArray runObjectTool(const QString &program, const QStringList &arguments, const QString &directory,
                   const QByteArray &input = QByteArray())
{
    QProcess process;
    process.setWorkingDirectory(directory);
    process.start(program, arguments);
    if (!process.waitForStarted())
        return QByteArray();
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(120000);
    return process.exitCode() == 0 ? process.readAllStandardOutput() : QByteArray();
}

// "line address bytes" for every instruction line of objdump's output, as
// a few lines of python read it.
const char *const instructionLineParse =
    "import re, sys\n"
    "for number, line in enumerate(sys.stdin.read().split('\\n'), 1):\n"
    "    m = re.match(r'^(?:|.*\\s)([0-9a-fA-F]+):\\t([^\\t]*)', line)\n"
    "    if m and line.index(':') == m.end(1):\n"
    "        print(number, int(m.group(1), 16), len(m.group(2).replace(' ', '')) // 2)\n";

const char objectSource[] = "int table[8] = {1, 2, 3};\n"
                      "static int twice(int x) { return 2 * x; }\n"
                      "int run(int n) { int s = 0; for (int i = 0; i < n; ++i) s += twice(table[i & 7]); return s; }\n";

} // namespace

class TestFileDisassembly : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void objdumpLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qulonglong>("address"); // all ones: no entry
        QTest::addColumn<uint>("length");
        const qulonglong none = ~0ull;
        QTest::newRow("instruction") << "  8000:\te59f0010 \tldr\tr0, [pc, #16]\t@ 8018 <x>"
                                     << "    E59F0010         ldr\tr0, [pc, #16]\t@ 8018 <x>" << 0x8000ull << 4u;
        QTest::newRow("x86 bytes with blanks") << "   4:\t48 89 e5             \tmov    %rsp,%rbp"
                                               << "    4889E5           mov    %rsp,%rbp" << 4ull << 3u;
        QTest::newRow("byte field wider than the column")
            << "  10:\t48 b8 00 00 00 00 00 00 00 \tmovabs $0x0,%rax" << "    48B800000000000000 movabs $0x0,%rax"
            << 0x10ull << 9u;
        QTest::newRow("bytes continued without an instruction") << "  17:\t00 00 00 "
                                                                << "    000000           " << 0x17ull << 3u;
        QTest::newRow("symbol heading") << "00008000 <main>:" << "00008000 <main>:" << none << 0u;
        QTest::newRow("colon then a blank") << "Disassembly of section .text: x" << "Disassembly of section .text: x"
                                            << none << 0u;
        QTest::newRow("address after a letter") << "x8000:\te59f0010\tldr" << "x8000:\te59f0010\tldr" << none << 0u;
        QTest::newRow("no address digits") << " :\tabc" << " :\tabc" << none << 0u;
        QTest::newRow("source line") << "  return 2 * x;" << "  return 2 * x;" << none << 0u;
    }
    void objdumpLines()
    {
        QFETCH(QString, line);
        QFETCH(QString, text);
        QFETCH(qulonglong, address);
        QFETCH(uint, length);
        const ObjdumpLine rewritten = rewriteObjdumpLine(line);
        QCOMPARE(rewritten.text, text);
        QCOMPARE(rewritten.hasAddress, address != ~0ull);
        if (rewritten.hasAddress) {
            QCOMPARE(qulonglong(rewritten.address), address);
            QCOMPARE(uint(rewritten.length), length);
        }
    }

    // Both objdumps on an object of their compiler: every instruction line
    // python finds has the same entry in the index, and no other line has
    // one.
    void realObjdumpOutput_data()
    {
        QTest::addColumn<QString>("compiler");
        QTest::addColumn<QString>("compilerPackage");
        QTest::addColumn<QString>("objdump");
        QTest::addColumn<QString>("objdumpPackage");
        QTest::addColumn<QStringList>("flags");
        QTest::newRow("x86-64") << "gcc" << "gcc" << "objdump" << "binutils" << QStringList{"-O1", "-g"};
        QTest::newRow("Thumb") << "arm-none-eabi-gcc" << "gcc-arm-none-eabi" << "arm-none-eabi-objdump"
                               << "binutils-arm-none-eabi" << QStringList{"-O1", "-g", "-mcpu=cortex-m4", "-mthumb"};
    }
    void realObjdumpOutput()
    {
        QFETCH(QString, compiler);
        QFETCH(QString, compilerPackage);
        QFETCH(QString, objdump);
        QFETCH(QString, objdumpPackage);
        QFETCH(QStringList, flags);
        const QString cc = testrequire::requireProgram(compiler, compilerPackage);
        const QString dump = testrequire::requireProgram(objdump, objdumpPackage);
        const QString python = testrequire::requireProgram(QStringLiteral("python3"), QStringLiteral("python3"));
        if (cc.isEmpty() || dump.isEmpty() || python.isEmpty())
            return;
        QTemporaryDir directory;
        QFile file(directory.filePath(QStringLiteral("a.c")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(objectSource) > 0);
        file.close();
        runObjectTool(cc, flags + QStringList{"-c", "a.c", "-o", "a.o"}, directory.path());
        for (const QStringList &options : {QStringList{"-d"}, QStringList{"-d", "-S"}}) {
            const QByteArray output = runObjectTool(dump, options + QStringList{"a.o"}, directory.path());
            QVERIFY(!output.isEmpty());
            QStringList text;
            AddressLineIndex index;
            appendObjdumpLines(QString::fromUtf8(output).split(QLatin1Char('\n')), text, index);
            index.sort();
            const QByteArray expected = runObjectTool(python, {QStringLiteral("-c"), QLatin1String(instructionLineParse)},
                                                directory.path(), output);
            QVERIFY(!expected.isEmpty());
            int entries = 0;
            for (const QByteArray &row : expected.split('\n')) {
                if (row.isEmpty())
                    continue;
                const QList<QByteArray> fields = row.split(' ');
                std::uint64_t address = 0;
                std::uint32_t length = 0;
                QVERIFY2(index.addressOfLine(fields.at(0).toInt(), &address, &length), row.constData());
                QCOMPARE(address, fields.at(1).toULongLong());
                QCOMPARE(length, fields.at(2).toUInt());
                QVERIFY(text.at(fields.at(0).toInt() - 1).startsWith(QLatin1String("    ")));
                ++entries;
            }
            QVERIFY(entries > 10);
            // No line python did not find has an address.
            int indexed = 0;
            for (int line = 1; line <= text.size(); ++line) {
                std::uint64_t address = 0;
                std::uint32_t length = 0;
                indexed += index.addressOfLine(line, &address, &length) ? 1 : 0;
            }
            QCOMPARE(indexed, entries);
        }
    }

    // 32 and 33 bytes of data: two and three rows holding what objdump's
    // dump of the section holds; each row found by its address and the
    // next byte, not two bytes in.
    void dataRows_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("rows");
        QTest::newRow("32 bytes") << 32 << 2;
        QTest::newRow("33 bytes") << 33 << 3;
    }
    void dataRows()
    {
        QFETCH(int, size);
        QFETCH(int, rows);
        const QString cc = testrequire::requireProgram(QStringLiteral("gcc"), QStringLiteral("gcc"));
        const QString dump = testrequire::requireProgram(QStringLiteral("objdump"), QStringLiteral("binutils"));
        if (cc.isEmpty() || dump.isEmpty())
            return;
        QByteArray data;
        for (int i = 0; i < size; ++i)
            data.append(char(i % 3 == 0 ? 'A' + i % 26 : i * 7));
        QString initialiser;
        for (char byte : std::as_const(data))
            initialiser += QString::number(quint8(byte)) + QLatin1Char(',');
        QTemporaryDir directory;
        QFile file(directory.filePath(QStringLiteral("d.c")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("unsigned char d[%1] = {%2};\n").arg(size).arg(initialiser).toUtf8());
        file.close();
        runObjectTool(cc, {"-c", "d.c", "-o", "d.o"}, directory.path());
        const QString listing = QString::fromUtf8(runObjectTool(dump, {"-s", "-j", ".data", "d.o"}, directory.path()));
        static const QRegularExpression dumpRow(QStringLiteral("^ ([0-9a-f]{4}) ((?:[0-9a-f]{2,8} ?){1,4})"),
                                                QRegularExpression::MultilineOption);
        QStringList oracle;
        for (auto match = dumpRow.globalMatch(listing); match.hasNext();)
            oracle << match.next().captured(2).remove(QLatin1Char(' ')).toUpper();
        QCOMPARE(oracle.size(), rows);

        QStringList text{QStringLiteral("section .data")};
        AddressLineIndex index;
        appendHexRows(0x2000'0000, std::uint64_t(size), data, text, index);
        index.sort();
        QCOMPARE(text.size(), rows + 1);
        for (int row = 0; row < rows; ++row) {
            const QString line = text.at(row + 1);
            QCOMPARE(line.left(48).remove(QLatin1Char(' ')), oracle.at(row));
            int found = 0;
            QVERIFY(index.lineOfAddress(0x2000'0000 + 16 * row, &found));
            QCOMPARE(found, row + 2);
            QVERIFY(!index.lineOfAddress(0x2000'0000 + 16 * row + 2, &found));
        }
        // The last row of 33 bytes: one byte (0xE0, not printable) and
        // fifteen blank places in both halves.
        if (size == 33)
            QCOMPARE(text.last(), QStringLiteral(" E0") + QString(45 + 2, QLatin1Char(' ')) + QLatin1Char('.')
                                      + QString(15, QLatin1Char(' ')));
    }

    // The objdump view: a program that cannot run leaves the error line and
    // no addresses; a file whose time did not change is not built again.
    void objdumpView()
    {
        const QString gcc = testrequire::requireProgram(QStringLiteral("gcc"), QStringLiteral("gcc"));
        if (gcc.isEmpty())
            return;
        QTemporaryDir directory;
        QFile file(directory.filePath(QStringLiteral("a.c")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(objectSource) > 0);
        file.close();
        runObjectTool(gcc, {"-c", "a.c", "-o", "a.o"}, directory.path());
        const Path object(directory.filePath(QStringLiteral("a.o")));

        ObjdumpDisassemblyCodeEdit missing(nullptr, object, QStringLiteral("/nonexistent/objdump"), false);
        missing.refreshMarks();
        QCOMPARE(inspect(missing).buffer().lineText(0), QStringLiteral("error: cannot start '/nonexistent/objdump'"));
        QCOMPARE(missing.lineAddress(0), qint64(-1));

        ObjdumpDisassemblyCodeEdit view(nullptr, object, QStringLiteral("objdump"), true);
        view.refreshMarks();
        QVERIFY(view.index() && !view.index()->isEmpty());
        const int lines = inspect(view).buffer().lineCount();
        QVERIFY(lines > 10);
        view.setLines({QStringLiteral("kept")});
        view.refreshMarks();
        QCOMPARE(inspect(view).buffer().lineText(0), QStringLiteral("kept"));
    }

    // An objdump that hangs is stopped at the view's time budget and the
    // view says so; one that floods is cut at 64 MiB, the view's last line
    // saying so.
    void misbehavingObjdump_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("lastLine");
        QTest::addColumn<int>("budget"); // ms
        QTest::newRow("hangs") << "exec sleep 30"
                               << "%1 stopped: its time budget of 300 ms ran out" << 300;
        QTest::newRow("floods") << "echo 'Disassembly of section .text:'; exec yes \"$(printf '%0999d' 0)\""
                                << "... output truncated" << 60000;
    }

    void misbehavingObjdump()
    {
        QFETCH(QString, script);
        QFETCH(QString, lastLine);
        QFETCH(int, budget);
        QTemporaryDir directory;
        const QString fake = directory.filePath(QStringLiteral("objdump"));
        QVERIFY(writeScript(fake, script));
        ObjdumpDisassemblyCodeEdit view(nullptr, Path(fake), fake, false);
        view.setTimeBudget(std::chrono::milliseconds(budget));
        QElapsedTimer timer;
        timer.start();
        view.refreshMarks();
        QVERIFY2(timer.elapsed() < 30000, qPrintable(QString::number(timer.elapsed())));
        const int last = inspect(view).buffer().lineCount() - 1;
        QVERIFY(last >= 0);
        QCOMPARE(inspect(view).buffer().lineText(last),
                 lastLine.contains(QLatin1String("%1")) ? lastLine.arg(fake) : lastLine);
        if (lastLine.startsWith(QLatin1String("..."))) {
            // About 64 MiB of thousand-byte lines came before the cut.
            QVERIFY2(last > 60000 && last < 70000, qPrintable(QString::number(last)));
        }
    }

    // Each way objdump can fail reads differently: one that cannot be run
    // (with the reason), one that ran and refused the file (with its status
    // and its own message).
    void objdumpFailures_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("program"); // false: a directory at its path
        QTest::addColumn<QStringList>("lines"); // "%1" stands for the program
        QTest::newRow("refuses the file")
            << "echo 'objdump: x: file format not recognized' >&2; exit 1" << true
            << QStringList{"error: '%1' failed with status 1", "objdump: x: file format not recognized"};
        QTest::newRow("fails silently") << "exit 3" << true << QStringList{"error: '%1' failed with status 3"};
        QTest::newRow("cannot be run") << QString() << false
                                       << QStringList{"error: cannot start '%1'",
                                                      "cannot run %1: it is a directory, not a program"};
    }

    void objdumpFailures()
    {
        QFETCH(QString, script);
        QFETCH(bool, program);
        QFETCH(QStringList, lines);
        QTemporaryDir directory;
        const QString fake = directory.filePath(QStringLiteral("objdump"));
        QVERIFY(program ? writeScript(fake, script) : QDir().mkpath(fake));
        ObjdumpDisassemblyCodeEdit view(nullptr, Path(fake), fake, false);
        view.refreshMarks();
        QStringList shown;
        for (int line = 0; line < inspect(view).buffer().lineCount(); ++line)
            shown.append(inspect(view).buffer().lineText(line));
        for (QString &line : lines)
            line.replace(QStringLiteral("%1"), fake);
        QCOMPARE(shown, lines);
        QCOMPARE(view.lineAddress(0), qint64(-1));
    }

    // A section whose size claims more than the file holds shows the bytes
    // present and says it is cut.
    void truncatedSection()
    {
        QStringList text;
        AddressLineIndex index;
        appendHexRows(0x100, 0xFFFF'FFFF, QByteArray("abc"), text, index);
        QCOMPARE(text.size(), 2);
        QVERIFY(text.first().startsWith(QLatin1String(" 61 62 63   ")));
        QCOMPARE(text.last(), QStringLiteral("(section truncated)"));
    }
};

TESSARY_GUI_TEST_MAIN(TestFileDisassembly)
#include "tst_filedisassembly.moc"
