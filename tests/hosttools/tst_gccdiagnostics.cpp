// The GCC-family diagnostic parser over lines that real compilers and the
// linker print at test time, and over the forms of tools that are not
// installed (IAR, the link-time optimiser) written out as a table.

#include "debugger/host/tools/gccdiagnosticparser.h"
#include "tests/testrequire.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <climits>

namespace {

// A file to write before the tools run. The name may hold a folder, as in "src/ld.h", which is
// created along with it.
struct Fixture
{
    const char *name;
    const char *text;
};

const Fixture fixtures[] = {
    {"warn.c", "int f(void)\n{\n    int unused;\n    return 0;\n}\n"},
    {"main.c", "#include \"a.h\"\nint x;\n"},
    {"a.h", "int a = 1\nint b;\n"},
    {"fat.c", "#include \"nosuch.h\"\n"},
    {"und.c", "int g(void)\n{\n    return undeclared;\n}\n"},
    {"tpl.cpp", "template <class T> int f(T t)\n{\n    return t.x;\n}\nint main()\n{\n    return f(1);\n}\n"},
    {"undef.c", "int nosuch(void);\nint main(void)\n{\n    return nosuch();\n}\n"},
    {"x.o", ""},
    {"dup1.c", "int x = 1;\n"},
    {"dup2.c", "int x = 1;\n"},
    {"big.c", "char big[64] = {1};\nint f(void)\n{\n    return big[3];\n}\n"},
    {"small.ld", "MEMORY { ROM (rx) : ORIGIN = 0, LENGTH = 16 }\nSECTIONS { .text : { *(.text*) *(.data*) } > ROM }\n"},
    {"bad.ld", "SECTIONS {\n .text : { *(.text) }\n garbage here ;;\n}\n"},
    // Sources named like the linker ("ld", "<target>-ld", "ld.<variant>").
    {"ld.h", "int broken(void) { return nosuch; }\n"},
    {"ld", "int broken(void) { return nosuch; }\n"},
    {"ld.c", "int broken(void) { return nosuch; }\n"},
    {"arm-none-eabi-ld.c", "int broken(void) { return nosuch; }\n"},
    {"src/ld.h", "int broken(void) { return nosuch; }\n"},
    {"src/ld", "int broken(void) { return nosuch; }\n"},
    {"src/ld.c", "int broken(void) { return nosuch; }\n"},
    {"src/arm-none-eabi-ld.c", "int broken(void) { return nosuch; }\n"},
};

// The sources named like the linker, each compiled (as C) by the host's
// and the cross compiler.
const char *const linkerLikeNames[] = {"ld.h", "ld", "ld.c", "arm-none-eabi-ld.c"};
// Two compilers times four names add eight captures, and realTools_data walks the same two lists
// to make the rows for them.
const char *const compilersOfThem[] = {"gcc-12", "arm-none-eabi-gcc"};

// A captured run: the program and its arguments, run in the fixture folder.
struct Capture
{
    // The key of the capture in m_output, which the rows of realTools_data repeat in their source
    // column.
    QString name;
    // The program comes first and its arguments after it. No shell is involved, so nothing needs
    // quoting.
    QStringList command;
};

// Answers the fixed runs followed by the generated ones. Both lists are static, so they are built
// at the first call and the reference stays valid afterwards.
const QList<Capture> &captures()
{
    static const QList<Capture> list = {
        {"gcc warn", {"gcc-12", "-Wall", "-c", "warn.c", "-o", "/dev/null"}},
        {"gcc include", {"gcc-12", "-c", "main.c", "-o", "/dev/null"}},
        {"gcc fatal", {"gcc-12", "-c", "fat.c", "-o", "/dev/null"}},
        {"gcc undeclared", {"gcc-12", "-c", "und.c", "-o", "/dev/null"}},
        {"g++ template", {"g++", "-c", "tpl.cpp", "-o", "/dev/null"}},
        {"clang warn", {"clang-14", "-Wall", "-c", "warn.c", "-o", "/dev/null"}},
        {"clang include", {"clang-14", "-c", "main.c", "-o", "/dev/null"}},
        {"clang fatal", {"clang-14", "-c", "fat.c", "-o", "/dev/null"}},
        {"clang template", {"clang-14", "-x", "c++", "-c", "tpl.cpp", "-o", "/dev/null"}},
        {"ld undefined", {"gcc", "undef.c", "-o", "undef"}},
        {"ld undefined -g", {"gcc", "-g", "undef.c", "-o", "undef"}},
        {"ld nolib", {"gcc", "warn.c", "-lnosuch", "-o", "warn"}},
        // The cross linker, run by its driver as a Cortex-M build links.
        {"arm undefined", {"arm-none-eabi-gcc", "-g", "--specs=nosys.specs", "undef.c", "-o", "undef.elf"}},
        {"arm twice", {"arm-none-eabi-gcc", "-g", "--specs=nosys.specs", "-nostartfiles", "dup1.c", "dup2.c", "-o",
                       "dup.elf"}},
        {"arm region", {"arm-none-eabi-gcc", "-g", "-nostdlib", "-T", "small.ld", "big.c", "-o", "big.elf"}},
        {"arm nolib", {"arm-none-eabi-gcc", "--specs=nosys.specs", "undef.c", "-lnosuch", "-o", "undef.elf"}},
        {"arm script", {"arm-none-eabi-gcc", "-nostdlib", "-T", "bad.ld", "big.c", "-o", "big.elf"}},
    };
    static const QList<Capture> all = [] {
        QList<Capture> captures = list;
        for (const char *compiler : compilersOfThem) {
            for (const char *name : linkerLikeNames) {
                // The option "-x c" makes the compiler treat the file as C whatever its name is.
                // Without it "ld", having no suffix, would be handed to the linker, and "ld.h"
                // would be taken for a header to precompile. The name of such a capture reads
                // "gcc-12 ld.h".
                captures.append({QLatin1String(compiler) + QLatin1Char(' ') + QLatin1String(name),
                                 {QLatin1String(compiler), QStringLiteral("-x"), QStringLiteral("c"),
                                      QStringLiteral("-c"), QStringLiteral("src/") + QLatin1String(name),
                                      QStringLiteral("-o"), QStringLiteral("/dev/null")}});
            }
        }
        return captures;
    }();
    return all;
}

} // namespace

