// The code generator: listings of small programs, byte for byte, and the
// limits of its 16-bit operands.

#include "compilertestutil.h"

#include <QTest>

#include <functional>

namespace {

// Compiles in a context that `prepare` may fill first; the listing of the
// program or the error, as compileListing gives them.
QString fatalOf(const QString &source, const std::function<void(ESContext *)> &prepare = {})
{
    // The preparation runs before the compiler is constructed, so the compiler meets the global
    // object as `prepare` left it.
    auto context = newContext();
    if (prepare)
        prepare(context.get());
    context->setSource(QStringLiteral("limits.js"), source);
    // An ESFatalError gives its message; a script error and a success give fixed notes in
    // parentheses. Neither note equals an expected message, so a row fails if its source compiles
    // or is refused for its syntax instead of its size.
    try {
        ESCompiler compiler(context.get());
        compiler.setSource(source);
        compiler.compileProgram();
    } catch (const ESFatalError &error) {
        return error.message;
    } catch (const ESException &) {
        return QStringLiteral("(syntax error)");
    }
    return QStringLiteral("(compiled)");
}

// Joins `count` items with commas, putting the index into each: 3 with "%d.5" gives "0.5,1.5,2.5".
// The format must take exactly one int, because it goes to asprintf unchecked.
QString numberList(int count, const char *format)
{
    QStringList items;
    for (int i = 0; i < count; ++i)
        items << QString::asprintf(format, i);
    return items.join(QLatin1Char(','));
}

// A name interned after 65536 others.
QString nameAbove16Bits()
{
    // Stops once the table holds at least 0x10002 names, which makes index 0x10001 (65537) valid.
    // The table belongs to the process, so the fillers stay for later tests; if it is already long
    // enough nothing is added and the name at that index is one interned earlier. The caller
    // writes that name after a dot, so it must be usable as an identifier.
    for (int i = 0; esNameCount() <= 0x10001; ++i)
        esIntern(QStringLiteral("filler%1").arg(i));
    return esNameAt(0x10001)->text;
}

} // namespace

// The listings are compared as whole texts, so a change to an instruction's length, to the order
// in which globals get slots or to the form of an operand shows in many rows at once. The slots
// run in the order declared and share the process-wide name table, though each context is new.
class CodegenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listsPrograms_data();
    void listsPrograms();
    void refusesOperandsAbove16Bits_data();
    void refusesOperandsAbove16Bits();
    void acceptsOperandsAtTheLimit();
    void compilesNamesInternedAfter65536Others();
    void createsGlobalsWhileCompiling();
    void compilesFunctionsOfTheFunctionConstructor();
    void reportsErrorsOfTheFunctionConstructor();
    void failedCompilationLeavesNothingPending();
    void recordsLines();
};

