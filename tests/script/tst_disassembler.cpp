// The disassembler: the text of every operand kind, byte for byte, over
// hand-made codes and a small global object.

#include "script/escode.h"
#include "script/esdisassembler.h"
#include "script/esname.h"
#include "script/esobject.h"
#include "script/esopcodes.h"

#include <QTest>

#include <initializer_list>

namespace {

// Builds a code whose tables are the same for every test, so rows differ just in their bytes. The
// list holds int so that opcodes and plain numbers can be mixed without narrowing errors.
ESCode codeOf(std::initializer_list<int> bytes)
{
    ESCode code;
    for (int byte : bytes)
        code.emit(quint8(byte), 1);
    // NUM operands index this table: 0 is 2.5, 1 is 1e21, 2 is -0.125. Rows that want a missing
    // constant use an index past 2.
    code.numbers = {2.5, 1e21, -0.125};
    // Parameters come first and locals after them, so a local's operand is counted from
    // parameterCount: GETL 0 is entry 2, l0. The two counts below must match this layout.
    code.variables = {{esIntern(QStringLiteral("p0")), ESProperty::Parameter, {}},
                      {esIntern(QStringLiteral("p1")), ESProperty::Parameter, {}},
                      {esIntern(QStringLiteral("l0")), 0, {}},
                      {esIntern(QStringLiteral("l1")), 0, {}}};
    code.parameterCount = 2;
    code.localCount = 2;
    code.names = {esIntern(QStringLiteral("height")), esIntern(QStringLiteral("width"))};
    return code;
}

// Slots 0 and 2 named, slot 1 deleted.
ESObject *globalObject()
{
    static ESObject global;
    // The object lives for the whole run and is shared by all rows, so the slots are appended just
    // once; a second round would add slots 3 to 5.
    if (global.properties.size() == 0) {
        global.properties.append(esIntern(QStringLiteral("first")), 0, ESValue::undefined());
        global.properties.append(nullptr, 0, ESValue::undefined());
        global.properties.append(esIntern(QStringLiteral("third")), 0, ESValue::undefined());
    }
    return &global;
}

} // namespace

class DisassemblerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void printsInstructions_data();
    void printsInstructions();
    void listsAWholeCode();
    void instructionLengths_data();
    void instructionLengths();
};

