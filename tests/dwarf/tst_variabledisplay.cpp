// The display of variables as trees of lines, over the expression tests' C
// program and a C++ companion, each built for ARM (clang) and x86-64 (gcc):
// the lines a recording builder receives, written out by hand for each kind
// of type and each way a builder may show pointers and arrays.
#include "tests/dwarf/displayfixture.h"
#include "tests/dwarf/fixtureprograms.h"
#include "tests/dwarf/fixturesources.h"
#include "tests/dwarf/loadedprogram.h"
#include "tests/dwarf/madeuptypes.h"
#include "tests/dwarf/recordingbuilder.h"

#include "debugger/dwarf/dwarfnames.h"
#include "debugger/dwarf/varinfo.h"
#include "debugger/expressions/parserexception.h"
#include "debugger/expressions/textvariablelist.h"
#include "objectfile/dwarfentry.h"
#include "objectfile/elffile.h"
#include "objectfile/elfsymbol.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// These are the keys of m_c and m_cxx and the target names given to buildFixtureProgram(). One
// target has 4-byte and the other 8-byte addresses, so the same expected lines are checked against
// both widths.
const char *const displayTargets[] = {"arm-dwarf4", "x86-64"};

// The variable a name gives, shown through the builder.
void display(LoadedProgram &loaded, RecordingBuilder &builder, const QString &name)
{
    // The expression also serves as the displayed name, which is why top-level lines repeat it, as
    // in "g_s | g_s". A ParserException from the evaluation or the display isn't caught here;
    // failureInsideGroup() relies on that.
    DebugValue value = loaded.e.evaluate(name);
    auto *varInfo = DwarfExpressionEvaluator::varInfoOf(value.marker());
    loaded.e.displayVariable(name, name, varInfo, &builder);
}

// The builder's answers: "pointer EXPR KIND COUNT", "array EXPR KIND START
// COUNT" and "functions", separated by ";".
void configure(RecordingBuilder &builder, const QString &setup)
{
    // For example "pointer g_ip 2 1" has g_ip shown as one element, and "array m 2 5 2" shows two
    // elements from index 5. In the rows below the kind 0 is plain, 1 expanded, 2 elements and 3
    // text. A number left out reads as 0, and an expression can't contain a space or a semicolon,
    // at which the setup is split.
    for (const QString &item : setup.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList words = item.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.value(0) == QLatin1String("pointer"))
            builder.pointers.insert(words.value(1), {words.value(2).toInt(), words.value(3).toLongLong()});
        else if (words.value(0) == QLatin1String("array"))
            builder.arrays.insert(words.value(1), {words.value(2).toInt(), words.value(3).toLongLong(),
                                                   words.value(4).toLongLong()});
        else if (words.value(0) == QLatin1String("functions"))
            builder.memberFunctions = true;
    }
}


// Expected lines name "@symbol" (or "@symbol+offset", "@symbol+nW" for n
// addresses further) for that address in decimal; the
// compilers' type spellings "short int" and "long int" become "short" and
// "long".
QStringList resolved(LoadedProgram &loaded, const QStringList &lines)
{
    // The groups are the symbol, the offset and the W. "@_ZTV7Derived+2W" becomes the table's
    // address plus 2 * 8 = 16 on x86-64 and plus 2 * 4 = 8 on ARM: the object's pointer skips the
    // two entries in front of the first virtual function.
    static const QRegularExpression symbol(QStringLiteral("@([A-Za-z_][A-Za-z_0-9]*)(\\+\\d+)?(W)?"));
    QStringList result;
    for (QString line : lines) {
        // The search starts over after a replacement, because the line's length and so the match
        // positions may have changed. It ends because the digits put in contain no "@".
        for (auto match = symbol.match(line); match.hasMatch(); match = symbol.match(line))
            line.replace(match.capturedStart(), match.capturedLength(),
                         QString::number(symbolAddress(loaded.elf, match.captured(1))
                                         + match.captured(2).toULongLong()
                                             * (match.captured(3).isEmpty() ? 1 : loaded.e.targetAddressSize())));
        result << line;
    }
    return result;
}

