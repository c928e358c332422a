// The Object, Function and Array constructors and their prototypes' methods,
// run through evaluated scripts.
#include "tests/script/evaltestutil.h"

#include "script/esnativearray.h"

#include <QTest>

// Runs short scripts through evaluateText and compares the text that comes back: strings appear in
// quotes, and an exception as "throw" with its type and message. Scripts that need several facts
// join them into one string, so a single comparison covers results, lengths and holes together.
// The last pair of slots leaves scripts aside and asks ESNativeArray directly which names count as
// array indices, the rule behind the length rows of the array table.
class TestNativeObjects : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void objectAndFunction_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        QTest::newRow("toString of an array")
            << "var a = []; a.f = Object.prototype.toString; a.f()" << "\"[object Array]\"";
        // Called without an object, the method works on the global object.
        QTest::newRow("toString through the global object")
            << "var f = Object.prototype.toString; f()" << "\"[object global]\"";
        // The method is stored as a property of the value under test so that the call receives
        // that value as this. Function.prototype has no call method here, as a later row pins
        // down.
        QTest::newRow("toString of an error")
            << "var e = new TypeError('x'); e.f = Object.prototype.toString; e.f()" << "\"[object Error]\"";
        QTest::newRow("toString of a script function")
            << "var g = function () {}; g.f = Object.prototype.toString; g.f()" << "\"[object Function]\"";
        // A native function can report another class than Function: parseInt answers global, where
        // the script function in the row above answers Function.
        QTest::newRow("toString of a native function of a foreign class")
            << "parseInt.f = Object.prototype.toString; parseInt.f()" << "\"[object global]\"";
        QTest::newRow("toString of a plain object") << "({}).toString()" << "\"[object Object]\"";
        QTest::newRow("toLocaleString") << "({}).toLocaleString()" << "\"[object Object]\"";
        // The number is wrapped: typeof gives "object" and valueOf gives back 5, which join to
        // "object5".
        QTest::newRow("new Object(5)") << "var n = new Object(5); typeof n + n.valueOf()" << "\"object5\"";
        QTest::newRow("Object(null) is a new object") << "var o = Object(null); typeof o + o.toString()"
                                                      << "\"object[object Object]\"";
        QTest::newRow("Object() is a new object") << "typeof Object()" << "\"object\"";
        QTest::newRow("Object of an object is itself") << "var o = {}; Object(o) == o" << "true";
        QTest::newRow("valueOf of a plain object is itself") << "var o = {}; o.valueOf() == o" << "true";
        QTest::newRow("hasOwnProperty own") << "({a: 1}).hasOwnProperty('a')" << "true";
        QTest::newRow("hasOwnProperty inherited") << "({}).hasOwnProperty('toString')" << "false";
        QTest::newRow("hasOwnProperty after delete")
            << "var o = {a: 1}; delete o.a; o.hasOwnProperty('a')" << "false";
        // The number 0 and the text '0' must reach the same property.
        QTest::newRow("hasOwnProperty of a number and its text")
            << "var o = {}; o[0] = 1; o.hasOwnProperty(0) + ',' + o.hasOwnProperty('0')" << "\"true,true\"";
        // The search starts at the argument's prototype, not at the argument, so an object does
        // not count as its own prototype.
        QTest::newRow("isPrototypeOf itself") << "Object.prototype.isPrototypeOf(Object.prototype)" << "false";
        QTest::newRow("isPrototypeOf an object") << "Object.prototype.isPrototypeOf({})" << "true";
        QTest::newRow("isPrototypeOf a number") << "Object.prototype.isPrototypeOf(5)" << "false";
        QTest::newRow("propertyIsEnumerable")
            << "var a = [1]; a.propertyIsEnumerable('0') + ',' + a.propertyIsEnumerable('length')"
            << "\"true,false\"";
        QTest::newRow("Function with parameters") << "Function('a', 'b', 'return a+b')(2, 3)" << "5";
        // An empty parameter text adds no parameter, so the length is 1 and not 2.
        QTest::newRow("Function with an empty first parameter") << "Function('', 'a', 'return a').length" << "1";
        // typeof binds tighter than +, so this joins "function" with the undefined that calling
        // the empty function returns.
        QTest::newRow("Function() compiles undefined") << "typeof Function() + Function()()" << "\"functionundefined\"";
        QTest::newRow("new Function") << "var f = new Function('x', 'return x * 2'); f(4)" << "8";
        QTest::newRow("Function sees the globals") << "var g = 3; Function('return g + 1')()" << "4";
        // The expectation stops after the error type and leaves the message open. This table is
        // checked with meetsExpectation, while arrays() demands the whole text.
        QTest::newRow("Function with a syntax error")
            << "Function('a b', 'return 1')" << "throw SyntaxError: ";
        // Script and native functions both answer with this fixed text, not with their source.
        QTest::newRow("toString of a function") << "(function () {}).toString()" << "\"<<function>>\"";
        QTest::newRow("toString of a native function") << "parseInt.toString()" << "\"<<function>>\"";
        QTest::newRow("Function.prototype length") << "Function.prototype.length" << "0";
        QTest::newRow("closure length") << "(function (a, b, c) {}).length" << "3";
        QTest::newRow("prototype.constructor of a closure")
            << "function F() {} F.prototype.constructor == F" << "true";
        QTest::newRow("no call method") << "typeof Function.prototype.call" << "\"undefined\"";
        // Methods have no construct record: new refuses them before their
        // class could.
        QTest::newRow("new of a method") << "new Object.prototype.toString()"
                                         << "throw TypeError: new must be given a constructor object";
    }

    void objectAndFunction()
    {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        const QString actual = evaluateText(source);
        // QVERIFY2 prints only the message it is given, so both texts are put into it.
        QVERIFY2(meetsExpectation(actual, expected), qPrintable(actual + QStringLiteral(" / ") + expected));
    }

    void arrays_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        // Constructor forms.
        QTest::newRow("new Array(3)")
            << "var a = new Array(3); a.length + ',' + a.hasOwnProperty('0')" << "\"3,false\"";
        // A single number is taken as a length and has to be whole and not negative. A fraction,
        // -1 and NaN are all refused with the same RangeError.
        QTest::newRow("new Array(3.5)") << "new Array(3.5)" << "throw RangeError: bad length in array constructor";
        QTest::newRow("new Array(-1)") << "new Array(-1)" << "throw RangeError: bad length in array constructor";
        QTest::newRow("Array(NaN)") << "Array(NaN)" << "throw RangeError: bad length in array constructor";
        // A text is an element even if it looks like a number: the array has length 1 and holds
        // '3'.
        QTest::newRow("new Array('3')") << "var a = new Array('3'); a.length + ':' + a[0]" << "\"1:3\"";
        QTest::newRow("new Array(1, 2)") << "var a = new Array(1, 2); a.join()" << "\"1,2\"";
        QTest::newRow("Array()") << "Array().length" << "0";
        // Length growth and shrinking.
        QTest::newRow("shrinking length")
            << "var a = [1, 2, 3]; a.length = 1; typeof a[1] + ',' + a.hasOwnProperty('2') + ',' + a.length"
            << "\"undefined,false,1\"";
        // The two new places are holes, which join as empty texts: "1,2,3" gains two commas and
        // nothing between or after them.
        QTest::newRow("growing length") << "var a = [1, 2, 3]; a.length = 5; a.join()" << "\"1,2,3,,\"";
        // Shrinking has to remove the elements at 1 and 5 although the old length was four
        // thousand million, far more than the elements stored.
        QTest::newRow("shrinking a huge length")
            << "var a = [1, 2]; a.length = 4e9; a[5] = 6; a.length = 0; a.length + ',' + a.hasOwnProperty('1') + ','"
               " + a.hasOwnProperty('5')"
            << "\"0,false,false\"";
        // Storing at an index at or past the end sets the length to the index plus one, here 10 +
        // 1.
        QTest::newRow("store beyond the end") << "var a = []; a[10] = 1; a.length" << "11";
        // Only the plain decimal form of an index moves the length. '010', '-1' and '1.0' become
        // ordinary properties and leave it at 0.
        QTest::newRow("key 010") << "var a = []; a['010'] = 1; a.length" << "0";
        QTest::newRow("key -1") << "var a = []; a['-1'] = 1; a.length" << "0";
        QTest::newRow("key 1.0") << "var a = []; a['1.0'] = 1; a.length" << "0";
        QTest::newRow("large index") << "var a = []; a[2000] = 1; a.length" << "2001";
        // The loop must meet the key 0 alone; if length were enumerable, n would be 2.
        QTest::newRow("length is hidden") << "var n = 0; for (var k in [7]) n++; n" << "1";
        // join and toString.
        QTest::newRow("join null") << "[1, null, 3].join('-')" << "\"1--3\"";
        QTest::newRow("join default") << "[null, 1].join()" << "\",1\"";
        QTest::newRow("toString of undefined") << "[undefined].toString()" << "\"\"";
        QTest::newRow("join of nothing") << "[].join()" << "\"\"";
        // The separator is not passed down: the inner array turns into text with its own commas,
        // "2,3".
        QTest::newRow("join of nested") << "[1, [2, 3]].join(';')" << "\"1;2,3\"";
        QTest::newRow("toString of a non-array")
            << "var o = {}; o.f = Array.prototype.toString; o.f()"
            << "throw TypeError: Array.prototype.toString requires an array";
        // Unlike toString in the row above, join accepts any object with a length and numbered
        // properties.
        QTest::newRow("join of a non-array")
            << "var o = {length: 2, 0: 'a', 1: 'b'}; o.j = Array.prototype.join; o.j('+')" << "\"a+b\"";
        // The limit applies to the length, not to what is stored: this array has no elements and
        // is still refused.
        QTest::newRow("join of a huge length")
            << "var a = []; a.length = 4e9; a.join()" << "throw RangeError: array too long: 4000000000 elements, at most 1048576";
        // concat.
        QTest::newRow("concat closes holes")
            << "var a = [1, 2, 3]; delete a[1]; a.concat([4]).join()" << "\"1,3,4\"";
        // Only one level is opened. The result is 1, 2, 3 and the array [4], so the length is 4
        // and the last element is itself an array of length 1.
        QTest::newRow("concat nested")
            << "var r = [1].concat(2, [3, [4]]); r.length + ':' + r[3].length + ':' + r[3][0]" << "\"4:1:4\"";
        // Elements that hold undefined are dropped just like holes, so the later elements move up
        // and the result has three.
        QTest::newRow("concat leaves out undefined") << "[1, undefined, 2].concat([undefined, 3]).join()" << "\"1,2,3\"";
        // pop, push, shift, reverse.
        QTest::newRow("pop of an empty array") << "var a = []; typeof a.pop() + a.length" << "\"undefined0\"";
        QTest::newRow("shift of an empty array") << "var a = []; typeof a.shift() + a.length" << "\"undefined0\"";
        // The removed element, the rest and the new length are checked together: 1, then 2 and 3
        // moved down to 0 and 1, then 2.
        QTest::newRow("shift") << "var a = [1, 2, 3]; a.shift() + ':' + a.join() + ':' + a.length" << "\"1:2,3:2\"";
        QTest::newRow("pop") << "var a = [1, 2, 3]; a.pop() + ':' + a.join() + ':' + a.length" << "\"3:1,2:2\"";
        QTest::newRow("push") << "var a = [1]; a.push(2, 3) + ':' + a.join()" << "\"3:1,2,3\"";
        // push returns the new count, 2, and stores 'x' at 1, but the object's own length property
        // stays 1. Only arrays have their length moved by the store.
        QTest::newRow("push on an object keeps its length")
            << "var o = {length: 1}; o.p = Array.prototype.push; o.p('x') + ',' + o.length + ',' + o[1]" << "\"2,1,x\"";
        QTest::newRow("reverse") << "[1, 2, 3, 4].reverse().join()" << "\"4,3,2,1\"";
        // The hole travels with its position, from 0 to 2. It must stay a missing property and not
        // turn into a stored undefined, hence hasOwnProperty.
        QTest::newRow("reverse with a hole")
            << "var a = [1, 2, 3]; delete a[0]; a.reverse(); a.hasOwnProperty('2') + ',' + a.join()"
            << "\"false,3,2,\"";
        // slice.
        QTest::newRow("slice negative") << "[1, 2, 3, 4, 5].slice(-2).join()" << "\"4,5\"";
        // A negative end counts from the end: 5 - 1 = 4, so the elements at 1, 2 and 3 are taken.
        QTest::newRow("slice both") << "[1, 2, 3, 4, 5].slice(1, -1).join()" << "\"2,3,4\"";
        // Crossed bounds are not swapped; the result is empty.
        QTest::newRow("slice crossed") << "[1, 2, 3, 4, 5].slice(3, 1).length" << "0";
        // slice copies positions, so the hole at 1 stays a hole and the length stays 3, whereas
        // concat closes such gaps.
        QTest::newRow("slice keeps holes")
            << "var a = [1, 2, 3]; delete a[1]; var s = a.slice(0); s.length + ',' + s.hasOwnProperty('1')"
            << "\"3,false\"";
        // Both bounds are clamped to the array: -9 would land at -6 and becomes 0, and 9 becomes
        // 3.
        QTest::newRow("slice before the start") << "[1, 2, 3].slice(-9, 9).join()" << "\"1,2,3\"";
        // sort.
        QTest::newRow("sort") << "[3, 1, 2].sort().join()" << "\"1,2,3\"";
        // Without a comparator elements are compared as texts, and "10" comes before "9".
        QTest::newRow("sort in text order") << "[10, 9, 1].sort().join()" << "\"1,10,9\"";
        QTest::newRow("sort with a comparator")
            << "[10, 9, 1].sort(function (a, b) { return a - b }).join()" << "\"1,9,10\"";
        // The undefined element is not written back: index 2 ends up without a property, while the
        // length remains 3.
        QTest::newRow("sort with undefined")
            << "var a = [2, undefined, 1]; a.sort(); a[0] + ',' + a[1] + ',' + a.hasOwnProperty('2') + ',' + a.length"
            << "\"1,2,false,3\"";
        // null takes part in the sort as a value and is ordered by its text "null", after the
        // digits. It then joins as an empty text, hence the trailing slash.
        QTest::newRow("sort with null") << "[3, null, 1].sort().join('/')" << "\"1/3/\"";
        // The join above could not tell null from a hole. Here typeof must give "object", which a
        // missing element would not.
        QTest::newRow("sort with null by text") << "var a = [3, null, 1]; a.sort(); typeof a[2] + (a[2] == null)"
                                                << "\"objecttrue\"";
        // The argument is refused with a plain Error, not a TypeError.
        QTest::newRow("sort with a non-function")
            << "[1, 2].sort(5)" << "throw Error: Array.prototype.sort argument is not a function";
        QTest::newRow("sort returns the array") << "var a = [2, 1]; a.sort() == a" << "true";
        // Ties: the Shell sort (gaps 2, then 1, over seven elements) does not
        // keep equal elements in order, and sorts them exactly so.
        QTest::newRow("sort order of ties")
            << "var k = {a1: 0, a2: 0, a3: 0, a4: 0, b1: 1, b2: 1, b3: 1};"
               " var a = ['b1', 'a1', 'b2', 'a2', 'b3', 'a3', 'a4'];"
               " a.sort(function (x, y) { return k[x] - k[y] }).join()"
            << "\"a4,a1,a2,a3,b1,b2,b3\"";
        // The comparator orders by value, so 10 and 11 come last; text order would put them right
        // after 1.
        QTest::newRow("sort of twelve") << "[5, 4, 3, 2, 1, 9, 8, 7, 6, 0, 11, 10].sort(function (x, y) { return x - y }).join()"
                                         << "\"0,1,2,3,4,5,6,7,8,9,10,11\"";
        // NaN counts as greater than 0: every element moves.
        QTest::newRow("sort with a NaN comparator")
            << "[1, 2, 3].sort(function () { return NaN }).join()" << "\"3,2,1\"";
        // The three stored elements gather at 0 to 2 and the other places stay holes. The length
        // remains 101, and joining with an empty separator hides the holes, leaving "123".
        QTest::newRow("sort of a long sparse array")
            << "var a = [3, 1]; a[100] = 2; a.sort(); a.join('') + ',' + a.length + ',' + a.hasOwnProperty('3')"
            << "\"123,101,false\"";
        // What Array.prototype lacks.
        QTest::newRow("no splice") << "typeof [].splice" << "\"undefined\"";
        QTest::newRow("no unshift") << "typeof [].unshift" << "\"undefined\"";
        QTest::newRow("new of a method") << "var f = Array.prototype.join; new f()"
                                         << "throw TypeError: new must be given a constructor object";
    }

    void arrays()
    {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        // The whole text has to match, error messages included, so changing the wording of a
        // message breaks rows here.
        QCOMPARE(evaluateText(source), expected);
    }

    void indexNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isIndex");
        QTest::addColumn<quint32>("index");
        QTest::newRow("0") << "0" << true << 0u;
        QTest::newRow("1023") << "1023" << true << 1023u;
        QTest::newRow("1024") << "1024" << true << 1024u;
        // The largest index is 2147483646, which is 2^31 - 2; the next number up is already an
        // ordinary name. The name table itself goes further and has names for numbers up to
        // 4294967295.
        QTest::newRow("largest") << "2147483646" << true << 2147483646u;
        QTest::newRow("too large") << "2147483647" << false << 0u;
        // An index has exactly one spelling. Leading zeros, signs and fractions are refused even
        // where the number would be a valid index.
        QTest::newRow("leading zero") << "010" << false << 0u;
        QTest::newRow("sign") << "+1" << false << 0u;
        QTest::newRow("fraction") << "1.0" << false << 0u;
        QTest::newRow("negative") << "-1" << false << 0u;
        QTest::newRow("word") << "length" << false << 0u;
    }

    void indexNames()
    {
        QFETCH(QString, text);
        QFETCH(bool, isIndex);
        QFETCH(quint32, index);
        // The value is compared only for names that are indices, so the zeros in the other rows
        // are mere fillers.
        quint32 actual = 0;
        QCOMPARE(ESNativeArray::indexOfName(esIntern(text), &actual), isIndex);
        if (isIndex)
            QCOMPARE(actual, index);
    }
};

QTEST_GUILESS_MAIN(TestNativeObjects)
#include "tst_nativeobjects.moc"
