// Running compiled scripts: instructions, calls, scopes and closures, the
// registers after failures, stops, and the limits of native nesting and of
// the value stack.
#include "tests/script/evaltestutil.h"

#include "script/escode.h"
#include "script/esopcodes.h"

#include <QTest>

#include <initializer_list>

namespace {

// Answers true for a number of questions, then false.
class BudgetContext : public ESContext
{
public:
    // The parameter hides the member of the same name, so budget(budget) copies the parameter into
    // the member. A budget of 0 refuses the very first question.
    explicit BudgetContext(int budget) : budget(budget) {}
    bool shouldContinue() override
    {
        // Counting comes before the comparison. With a budget of 6, questions 1 to 6 get true, and
        // the seventh and later ones get false, so a stop is not taken back.
        ++asked;
        return asked <= budget;
    }
    int budget;
    int asked = 0;
};

// A host class whose one method records what it was called with.
class RecordingClass : public ESClass
{
public:
    RecordingClass() : ESClass("Recorder") {}
    // The arguments array also carries the result: what is left in arguments[0] becomes the value
    // of the call. That is how record() can evaluate to the count seen here.
    void call(ESContext *, ESObject *, ESObject *, int argumentCount, ESValue *arguments) override
    {
        count = argumentCount;
        allUndefined = true;
        // This has to run before the result is stored. Afterwards arguments[0] would be a number
        // and allUndefined could not stay true for a padded call.
        for (int i = 0; i < argumentCount; ++i)
            allUndefined = allUndefined && arguments[i].isUndefined();
        arguments[0] = ESValue::number(argumentCount);
    }
    // -1 tells "not called yet" from a call with 0 arguments.
    int count = -1;
    bool allUndefined = false;
};

// Takes ints so that opcode names and plain operand bytes can stand in one list. Each is cut to
// one byte, and zero bytes are kept because they are appended one at a time, not read as a C
// string.
QByteArray codeBytes(std::initializer_list<int> bytes)
{
    QByteArray code;
    for (int byte : bytes)
        code.append(char(byte));
    return code;
}

// A function of `locals` local variables that calls itself without end.
QString recursionWithLocals(int locals)
{
    // For 2 locals the text is "function f() { var v0, v1; return f() } f()". The separator is
    // left out for i = 0 so that the list does not begin with a comma.
    QString source = QStringLiteral("function f() { var ");
    for (int i = 0; i < locals; ++i)
        source += QStringLiteral("%1v%2").arg(i ? QStringLiteral(", ") : QString()).arg(i);
    return source + QStringLiteral("; return f() } f()");
}

} // namespace