void DisassemblerTest::printsInstructions_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("next");
    // Rows split it into a high and a low byte, 1 >> 8 = 0 and 1 & 0xFF = 1. Index 1 and not 0
    // shows that the operand is really read.
    const int name = 1;  // the code's second name
    const auto bytes = [](std::initializer_list<int> list) {
        QByteArray result;
        for (int byte : list)
            result += char(byte);
        return result;
    };
    // Operands are two bytes, high byte first: 1 * 256 + 2 = 258. Read the other way round they
    // would give 513.
    QTest::newRow("operand bytes 0x01 0x02 are 258") << bytes({OP_MKARRAY, 0x01, 0x02}) << "0000:  MKARRAY\t#258" << 3;
    // Jump targets print as four hex digits without a "#", while counts print in decimal after
    // one.
    QTest::newRow("jump at 0 to 0x1234") << bytes({OP_J, 0x12, 0x34}) << "0000:  J\t1234" << 3;
    QTest::newRow("NUM 2.5") << bytes({OP_NUM, 0, 0}) << "0000:  NUM\t2.5" << 3;
    QTest::newRow("NUM in %g") << bytes({OP_NUM, 0, 1}) << "0000:  NUM\t1e+21" << 3;
    QTest::newRow("NUM without its constant") << bytes({OP_NUM, 0, 9}) << "0000:  NUM\t(no constant 9)" << 3;
    QTest::newRow("small numbers") << bytes({OP_NUM_M1}) << "0000:  NUM_M1" << 1;
    QTest::newRow("STR names the text") << bytes({OP_STR, name >> 8, name & 0xFF}) << "0000:  STR\twidth" << 3;
    QTest::newRow("GETF") << bytes({OP_GETF, name >> 8, name & 0xFF}) << "0000:  GETF\twidth" << 3;
    QTest::newRow("DELETEW") << bytes({OP_DELETEW, name >> 8, name & 0xFF}) << "0000:  DELETEW\twidth" << 3;
    // Two operands make five bytes: the opcode, two for the name, two for the argument count. The
    // reported next position has to step over both.
    QTest::newRow("CALLW with a count") << bytes({OP_CALLW, name >> 8, name & 0xFF, 0, 3}) << "0000:  CALLW\twidth, #3" << 5;
    QTest::newRow("CALLF") << bytes({OP_CALLF, name >> 8, name & 0xFF, 1, 0}) << "0000:  CALLF\twidth, #256" << 5;
    // The code has two names, so index 2 is the first one out of range. It prints "(null)" and
    // must not read past the table.
    QTest::newRow("name beyond the code's names") << bytes({OP_GETW, 0, 2}) << "0000:  GETW\t(null)" << 3;
    QTest::newRow("global slot") << bytes({OP_GETG, 0, 2}) << "0000:  GETG\tthird [idx=2]" << 3;
    // A deleted slot and one beyond the array both print "(null)", so the index in brackets is
    // what tells them apart.
    QTest::newRow("deleted global slot") << bytes({OP_PUTG, 0, 1}) << "0000:  PUTG\t(null) [idx=1]" << 3;
    QTest::newRow("global slot beyond the array") << bytes({OP_INCG, 0, 7}) << "0000:  INCG\t(null) [idx=7]" << 3;
    QTest::newRow("CALLG") << bytes({OP_CALLG, 0, 0, 0, 2}) << "0000:  CALLG\tfirst [idx=0], #2" << 5;
    QTest::newRow("parameter") << bytes({OP_GETA, 0, 1}) << "0000:  GETA\tp1" << 3;
    QTest::newRow("parameter in the activation") << bytes({OP_PUTAM, 0, 0}) << "0000:  PUTAM\tp0" << 3;
    QTest::newRow("first local after two parameters") << bytes({OP_GETL, 0, 0}) << "0000:  GETL\tl0" << 3;
    QTest::newRow("local in the activation") << bytes({OP_DECLM, 0, 1}) << "0000:  DECLM\tl1" << 3;
    QTest::newRow("local call") << bytes({OP_CALLLM, 0, 1, 0, 0}) << "0000:  CALLLM\tl1, #0" << 5;
    // Local 5 is entry 2 + 5 = 7 in a table of four, so there is no name to print.
    QTest::newRow("local beyond the table") << bytes({OP_GETL, 0, 5}) << "0000:  GETL\t(null)" << 3;
    QTest::newRow("CLOSURE") << bytes({OP_CLOSURE, 0, 4}) << "0000:  CLOSURE\t#4" << 3;
    QTest::newRow("NEWA") << bytes({OP_NEWA, 0, 1}) << "0000:  NEWA\t#1" << 3;
    QTest::newRow("CALLX") << bytes({OP_CALLX, 0, 2}) << "0000:  CALLX\t#2" << 3;
    QTest::newRow("call of a computed value") << bytes({OP_CALLV, 0, 0}) << "0000:  CALLV\t#0" << 3;
    QTest::newRow("NEXT") << bytes({OP_NEXT, 0, 0x1f}) << "0000:  NEXT\t001f" << 3;
    QTest::newRow("JT_DROP") << bytes({OP_JT_DROP, 0xab, 0xcd}) << "0000:  JT_DROP\tabcd" << 3;
    QTest::newRow("LOGOR") << bytes({OP_LOGOR, 0, 9}) << "0000:  LOGOR\t0009" << 3;
    QTest::newRow("X form of an operator") << bytes({OP_USHRX}) << "0000:  USHRX" << 1;
    QTest::newRow("increment by name") << bytes({OP_POSTINCX}) << "0000:  POSTINCX" << 1;
    QTest::newRow("increment of a property") << bytes({OP_POSTINCP}) << "0000:  POSTINCP" << 1;
    QTest::newRow("decrement of a property") << bytes({OP_PREDECP}) << "0000:  PREDECP" << 1;
    QTest::newRow("arguments") << bytes({OP_ARGUMENTS}) << "0000:  ARGUMENTS" << 1;
    QTest::newRow("INC is printed") << bytes({OP_INC}) << "0000:  INC" << 1;
    QTest::newRow("opcode 96 prints nothing") << bytes({96}) << "0000:  " << 1;
    // An unknown opcode counts as one byte, so the 1 and 2 after it are not swallowed as operands.
    // The offset is still printed.
    QTest::newRow("unknown opcode prints nothing") << bytes({200, 1, 2}) << "0000:  " << 1;
    // The missing low byte reads as 0, which turns 0x12 into 1200. The next position is 3 although
    // the code has two bytes, so a caller must compare it with the size by "not less than", not by
    // equality.
    QTest::newRow("operands past the end read 0") << bytes({OP_J, 0x12}) << "0000:  J\t1200" << 3;
}