// How to read the listings: the first column is the byte offset in hexadecimal, and an instruction
// takes one byte plus two for each 16-bit operand, so CALLG with its slot and argument count takes
// five. Jump operands are absolute offsets within the same code. The [idx=+N] numbers count the
// globals the script adds, in the order the compiler reaches them, which is not always source
// order. The value of a program's last statement is what RET returns; where it leaves none,
// UNDEFINED is pushed first.
void CodegenTest::listsPrograms_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("listing");
    // The test stands after the body, so a round needs one jump: J at 0004 goes to the test at
    // 0014 once, and JLT goes back to 0007 while i < n. Comparing and branching are one
    // instruction here, and i++ with an unused value becomes a single INCG.
    QTest::newRow("loop with a less-than test")
        << QStringLiteral("for (var i = 0; i < n; i++) x = x + i;")
        << QStringLiteral(
                         "0000:  NUM_0\n"
                         "0001:  PUTG\ti [idx=+0]\n"
                         "0004:  J\t0014\n"
                         "0007:  GETG\tx [idx=+1]\n"
                         "000a:  GETG\ti [idx=+0]\n"
                         "000d:  ADD\n"
                         "000e:  PUTG\tx [idx=+1]\n"
                         "0011:  INCG\ti [idx=+0]\n"
                         "0014:  GETG\ti [idx=+0]\n"
                         "0017:  GETG\tn [idx=+2]\n"
                         "001a:  JLT\t0007\n"
                         "001d:  UNDEFINED\n"
                         "001e:  RET\n");
    // A less-or-equal test has no joined form like JLT: LE leaves a boolean and JT branches on it.
    // With an empty body the jump back lands on the increment at 0007.
    QTest::newRow("loop with a less-or-equal test")
        << QStringLiteral("for (var i = 0; i <= n; i++) ;")
        << QStringLiteral(
                         "0000:  NUM_0\n"
                         "0001:  PUTG\ti [idx=+0]\n"
                         "0004:  J\t000a\n"
                         "0007:  INCG\ti [idx=+0]\n"
                         "000a:  GETG\ti [idx=+0]\n"
                         "000d:  GETG\tn [idx=+1]\n"
                         "0010:  LE\n"
                         "0011:  JT\t0007\n"
                         "0014:  UNDEFINED\n"
                         "0015:  RET\n");
    // a > b is computed as b < a by pushing b first, so 3 > 2 becomes 2 < 3. The right operand is
    // therefore also evaluated first, which a script can notice if both sides have side effects.
    QTest::newRow("greater evaluates the right operand first")
        << QStringLiteral("a > b;")
        << QStringLiteral(
                         "0000:  GETG\tb [idx=+0]\n"
                         "0003:  GETG\ta [idx=+1]\n"
                         "0006:  LT\n"
                         "0007:  RET\n");
    // Computed as b <= a, not as the negation of a < b: with NaN on either side the comparison has
    // to be false, and a negation would make it true.
    QTest::newRow("greater or equal")
        << QStringLiteral("a >= b;")
        << QStringLiteral(
                         "0000:  GETG\tb [idx=+0]\n"
                         "0003:  GETG\ta [idx=+1]\n"
                         "0006:  LE\n"
                         "0007:  RET\n");
    // The call comes before o is read, so f may still replace o and the write goes to the new
    // object. DUP keeps a copy of the value, because PUTF consumes one and the last statement
    // needs one as its result.
    QTest::newRow("value before the target object")
        << QStringLiteral("o.p = f();")
        << QStringLiteral(
                         "0000:  CALLG\tf [idx=+0], #0\n"
                         "0005:  DUP\n"
                         "0006:  GETG\to [idx=+1]\n"
                         "0009:  PUTF\tp\n"
                         "000c:  RET\n");
    // All case tests come first, in source order, and the bodies follow, also in source order.
    // JT_DROP removes the switch value when it jumps; if no case matches, DROP removes it and J
    // goes to the default at 001d, wherever that stands in the source. For x = 2 the test at 0012
    // jumps to 0021, past the default. The closure of h is stored before the switch, since
    // declared functions come first.
    QTest::newRow("switch in a function compiled twice")
        << QStringLiteral("function g(x) { switch (x) { case 1: return \"one\"; default: return \"other\"; case 2: x++; } function h() { return x; } }")
        << QStringLiteral(
                         "0000:  CLOSURE\t#0\n"
                         "0003:  DUP\n"
                         "0004:  PUTG\tg [idx=+0]\n"
                         "0007:  RET\n"
                         "function 0:\n"
                         "0000:  CLOSURE\t#1\n"
                         "0003:  PUTLM\th\n"
                         "0006:  GETAM\tx\n"
                         "0009:  DUP\n"
                         "000a:  NUM_1\n"
                         "000b:  IDENTITY\n"
                         "000c:  JT_DROP\t0019\n"
                         "000f:  DUP\n"
                         "0010:  NUM_2\n"
                         "0011:  IDENTITY\n"
                         "0012:  JT_DROP\t0021\n"
                         "0015:  DROP\n"
                         "0016:  J\t001d\n"
                         "0019:  STR\tone\n"
                         "001c:  RET\n"
                         "001d:  STR\tother\n"
                         "0020:  RET\n"
                         "0021:  INCAM\tx\n"
                         "0024:  RETU\n"
                         "function 1:\n"
                         "0000:  GETW\tx\n"
                         "0003:  RET\n"
                         "0004:  RETU\n");
    // Because inner reads b by name with GETW, the enclosing function uses the M forms for its
    // variables. This holds for the whole function: the parameter a takes GETAM as well, although
    // inner never mentions it.
    QTest::newRow("activation forms after an inner function reads a local")
        << QStringLiteral("function k(a) { var b = 1; function inner() { return b; } return a + b; }")
        << QStringLiteral(
                         "0000:  CLOSURE\t#0\n"
                         "0003:  DUP\n"
                         "0004:  PUTG\tk [idx=+0]\n"
                         "0007:  RET\n"
                         "function 0:\n"
                         "0000:  CLOSURE\t#1\n"
                         "0003:  PUTLM\tinner\n"
                         "0006:  NUM_1\n"
                         "0007:  PUTLM\tb\n"
                         "000a:  GETAM\ta\n"
                         "000d:  GETLM\tb\n"
                         "0010:  ADD\n"
                         "0011:  RET\n"
                         "0012:  RETU\n"
                         "function 1:\n"
                         "0000:  GETW\tb\n"
                         "0003:  RET\n"
                         "0004:  RETU\n");
    // A declared variable cannot be deleted, so the answer is known while compiling and no delete
    // is carried out. The declaration without a value produces no code.
    QTest::newRow("delete of a declared variable")
        << QStringLiteral("var x; delete x;")
        << QStringLiteral(
                         "0000:  FALSE\n"
                         "0001:  RET\n");
    // A value that is not the program's result must be dropped at the end of its statement, or the
    // stack would grow with each one. The final 0 is kept for RET. The three uses of f share slot
    // +1, and new F() with empty parentheses takes NEWA with a count of 0.
    QTest::newRow("statements that leave nothing")
        << QStringLiteral("new F(); typeof f(); [f()]; f().x; o.n++; 0;")
        << QStringLiteral(
                         "0000:  GETG\tF [idx=+0]\n"
                         "0003:  NEWA\t#0\n"
                         "0006:  DROP\n"
                         "0007:  CALLG\tf [idx=+1], #0\n"
                         "000c:  TYPEOF\n"
                         "000d:  DROP\n"
                         "000e:  CALLG\tf [idx=+1], #0\n"
                         "0013:  MKARRAY\t#1\n"
                         "0016:  DROP\n"
                         "0017:  CALLG\tf [idx=+1], #0\n"
                         "001c:  GETF\tx\n"
                         "001f:  DROP\n"
                         "0020:  GETG\to [idx=+2]\n"
                         "0023:  STR\tn\n"
                         "0026:  POSTINCP\n"
                         "0027:  DROP\n"
                         "0028:  NUM_0\n"
                         "0029:  RET\n");
    QTest::newRow("empty program")
        << QStringLiteral("")
        << QStringLiteral(
                         "0000:  UNDEFINED\n"
                         "0001:  RET\n");
    // The jump over an empty body is still emitted and simply points at the next instruction,
    // 0006. It takes c off the stack, so the program's value is undefined and not the condition.
    QTest::newRow("program ending in an empty if")
        << QStringLiteral("if (c) {}")
        << QStringLiteral(
                         "0000:  GETG\tc [idx=+0]\n"
                         "0003:  JF\t0006\n"
                         "0006:  UNDEFINED\n"
                         "0007:  RET\n");
    // 2.5 has no one-byte form like NUM_1, so the instruction carries a 16-bit index of a
    // constant, three bytes in all; the listing prints the constant instead of its index. This is
    // the index that the "constant index" row overflows.
    QTest::newRow("number constant")
        << QStringLiteral("x = 2.5;")
        << QStringLiteral(
                         "0000:  NUM\t2.5\n"
                         "0003:  DUP\n"
                         "0004:  PUTG\tx [idx=+0]\n"
                         "0007:  RET\n");
    // The function being called is a value on the stack and not a named global, hence CALLV. In
    // function 0 the closing RETU is emitted even though the return before it already leaves.
    QTest::newRow("immediately called function")
        << QStringLiteral("(function () { return 1; })();")
        << QStringLiteral(
                         "0000:  CLOSURE\t#0\n"
                         "0003:  CALLV\t#0\n"
                         "0006:  RET\n"
                         "function 0:\n"
                         "0000:  NUM_1\n"
                         "0001:  RET\n"
                         "0002:  RETU\n");
    // Arguments are pushed before the function they belong to. The 2 waits on the stack while f(1)
    // runs, and the result of that call then lies on top of it, just where CALLV looks for its
    // function. The outer argument is therefore evaluated before the inner call.
    QTest::newRow("call of a call")
        << QStringLiteral("f(1)(2);")
        << QStringLiteral(
                         "0000:  NUM_2\n"
                         "0001:  NUM_1\n"
                         "0002:  CALLG\tf [idx=+0], #1\n"
                         "0007:  CALLV\t#1\n"
                         "000a:  RET\n");
    // Each way out of the with body needs its own ENDWITH before its jump: the break at 0010, the
    // continue at 0014 and the normal end at 0018. Without it o would stay in the scope for the
    // code that follows. Names inside the body are looked up with GETW, since o may have a
    // property of that name.
    QTest::newRow("break and continue leave a with")
        << QStringLiteral("while (c) { with (o) { if (d) break; continue; } }")
        << QStringLiteral(
                         "0000:  GETG\tc [idx=+0]\n"
                         "0003:  JF\t001c\n"
                         "0006:  GETG\to [idx=+1]\n"
                         "0009:  WITH\n"
                         "000a:  GETW\td\n"
                         "000d:  JF\t0014\n"
                         "0010:  ENDWITH\n"
                         "0011:  J\t001c\n"
                         "0014:  ENDWITH\n"
                         "0015:  J\t0000\n"
                         "0018:  ENDWITH\n"
                         "0019:  J\t0000\n"
                         "001c:  UNDEFINED\n"
                         "001d:  RET\n");
    // A break has to close as many withs as lie between it and its target. L is outside both, so
    // two ENDWITHs precede the jump to 001e, although the inner while the break stands in has no
    // with of its own. When c is false the normal path closes the same two at 0019 and 001a.
    QTest::newRow("labelled break leaves two withs")
        << QStringLiteral("L: for (;;) { with (a) { with (b) { while (c) break L; } } }")
        << QStringLiteral(
                         "0000:  J\t001b\n"
                         "0003:  GETG\ta [idx=+0]\n"
                         "0006:  WITH\n"
                         "0007:  GETW\tb\n"
                         "000a:  WITH\n"
                         "000b:  GETW\tc\n"
                         "000e:  JF\t0019\n"
                         "0011:  ENDWITH\n"
                         "0012:  ENDWITH\n"
                         "0013:  J\t001e\n"
                         "0016:  J\t000b\n"
                         "0019:  ENDWITH\n"
                         "001a:  ENDWITH\n"
                         "001b:  J\t0003\n"
                         "001e:  UNDEFINED\n"
                         "001f:  RET\n");
    // Mentioning `arguments` makes the function build the object at its start and keep it in a
    // local of that name. The constant index in arguments[0] is turned into a property name, so it
    // is read with GETF like length.
    QTest::newRow("arguments")
        << QStringLiteral("function f() { return arguments.length + arguments[0]; }")
        << QStringLiteral(
                         "0000:  CLOSURE\t#0\n"
                         "0003:  DUP\n"
                         "0004:  PUTG\tf [idx=+0]\n"
                         "0007:  RET\n"
                         "function 0:\n"
                         "0000:  ARGUMENTS\n"
                         "0001:  PUTLM\targuments\n"
                         "0004:  GETLM\targuments\n"
                         "0007:  GETF\tlength\n"
                         "000a:  GETLM\targuments\n"
                         "000d:  GETF\t0\n"
                         "0010:  ADD\n"
                         "0011:  RET\n"
                         "0012:  RETU\n");
    // eval is the global function the context installs, in a slot of its own.
    QTest::newRow("eval gets the arguments")
        << QStringLiteral("function g(s) { return eval(s) }")
        << QStringLiteral(
                         "0000:  CLOSURE\t#0\n"
                         "0003:  DUP\n"
                         "0004:  PUTG\tg [idx=+0]\n"
                         "0007:  RET\n"
                         "function 0:\n"
                         "0000:  ARGUMENTS\n"
                         "0001:  PUTL\targuments\n"
                         "0004:  GETA\ts\n"
                         "0007:  CALLG\teval [idx=6], #1\n"
                         "000c:  RET\n"
                         "000d:  RETU\n");
    // Inside a with, x++ pushes just the name and POSTINCX finds where it lives at run time, while
    // o.x++ pushes object and key for POSTINCP. Both leave a value that must be dropped. --z on a
    // global leaves none, so as the last statement it is followed by GETG to supply the result.
    QTest::newRow("increments by name and of properties")
        << QStringLiteral("with (o) x++; o.x++; o[k]--; ++o.y; --z;")
        << QStringLiteral(
                         "0000:  GETG\to [idx=+0]\n"
                         "0003:  WITH\n"
                         "0004:  STR\tx\n"
                         "0007:  POSTINCX\n"
                         "0008:  DROP\n"
                         "0009:  ENDWITH\n"
                         "000a:  GETG\to [idx=+0]\n"
                         "000d:  STR\tx\n"
                         "0010:  POSTINCP\n"
                         "0011:  DROP\n"
                         "0012:  GETG\to [idx=+0]\n"
                         "0015:  GETG\tk [idx=+1]\n"
                         "0018:  POSTDECP\n"
                         "0019:  DROP\n"
                         "001a:  GETG\to [idx=+0]\n"
                         "001d:  STR\ty\n"
                         "0020:  PREINCP\n"
                         "0021:  DROP\n"
                         "0022:  DECG\tz [idx=+2]\n"
                         "0025:  GETG\tz [idx=+2]\n"
                         "0028:  RET\n");
    // The continue jumps forward to the condition at 000f. A jump to the start at 0000 would skip
    // the test of b and could loop for ever.
    QTest::newRow("continue in do-while tests the condition")
        << QStringLiteral("do { if (a) continue; x(); } while (b)")
        << QStringLiteral(
                         "0000:  GETG\ta [idx=+0]\n"
                         "0003:  JF\t0009\n"
                         "0006:  J\t000f\n"
                         "0009:  CALLG\tx [idx=+1], #0\n"
                         "000e:  DROP\n"
                         "000f:  GETG\tb [idx=+2]\n"
                         "0012:  JT\t0000\n"
                         "0015:  UNDEFINED\n"
                         "0016:  RET\n");
    // The name of the function expression is assigned as a global too, in slot +0, before x gets
    // its value. The first DUP serves that store, and the second keeps the program's result.
    QTest::newRow("named function expression")
        << QStringLiteral("x = function f() {};")
        << QStringLiteral(
                         "0000:  CLOSURE\t#0\n"
                         "0003:  DUP\n"
                         "0004:  PUTG\tf [idx=+0]\n"
                         "0007:  DUP\n"
                         "0008:  PUTG\tx [idx=+1]\n"
                         "000b:  RET\n"
                         "function 0:\n"
                         "0000:  RETU\n");
    // The closure is created and stored ahead of the call, although the call is written first.
    // There is no DUP after it: the declaration is not the last statement here, so the program's
    // value is that of f().
    QTest::newRow("declared function comes first in its block")
        << QStringLiteral("{ f(); function f() {} }")
        << QStringLiteral(
                         "0000:  CLOSURE\t#0\n"
                         "0003:  PUTG\tf [idx=+0]\n"
                         "0006:  CALLG\tf [idx=+0], #0\n"
                         "000b:  RET\n"
                         "function 0:\n"
                         "0000:  RETU\n");
    // A gap becomes an explicit UNDEFINED, and so does the place after the last comma: [1,,2,]
    // makes four elements. The "element count" row below relies on this rule as well.
    QTest::newRow("array literal with elisions")
        << QStringLiteral("x = [1,,2,];")
        << QStringLiteral(
                         "0000:  NUM_1\n"
                         "0001:  UNDEFINED\n"
                         "0002:  NUM_2\n"
                         "0003:  UNDEFINED\n"
                         "0004:  MKARRAY\t#4\n"
                         "0007:  DUP\n"
                         "0008:  PUTG\tx [idx=+0]\n"
                         "000b:  RET\n");
    // INITF takes the value and leaves the object on the stack for the next key. Identifier,
    // string and number keys all end up as property names, 3 as "3". Unlike in the array literal,
    // a comma at the end adds nothing.
    QTest::newRow("object literal keys")
        << QStringLiteral("x = {a: 1, \"b\": 2, 3: 4,};")
        << QStringLiteral(
                         "0000:  NEWOBJ\n"
                         "0001:  NUM_1\n"
                         "0002:  INITF\ta\n"
                         "0005:  NUM_2\n"
                         "0006:  INITF\tb\n"
                         "0009:  NUM_4\n"
                         "000a:  INITF\t3\n"
                         "000d:  DUP\n"
                         "000e:  PUTG\tx [idx=+0]\n"
                         "0011:  RET\n");
    // The line break after 1 closes the if, so JF skips to 000a and z = 2 runs whatever x is. The
    // inner assignment stores without a DUP because its value is not the program's result.
    QTest::newRow("line break ends a statement")
        << QStringLiteral("if (x) y = 1\nz = 2")
        << QStringLiteral(
                         "0000:  GETG\tx [idx=+0]\n"
                         "0003:  JF\t000a\n"
                         "0006:  NUM_1\n"
                         "0007:  PUTG\ty [idx=+1]\n"
                         "000a:  NUM_2\n"
                         "000b:  DUP\n"
                         "000c:  PUTG\tz [idx=+2]\n"
                         "000f:  RET\n");
    // The statement after the break can never run but is compiled all the same, and x gets its
    // global slot.
    QTest::newRow("break then a statement on the same line")
        << QStringLiteral("while (c) { break; x = 1; }")
        << QStringLiteral(
                         "0000:  GETG\tc [idx=+0]\n"
                         "0003:  JF\t0010\n"
                         "0006:  J\t0010\n"
                         "0009:  NUM_1\n"
                         "000a:  PUTG\tx [idx=+1]\n"
                         "000d:  J\t0000\n"
                         "0010:  UNDEFINED\n"
                         "0011:  RET\n");
    // Since a line break ends the statement after break, f() is compiled as a call. Read as a
    // label, f would name a loop that does not exist.
    QTest::newRow("label on the next line is a statement")
        << QStringLiteral("while (c) { break\nf() }")
        << QStringLiteral(
                         "0000:  GETG\tc [idx=+0]\n"
                         "0003:  JF\t0012\n"
                         "0006:  J\t0012\n"
                         "0009:  CALLG\tf [idx=+1], #0\n"
                         "000e:  DROP\n"
                         "000f:  J\t0000\n"
                         "0012:  UNDEFINED\n"
                         "0013:  RET\n");
    // ENUM turns o into an enumeration that is kept in a variable called CG#; no script identifier
    // can contain #, so a script cannot overwrite it by name. NEXT pushes the next key and jumps
    // to 000a, where the key is stored in k; when no key is left it falls through to 001c. The
    // loop enters at 0016, so an empty object never runs the body.
    QTest::newRow("for-in")
        << QStringLiteral("for (k in o) f(k);")
        << QStringLiteral(
                         "0000:  GETG\to [idx=+1]\n"
                         "0003:  ENUM\n"
                         "0004:  PUTG\tCG# [idx=+0]\n"
                         "0007:  J\t0016\n"
                         "000a:  PUTG\tk [idx=+2]\n"
                         "000d:  GETG\tk [idx=+2]\n"
                         "0010:  CALLG\tf [idx=+3], #1\n"
                         "0015:  DROP\n"
                         "0016:  GETG\tCG# [idx=+0]\n"
                         "0019:  NEXT\t000a\n"
                         "001c:  UNDEFINED\n"
                         "001d:  RET\n");
    // In a function the enumeration is held in a local, so a recursive call does not disturb the
    // loop of its caller. A false condition goes to 0016 for the next key, while the break goes to
    // 001c, past NEXT.
    QTest::newRow("for-in with var in a function")
        << QStringLiteral("function e(o) { for (var k in o) if (k) break; }")
        << QStringLiteral(
                         "0000:  CLOSURE\t#0\n"
                         "0003:  DUP\n"
                         "0004:  PUTG\te [idx=+0]\n"
                         "0007:  RET\n"
                         "function 0:\n"
                         "0000:  GETA\to\n"
                         "0003:  ENUM\n"
                         "0004:  PUTL\tCG#\n"
                         "0007:  J\t0016\n"
                         "000a:  PUTL\tk\n"
                         "000d:  GETL\tk\n"
                         "0010:  JF\t0016\n"
                         "0013:  J\t001c\n"
                         "0016:  GETL\tCG#\n"
                         "0019:  NEXT\t000a\n"
                         "001c:  RETU\n");
    // LOGAND and LOGOR keep the left value if it decides the outcome and jump; otherwise they drop
    // it and the right side is evaluated. The result is an operand's own value, not a boolean:
    // with a true and b = 0, x becomes 0. Both arms meet at 001b with exactly one value on the
    // stack.
    QTest::newRow("conditional and logical operators")
        << QStringLiteral("x = a ? b && c : d || e;")
        << QStringLiteral(
                         "0000:  GETG\ta [idx=+0]\n"
                         "0003:  JF\t0012\n"
                         "0006:  GETG\tb [idx=+1]\n"
                         "0009:  LOGAND\t000f\n"
                         "000c:  GETG\tc [idx=+2]\n"
                         "000f:  J\t001b\n"
                         "0012:  GETG\td [idx=+3]\n"
                         "0015:  LOGOR\t001b\n"
                         "0018:  GETG\te [idx=+4]\n"
                         "001b:  DUP\n"
                         "001c:  PUTG\tx [idx=+5]\n"
                         "001f:  RET\n");
    // Where the result is not used, !f() and void g() shrink to the call and a DROP, but the call
    // itself must stay for its side effects. void 0 becomes a bare UNDEFINED, because evaluating
    // the 0 would have none. The last typeof is kept, as its value is the program's.
    QTest::newRow("unary operators")
        << QStringLiteral("x = !a + ~b - -c + +d; !f(); void g(); y = void 0; y = typeof a;")
        << QStringLiteral(
                         "0000:  GETG\ta [idx=+0]\n"
                         "0003:  LOGNOT\n"
                         "0004:  GETG\tb [idx=+1]\n"
                         "0007:  BITNOT\n"
                         "0008:  ADD\n"
                         "0009:  GETG\tc [idx=+2]\n"
                         "000c:  NEG\n"
                         "000d:  SUB\n"
                         "000e:  GETG\td [idx=+3]\n"
                         "0011:  POS\n"
                         "0012:  ADD\n"
                         "0013:  PUTG\tx [idx=+4]\n"
                         "0016:  CALLG\tf [idx=+5], #0\n"
                         "001b:  DROP\n"
                         "001c:  CALLG\tg [idx=+6], #0\n"
                         "0021:  DROP\n"
                         "0022:  UNDEFINED\n"
                         "0023:  PUTG\ty [idx=+7]\n"
                         "0026:  GETG\ta [idx=+0]\n"
                         "0029:  TYPEOF\n"
                         "002a:  DUP\n"
                         "002b:  PUTG\ty [idx=+7]\n"
                         "002e:  RET\n");
    // A variable is read, changed and written by separate instructions. For a property the right
    // side is pushed first, then object and key, and SUBX or SHLX reads and writes in one step, so
    // o and k are evaluated just once. The nested z *= 4 needs two DUPs: one copy goes on to y,
    // the other becomes the result.
    QTest::newRow("compound assignments")
        << QStringLiteral("x += 1; o.p -= 2; o[k] <<= 3; y = (z *= 4);")
        << QStringLiteral(
                         "0000:  GETG\tx [idx=+0]\n"
                         "0003:  NUM_1\n"
                         "0004:  ADD\n"
                         "0005:  PUTG\tx [idx=+0]\n"
                         "0008:  NUM_2\n"
                         "0009:  GETG\to [idx=+1]\n"
                         "000c:  STR\tp\n"
                         "000f:  SUBX\n"
                         "0010:  DROP\n"
                         "0011:  NUM_3\n"
                         "0012:  GETG\to [idx=+1]\n"
                         "0015:  GETG\tk [idx=+2]\n"
                         "0018:  SHLX\n"
                         "0019:  DROP\n"
                         "001a:  GETG\tz [idx=+3]\n"
                         "001d:  NUM_4\n"
                         "001e:  MUL\n"
                         "001f:  DUP\n"
                         "0020:  PUTG\tz [idx=+3]\n"
                         "0023:  DUP\n"
                         "0024:  PUTG\ty [idx=+4]\n"
                         "0027:  RET\n");
    // As statements, a++ and ++b are the same kind of single instruction. Where the value is used,
    // the order makes the difference: a-- reads first and then decrements, --b decrements first
    // and then reads. With a = 6 before a--, the sum gets 6 and a is left at 5.
    QTest::newRow("postfix and prefix on variables")
        << QStringLiteral("function p(a) { var b; a++; ++b; return a-- + --b; }")
        << QStringLiteral(
                         "0000:  CLOSURE\t#0\n"
                         "0003:  DUP\n"
                         "0004:  PUTG\tp [idx=+0]\n"
                         "0007:  RET\n"
                         "function 0:\n"
                         "0000:  INCA\ta\n"
                         "0003:  INCL\tb\n"
                         "0006:  GETA\ta\n"
                         "0009:  DECA\ta\n"
                         "000c:  DECL\tb\n"
                         "000f:  GETL\tb\n"
                         "0012:  ADD\n"
                         "0013:  RET\n"
                         "0014:  RETU\n");
    // Without parentheses the instruction is NEW, which carries no argument count; new F() in an
    // earlier row uses NEWA with #0.
    QTest::newRow("new without arguments")
        << QStringLiteral("x = new F; new G;")
        << QStringLiteral(
                         "0000:  GETG\tF [idx=+0]\n"
                         "0003:  NEW\n"
                         "0004:  PUTG\tx [idx=+1]\n"
                         "0007:  GETG\tG [idx=+2]\n"
                         "000a:  NEW\n"
                         "000b:  RET\n");
    // Being last is passed down through nested blocks: y keeps its value for RET, while x = 1 is
    // not last and stores without a DUP.
    QTest::newRow("last statement in a block")
        << QStringLiteral("{ x = 1; { y; } }")
        << QStringLiteral(
                         "0000:  NUM_1\n"
                         "0001:  PUTG\tx [idx=+0]\n"
                         "0004:  GETG\ty [idx=+1]\n"
                         "0007:  RET\n");
    // A constant key is known while compiling and becomes the name operand of GETF, even when it
    // is not an identifier, such as "b c". A variable key has to be pushed, and GETX takes it from
    // the stack.
    QTest::newRow("member keys from numbers and strings")
        << QStringLiteral("x = a[1] + a[\"b c\"] + a[k];")
        << QStringLiteral(
                         "0000:  GETG\ta [idx=+0]\n"
                         "0003:  GETF\t1\n"
                         "0006:  GETG\ta [idx=+0]\n"
                         "0009:  GETF\tb c\n"
                         "000c:  ADD\n"
                         "000d:  GETG\ta [idx=+0]\n"
                         "0010:  GETG\tk [idx=+1]\n"
                         "0013:  GETX\n"
                         "0014:  ADD\n"
                         "0015:  DUP\n"
                         "0016:  PUTG\tx [idx=+2]\n"
                         "0019:  RET\n");
    // The arguments go first and the object after them, so o is read after the arguments are
    // evaluated. CALLF carries both name and count and takes five bytes; CALLX finds its key on
    // the stack and carries just the count.
    QTest::newRow("calls of members and indexes")
        << QStringLiteral("o.m(1, 2); o[k](3);")
        << QStringLiteral(
                         "0000:  NUM_1\n"
                         "0001:  NUM_2\n"
                         "0002:  GETG\to [idx=+0]\n"
                         "0005:  CALLF\tm, #2\n"
                         "000a:  DROP\n"
                         "000b:  NUM_3\n"
                         "000c:  GETG\to [idx=+0]\n"
                         "000f:  GETG\tk [idx=+1]\n"
                         "0012:  CALLX\t#1\n"
                         "0015:  RET\n");
    // Inside a with the compiler cannot know whether a name means a property of o or an outer
    // variable, so reading, writing, calling and deleting all go by name at run time. The value of
    // the last statement inside is dropped too, and the program yields undefined.
    QTest::newRow("with reads and writes by name")
        << QStringLiteral("with (o) { a = b; c(); delete d; }")
        << QStringLiteral(
                         "0000:  GETG\to [idx=+0]\n"
                         "0003:  WITH\n"
                         "0004:  GETW\tb\n"
                         "0007:  PUTW\ta\n"
                         "000a:  CALLW\tc, #0\n"
                         "000f:  DROP\n"
                         "0010:  DELETEW\td\n"
                         "0013:  DROP\n"
                         "0014:  ENDWITH\n"
                         "0015:  UNDEFINED\n"
                         "0016:  RET\n");
    // The parameter is not copied into the closure: the inner function looks a up by name when it
    // runs. Outer itself is code 0 and the function it returns is code 1.
    QTest::newRow("closure of an outer parameter")
        << QStringLiteral("function outer(a) { return function () { return a; }; }")
        << QStringLiteral(
                         "0000:  CLOSURE\t#0\n"
                         "0003:  DUP\n"
                         "0004:  PUTG\touter [idx=+0]\n"
                         "0007:  RET\n"
                         "function 0:\n"
                         "0000:  CLOSURE\t#1\n"
                         "0003:  RET\n"
                         "0004:  RETU\n"
                         "function 1:\n"
                         "0000:  GETW\ta\n"
                         "0003:  RET\n"
                         "0004:  RETU\n");
}