// No state is kept between the tests: each slot works on a context obtained for that run. A slot
// ending in _data fills the rows for the slot of the same name, which fetches them by column name.
class TestVM : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Expected results are written as described values: a string keeps its quotes, so "\"12\"" is
    // the text 12 and "4" the number 4. A thrown error begins with "throw ", followed by its kind
    // and message.
    void programs_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        // Operators.
        QTest::newRow("number plus string") << "1 + '2'" << "\"12\"";
        // The operators *, / and % rank equally and group from the left: 2 * 3 is 6, 6 / 2 is 3, 3
        // % 4 is 3, and 7 - 3 gives 4.
        QTest::newRow("numbers") << "7 - 2 * 3 / 2 % 4" << "4";
        QTest::newRow("not 1") << "!1" << "false";
        QTest::newRow("not 0") << "!0" << "true";
        QTest::newRow("not text") << "!'a'" << "false";
        QTest::newRow("typeof null") << "typeof null" << "\"object\"";
        QTest::newRow("typeof function") << "typeof function () {}" << "\"function\"";
        QTest::newRow("typeof undeclared") << "typeof nowhere" << "\"undefined\"";
        // The weights keep the three results apart in one number: 5 & 3 is 1, 5 | 3 is 7 and 5 ^ 3
        // is 6, so 1 + 70 + 600 is 671.
        QTest::newRow("bits") << "(5 & 3) + (5 | 3) * 10 + (5 ^ 3) * 100" << "671";
        // >> keeps the sign, so -16 gives -4. >>> works on the unsigned bits 0xFFFFFFF0, whose top
        // four are 15. The shift count is taken modulo 32, so 1 << 33 is 1 << 1, which is 2.
        QTest::newRow("shifts") << "(-16 >> 2) + ' ' + (-16 >>> 28) + ' ' + (1 << 33)" << "\"-4 15 2\"";
        QTest::newRow("bit not") << "~5" << "-6";
        // Negative zero equals zero in comparisons, so the sign is made visible by dividing. If
        // the minus were lost, the result would be Infinity.
        QTest::newRow("negative zero") << "1 / -0" << "-Infinity";
        // A remainder takes the sign of its left operand, even when it is zero. The row covers a
        // number, a text converted to -0 and the compound %=, and then ordinary remainders, where
        // -7 % 3 is -1 and not 2.
        QTest::newRow("remainder of negative zero")
            << "var z = -0, t = '-0', c = -0; c %= 5; [1 / (z % 5), 1 / (t % 5), 1 / c, 7 % 3, '7' % 3, -7 % 3].join()"
            << "\"-Infinity,-Infinity,-Infinity,1,1,-1\"";
        QTest::newRow("unary plus") << "+'12' + 1" << "13";
        QTest::newRow("compare texts") << "'a' < 'b' && !('b' <= 'a')" << "true";
        QTest::newRow("equality") << "(null == undefined) + ',' + (1 == '1') + ',' + ('a' == 'b') + ',' + (1 != 2)"
                                  << "\"true,true,false,true\"";
        QTest::newRow("logical value") << "(0 || 'x') + (1 && 'y')" << "\"xy\"";
        QTest::newRow("conditional") << "1 ? 'a' : 'b'" << "\"a\"";
        // o.n goes from 1 to 5 and then, shifted left by one, to 10. o.s becomes 'ab', and adding
        // a number to a text joins them.
        QTest::newRow("compound property")
            << "var o = {n: 1, s: 'a'}; o.n += 4; o.n <<= 1; o['s'] += 'b'; o.n + o.s" << "\"10ab\"";
        // The postfix forms give the old value and the prefix form the new one: a is 1 (n is now
        // 2), b is 3 (n is 3), c is 3 (n is 2).
        QTest::newRow("property increments")
            << "var o = {n: 1}; var a = o.n++; var b = ++o['n']; var c = o.n--; a + ',' + b + ',' + c + ',' + o.n"
            << "\"1,3,3,2\"";
        // n is found on the with object, not among the globals. n++ gives 5 and leaves 6, ++n
        // gives 7, so r is 12 and o.n ends at 7.
        QTest::newRow("increment by name in with")
            << "var o = {n: 5}; var r; with (o) { r = n++; r += ++n } r + ',' + o.n" << "\"12,7\"";
        QTest::newRow("local increments")
            << "function f() { var i = 1; i++; ++i; i--; return i } f()" << "2";
        // 0 to 7 add up to 28, and the skipped 3 leaves 25. The continue must still run i++, or
        // the loop would stay at 3 for good.
        QTest::newRow("loops")
            << "var s = 0; for (var i = 0; i < 10; i++) { if (i == 3) continue; if (i == 8) break; s += i } s" << "25";
        QTest::newRow("do while") << "var i = 0; do { i++ } while (i < 5); i" << "5";
        // Matching starts at case 2 and runs on into case 3. The break there keeps the default
        // part out.
        QTest::newRow("switch falls through")
            << "var s = ''; switch (2) { case 1: s += 'a'; case 2: s += 'b'; case 3: s += 'c'; break; default: s += 'd' } s"
            << "\"bc\"";
        QTest::newRow("switch default") << "var s; switch ('x') { case 'y': s = 1; break; default: s = 2 } s" << "2";
        // Round i = 0 adds "00" and i = 1 adds "10", each leaving at j = 1 through the outer
        // label. At i = 2 the break ends both loops before anything is added.
        QTest::newRow("labels")
            << "var s = ''; outer: for (var i = 0; i < 3; i++) { for (var j = 0; j < 3; j++) { if (j == 1) continue outer; if (i == 2) break outer; s += i + '' + j } } s"
            << "\"0010\"";
        QTest::newRow("array literal") << "var a = [1, 'b', [3]]; a.length + a[1] + a[2][0]" << "\"3b3\"";
        QTest::newRow("object literal") << "var o = {a: 1, 'b': 2, 3: 4}; o.a + o.b + o[3]" << "7";
        // for-in.
        QTest::newRow("for-in skips deleted")
            << "var o = {a: 1, b: 2, c: 3}; delete o.b; var s = ''; for (var k in o) s += k; s" << "\"ac\"";
        // own exists on the object and on its prototype but is listed once, ahead of the inherited
        // name. The constructor property of C.prototype must not turn up in the list either.
        QTest::newRow("for-in lists inherited once, not hidden")
            << "function C() { this.own = 1 } C.prototype.inh = 2; C.prototype.own = 3;"
               " var s = ''; for (var k in new C()) s += k + ','; s"
            << "\"own,inh,\"";
        QTest::newRow("for-in over an array lists indices only")
            << "var a = [5, 6, 7]; var s = ''; for (var k in a) s += k; s" << "\"012\"";
        QTest::newRow("for-in over {} lists nothing")
            << "var n = 0; for (var k in {}) n++; n" << "0";
        // The names are fixed before the first round. b therefore still gets its turn although
        // round one deletes it, and z, added during the loop, gets none.
        QTest::newRow("for-in sees names of the start")
            << "var o = {a: 1, b: 2}; var s = ''; for (var k in o) { s += k; delete o.b; o.z = 1 } s" << "\"ab\"";
        QTest::newRow("for-in in a function")
            << "function f(o) { var n = 0; for (var k in o) n++; return n } f({x: 1, y: 2, z: 3})" << "3";
        // Deletes.
        QTest::newRow("delete of a variable") << "var v = 1; delete v" << "false";
        QTest::newRow("delete of an absent property") << "var o = {}; delete o.zz" << "true";
        // Deleting an element leaves a hole: the index is gone as an own property, but the length
        // stays 2 and nothing moves down.
        QTest::newRow("delete of an element by number")
            << "var a = [1, 2]; var d = delete a[0]; d + ',' + a.hasOwnProperty('0') + ',' + a.length"
            << "\"true,false,2\"";
        // A global made by plain assignment refuses deletion just as one declared with var does.
        QTest::newRow("delete of an undeclared name") << "zz = 1; delete zz" << "false";
        QTest::newRow("delete of a name in with")
            << "var o = {p: 1}; var r; with (o) { r = delete p } r + ',' + o.hasOwnProperty('p')" << "\"true,false\"";
        // Calls and new.
        QTest::newRow("calling a number") << "var n = 5; n()" << "throw TypeError: not a function object";
        QTest::newRow("calling a property number") << "var o = {n: 5}; o.n()" << "throw TypeError: not a function object";
        QTest::newRow("new of a number")
            << "var n = 5; new n" << "throw TypeError: new must be given a constructor object";
        // A constructor's return value replaces the new object when it is itself an object. The
        // number 5 is dropped here, so o is the object that received a.
        QTest::newRow("new whose function returns a number")
            << "function F() { this.a = 1; return 5 } var o = new F(); o.a" << "1";
        // The returned object takes the place of the one that this referred to, so b is found and
        // a is undefined.
        QTest::newRow("new whose function returns an object")
            << "function G() { this.a = 1; return {b: 2} } var o = new G(); o.b + ',' + o.a" << "\"2,undefined\"";
        QTest::newRow("new with arguments") << "function P(x, y) { this.s = x + y } var p = new P(2, 3); p.s" << "5";
        QTest::newRow("prototype methods")
            << "function P(x) { this.x = x } P.prototype.get = function () { return this.x }; var p = new P(7); p.get()"
            << "7";
        QTest::newRow("this through a global") << "function t() { return this } t() == this" << "true";
        QTest::newRow("this through a method") << "var o = {m: function () { return this }}; o.m() == o" << "true";
        // A function found by name on a with object gets that object as this, not the global
        // object as a bare call otherwise would.
        QTest::newRow("this through with")
            << "var o = {}; o.f = function () { return this }; var r; with (o) { r = f() } r == o" << "true";
        QTest::newRow("this of a computed callee")
            << "var o = {m: function () { return this }}; (o.m)() == o" << "true";
        // The second call's callee is a value and not a property of something, so there is no
        // holder to pass and this falls back to the global object.
        QTest::newRow("this of a call of a call")
            << "function f() { return function () { return this } } f()() == this" << "true";
        // The locals must outlive the call of outer, because inner reads them after outer has
        // returned: loc is 6 and p is 3, which makes 9.
        QTest::newRow("closure reads a local of a function with parameters")
            << "function outer(p) { var loc = p * 2; function inner() { return loc + p } return inner } outer(3)()"
            << "9";
        // Each call of mk needs its own activation. The third call of a takes n from 10 to 13, and
        // the second call of b takes its n from 20 to 22. With a shared n the two would mix.
        QTest::newRow("closures keep their own activation")
            << "function mk(n) { return function () { n++; return n } } var a = mk(10), b = mk(20); a(); a(); b(); a() + ',' + b()"
            << "\"13,22\"";
        QTest::newRow("missing argument") << "function f(a, b) { return typeof b } f(1)" << "\"undefined\"";
        QTest::newRow("extra arguments") << "function g(a) { return arguments.length + arguments[2] } g(1, 2, 30)" << "33";
        // Missing parameters read as undefined, but arguments.length must count what the caller
        // passed, 1, and not the 3 declared.
        QTest::newRow("arguments of a padded call")
            << "function f(a, b, c) { return arguments.length } f(1)" << "1";
        QTest::newRow("undeclared write creates a global") << "function w() { zz = 4 } w(); zz" << "4";
        // Deep enough for every build: an unoptimised sanitizer build allows the
        // fewest levels (about 170).
        QTest::newRow("recursion") << "function d(n) { return n == 0 ? 0 : 1 + d(n - 1) } d(150)" << "150";
        QTest::newRow("called function expression") << "(function (x) { return x * 2 })(21)" << "42";
        // The name g has to be visible inside the function's own body for the recursion to work: 5
        // * 4 * 3 * 2 * 1 is 120.
        QTest::newRow("named function expression") << "var f = function g(n) { return n ? n * g(n - 1) : 1 }; f(5)"
                                                   << "120";
        QTest::newRow("Function.prototype called") << "Function.prototype()" << "undefined";
        QTest::newRow("new of Function.prototype")
            << "new Function.prototype" << "throw TypeError: new must be given a constructor object";
        // ToPrimitive through script methods.
        QTest::newRow("valueOf") << "var o = {valueOf: function () { return 4 }}; o * 2" << "8";
        QTest::newRow("toString") << "var o = {toString: function () { return 'x' }}; o + 'y'" << "\"xy\"";
        // valueOf and toString are both tried, and each returns an object. With no primitive value
        // left to use, the addition throws.
        QTest::newRow("no default value")
            << "var o = {valueOf: function () { return {} }, toString: function () { return {} }}; o + 1"
            << "throw TypeError: type error: no default value";
        QTest::newRow("global object as text") << "'' + this" << "\"[object global]\"";
        // Errors carry their kind and message.
        QTest::newRow("property of undefined")
            << "var u; u.x" << "throw TypeError: can't convert undefined to an object";
        QTest::newRow("syntax error") << "var = 1" << "throw SyntaxError: ";
        // Every text made by + is interned for good: doubling one without
        // end meets a limit instead of exhausting memory.
        QTest::newRow("string doubling")
            << "var s = 'x'; while (true) s += s"
            << "throw RangeError: string too long: 33554432 characters, at most 16777216";
        // Twenty doublings make s 1048576 characters long. Sixteen copies would just fit the limit
        // of 16777216, and the seventeenth takes the sum to 17825792. No single piece is too long,
        // so join has to check the total.
        QTest::newRow("joining too much")
            << "var s = 'x'; for (var i = 0; i < 20; i++) s += s; var a = [s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s]; a.join('')"
            << "throw RangeError: string too long: 17825792 characters, at most 16777216";
    }

    void programs()
    {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        const QString actual = evaluateText(source);
        // The message shows both the actual and the expected text, since a bare QVERIFY would
        // report neither.
        QVERIFY2(meetsExpectation(actual, expected), qPrintable(actual + QStringLiteral(" / ") + expected));
    }

    // The rows reach the limit by different routes: plain calls, eval, conversion to a primitive,
    // new, and large frames. All of them must end in the same fatal message and not in a crash of
    // the process.
    void deepRecursionIsFatal_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("a function calling itself") << "function f() { return f() } f()";
        QTest::newRow("through eval") << "function g() { return eval('g()') } g()";
        QTest::newRow("mutual recursion through eval")
            << "function a() { return eval('b()') } function b() { return a() } a()";
        // The addition inside valueOf converts o again, which calls valueOf again. The nesting
        // here comes from the conversion, with no call written in the script.
        QTest::newRow("valueOf converting itself") << "var o = {}; o.valueOf = function () { return o + 1 }; o + 1";
        QTest::newRow("a constructor constructing itself") << "function C() { return new C() } new C()";
        // At 3000 locals a call, a hundred nested calls already hold 300000 values, so this row
        // presses on the size of the value stack far more than on the number of levels.
        QTest::newRow("large frames") << recursionWithLocals(3000);
    }

    void deepRecursionIsFatal()
    {
        QFETCH(QString, source);
        auto context = newContext();
        QCOMPARE(evaluateText(context.get(), source), QStringLiteral("fatal: virtual machine stack too small"));
        // The context is usable afterwards, with the registers of the start.
        QCOMPARE(context->stackTop(), 0);
        // A count left above zero would bring later evaluations in this context closer to the
        // nesting limit.
        QCOMPARE(context->nesting(), 0);
        QCOMPARE(context->scopeChain(), nullptr);
        QCOMPARE(context->thisObject(), context->globalObject());
        // A run that itself needs 100 nested calls shows that the room on the stack has really
        // been given back. Each level adds 1, which gives 100.
        QCOMPARE(evaluateText(context.get(), QStringLiteral("function h(n) { return n ? h(n - 1) + 1 : 0 } h(100)")),
                 QStringLiteral("100"));
    }

    void registersAfterAThrow_data()
    {
        QTest::addColumn<QString>("failing");
        // The throw happens at a point where many registers differ from their start values: inside
        // a with block, in a function whose inner function captures x, called with three arguments
        // for one parameter.
        QTest::newRow("in a function with an activation")
            << "function f(a) { var x = 1; function g() { return x } with ({}) { return null.p } } f(1, 2, 3)";
        QTest::newRow("in a with block at top level") << "with ({a: 1}) { a = undefined.q }";
        // this.n is undefined, so calling it throws while this is still o and the frame of m is in
        // place. Both have to be undone.
        QTest::newRow("in a method") << "var o = {m: function (a, b) { return this.n() }}; o.m(1)";
        QTest::newRow("in eval's caller after eval swallowed one") << "eval('null.x'); undefined.y";
        QTest::newRow("in a load of a missing name") << "load(5)(1)";
    }

    void registersAfterAThrow()
    {
        QFETCH(QString, failing);
        auto context = newContext();
        // This first run gives the context some history and a global to look for later. The last
        // check reads saved once through this and once through a closure, 7 + 7.
        QCOMPARE(evaluateText(context.get(), QStringLiteral("var saved = 7; 1")), QStringLiteral("1"));
        const int top = context->stackTop();
        // Makes sure that the row really fails. If the script ended normally, the register checks
        // below would prove nothing about throws.
        QVERIFY(evaluateText(context.get(), failing).startsWith(QLatin1String("throw ")));
        QCOMPARE(context->stackTop(), top);
        QCOMPARE(context->scopeChain(), nullptr);
        QCOMPARE(context->thisObject(), context->globalObject());
        QCOMPARE(context->argumentCount(), 0);
        QVERIFY(context->accumulator().isUndefined());
        // Top-level code after it sees this, the globals and closures right.
        QCOMPARE(evaluateText(context.get(), QStringLiteral("var c = function () { return saved }; this.saved + c()")),
                 QStringLiteral("14"));
    }

    // In the first script eval gives undefined for its failed text, so a + b + l is 1 + 2 + 5 and
    // typeof r adds "undefined" to the 8.
    void evaluationWithinACall()
    {
        // eval's text runs as a program: its names are globals, and the
        // failure it swallows leaves the caller's frame as it was.
        QCOMPARE(evaluateText(QStringLiteral("function f(a, b) { var l = 5; var r = eval('null.x'); return a + b + l + typeof r }"
                                             " f(1, 2)")),
                 QStringLiteral("\"8undefined\""));
        // The assignment inside eval does not reach the parameter x. f therefore still returns 1,
        // and the global x, read after the call, is 3.
        QCOMPARE(evaluateText(QStringLiteral("function f(x) { eval('x = 3'); return x } f(1) + ',' + x")),
                 QStringLiteral("\"1,3\""));
    }

    void stopBeforeTheFirstInstruction()
    {
        BudgetContext context(0);
        // create is handed an existing object here, because the context must be a BudgetContext
        // for its shouldContinue to be the one asked.
        ESContext::create(nullptr, &context);
        const int top = context.stackTop();
        const ESCompletion completion = context.evaluate(QString(), QStringLiteral("x = 1; 5"));
        // A stop is not an error: the completion is Normal and its value undefined, so a caller
        // cannot tell it from a script without a result by the completion type.
        QCOMPARE(completion.type, ESCompletion::Normal);
        QVERIFY(completion.value.isUndefined());
        QCOMPARE(context.stackTop(), top);
        // Either outcome proves that the store did not run: x is missing, or it exists without a
        // value. The test thus does not depend on when the global is created.
        QVERIFY(!context.hasOwnProperty(context.globalObject(), nameOf("x"))
                || propertyOf(&context, context.globalObject(), "x").isUndefined());
    }

    void stopAfterInstructions_data()
    {
        QTest::addColumn<int>("budget");
        QTest::addColumn<QString>("expected");
        // The declaration of f, then "x = 1" (NUM_1, PUTG); then the loop runs
        // until the budget ends.
        QTest::newRow("after the first store") << 6 << "1";
        // 40 questions are enough to enter f and store 2. The endless loop uses up the rest, so
        // the statement x = 3 after the call is not reached.
        QTest::newRow("inside a call") << 40 << "2";
    }

    void stopAfterInstructions()
    {
        QFETCH(int, budget);
        QFETCH(QString, expected);
        BudgetContext context(budget);
        ESContext::create(nullptr, &context);
        const QString source = QStringLiteral("x = 1; function f() { x = 2; while (true) {} } f(); x = 3");
        const ESCompletion completion = context.evaluate(QString(), source);
        QCOMPARE(completion.type, ESCompletion::Normal);
        QVERIFY(completion.value.isUndefined());
        // With the larger budget the stop comes inside f, so the frame of f has to be removed as
        // well, although it did not return.
        QCOMPARE(context.stackTop(), 0);
        QCOMPARE(context.scopeChain(), nullptr);
        // The value of x tells how far the script came: 1 before the call of f, 2 inside it, and 3
        // if execution had wrongly gone on after the call.
        QCOMPARE(describeValue(propertyOf(&context, context.globalObject(), "x")), expected);
    }

    void nativeMethodGetsItsDeclaredArguments()
    {
        auto context = newContext();
        RecordingClass recorder;
        ESMethodDescriptor descriptor;
        // The 2 is the declared argument count, which is the number a call with fewer arguments is
        // filled up to.
        ESClass::defineMethod(&descriptor, "record", "record", 2, false, 0);
        context->defineNativeFunction(context->globalObject(), descriptor, context->functionPrototype(), &recorder);
        QCOMPARE(evaluateText(context.get(), QStringLiteral("record()")), QStringLiteral("2"));
        QCOMPARE(recorder.count, 2);
        QVERIFY(recorder.allUndefined);
        // The declared count is a minimum and not a cap: the third argument still reaches the
        // method.
        QCOMPARE(evaluateText(context.get(), QStringLiteral("record(1, 2, 3)")), QStringLiteral("3"));
    }

    void newUsesTheObjectPrototypeForANumberPrototype()
    {
        auto context = newContext();
        // H.prototype holds a number, which cannot serve as a prototype. new must still make an
        // object that this.a can be stored on, and it takes the standard object prototype in its
        // place.
        QCOMPARE(evaluateText(context.get(), QStringLiteral("function H() { this.a = 1 } H.prototype = 5; var o = new H(); o.a")),
                 QStringLiteral("1"));
        ESObject *object = globalObjectNamed(context.get(), "o");
        QVERIFY(object);
        QCOMPARE(object->prototype, context->objectPrototype());
        QCOMPARE(object->objectClass, context->objectClass());
    }

    void reservedOpcodesAreUnknown_data()
    {
        QTest::addColumn<int>("opcode");
        // INC, DEC and the opcode in the third row have names in the opcode set, yet running them
        // must fail in the same way as a number outside the set.
        QTest::newRow("INC") << int(OP_INC);
        QTest::newRow("DEC") << int(OP_DEC);
        QTest::newRow("96") << int(OP_NONIDENTITY);
        QTest::newRow("beyond the set") << 200;
    }

    void reservedOpcodesAreUnknown()
    {
        QFETCH(int, opcode);
        auto context = newContext();
        ESCode code;
        // Two values are loaded first, so that an opcode taking operands would find them. The
        // closing OP_RET lets an opcode that did nothing end normally, which would then show up as
        // a missing error.
        code.emit(OP_NUM_1, 1);
        code.emit(OP_NUM_2, 1);
        code.emit(quint8(opcode), 1);
        code.emit(OP_RET, 1);
        QCOMPARE(thrownMessage(context.get(), [&] { context->runCode(&code); }), QStringLiteral("??"));
    }

    void brokenCodeIsFatal_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("no return") << QByteArray("\x02", 1);
        // The length is given because the bytes contain zeros, at which a plain C string would
        // end.
        QTest::newRow("operand cut short") << QByteArray("\x00\x00", 2);
        QTest::newRow("global slot beyond the globals") << QByteArray("\x25\xff\xf0\x6c", 4);
        // The code is filled through emit alone and gets no constants, so there is no entry for
        // the operand to refer to.
        QTest::newRow("number beyond the constants") << QByteArray("\x00\x00\x05\x6c", 4);
    }

    void brokenCodeIsFatal()
    {
        QFETCH(QByteArray, bytes);
        auto context = newContext();
        ESCode code;
        for (char byte : bytes)
            code.emit(quint8(byte), 1);
        // A text beginning with "(no" fails the test and other messages pass, so the rows pin the
        // fact of a fatal error but not its wording.
        QVERIFY(!fatalMessage([&] { context->runCode(&code); }).startsWith(QLatin1String("(no")));
    }

    // A code whose last instruction lacks operand bytes is broken before it
    // runs; a complete last instruction runs, and the code then runs past its
    // end.
    void lastInstructionCutShort_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QString cutShort = QStringLiteral("instruction cut short at the end of the code");
        const QString pastTheEnd = QStringLiteral("ran past the end of the code");
        QTest::newRow("number without its operand") << codeBytes({OP_NUM, 0x00}) << cutShort;
        QTest::newRow("jump without its target") << codeBytes({OP_J, 0x00}) << cutShort;
        QTest::newRow("call by name without its count") << codeBytes({OP_CALLW, 0x00, 0x00}) << cutShort;
        // Three operand bytes are present, and the count that should follow them is the one
        // lacking. The check has to know the full length of each instruction, not just whether
        // some operand is there.
        QTest::newRow("call of a local without its count") << codeBytes({OP_CALLLM, 0x00, 0x00, 0x00}) << cutShort;
        // The jump is three bytes long and its target is 3, the position just after its own last
        // byte. The instruction is complete, so the failure comes when execution arrives there.
        QTest::newRow("whole jump") << codeBytes({OP_J, 0x00, 0x03}) << pastTheEnd;
        // PUTX has no operand bytes, so the code ends with a whole instruction. The three numbers
        // before it give the store values to work on.
        QTest::newRow("whole one-byte store") << codeBytes({OP_NUM_1, OP_NUM_1, OP_NUM_1, OP_PUTX}) << pastTheEnd;
    }

    void lastInstructionCutShort()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        auto context = newContext();
        ESCode code;
        for (char byte : bytes)
            code.emit(quint8(byte), 1);
        QCOMPARE(fatalMessage([&] { context->runCode(&code); }), message);
    }

    void fatalCompilerErrorLeavesNothingBehind()
    {
        auto context = newContext();
        // A function whose code is too long for 16-bit jumps, defined before
        // another that still waits for its code when the first one fails.
        QString longBody;
        // A 16-bit target reaches 65535 at most. Over 9000 statements that is a little more than
        // seven bytes each.
        for (int i = 0; i < 9000; ++i)
            longBody += QStringLiteral("x = x + 1;");
        // The if is needed: its jump to the end has to cross the whole long body, and that is the
        // distance which does not fit.
        const QString source = QStringLiteral("function a() { if (x) { %1 } } function b() { return 2 }").arg(longBody);
        QVERIFY(evaluateText(context.get(), source).startsWith(QLatin1String("fatal: compiler error: ")));
        QCOMPARE(context->stackTop(), 0);
        // Compiling and calling another function in the same context would go wrong if a or the
        // waiting b were still queued from the failed run.
        QCOMPARE(evaluateText(context.get(), QStringLiteral("function c() { return 3 } c()")), QStringLiteral("3"));
    }
};

// Runs the tests without a GUI application, so no display is needed. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestVM)
#include "tst_vm.moc"
