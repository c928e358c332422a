// The text form of debugger values: builder call sequences written as short
// steps and the text they must give, the option sets of the views' users,
// and the real path from an ELF/DWARF program through the debugger's
// evaluation, checked against what gdb prints for the same variable.

#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/textvariableview.h"
#include "debugger/symbolic/debugcontext.h"
#include "tests/objectfile/toolrun.h"
#include "tests/symbolic/elfdwarfdebuggerfixture.h"
#include "tests/testrequire.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A view with the options named in `flags` ("types", "names", "values",
// "chars", "expand", "aggvalue", "lines"), the others off.
TextVariableView textViewWithFlags(int radix, int maxElements, const QStringList &flags, const QString &floatFormat)
{
    // The arguments follow the constructor's order, in which floatFormat stands between "chars"
    // and "expand". The seven options are plain bools, so the compiler accepts two swapped ones. A
    // word in `flags` that matches none of these names is ignored and its option stays off.
    return TextVariableView(radix, maxElements, flags.contains(QLatin1String("types")),
                            flags.contains(QLatin1String("names")), flags.contains(QLatin1String("values")),
                            flags.contains(QLatin1String("chars")), floatFormat,
                            flags.contains(QLatin1String("expand")), flags.contains(QLatin1String("aggvalue")),
                            flags.contains(QLatin1String("lines")));
}

// Plays steps as the debugger's evaluator would call the builder:
//   "value <name> <integer> [<type>]"  a 4-byte int
//   "float <name> <number>"            a double
//   "struct <name> [<type>]" ... "end"
//   "array <name> <count>" ... "endarray" (the view is asked first; the
//                                        steps inside are what it receives)
//   "discard"                           a failed item is dropped
void playTextSteps(TextVariableView &view, const QStringList &steps)
{
    for (const QString &step : steps) {
        // Every single space splits, so no name or type in a step can hold one. f[0] exists even
        // for an empty step, and value() gives an empty string for a field left out. The number or
        // count in f[2] is read directly, so "value", "float" and "array" steps must have it.
        const QStringList f = step.split(QLatin1Char(' '));
        const QString name = f.value(1);
        if (f[0] == QLatin1String("value")) {
            // DebugValue takes the integer first and its size second here, but the size first for
            // the double below. The size shows in the text: -1 in 4 bytes prints as 4294967295 in
            // the radix 11 row.
            view.addValue(name, name, DebugValue(f[2].toLongLong(), 4), f.value(3), QString());
        } else if (f[0] == QLatin1String("float")) {
            view.addValue(name, name, DebugValue(8, f[2].toDouble()), QStringLiteral("double"), QString());
        } else if (f[0] == QLatin1String("struct")) {
            // The address is fixed, whatever the structure's name, and the row with "aggvalue"
            // expects it in its text as 0x00002000.
            view.beginGroup(name, name, DebugValue(quint64(0x2000), 4), f.value(2), QString(), 8);
        } else if (f[0] == QLatin1String("end")) {
            view.endGroup(nullptr);
        } else if (f[0] == QLatin1String("array")) {
            qint64 start = 0;
            qint64 count = f[2].toLongLong();
            // The answer and any limit are not applied to the steps: nothing here skips elements.
            // A row must therefore list just the values the view would receive, as "array v 10"
            // does with three values for a limit of 3.
            view.arrayDisplay(name, QStringLiteral("int[]"), start, count);
            view.beginArray(name, name, DebugValue(quint64(0x3000), 4), QStringLiteral("int[]"), QString(), 4 * count);
        } else if (f[0] == QLatin1String("endarray")) {
            view.endArray(nullptr);
        } else if (f[0] == QLatin1String("discard")) {
            // Groups still open get no "end" after this, and what they wrote stays. After "struct
            // s", "value a 1", "struct in" and "discard", the text expected is "s={a=1, in={",
            // with no closing braces.
            view.discardItem();
        }
    }
}