void CodegenTest::listsPrograms()
{
    QFETCH(QString, source);
    QFETCH(QString, listing);
    QCOMPARE(compileListing(source), listing);
}

void CodegenTest::refusesOperandsAbove16Bits_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("fillGlobals");
    // 65537 items: as a count this exceeds the 16-bit maximum of 65535, and as a list numbered
    // from 0 its last index is 65536, the first that does not fit.
    const int count = 0x10001;
    QTest::newRow("argument count") << QStringLiteral("f(%1);").arg(QStringLiteral("0,").repeated(count - 1) + QStringLiteral("0"))
                                    << "compiler error: argument count too large" << false;
    QTest::newRow("arguments of new") << QStringLiteral("x = new F(%1);").arg(QStringLiteral("1,").repeated(count - 1) + QStringLiteral("1"))
                                      << "compiler error: argument count too large" << false;
    // The comma at the end counts as one more element, so this makes 65538 of them.
    QTest::newRow("element count") << QStringLiteral("x = [%1];").arg(QStringLiteral("0,").repeated(count))
                                   << "compiler error: element count too large" << false;
    // The fractions differ and have no short form, so each needs a constant of its own. The
    // element count is too large as well, but the constants are emitted before MKARRAY and so
    // their error comes first.
    QTest::newRow("constant index") << QStringLiteral("x = [%1];").arg(numberList(count, "%d.5"))
                                    << "compiler error: constant index too large" << false;
    // Declaring a variable emits no code, so the body must use the last one, v65536, to make the
    // compiler write its index.
    QTest::newRow("variable index") << QStringLiteral("function f() { var %1; v%2 = 1; }").arg(numberList(count, "v%d")).arg(count - 1)
                                    << "compiler error: variable index too large" << false;
    QTest::newRow("parameter index") << QStringLiteral("function f(%1) { return p%2; }").arg(numberList(count, "p%d")).arg(count - 1)
                                     << "compiler error: variable index too large" << false;
    // Each function expression gets a code of its own, so the last closure would need index 65536.
    QTest::newRow("code index") << QStringLiteral("x = function () {};\n").repeated(count)
                                << "compiler error: code index too large" << false;
    // The source is tiny; the slot is out of range because refusesOperandsAbove16Bits fills the
    // global object beforehand when the last column is true.
    QTest::newRow("global slot") << QStringLiteral("x = 1;") << "compiler error: global slot too large" << true;
    // Name operands index the code's own names: one code can use 65536.
    QTest::newRow("names of one code") << numberList(count, "x='name%d'").replace(QLatin1Char(','), QLatin1Char(';'))
                                       << "compiler error: name index too large" << false;
    // Jump targets are absolute, so it is the code ahead of the loop that counts. x = 1; takes 4
    // bytes, NUM_1 and a three-byte PUTG; 20000 of them make 80000, and even a short loop after
    // them has its exit beyond 65535.
    QTest::newRow("jump out of a long loop") << QStringLiteral("%1 while (c) {}").arg(QStringLiteral("x = 1;").repeated(20000))
                                             << "compiler error: patch constant too large" << false;
    // Here the jump starts near offset 0 but has to land after the 80000 bytes of the body.
    QTest::newRow("jump over long code") << QStringLiteral("if (c) {%1}").arg(QStringLiteral("x = 1;").repeated(20000))
                                         << "compiler error: patch constant too large" << false;
    // The loop's start, the target of the jump back, already lies at 80000, so the backward
    // direction is refused as well.
    QTest::newRow("jump back over long code") << QStringLiteral("%1 do { } while (c)").arg(QStringLiteral("x = 1;").repeated(20000))
                                              << "compiler error: patch constant too large" << false;
}