// initTestCase writes the fixtures, runs the captures and keeps what they print. realTools then
// picks one line out of a capture, while tableForms takes its line straight from the table. Both
// hand it to check(), which puts it through a new parser and compares the outcome with the row's
// remaining columns.
class TestGccDiagnostics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void realTools_data();
    void realTools();
    void tableForms_data();
    void tableForms();

private:
    // Declares the columns for both data functions, because check() fetches the same ones for
    // either test.
    void addColumns();
    void check(const QString &tool, const QString &text);

    // The folder of the fixtures, the working folder of the tools and the directory the parser is
    // given. The three have to agree, or the relative names the tools print would not lead to a
    // file.
    QTemporaryDir m_dir;
    // The lines a capture printed to standard error, by the capture's name. Filled once in
    // initTestCase.
    QHash<QString, QStringList> m_output;
};

void TestGccDiagnostics::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (const Fixture &fixture : fixtures) {
        QFile file(m_dir.filePath(QLatin1String(fixture.name)));
        // Needed for the fixtures under src/, since opening a file does not create its folder.
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(fixture.text);
    }
    for (const Capture &capture : captures()) {
        // A program that is not found ends the setup here, so neither this capture nor those after
        // it get an entry in m_output.
        if (testrequire::requireProgram(capture.command.first()).isEmpty())
            return;
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The C locale also keeps the messages untranslated, and the expected texts depend on
        // their English wording.
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C")); // plain quotes
        process.setProcessEnvironment(environment);
        // Run from inside the folder, the tools can be given plain names and print them back that
        // way, as in "warn.c:3:9:".
        process.setWorkingDirectory(m_dir.path());
        process.start(capture.command.first(), capture.command.mid(1));
        // The exit code is not looked at, because many of the captures are meant to fail. What
        // counts is that the tool comes to an end within a minute.
        QVERIFY(process.waitForFinished(60000));
        m_output.insert(capture.name,
                        QString::fromUtf8(process.readAllStandardError()).split(QLatin1Char('\n')));
    }
}