// Evens out the compilers' spellings in the lines the builder received; the expected lines already
// use the short forms. It also turns "complex float" into "complex". The list is taken by value,
// so the caller's stays as it was.
QStringList spelled(QStringList lines)
{
    for (QString &line : lines)
        line.replace(QLatin1String("short int"), QLatin1String("short"))
            .replace(QLatin1String("long int"), QLatin1String("long"))
            .replace(QLatin1String("complex float"), QLatin1String("complex"));
    return lines;
}

} // namespace

class TestVariableDisplay : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Both maps hold the same targets, since initTestCase() enters a pair or nothing; trees()
    // takes the keys of m_c and looks them up in m_cxx.
    QMap<QString, QString> m_c;   // the C program by target
    QMap<QString, QString> m_cxx; // the C++ program by target

    // Gives the path of the built program, or an empty string when the source can't be written,
    // which the caller treats like a failed build.
    QString build(const QString &name, const QString &fileName, const char *source)
    {
        // One directory per target and language, such as "arm-dwarf4-c" and "arm-dwarf4-cpp",
        // since both programs of a target are built under the same name.
        const QString directory = QDir(m_dir.path()).filePath(name + QLatin1Char('-') + fileName.section(QLatin1Char('.'), 1));
        QDir().mkpath(directory);
        const QString path = QDir(directory).filePath(fileName);
        if (!writeSourceFile(path, source))
            return QString();
        return buildFixtureProgram(directory, name, path);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        for (const char *target : displayTargets) {
            const QString name = QString::fromLatin1(target);
            const QString c = build(name, QStringLiteral("expressions.c"), expressionFixtureSource());
            const QString cxx = build(name, QStringLiteral("display.cpp"), displayFixtureSource());
            // A target that can't be built is left out quietly, unless testrequire::missingFails()
            // says that this is an error; then the test fails at once.
            if ((c.isEmpty() || cxx.isEmpty()) && testrequire::missingFails())
                QFAIL(qPrintable(QStringLiteral("cannot build ") + name));
            if (!c.isEmpty() && !cxx.isEmpty()) {
                m_c.insert(name, c);
                m_cxx.insert(name, cxx);
            }
        }
        if (!requireFixturePrograms(m_c))
            return;
    }


    // Every line a builder receives for a variable of the C program ("c")
    // or its C++ companion ("cxx"), written out from the rules of the
    // display: groups for structures with their members below, arrays with
    // their elements, pointers as the builder asks.
    void trees_data()
    {
        // An expected line reads "name | expression | value | type", indented by two spaces for
        // each group around it, and "end" closes a group.
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("expected");
        const QString end = QStringLiteral("end");
        // u_i and u_f share their bytes: 1069547520 is 0x3fc00000, the bits of the float 1.5. A
        // char member is shown as its number, 120 for the letter x.
        QTest::newRow("structure with nested, anonymous and bit-field members")
            << "c" << "g_s" << ""
            << QStringList{"g_s | g_s | <struct> | S",
                           "  a | g_s.a | 1 | int",
                           "  in | g_s.in | <struct> | inner",
                           "    a | g_s.in.a | -2 | short",
                           "    c | g_s.in.c | 200 | unsigned char",
                           "  " + end,
                           "  b | g_s.b | 1234567 | long",
                           "  bits | g_s.bits | <struct> | bits",
                           // A signed field reads back with its sign.
                           "    f1 | g_s.bits.f1 | 5 | unsigned int",
                           "    f2 | g_s.bits.f2 | 17 | unsigned int",
                           "    f3 | g_s.bits.f3 | -9 | int",
                           "    f4 | g_s.bits.f4 | 3000 | unsigned int",
                           "  " + end,
                           // Anonymous union and structure: members at the
                           // structure's level.
                           "  u_i | g_s.u_i | 1069547520 | int",
                           "  u_f | g_s.u_f | 1.5 | float",
                           "  x | g_s.x | 120 | char",
                           "  y | g_s.y | 121 | char",
                           end};
        // Six elements in memory order cross into the second row of four: element 4 is [1][0] and
        // element 5 is [1][1].
        QTest::newRow("2-D array") << "c" << "m" << "array m 2 0 6"
                                   << QStringList{"m | m | <array> | int[3][4]",
                                                  "  [0][0] | m[0][0] | 0 | int", "  [0][1] | m[0][1] | 1 | int",
                                                  "  [0][2] | m[0][2] | 2 | int", "  [0][3] | m[0][3] | 3 | int",
                                                  "  [1][0] | m[1][0] | 10 | int", "  [1][1] | m[1][1] | 11 | int",
                                                  end};
        // The start index counts elements across the rows: 5 is 1 * 4 + 1 and so begins at [1][1].
        QTest::newRow("2-D array from a start index")
            << "c" << "m" << "array m 2 5 2"
            << QStringList{"m | m | <array> | int[3][4]", "  [1][1] | m[1][1] | 11 | int",
                           "  [1][2] | m[1][2] | 12 | int", end};
        QTest::newRow("array shown plain") << "c" << "g_arr" << "array g_arr 0 -1 -1"
                                           << QStringList{"g_arr | g_arr | <array> | int[5]"};
        QTest::newRow("pointer plain") << "c" << "p" << "" << QStringList{"p | p | @n1 | node*"};
        // The type loses its star, since the line now stands for the structure, and the members
        // are reached with "->".
        QTest::newRow("pointer to a structure expanded")
            << "c" << "p" << "pointer p 1 0"
            << QStringList{"p | p | @n1 | node", "  v | p->v | 1 | int", "  next | p->next | @n2 | node*", end};
        // A target that isn't a structure gets one child, named "*", and the group keeps the
        // pointer's type.
        QTest::newRow("pointer to an int expanded")
            << "cxx" << "g_ip" << "pointer g_ip 1 0"
            << QStringList{"g_ip | g_ip | @g_count | int*", "  * | (*g_ip) | 9 | int", end};
        QTest::newRow("pointer as elements")
            << "cxx" << "g_ip" << "pointer g_ip 2 1"
            << QStringList{"g_ip | g_ip | <array> | int[1]", "  [0] | g_ip[0] | 9 | int", end};
        QTest::newRow("pointer as text") << "cxx" << "g_text" << "pointer g_text 3 0"
                                         << QStringList{"g_text | g_text | \"pointed\" | char []"};
        QTest::newRow("unknown display kind shows nothing") << "cxx" << "g_text" << "pointer g_text 7 0"
                                                            << QStringList{};
        // Even when plain, a character array shows its text; its six elements are the five letters
        // and the terminating zero.
        QTest::newRow("char array plain") << "cxx" << "g_name" << "array g_name 0 -1 -1"
                                          << QStringList{"g_name | g_name | \"hello\" | char[6]"};
        QTest::newRow("char array as text") << "cxx" << "g_name" << "array g_name 3 -1 -1"
                                            << QStringList{"g_name | g_name | \"hello\" | char *"};
        QTest::newRow("complex number")
            << "cxx" << "g_complex" << ""
            << QStringList{"g_complex | g_complex | <complex> | complex",
                           "  creal(g_complex) | creal(g_complex) | 1.5 | float",
                           "  cimag(g_complex) | cimag(g_complex) | 2.5 | float", end};
        QTest::newRow("typedef shows its type") << "cxx" << "g_count" << "" << QStringList{"g_count | g_count | 9 | int"};
        // The member data has no bound, so its group opens and closes without elements; the first
        // "end" closes it and the second the structure.
        QTest::newRow("open array") << "cxx" << "g_message" << ""
                                    << QStringList{"g_message | g_message | <struct> | Message",
                                                   "  n | g_message.n | 3 | int",
                                                   "  data | g_message.data | <array> | int[]", "  " + end, end};
        // The base class as a group with "::" expressions, the virtual table
        // pointer with '$' for '.', the static member as its global, and the
        // static member of the class's own type left out.
        QTest::newRow("class with a base class and static members")
            << "cxx" << "d" << ""
            << QStringList{"d | d | <struct> | Derived",
                           "  Base | d::Base | <struct> | Base",
                           "    _vptr$Base | d::Base._vptr$Base | @_ZTV7Derived+2W | int()**",
                           "    x | d::Base.x | 1 | int",
                           "  " + end,
                           "  y | d.y | 2 | int",
                           "  Derived::count | Derived::count | 3 | int",
                           end};
    }

    void trees()
    {
        QFETCH(QString, source);
        QFETCH(QString, variable);
        QFETCH(QString, setup);
        QFETCH(QStringList, expected);
        for (const QString &target : m_c.keys()) {
            LoadedProgram loaded(source == QLatin1String("c") ? m_c.value(target) : m_cxx.value(target));
            RecordingBuilder builder;
            configure(builder, setup);
            display(loaded, builder, variable);
            // The lines are resolved anew for each program, because symbol addresses and the
            // address size depend on the target.
            QStringList wanted = resolved(loaded, expected);
            QCOMPARE(spelled(builder.lines()), wanted);
            QVERIFY(builder.openLines.isEmpty() && !builder.mismatchedEnd);
        }
    }

    // A character pointer shown as text, or expanded, where its target is
    // long, unreadable or restricted.
    void pointerTargets_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("target"); // "memory", "unreadable" or "restricted"
        QTest::addColumn<QString>("expected");
        // The test fills 2,000 bytes with the letter and no terminating zero, so the limit ends
        // the text and not the data.
        QTest::newRow("text stops at 1,024 bytes")
            << int(VariableListBuilder::Text) << "memory"
            << "g_text | g_text | \"" + QString(1024, QLatin1Char('a')) + "\" | char []";
        // The failure is reported in the value column and isn't thrown, unlike the failed member
        // read in failureInsideGroup(). The type stays "char *" rather than "char []".
        QTest::newRow("unreadable text") << int(VariableListBuilder::Text) << "unreadable"
                                         << "g_text | g_text | Memory read failure | char *";
        QTest::newRow("restricted address")
            << int(VariableListBuilder::Expand) << "restricted"
            << "g_text | g_text | Restricted Memory Address 0x7ffff0a0 | const char*";
    }

    void pointerTargets()
    {
        QFETCH(int, kind);
        QFETCH(QString, target);
        QFETCH(QString, expected);
        for (const QString &path : m_cxx) {
            LoadedProgram loaded(path);
            std::uint64_t pointer = 0x10;
            if (target == QLatin1String("memory")) {
                loaded.e.memoryBase = 0x60000000;
                loaded.e.memory = QByteArray(2000, 'a');
                pointer = loaded.e.memoryBase;
            } else if (target == QLatin1String("restricted")) {
                pointer = 0x7ffff0a0;
                loaded.e.restricted << pointer;
            }
            // Overwrites the variable g_text in the target's memory, so the display meets the
            // chosen address when it reads the pointer.
            loaded.e.putWord(symbolAddress(loaded.elf, QStringLiteral("g_text")), pointer);
            RecordingBuilder builder;
            builder.pointers.insert(QStringLiteral("g_text"), {kind, 0});
            display(loaded, builder, QStringLiteral("g_text"));
            QCOMPARE(builder.lines(), QStringList{expected});
        }
    }

    // An array whose dimension starts at 1 labels its elements from [1].
    void lowerBound()
    {
        for (const QString &path : m_c) {
            LoadedProgram loaded(path);
            DwarfExpressionEvaluator &e = loaded.e;
            // The made-up array has the indexes 1 to 3 and is laid over g_arr, so [1] is the
            // element at offset 0, with the value 10. If the index were used as the offset without
            // taking off the lower bound, [1] would show 20.
            const DwarfDebuggingInformationEntry *array = e.madeUpArray(e.baseTypes.intType, {3}, 1);
            VarInfo *varInfo = e.newVarInfo(DebugMarkerType::Memory, symbolAddress(loaded.elf, QStringLiteral("g_arr")),
                                            array, e.byteSize(array, 0));
            RecordingBuilder builder;
            e.displayVariable(QStringLiteral("a"), QStringLiteral("a"), varInfo, &builder);
            QCOMPARE(builder.lines(false), (QStringList{"a | <array> | int[3]", "  [1] | 10 | int", "  [2] | 20 | int",
                                                        "  [3] | 30 | int", "end"}));
        }
    }

    // Member functions are listed only when the builder asks: a virtual one
    // through the object's virtual table (in the base class and the class
    // that overrides it), a non-virtual one by its linkage name, each named
    // by its ELF symbol.
    void memberFunctions_data()
    {
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("not asked") << false << QStringList{};
        // d::Base.get resolves to Derived's function, because the object's table is that of
        // Derived whichever class the function is listed under.
        QTest::newRow("asked") << true
                               << QStringList{"d::Base.get | _ZN7Derived3getEv", "d.get | _ZN7Derived3getEv",
                                              "d.plain | _ZN7Derived5plainEv"};
    }

    void memberFunctions()
    {
        QFETCH(bool, asked);
        QFETCH(QStringList, expected);
        for (const QString &path : m_cxx) {
            LoadedProgram loaded(path);
            RecordingBuilder builder;
            builder.memberFunctions = asked;
            display(loaded, builder, QStringLiteral("d"));
            QStringList functions;
            // The display also records the data members of d, which aren't wanted here. The order
            // of the remaining records is compared too: the base class comes first.
            for (const RecordingBuilder::Record &r : builder.records)
                if (r.name == QLatin1String("get") || r.name == QLatin1String("plain"))
                    functions << r.expression + QLatin1String(" | ") + r.value;
            QCOMPARE(functions, expected);
        }
    }

    // The member functions listed under an object are those gdb's ptype
    // declares in its class, virtual or not.
    void memberFunctionsAsGdbDeclaresThem()
    {
        REQUIRE_PROGRAM("gdb-multiarch");
        // Takes the name in front of the parenthesis from a declaration such as "virtual int
        // get(void);". The parenthesis and the closing semicolon are required, so the lines of
        // data members don't match.
        static const QRegularExpression method(QStringLiteral("^\\s+(?:virtual\\s+)?[\\w:<>*& ]+?\\b(\\w+)\\(.*\\);$"));
        for (const QString &path : m_cxx) {
            const QStringList answers = gdbAnswers(path, {QStringLiteral("ptype struct Derived")});
            QCOMPARE(answers.size(), qsizetype(1));
            QStringList declared;
            for (const QString &line : answers[0].split(QLatin1Char('\n')))
                if (const QRegularExpressionMatch found = method.match(line); found.hasMatch())
                    declared << found.captured(1);
            // gdb and the display may list the functions in different orders, so both lists are
            // sorted before the comparison.
            declared.sort();
            LoadedProgram loaded(path);
            RecordingBuilder builder;
            builder.memberFunctions = true;
            display(loaded, builder, QStringLiteral("d"));
            QStringList listed;
            // ptype shows the functions Derived itself declares, so those listed under "d::Base."
            // are left out by asking for "d." and the name. The value must begin like a mangled
            // name, which leaves out data members such as d.y.
            for (const RecordingBuilder::Record &r : builder.records)
                if (r.expression == QLatin1String("d.") + r.name && r.value.startsWith(QLatin1String("_Z")))
                    listed << r.name;
            listed.sort();
            QVERIFY2(listed == declared, qPrintable(path + QLatin1String(": gdb declares ") + declared.join(QLatin1Char(' '))
                                                    + QLatin1String(", we list ") + listed.join(QLatin1Char(' '))));
        }
    }

    // Malformed types that contain themselves end at the depth limit, with
    // every group closed.
    void selfContainingTypes_data()
    {
        // The highest nesting among the recorded lines: 0 when nothing lies below the top level,
        // and -1 when nothing is recorded at all, which is the outcome for the typedef.
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("deepest");
        // A structure held by value inside itself is not shown again, also
        // where it would branch at every level.
        QTest::newRow("structure holding itself") << "structure" << 0;
        QTest::newRow("structure holding itself twice") << "two members" << 0;
        QTest::newRow("typedef of itself") << "typedef" << -1;
        // Nesting counts from 0, so 99 means that 100 levels were shown before the limit ended the
        // chain.
        QTest::newRow("pointer to itself, expanded") << "pointer" << 99;
    }

    void selfContainingTypes()
    {
        QFETCH(QString, shape);
        QFETCH(int, deepest);
        EvaluatorStandIn e;
        e.memoryBase = 0x1000;
        e.memory = QByteArray(64, '\0');
        e.putWord(0x1000, 0x1000); // a pointer to itself
        MadeUpTypes types(e);
        DwarfDebuggingInformationEntry *type = nullptr;
        if (shape == QLatin1String("structure") || shape == QLatin1String("two members")) {
            type = types.constant(types.entry(DwarfNames::TagStructure), DwarfNames::AtByteSize, 8);
            // The member's type is the structure that holds it, at offset 0. With "two members" a
            // second one follows at 4, so an unchecked descent would double its work at each
            // level.
            types.name(types.member(type, type, 0), "self");
            if (shape == QLatin1String("two members"))
                types.name(types.member(type, type, 4), "other");
        } else if (shape == QLatin1String("typedef")) {
            type = types.entry(DwarfNames::TagTypedef);
            types.reference(type, DwarfNames::AtType, type);
        } else {
            type = types.constant(types.entry(DwarfNames::TagPointer), DwarfNames::AtByteSize, 4);
            types.reference(type, DwarfNames::AtType, type);
        }
        RecordingBuilder builder;
        builder.pointers.insert(QStringLiteral("v"), {VariableListBuilder::Expand, 0});
        // Allows expansion for (*v), (*(*v)) and so on. The text starts at 4 characters, grows by
        // 3 and stays under 400, which makes 132 expressions: more than the 99 levels expected
        // below the top, so the builder's answers don't run out before the depth limit is reached.
        for (QString expression = QStringLiteral("(*v)"); expression.size() < 400; expression = "(*" + expression + ")")
            builder.pointers.insert(expression, {VariableListBuilder::Expand, 0});
        e.displayVariable(QStringLiteral("v"), QStringLiteral("v"), e.newVarInfo(DebugMarkerType::Memory, 0x1000, type, 8),
                          &builder);
        int maximum = -1;
        for (const RecordingBuilder::Record &r : builder.records)
            maximum = std::max(maximum, r.nesting);
        QCOMPARE(maximum, deepest);
        QVERIFY(builder.openLines.isEmpty() && !builder.mismatchedEnd);
        // The pointer rightly fills many levels. The other shapes may record two entries at most,
        // so a structure repeated at the same level would be caught as well as a deeper one.
        if (shape != QLatin1String("pointer"))
            QVERIFY(builder.records.size() <= 2);
    }

    // A read that fails inside a group passes to the caller with the group
    // ended.
    void failureInsideGroup()
    {
        for (const QString &path : m_c) {
            LoadedProgram loaded(path);
            // 0x10 isn't readable, so the pointer's own line is still recorded and the first
            // member read below it fails.
            loaded.e.putWord(symbolAddress(loaded.elf, QStringLiteral("p")), 0x10);
            RecordingBuilder builder;
            builder.pointers.insert(QStringLiteral("p"), {VariableListBuilder::Expand, 0});
            QVERIFY_THROWS_EXCEPTION(ParserException, display(loaded, builder, QStringLiteral("p")));
            // 16 is 0x10 in decimal. The "end" after it shows that the group was closed while the
            // exception passed through.
            QCOMPARE(builder.lines(), (QStringList{"p | p | 16 | node", "end"}));
            QVERIFY(builder.openLines.isEmpty() && !builder.mismatchedEnd);
        }
    }

    // The text builder's lines for a console.
    void textBuilder()
    {
        for (const QString &path : m_c) {
            LoadedProgram loaded(path);
            TextVariableList text;
            DebugValue value = loaded.e.evaluate(QStringLiteral("g_s.in"));
            loaded.e.displayVariable(QStringLiteral("in"), QStringLiteral("g_s.in"),
                                     DwarfExpressionEvaluator::varInfoOf(value.marker()), &text);
            // The group and its two members; this builder adds no line for the end of a group.
            QCOMPARE(text.lines.size(), 3);
            // The address at the end differs between the programs, so just the beginnings are
            // compared. The next check also stops before the closing bracket, as compilers spell
            // that type "short" or "short int".
            QVERIFY2(text.lines[0].startsWith(QLatin1String("in = <struct> [inner] @ 0x")), qPrintable(text.lines[0]));
            QVERIFY2(text.lines[1].startsWith(QLatin1String("  a = -2 [short")), qPrintable(text.lines[1]));
            QVERIFY2(text.lines[2].startsWith(QLatin1String("  c = 200 [unsigned char] @ 0x")), qPrintable(text.lines[2]));
        }
    }
};

QTEST_GUILESS_MAIN(TestVariableDisplay)
#include "tst_variabledisplay.moc"