// The names and the numbers of a printed value, in order: what gdb and the
// view must agree on whatever their punctuation.
QStringList printedNames(const QString &text, const QString &assignment)
{
    QStringList names;
    // Views write "a=1" and gdb writes "a = 1", so the caller passes "=" or " =". The word
    // directly before it is taken: "{a = 1, in = {c = 3}}" with " =" gives a, in, c. Nesting is
    // lost, but order and repeated names are kept.
    const QRegularExpression name(QStringLiteral("(\\w+)") + QRegularExpression::escape(assignment));
    for (auto it = name.globalMatch(text); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

QStringList printedNumbers(const QString &text)
{
    QStringList numbers;
    // A number may not begin right after a word character or "$", so the digits of a name like a1
    // and of gdb's "$1" are left out: "{a1 = -5, b = 12}" gives -5 and 12. A hexadecimal 0x1000
    // gives only its leading 0, and 0.5 gives 0 and 5.
    static const QRegularExpression number(QStringLiteral("(?<![\\w$])-?\\d+"));
    for (auto it = number.globalMatch(text); it.hasNext();)
        numbers << it.next().captured(0);
    return numbers;
}

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus "_data", and each row
// builds its own view, so no text carries over between rows. The gdb comparison has no rows and
// needs the external programs it names.
class TestTextVariableView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Cells are streamed in the order of the columns and must have their types, which is checked
    // only at run time. That is why an empty float format is written QString() and an empty step
    // list QStringList().
    void texts_data()
    {
        QTest::addColumn<int>("radix");
        QTest::addColumn<int>("maxElements");
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<QString>("floatFormat");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("text");

        const QStringList valuesExpanded{"values", "expand"};
        const QStringList namesValuesExpanded{"names", "values", "expand"};
        QTest::newRow("structure: members named, the item not")
            << 10 << 100 << valuesExpanded << QString()
            << QStringList{"struct s", "value a 1", "value b 2", "end"} << "{a=1, b=2}";
        // The inner structure is opened and closed inside the collapsed one, yet one "{...}" is
        // expected: nested begins, ends and values must add nothing until the outer group closes.
        QTest::newRow("collapsed structure") << 10 << 100 << QStringList{"values"} << QString()
                                             << QStringList{"struct s", "value a 1", "struct in", "value c 3", "end",
                                                            "end"}
                                             << "{...}";
        QTest::newRow("collapsed array") << 10 << 100 << QStringList{"values"} << QString()
                                         << QStringList{"array v 2", "value 0 1", "value 1 2", "endarray"} << "[...]";
        // Ten elements against a limit of 3 make the array a cut one, and the mark ",..." follows
        // the last value without a space.
        QTest::newRow("array cut to three") << 10 << 3 << valuesExpanded << QString()
                                            << QStringList{"array v 10", "value 0 1", "value 1 2", "value 2 3",
                                                           "endarray"}
                                            << "[1, 2, 3,...]";
        // The mark keeps its comma even with no value before it. The next row has the same limit
        // of 0 but no elements, and expects plain brackets: the mark depends on elements being
        // left out, not on the limit being 0.
        QTest::newRow("no elements allowed") << 10 << 0 << valuesExpanded << QString()
                                             << QStringList{"array v 1", "endarray"} << "[,...]";
        QTest::newRow("empty array") << 10 << 0 << valuesExpanded << QString()
                                     << QStringList{"array v 0", "endarray"} << "[]";
        // An inner array that was cut does not mark the outer one.
        QTest::newRow("cut inner array") << 10 << 3 << valuesExpanded << QString()
                                         << QStringList{"array m 2", "array 0 5", "value 0 1", "value 1 2", "value 2 3",
                                                        "endarray", "array 1 1", "value 0 4", "endarray", "endarray"}
                                         << "[[1, 2, 3,...], [4]]";
        // The line break separates only top-level items; the members of s keep their ", ". Without
        // "lines", top-level items are separated by ", " too, as in "x, y" below.
        QTest::newRow("two locals on two lines")
            << 10 << 100 << QStringList{"names", "values", "expand", "lines"} << QString()
            << QStringList{"value x 1", "struct s", "value a 2", "value b 3", "end"} << "x=1\ns={a=2, b=3}";
        QTest::newRow("type, name and value") << 10 << 100 << QStringList{"types", "names", "values"} << QString()
                                              << QStringList{"value x 5 int"} << "int x=5";
        QTest::newRow("names without values") << 10 << 100 << QStringList{"names", "expand"} << QString()
                                              << QStringList{"value x 5", "value y 6"} << "x, y";
        // The address is hexadecimal although the radix is 10, and has eight digits for its 4
        // bytes. The member stays decimal.
        QTest::newRow("aggregate value in hexadecimal") << 10 << 100 << QStringList{"values", "expand", "aggvalue"}
                                                        << QString() << QStringList{"struct s", "value a 1", "end"}
                                                        << "0x00002000{a=1}";
        // The 4 bytes of -1 are 0xffffffff, which is 4294967295 when read without a sign.
        QTest::newRow("radix 11: unsigned decimal") << 11 << 100 << QStringList{"values"} << QString()
                                                    << QStringList{"value x -1"} << "4294967295";
        QTest::newRow("radix 16") << 16 << 100 << QStringList{"values"} << QString() << QStringList{"value x 255"}
                                  << "0x000000ff";
        QTest::newRow("radix 1: a character") << 1 << 100 << QStringList{"values"} << QString()
                                              << QStringList{"value x 65"} << "A";
        QTest::newRow("empty float format is %g") << 10 << 100 << QStringList{"values"} << QString()
                                                  << QStringList{"float f 0.1"} << "0.1";
        QTest::newRow("float format") << 10 << 100 << QStringList{"values"} << QStringLiteral("%.3f")
                                      << QStringList{"float f 0.1"} << "0.100";
        // After a failed item the next one is a top-level item again.
        QTest::newRow("failed member") << 10 << 100 << namesValuesExpanded << QString()
                                       << QStringList{"struct s", "value a 1", "struct in", "discard", "value t 7"}
                                       << "s={a=1, in={, t=7";
        // With no steps the text is empty, and not a placeholder. QCOMPARE treats a null and an
        // empty QString as equal.
        QTest::newRow("nothing delivered") << 10 << 100 << namesValuesExpanded << QString() << QStringList() << "";
    }
    void texts()
    {
        QFETCH(int, radix);
        QFETCH(int, maxElements);
        QFETCH(QStringList, flags);
        QFETCH(QString, floatFormat);
        QFETCH(QStringList, steps);
        QFETCH(QString, text);
        TextVariableView view = textViewWithFlags(radix, maxElements, flags, floatFormat);
        playTextSteps(view, steps);
        QCOMPARE(view.text(), text);
    }

    // Only a plain value at the top level is the view's value.
    void value_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("hasValue");
        QTest::addColumn<qint64>("number");
        QTest::newRow("plain") << QStringList{"value x 5"} << true << qint64(5);
        QTest::newRow("last of two") << QStringList{"value x 5", "value y 6"} << true << qint64(6);
        // Rows without a value expect the number 0 because value() below compares `out` even when
        // the view returns false, so `out` must still read as 0 then.
        QTest::newRow("member only") << QStringList{"struct s", "value a 1", "end"} << false << qint64(0);
        QTest::newRow("nothing") << QStringList() << false << qint64(0);
    }
    void value()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, hasValue);
        QFETCH(qint64, number);
        TextVariableView view = textViewWithFlags(10, 100, {"values", "expand"}, QString());
        playTextSteps(view, steps);
        DebugValue out;
        QCOMPARE(view.value(out), hasValue);
        QCOMPARE(out.toSigned(), number);
    }

    // Character pointers and arrays are strings only with the option, and
    // only for exactly these type names.
    void charsAsStrings_data()
    {
        // For a pointer, typeName is the type pointed to, without "*"; for an array it is the
        // whole array type with its brackets. Mode 3 is expected for strings, otherwise 0 from
        // pointerDisplay and 2 from arrayDisplay.
        QTest::addColumn<bool>("option");
        QTest::addColumn<bool>("pointer");
        QTest::addColumn<QString>("typeName");
        QTest::addColumn<int>("mode");
        QTest::newRow("char pointer") << true << true << "char" << 3;
        QTest::newRow("const char pointer") << true << true << "const char" << 3;
        QTest::newRow("unsigned char pointer") << true << true << "unsigned char" << 0;
        QTest::newRow("char pointer, option off") << false << true << "char" << 0;
        QTest::newRow("char array") << true << false << "char[8]" << 3;
        QTest::newRow("const char array") << true << false << "const char[2]" << 3;
        QTest::newRow("Char array (case)") << true << false << "Char[8]" << 2;
        QTest::newRow("char array, option off") << false << false << "char[8]" << 2;
        QTest::newRow("int array") << true << false << "int[8]" << 2;
    }
    void charsAsStrings()
    {
        QFETCH(bool, option);
        QFETCH(bool, pointer);
        QFETCH(QString, typeName);
        QFETCH(int, mode);
        TextVariableView view(10, 100, false, false, true, option, QString(), true, false, false);
        qint64 start = 0;
        qint64 count = 8;
        QCOMPARE(pointer ? view.pointerDisplay(QStringLiteral("p"), typeName, 0x1000, count)
                         : view.arrayDisplay(QStringLiteral("a"), typeName, start, count),
                 mode);
    }

    // The option sets of the users, in constructor order (radix, most
    // elements, types, names, values, chars as strings, float format,
    // expand, aggregate value, line breaks), with the settings: at most 7
    // elements, character strings on, "%.2f".
    void userOptionSets_data()
    {
        // The setting of 7 elements appears as 8 in the rows that use it, one more than set. The
        // call stack and the window without a debugger have 0 instead, and the Forth set takes no
        // settings at all. An empty float format leaves two spaces in a row, as in "1 0  1 0 1".
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("options");
        QTest::newRow("immediate window") << "immediate" << "16 8 0 0 1 1 %.2f 1 0 1";
        QTest::newRow("immediate window, no debugger") << "immediate-nodebugger" << "16 0 0 0 1 0  1 0 1";
        QTest::newRow("data tip") << "datatip" << "16 8 0 0 1 1 %.2f 1 0 0";
        QTest::newRow("expression evaluation") << "evaluation" << "16 8 0 0 1 1 %.2f 1 0 1";
        QTest::newRow("call-stack parameters") << "callstack" << "16 0 1 0 1 1 %.2f 1 0 0";
        QTest::newRow("Forth locals") << "forth" << "10 100 0 1 1 1 %g 1 0 1";
    }
    void userOptionSets()
    {
        QFETCH(QString, user);
        QFETCH(QString, options);
        TextViewSettings settings;
        settings.maximumArrayElements = 7;
        settings.charsAsStrings = true;
        settings.floatFormat = QStringLiteral("%.2f");
        // Any user name not listed falls through to the Forth set, so a new user needs its own
        // branch as well as its row.
        const TextVariableView view =
            user == QLatin1String("immediate")              ? TextVariableView::forImmediateWindow(16, settings)
            : user == QLatin1String("immediate-nodebugger") ? TextVariableView::forImmediateWindowWithoutDebugger(16)
            : user == QLatin1String("datatip")              ? TextVariableView::forDataTip(16, settings)
            : user == QLatin1String("evaluation")           ? TextVariableView::forExpressionEvaluation(16, settings)
            : user == QLatin1String("callstack") ? TextVariableView::forCallStackParameters(16, true, false, true, settings)
                                                 : TextVariableView::forForthLocals();
        // A bool becomes "1" or "0". Joining all ten options into one string makes a failure show
        // the whole set; an option added here must be added to each row as well.
        const QString found = QStringList{QString::number(view.radix()),
                                          QString::number(view.maxArrayElements()),
                                          QString::number(view.showsTypes()),
                                          QString::number(view.showsNames()),
                                          QString::number(view.showsValues()),
                                          QString::number(view.charsAsStrings()),
                                          view.floatFormat(),
                                          QString::number(view.expandsAggregates()),
                                          QString::number(view.showsAggregateValue()),
                                          QString::number(view.lineBreaks())}
                                  .join(QLatin1Char(' '));
        QCOMPARE(found, options);
    }

    // The structure of the debugger's test program, evaluated through the
    // debugger into a view, shows the members and values that gdb prints
    // from the file's initialised data.
    void structureAgreesWithGdb()
    {
        REQUIRE_PROGRAM("arm-none-eabi-gcc", "gcc-arm-none-eabi");
        REQUIRE_PROGRAM("gdb-multiarch");
        // The directory is deleted when this object goes out of scope. It is declared before the
        // rig, so it outlives it, and the program stays on disk while gdb and the debugger read
        // it.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString error;
        const QString program = debuggerfixture::buildProgram(dir.path(), QStringLiteral("view-dwarf4"), 0x1000,
                                                              0x20000000, error);
        QVERIFY2(!program.isEmpty(), qPrintable(error));
        // With -nx gdb reads no init files, so a user's own print settings can't change the
        // output. The program is never started, which leaves gdb the initial data in the file.
        RUN_TOOL(gdb, "gdb-multiarch",
                 {QStringLiteral("-batch"), QStringLiteral("-nx"), QStringLiteral("-ex"), QStringLiteral("print g_s"),
                  program});
        QString printed = QString::fromLocal8Bit(gdb.out).trimmed();
        QVERIFY2(printed.startsWith(QLatin1String("$1 = {")), qPrintable(printed));
        // Everything up to the first "=" goes, because printedNames would otherwise take the 1 of
        // "$1 =" for a member name.
        printed = printed.mid(printed.indexOf(QLatin1Char('=')) + 1);

        debuggerfixture::Rig rig;
        rig.load(program);
        // Names are off so that "g_s=" does not appear, as gdb's remaining text has no such name.
        // The aggregate value is off because its address would add a number that gdb does not
        // print.
        TextVariableView view(10, 100, false, false, true, false, QString(), true, false, false);
        DebugContext context;
        QVERIFY(rig.debugger.evaluateInto(&context, QStringLiteral("g_s"), QStringLiteral("g_s"), &view));
        QCOMPARE(printedNames(view.text(), QStringLiteral("=")), printedNames(printed, QStringLiteral(" =")));
        QCOMPARE(printedNumbers(view.text()), printedNumbers(printed));
        // Two empty lists compare equal, so without this check output with no numbers on either
        // side would pass.
        QVERIFY2(!printedNumbers(printed).isEmpty(), qPrintable(printed));
    }
};

// The guiless main creates a QCoreApplication, so the test needs no display. The moc file is
// included after the class because Q_OBJECT is used in a source file and the generated code needs
// the full class definition.
QTEST_GUILESS_MAIN(TestTextVariableView)
#include "tst_textvariableview.moc"