// The rows fill these columns by position, so the order here has to match the order of the values
// in both data functions.
void TestGccDiagnostics::addColumns()
{
    QTest::addColumn<QString>("source"); // a capture's name, or the line itself
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("pick"); // the captured line holding this text
    // True for a line that ignoreLine() takes out before it is parsed. Such a row ends there, and
    // its later columns are fillers.
    QTest::addColumn<bool>("ignored");
    QTest::addColumn<bool>("diagnostic");
    // The rows use 4 for errors, 3 for warnings, 2 for notes and remarks, 1 for the steps of an
    // include or inline chain and 0 for a plain message.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("url"); // "$DIR" stands for the fixture folder
    // For the GCC forms -1 means that the line names no place, while the IAR forms answer 0 there.
    // The column follows the same pattern.
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("message"); // "$DIR" as in the url
}

void TestGccDiagnostics::realTools_data()
{
    addColumns();
    // Spares the rows the ignored column, which is false for them. The row for a skipped line is
    // therefore written out in full.
    auto row = [](const char *name, const char *capture, const char *tool, const char *pick, bool diagnostic,
                  int kind, const char *url, int line, int column, const char *message) {
        QTest::newRow(name) << capture << tool << pick << false << diagnostic << kind << url << line << column
                            << message;
    };
    QTest::newRow("gcc: In function is skipped")
        << "gcc warn" << "gcc" << "In function" << true << false << 0 << "" << 0 << 0 << "";
    row("gcc: warning with line and column", "gcc warn", "gcc", "warning:", true, 3, "$DIR/warn.c", 3, 9,
        "unused variable 'unused' [-Wunused-variable]");
    // A chain line gives a line number but no column, hence -1. The title is not the tool's text
    // but one the parser makes from the file's name.
    row("gcc: include chain", "gcc include", "gcc", "In file included", true, 1, "$DIR/main.c", 1, -1,
        "Included From File 'main.c'");
    row("gcc: error in the included file", "gcc include", "gcc", "error:", true, 4, "$DIR/a.h", 2, 1,
        "expected ',' or ';' before 'int'");
    row("gcc: fatal error for a missing include", "gcc fatal", "gcc", "fatal error:", true, 4, "$DIR/fat.c", 1,
        10, "nosuch.h: No such file or directory");
    row("gcc: error", "gcc undeclared", "gcc", "error:", true, 4, "$DIR/und.c", 3, 12,
        "'undeclared' undeclared (first use in this function)");
    row("gcc: note", "gcc undeclared", "gcc", "note:", true, 2, "$DIR/und.c", 3, 12,
        "each undeclared identifier is reported only once for each function it appears in");
    // The line names the file but no position in it, so the url is set while line and column stay
    // at -1.
    row("g++: In instantiation of", "g++ template", "g++", "In instantiation of", true, 2, "$DIR/tpl.cpp", -1, -1,
        "In instantiation of 'int f(T) [with T = int]':");
    // In "    return f(1);" gcc points at the bracket in column 13, while clang's note for the
    // same call points at the "f" in column 12.
    row("g++: required from", "g++ template", "g++", "required from", true, 2, "$DIR/tpl.cpp", 7, 13,
        "required from here");
    row("g++: error in the template", "g++ template", "g++", "error:", true, 4, "$DIR/tpl.cpp", 3, 14,
        "request for member 'x' in 't', which is of non-class type 'int'");
    row("clang: warning", "clang warn", "clang", "warning:", true, 3, "$DIR/warn.c", 3, 9,
        "unused variable 'unused' [-Wunused-variable]");
    row("clang: include chain", "clang include", "clang", "In file included", true, 1, "$DIR/main.c", 1, -1,
        "Included From File 'main.c'");
    // Clang prints the included file as "./a.h", and the url keeps the dot: the name is appended
    // to the folder as it stands.
    row("clang: error in the included file", "clang include", "clang", "error:", true, 4, "$DIR/./a.h", 1, 10,
        "expected ';' after top level declarator");
    row("clang: fatal error", "clang fatal", "clang", "fatal error:", true, 4, "$DIR/fat.c", 1, 10,
        "'nosuch.h' file not found");
    row("clang: note", "clang template", "clang", "note:", true, 2, "$DIR/tpl.cpp", 7, 12,
        "in instantiation of function template specialization 'f<int>' requested here");
    // Built without -g, the object has no line numbers, so the linker names a section offset
    // instead. That part stays in the message, and the url still leads to the source. The offset
    // 0x5 is the one realTools() puts in.
    row("ld: undefined reference without line", "ld undefined", "gcc", "undefined reference", true, 4,
        "$DIR/undef.c", -1, -1, "undef.c:(.text+0x5): undefined reference to `nosuch'");
    row("ld: undefined reference with line", "ld undefined -g", "gcc", "undefined reference", true, 4,
        "$DIR/undef.c", 4, -1, "undefined reference to `nosuch'");
    // The linker's own name is no place: its line is no diagnostic, the
    // driver's closing line carries the error.
    row("ld: in function header", "ld undefined", "gcc", "in function", false, 0, "", -1, -1, "");
    row("ld: cannot find a library", "ld nolib", "gcc", "cannot find -lnosuch", true, 4, "", -1, -1,
        "cannot find -lnosuch: No such file or directory");
    // The same line tells of the linker's exit status under the name collect2, gcc's wrapper
    // around the linker. That name is dropped from the message.
    row("ld: collect2 error", "ld nolib", "gcc", "collect2", true, 4, "", -1, -1, "ld returned 1 exit status");
    row("arm ld: undefined reference with line", "arm undefined", "arm-none-eabi-gcc", "undefined reference", true, 4,
        "$DIR/undef.c", 4, -1, "undefined reference to `nosuch'");
    row("arm ld: in function header", "arm undefined", "arm-none-eabi-gcc", "in function", false, 0, "", -1, -1, "");
    // Located at the second definition, after the object the linker names.
    row("arm ld: multiple definition", "arm twice", "arm-none-eabi-gcc", "multiple definition", true, 4,
        "$DIR/dup2.c", 1, -1, "multiple definition of `x'; obj.o:$DIR/dup1.c:1: first defined here");
    // The word "warning:" after the linker's name decides the kind. Without it a line of the
    // linker, such as the one about the region, is an error.
    row("arm ld: its warning stays a warning", "arm twice", "arm-none-eabi-gcc", "warning:", true, 3, "", -1, -1,
        "cannot find entry symbol _start; defaulting to 00008000");
    row("arm ld: a section too big for its region", "arm region", "arm-none-eabi-gcc", "will not fit", true, 4, "",
        -1, -1, "big.elf section `.text' will not fit in region `ROM'");
    row("arm ld: cannot find a library", "arm nolib", "arm-none-eabi-gcc", "cannot find", true, 4, "", -1, -1,
        "cannot find -lnosuch: No such file or directory");
    row("arm ld: collect2 error", "arm nolib", "arm-none-eabi-gcc", "collect2", true, 4, "", -1, -1,
        "ld returned 1 exit status");
    // The linker's own path before a script's place is no place.
    row("arm ld: a script's syntax error", "arm script", "arm-none-eabi-gcc", "syntax error", false, 0, "", -1, -1,
        "");
    // A compiler's place keeps its file and line whatever the file is
    // called, also a name that reads like the linker's.
    for (const char *compiler : compilersOfThem) {
        // The host's compiler is run as "gcc-12" but given to the parser as plain "gcc"; the cross
        // compiler keeps its full name.
        const QString tool = QLatin1String(compiler).startsWith(QLatin1String("gcc")) ? QStringLiteral("gcc")
                                                                                    : QLatin1String(compiler);
        for (const char *name : linkerLikeNames) {
            // Has to be put together exactly as captures() does it, or realTools() would not find
            // the output.
            const QString capture = QLatin1String(compiler) + QLatin1Char(' ') + QLatin1String(name);
            const QString file = QStringLiteral("src/") + QLatin1String(name);
            // Column 27 is where "nosuch" starts in "int broken(void) { return nosuch; }". The
            // file's name is part of the text to pick, so the row takes the line that begins with
            // a place and not one that merely mentions an error.
            QTest::newRow(qPrintable(capture + QStringLiteral(": error at its line")))
                << capture << tool << file + QStringLiteral(":1:27: error") << false << true << 4
                << QStringLiteral("$DIR/") + file << 1 << 27
                << QStringLiteral("'nosuch' undeclared (first use in this function)");
            QTest::newRow(qPrintable(capture + QStringLiteral(": In function is skipped")))
                << capture << tool << QStringLiteral("In function") << true << false << 0 << QString() << 0 << 0
                << QString();
        }
    }
}