void DisassemblerTest::printsInstructions()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(int, next);
    // An empty list yields the filled tables without any instruction; the row's bytes are then
    // emitted from position 0. The cast to quint8 brings back bytes such as 0xab that a signed
    // char holds as negative.
    ESCode code = codeOf({});
    for (char byte : bytes)
        code.emit(quint8(byte), 1);
    // Starts at a value no instruction can give, so a call that leaves the position unset fails
    // the comparison.
    int position = -1;
    QCOMPARE(esDisassembleInstruction(globalObject(), code, 0, &position), text);
    QCOMPARE(position, next);
}

void DisassemblerTest::listsAWholeCode()
{
    // The lengths 1, 3, 3, 1 and 1 give the offsets 0, 1, 4, 7 and 8. The jump at 1 prints 0007,
    // its operand as stored, which is the offset of RET: targets count from the start of the code,
    // not from the jump.
    const ESCode code = codeOf({OP_NUM_1, OP_JF, 0, 7, OP_NUM, 0, 2, OP_RET, OP_RETU});
    QCOMPARE(esListing(globalObject(), code), QStringLiteral("0000:  NUM_1\n"
                                                             "0001:  JF\t0007\n"
                                                             "0004:  NUM\t-0.125\n"
                                                             "0007:  RET\n"
                                                             "0008:  RETU\n"));
    QCOMPARE(esListing(globalObject(), ESCode()), QString());
}

void DisassemblerTest::instructionLengths_data()
{
    QTest::addColumn<int>("opcode");
    QTest::addColumn<int>("length");
    QTest::newRow("no operand") << int(OP_NUM_1) << 1;
    QTest::newRow("return") << int(OP_RET) << 1;
    QTest::newRow("a name") << int(OP_GETW) << 3;
    QTest::newRow("a jump target") << int(OP_JLT) << 3;
    // One byte for the opcode plus two for each operand: no operand gives 1, one gives 3, two give
    // 5.
    QTest::newRow("a slot and a count") << int(OP_CALLG) << 5;
    QTest::newRow("a local and a count") << int(OP_CALLLM) << 5;
    QTest::newRow("a computed call's count") << int(OP_CALLX) << 3;
    QTest::newRow("never emitted") << int(OP_DEC) << 1;
    QTest::newRow("reserved") << int(OP_NONIDENTITY) << 1;
    // Even a byte outside the set has length 1, not 0, so a walk that adds up lengths keeps moving
    // forward.
    QTest::newRow("beyond the set") << 200 << 1;
}

void DisassemblerTest::instructionLengths()
{
    QFETCH(int, opcode);
    QFETCH(int, length);
    QCOMPARE(esInstructionLength(opcode), length);
}

// Nothing here needs an event loop or an application object, so the test runs without one.
QTEST_APPLESS_MAIN(DisassemblerTest)
#include "tst_disassembler.moc"