void CodegenTest::refusesOperandsAbove16Bits()
{
    QFETCH(QString, source);
    QFETCH(QString, message);
    QFETCH(bool, fillGlobals);
    const auto fill = [](ESContext *context) {
        ESPropertyArray &globals = context->globalObject()->properties;
        // Fills the object to 0x10001 properties, so the next new global would get slot 65537. The
        // size is part of the name, which keeps the names distinct, and the entries are appended
        // straight to the property array without running a script.
        while (globals.size() <= 0x10000)
            globals.append(esIntern(QStringLiteral("g%1").arg(globals.size())), 0, ESValue::undefined());
    };
    // The nullptr becomes an empty std::function, which fatalOf skips. The spelled-out type gives
    // both branches of the conditional a common type.
    QCOMPARE(fatalOf(source, fillGlobals ? std::function<void(ESContext *)>(fill) : nullptr), message);
}

void CodegenTest::acceptsOperandsAtTheLimit()
{
    // 65534 times "0," and a final "0" give 65535 elements, the largest count that fits. A comma
    // at the end would add one more and be refused.
    const QString listing = compileListing(QStringLiteral("x = [%1];").arg(QStringLiteral("0,").repeated(0xFFFE) + QStringLiteral("0")));
    QVERIFY(listing.contains(QStringLiteral("MKARRAY\t#65535\n")));
}