// Looks up the capture, takes the first line that contains the wanted text and replaces what
// changes from run to run before checking it. A temporary object such as /tmp/ccAb12.o becomes
// obj.o, the name that the expected message of the multiple definition holds.
void TestGccDiagnostics::realTools()
{
    QFETCH(QString, source);
    QFETCH(QString, tool);
    QFETCH(QString, pick);
    // Reports the capture's name when there is no output under it, for instance because its tool
    // was not found.
    QVERIFY2(m_output.contains(source), qPrintable(source));
    QString found;
    for (const QString &line : m_output.value(source)) {
        if (line.contains(pick)) {
            // The first match wins. A text that occurs in several lines of a capture must
            // therefore be chosen so that the wanted line comes first.
            found = line;
            break;
        }
    }
    // The offset inside the section depends on the code the compiler made, so it is set to a fixed
    // value. This concerns just the capture without debug information, whose message carries it.
    if (source == QLatin1String("ld undefined") && found.contains(QLatin1String("(.text+")))
        found.replace(QRegularExpression(QStringLiteral(R"(\(\.text\+0x[0-9a-f]+\))")), QStringLiteral("(.text+0x5)"));
    // The driver's objects of a compile and link in one go have names of
    // the moment.
    found.replace(QRegularExpression(QStringLiteral(R"(\S*/cc\w+\.o:)")), QStringLiteral("obj.o:"));
    // No line held the text, which happens when another release of the tool words its message
    // differently. The whole output is shown so that the new wording can be read off.
    QVERIFY2(!found.isEmpty(), qPrintable(m_output.value(source).join(QLatin1Char('\n'))));
    check(tool, found);
}

void TestGccDiagnostics::tableForms_data()
{
    addColumns();
    // The source column holds the line itself here, so there is nothing to pick and that column
    // stays empty.
    auto row = [](const char *name, const char *tool, const char *line, bool diagnostic, int kind, const char *url,
                  int lineNumber, int column, const char *message) {
        QTest::newRow(name) << line << tool << "" << false << diagnostic << kind << url << lineNumber << column
                            << message;
    };
    // For lines that ignoreLine() must take. The zeros and empty texts after it are not compared.
    auto skipped = [](const char *name, const char *tool, const char *line) {
        QTest::newRow(name) << line << tool << "" << true << false << 0 << "" << 0 << 0 << "";
    };
    skipped("iasmarm banner", "iasmarm", "   IAR Assembler V9.30.1 for Arm");
    skipped("iccarm banner", "iccarm", "   IAR ANSI C/C++ Compiler V9.30.1/W64 for ARM");
    skipped("ilinkarm banner", "ilinkarm", "   IAR ELF Linker V9.30.1/W64 for ARM");
    skipped("gcc member function header", "gcc", "a.cpp: In member function 'void A::f()':");
    skipped("gcc top level header", "gcc", "a.c: At top level:");
    // The IAR form puts the file in quotes, then a comma and the line. It has no column, so 0 is
    // expected, and the message keeps its marker "Error[Pe020]:", unlike the GCC forms, which lose
    // theirs.
    row("iccarm error with file and line", "iccarm", "\"main.c\",12  Error[Pe020]: identifier \"x\" is undefined",
        true, 4, "main.c", 12, 0, "Error[Pe020]: identifier \"x\" is undefined");
    row("iccarm warning", "iccarm", "\"main.c\",7  Warning[Pe177]: variable \"y\" was declared but never referenced",
        true, 3, "main.c", 7, 0, "Warning[Pe177]: variable \"y\" was declared but never referenced");
    row("iasmarm remark", "iasmarm", "\"s.s\",3  Remark[As001]: unused label", true, 2, "s.s", 3, 0,
        "Remark[As001]: unused label");
    row("iccarm fatal error without comma", "iccarm", "Fatal error[Pe1696]: cannot open source file", true, 4, "",
        0, 0, "Fatal error[Pe1696]: cannot open source file");
    row("iccarm comma after the marker", "iccarm", "Fatal error[Pe1696]: cannot open \"a.h\", stop", true, 4,
        "Fatal error[Pe1696]: cannot open a.h", 0, 0, "Fatal error[Pe1696]: cannot open \"a.h\", stop");
    // The number is larger than an int can hold. It must end at INT_MAX, as a wrapped value would
    // point to an unrelated or negative line.
    row("iccarm line number saturates", "iccarm", "\"m.c\",99999999999999  Error[x]: m", true, 4, "m.c", INT_MAX,
        0, "Error[x]: m");
    // Without a marker such as "Error[...]" the line is no diagnostic at all, and the values after
    // that are not compared.
    row("iccarm without a marker", "iccarm", "some text", false, 0, "", -1, -1, "");
    row("ilinkarm error", "ilinkarm", "Error[Li005]: no definition for \"main\"", true, 4, "", 0, 0,
        "Error[Li005]: no definition for \"main\"");
    row("ilinkarm warning is no diagnostic", "ilinkarm", "Warning[Lt009]: inconsistent wchar_t", false, 0, "", -1,
        -1, "");
    // The linker run as a step of its own reads as its driver's lines do.
    row("ld: a line no rule takes is none", "ld", "a plain linker line", false, 0, "", -1, -1, "");
    // With no source place in the line, the object is the one hint as to where the symbol is used,
    // so it stays in the message.
    row("ld: an error without a line keeps the object", "ld", "ld: main.o: undefined reference to `f'", true, 4,
        "", -1, -1, "main.o: undefined reference to `f'");
    // "$DIR" is replaced by the real folder before parsing, so the linker's name is followed by
    // the path of an existing fixture.
    row("ld.exe prefix with a location", "ld", "ld.exe: $DIR/undef.c:4: undefined reference to `g'", true, 4,
        "$DIR/undef.c", 4, -1, "undefined reference to `g'");
    // Two prefixes come off before the place is read: the linker's name and the object. The second
    // half, with its own object and place, is left in the message and must not be mistaken for the
    // location.
    row("cross ld: the place after the object", "ld",
        "arm-none-eabi-ld: main.o:$DIR/dup2.c:1: multiple definition of `x'; a.o:$DIR/dup1.c:1: first defined here",
        true, 4, "$DIR/dup2.c", 1, -1, "multiple definition of `x'; a.o:$DIR/dup1.c:1: first defined here");
    row("ld: its context line is none", "ld", "ld: main.o: in function `main':", false, 0, "", -1, -1, "");
    row("ld: its warning stays a warning", "ld", "ld: warning: main.o: missing .note.GNU-stack section", true, 3,
        "", -1, -1, "main.o: missing .note.GNU-stack section");
    // The tool is gcc here, as the driver passes the linker's lines on. The linker then appears
    // with its full path, which must come off like the bare name does.
    row("ld.bfd: a region that overflowed", "gcc", "/usr/bin/ld.bfd: region `FLASH' overflowed by 24 bytes", true,
        4, "", -1, -1, "region `FLASH' overflowed by 24 bytes");
    row("a program's path is no place", "gcc", "/opt/arm/bin/arm-none-eabi-ld: cannot find crt0.o", true, 4, "",
        -1, -1, "cannot find crt0.o");
    // For this tool a line without a known form still becomes a message, of kind 0 and without a
    // place. The row after it shows the exception, a line that holds just a caret.
    row("ltollvm line becomes a message", "ltollvm", "lto: optimisation remark text", true, 0, "", -1, -1,
        "lto: optimisation remark text");
    row("ltollvm caret line is none", "ltollvm", "     ^", false, 0, "", -1, -1, "");
    // The address in the text becomes the url, and the message keeps it as well. The prefix "cc1"
    // names a program, not a file, so no line goes with it.
    row("https address as url", "gcc", "cc1: error: see https://example.org/diag/7 for details", true, 4,
        "https://example.org/diag/7", -1, -1, "see https://example.org/diag/7 for details");
    // warn.c exists in the folder and the line gives a position, which is enough for an error even
    // though no word such as "error:" follows.
    row("location without a marker is an error", "gcc", "warn.c:12:5: some text", true, 4, "$DIR/warn.c", 12, 5,
        "some text");
    // The same line with line number 0 falls back to kind 0, yet the url and the column are still
    // filled in.
    row("line 0 gives a located plain message", "gcc", "warn.c:0:5: some text", true, 0, "$DIR/warn.c", 0, 5,
        "some text");
    row("tool name that is no file", "gcc", "nosuchtool: error: bad thing", true, 4, "", -1, -1, "bad thing");
    // gone.c is not among the fixtures. The url stays empty for it, but line, column and kind are
    // taken from the text all the same.
    row("missing file keeps the marker", "gcc", "gone.c:3:1: warning: w", true, 3, "", 3, 1, "w");
    // x.o does exist, so here the url is empty because of what the file is and not because it is
    // missing.
    row("object file gives no url", "gcc", "x.o:3: warning: w", true, 3, "", 3, -1, "w");
    // The path is absolute and is used as it is, while the title shows the file's bare name. The
    // column is 0 because the line says so, in contrast to the -1 of a chain line without one.
    row("absolute include chain", "gcc", "In file included from $DIR/a.h:3:0,", true, 1, "$DIR/a.h", 3, 0,
        "Included From File 'a.h'");
    // The later lines of a chain begin with blanks and "from". They have to give the same kind of
    // entry as the first line, which begins with "In file included".
    row("include chain continuation", "gcc", "                 from main.c:2,", true, 1, "$DIR/main.c", 2, -1,
        "Included From File 'main.c'");
    row("inlined at", "gcc", "    inlined from 'g' at warn.c:4:5:", true, 1, "$DIR/warn.c", 4, 5,
        "Inlined At 'warn.c'");
    // The name "as:" stays in the message here, though the row about nosuchtool shows such a
    // prefix being removed when "error:" follows.
    row("cannot open", "gcc", "as: cannot open output file a.o", true, 4, "", -1, -1,
        "as: cannot open output file a.o");
    // Both numbers exceed an int and are capped separately, each at INT_MAX.
    row("line and column digits saturate", "gcc", "warn.c:99999999999:99999999999: warning: big", true, 3,
        "$DIR/warn.c", INT_MAX, INT_MAX, "big");
    row("plain text is nothing", "gcc", "compilation terminated.", false, 0, "", -1, -1, "");
    // Files named like the linker in the step's own folder: their places
    // stay, for the driver and for the compiler proper.
    for (const char *name : linkerLikeNames) {
        // Gives eight rows, two tools for each of the four names. The hardest is "ld:3:1: error:
        // expected ';'", which begins just as a line of the linker does. The fixture called "ld"
        // exists in the folder, so the name can be recognised as a file.
        for (const char *tool : {"arm-none-eabi-gcc", "cc1"}) {
            const QString line = QLatin1String(name) + QStringLiteral(":3:1: error: expected ';'");
            QTest::newRow(qPrintable(QLatin1String(tool) + QStringLiteral(": ") + line))
                << line << QString::fromLatin1(tool) << QString() << false << true << 4
                << QStringLiteral("$DIR/") + QLatin1String(name) << 3 << 1 << QStringLiteral("expected ';'");
        }
    }
}