// However many names the process has interned, a new script names its own.
void CodegenTest::compilesNamesInternedAfter65536Others()
{
    // Fetched before the compilation, so that the name's index in the process-wide table no longer
    // fits 16 bits when the script uses it. Operands index the names of their own code, so that
    // must not matter.
    const QString late = nameAbove16Bits();
    const QString listing = compileListing(QStringLiteral("x = '%1'; y = o.%1;").arg(late));
    QVERIFY2(listing.contains(QStringLiteral("STR\t") + late), qPrintable(listing));
    QVERIFY2(listing.contains(QStringLiteral("GETF\t") + late), qPrintable(listing));
    auto context = newContext();
    // Running the script checks more than the listing does: the name has to work as a property key
    // for the write and the read, and as a text in the concatenation.
    QCOMPARE(evaluateText(context.get(), QStringLiteral("var o = {}; o.%1 = 7; o.%1 + '%1'").arg(late)),
             QStringLiteral("\"7%1\"").arg(late));
}

void CodegenTest::createsGlobalsWhileCompiling()
{
    auto context = newContext();
    ESCompiler compiler(context.get());
    // Nothing here is executed. A global gets its slot as soon as the compiler meets the name,
    // whether it is assigned, declared, merely read like z, or read inside a function that is
    // never called like w.
    compiler.setSource(QStringLiteral("x = 1; var y; z; function f() { return w; }"));
    compiler.compileProgram();
    for (const char *name : {"x", "y", "z", "f", "w"})
        QVERIFY2(context->globalObject()->properties.find(nameOf(name)), name);
    // A declared variable keeps its attributes; an assigned one has none.
    QCOMPARE(context->globalObject()->properties.find(nameOf("y"))->attributes,
             quint32(ESProperty::DontEnum | ESProperty::DontDelete));
    // Without DontEnum and DontDelete the variable created by assignment can be enumerated and
    // deleted, unlike y.
    QCOMPARE(context->globalObject()->properties.find(nameOf("x"))->attributes, 0u);
}