// The folder is put into the line before parsing, and check() does the same to the expected url
// and message, so both sides hold the same path.
void TestGccDiagnostics::tableForms()
{
    QFETCH(QString, source);
    QFETCH(QString, tool);
    check(tool, source.replace(QLatin1String("$DIR"), m_dir.path()));
}

// Compares one line in two steps, first whether it is ignored and then what is parsed from it.
// QFETCH reads from the current data row, which is why it works in this helper. A failed
// comparison returns from here and not from the calling test, so the callers do nothing after this
// call.
void TestGccDiagnostics::check(const QString &tool, const QString &text)
{
    QFETCH(bool, ignored);
    QFETCH(bool, diagnostic);
    QFETCH(int, kind);
    QFETCH(QString, url);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, message);

    // A new parser for each row, so nothing from one line can carry over to the next.
    GCCDiagnosticParser parser;
    // Needed for relative names: "warn.c" becomes a url only by way of this folder.
    parser.setDirectory(m_dir.path());
    parser.setToolName(tool);
    QCOMPARE(parser.ignoreLine(text), ignored);
    // An ignored line does not reach parse(), so the row's other columns have no say.
    if (ignored)
        return;
    Bookmark result;
    QCOMPARE(parser.parse(text, result, true), diagnostic);
    // What result holds after a refused line is left open, so the -1 values in those rows are not
    // compared.
    if (!diagnostic)
        return;
    QCOMPARE(result.severity(), kind);
    // Before parsing, the folder's name depends on the run, so the rows write "$DIR" and it is
    // filled in here.
    QCOMPARE(result.url(), url.replace(QLatin1String("$DIR"), m_dir.path()));
    QCOMPARE(result.line(), line);
    QCOMPARE(result.column(), column);
    QCOMPARE(result.title(), message.replace(QLatin1String("$DIR"), m_dir.path()));
}

// Needs no display: the test starts programs and parses text, for which a QCoreApplication is
// enough.
QTEST_GUILESS_MAIN(TestGccDiagnostics)
#include "tst_gccdiagnostics.moc"