// Functions defined in the body get their code at once.
void CodegenTest::compilesFunctionsOfTheFunctionConstructor()
{
    auto context = newContext();
    // Taken before compiling, so it is also the index that the first new function code will get.
    const int firstCode = context->codeCount();
    ESCompiler compiler(context.get());
    ESObject *function = compiler.compileFunction(QStringLiteral("a, b"),
                                                  QStringLiteral("function inner() { return a; }\nreturn inner;"));
    // Must come before the lines below, which follow both pointers; QVERIFY leaves the test when
    // it fails.
    QVERIFY(function->call && function->call->code);
    // Calling the function and using it with new run the same code.
    QCOMPARE(function->construct, function->call);
    QCOMPARE(function->call->parameterCount, 2);
    // inner reads the parameter a, so the body uses the activation forms, as in the listings
    // above. CLOSURE shows the context's own numbering, and so the index is filled in from
    // firstCode.
    QCOMPARE(esListing(context->globalObject(), *function->call->code),
             QStringLiteral("0000:  CLOSURE\t#%1\n"
                            "0003:  PUTLM\tinner\n"
                            "0006:  GETLM\tinner\n"
                            "0009:  RET\n"
                            "000a:  RETU\n").arg(firstCode));
    // Just inner is added to the context's codes; the code of the constructed function is reached
    // through function->call.
    QCOMPARE(context->codeCount(), firstCode + 1);
    QCOMPARE(esListing(context->globalObject(), *context->code(firstCode)),
             QStringLiteral("0000:  GETW\ta\n"
                            "0003:  RET\n"
                            "0004:  RETU\n"));
    QCOMPARE(context->toString(function->value), QStringLiteral("anonymous"));
    QCOMPARE(propertyOf(context.get(), function, "length").numberValue(), 2.0);
    ESObject *prototype = objectProperty(context.get(), function, "prototype");
    QVERIFY(prototype);
    // The new prototype object points back to its function, as for a function written in a script.
    QCOMPARE(objectProperty(context.get(), prototype, "constructor"), function);
    QCOMPARE(function->prototype, context->functionPrototype());
}

void CodegenTest::reportsErrorsOfTheFunctionConstructor()
{
    auto context = newContext();
    // All the cases share one context but use a fresh compiler each, so a failed compilation must
    // not spoil the next.
    const auto compile = [&context](const char *parameters, const char *body) {
        context->setSource(QString(), QString::fromUtf8(body));
        return thrownMessage(context.get(), [&] {
            ESCompiler compiler(context.get());
            compiler.compileFunction(QString::fromUtf8(parameters), QString::fromUtf8(body));
        });
    };
    QCOMPARE(compile("a b", "return a;"), QStringLiteral("expected , found an identifier"));
    QCOMPARE(compile("a, 1", "return a;"), QStringLiteral("expected an identifier found a number"));
    // The body is parsed as a text of its own, so a stray } does not close the function early; it
    // is reported as an unexpected token.
    QCOMPARE(compile("a", "return a; }"), QStringLiteral("expected an expression, found }"));
    QCOMPARE(compile("", "x = 1;\nbreak;"), QStringLiteral("'break' not in a 'for' or 'while' loop"));
    // A return that ends the text needs neither a semicolon nor a value.
    QCOMPARE(compile("", "return"), QStringLiteral("(nothing thrown)"));
}

void CodegenTest::failedCompilationLeavesNothingPending()
{
    auto context = newContext();
    // The function on the first line is parsed and gets a code before the second line fails, so a
    // code without instructions is left waiting at the moment of the exception.
    QCOMPARE(thrownMessage(context.get(), [&] {
                 ESCompiler compiler(context.get());
                 compiler.setSource(QStringLiteral("function f() { return 1; }\na === b;"));
                 compiler.compileProgram();
             }),
             QStringLiteral("expected ; found ==="));
    // Counted after the failure, so it includes the code of f, which is the last one, at firstCode
    // - 1.
    const int firstCode = context->codeCount();
    ESCompiler compiler(context.get());
    compiler.setSource(QStringLiteral("function g() { return 2; }"));
    compiler.compileProgram();
    // One more code means that g alone was added; had f still been pending, the second compiler
    // could have picked it up.
    QCOMPARE(context->codeCount(), firstCode + 1);
    // The code of f stays empty: nothing compiled it after the failure.
    QCOMPARE(context->code(firstCode - 1)->length(), 0);
    QCOMPARE(esListing(context->globalObject(), *context->code(firstCode)),
             QStringLiteral("0000:  NUM_2\n0001:  RET\n0002:  RETU\n"));
}

// Every byte carries the line of its construct; the closing RET the line on
// which parsing ended.
void CodegenTest::recordsLines()
{
    auto context = newContext();
    ESCompiler compiler(context.get());
    compiler.setSource(QStringLiteral("x = 1;\n\ny = f(2,\n  3);\n\n"));
    const std::unique_ptr<ESCode> code = compiler.compileProgram();
    QCOMPARE(esListing(context->globalObject(), *code).count(QLatin1Char('\n')), 8);
    // NUM_1 PUTG x, NUM_2 (line 3), NUM_3 (line 4), CALLG f DUP PUTG y
    // (line 3), RET.
    const std::vector<qint32> expected = {1, 1, 1, 1, 3, 4, 3, 3, 3, 3, 3, 3, 3, 3, 3, 6};
    QCOMPARE(code->lines, expected);
}

QTEST_GUILESS_MAIN(CodegenTest)
#include "tst_codegen.moc"
