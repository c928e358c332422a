/*
 * Checks the GDB/MI result parser and its path queries against a fixed table of texts. selfTest()
 * parses each text, runs its queries through answer() and compares the lists of strings. The first
 * failed parse or wrong answer ends the process with status 1; a normal return means that all
 * cases passed.
 */
#include "debugger/host/gdbmiresult.h"

#include <cstdlib>

namespace {

// One query of the self-test and its expected answer.
struct SelfTestCheck
{
    enum Kind { Value, Values, Count };
    Kind kind;
    const char16_t *path;
    // A list for each kind, so that one comparison serves them all: Value expects one entry, Count
    // one decimal number as text.
    QStringList expected;
};

struct SelfTestCase
{
    // Not owned: the characters must outlive the case.
    const char16_t *text;
    std::vector<SelfTestCheck> checks;
};

const QString helloWorld = QStringLiteral("0x404020 <a+32> \"Hello World\"");

std::vector<SelfTestCase> selfTestCases()
{
    using C = SelfTestCheck;
    const QString eightChildren = [] {
        QString children;
        for (int i = 0; i < 8; ++i) {
            // The first child gets no comma and the values run one ahead of the index: i = 0 gives
            // name "var5.0" and value "1".
            children += QStringLiteral("%1child={name=\"var5.%2\",exp=\"%2\",numchild=\"0\",value=\"%3\","
                                       "type=\"const unsigned int\"}")
                            .arg(i ? QStringLiteral(",") : QString())
                            .arg(i)
                            .arg(i + 1);
        }
        return children;
    }();
    // Static because its case keeps only a pointer to these characters, which are read after this
    // function has returned.
    static const QString fourth = QStringLiteral("numchild=\"8\",children=[") + eightChildren
                                  + QStringLiteral("],has_more=\"0\"");
    // The paths pin down the query rules: a repeated name yields its first match, an empty step
    // ("args..value") enters an unnamed entry, "[1]" counts from zero and so finds "m" with value
    // "2", and "*" matches each entry, none for an empty list.
    return {
        {u"msg=\"Undefined MI command: symbol-list-types\",code=\"undefined-command\"",
         {{C::Value, u"msg", {QStringLiteral("Undefined MI command: symbol-list-types")}},
          {C::Value, u"code", {QStringLiteral("undefined-command")}},
          {C::Value, u"numchild", {QString()}}}},
        {u"children=[child={name=\"var5.0\",value=\"1\"},child={name=\"var5.1\",value=\"2\"}]",
         {{C::Value, u"children.child.name", {QStringLiteral("var5.0")}},
          {C::Value, u"children.child2.name", {QString()}}}},
        {u"children=[child={name=\"var5.0\",value=\"0x42000 \\\"Hello World\\\"\"},"
         u"child={name=\"var5.1\",value=\"2\"}]",
         {{C::Value, u"children.child.value", {QStringLiteral("0x42000 \"Hello World\"")}}}},
        {reinterpret_cast<const char16_t *>(fourth.utf16()),
         {{C::Value, u"numchild", {QStringLiteral("8")}},
          {C::Value, u"has_more", {QStringLiteral("0")}},
          {C::Value, u"children.child.type", {QStringLiteral("const unsigned int")}}}},
        {u"args=[{name=\"n\",value=\"9\"},{name=\"m\",value=\"1\"},"
         u"{name=\"str\",value=\"0x404020 <a+32> \\\"Hello World\\\"\"}]",
         {{C::Value, u"args..value", {QStringLiteral("9")}}}},
        {u"stack-args=[frame={level=\"0\",args=[{name=\"n\",value=\"9\"},{name=\"m\",value=\"2\"},"
         u"{name=\"str\",value=\"0x404020 <a+32> \\\"Hello World\\\"\"}]}]",
         {{C::Value, u"stack-args.frame.args..value", {QStringLiteral("9")}},
          {C::Value, u"stack-args.frame.args.[1].value", {QStringLiteral("2")}},
          {C::Value, u"stack-args.frame.args.[2].value", {helloWorld}},
          {C::Count, u"stack-args.frame.args.*", {QStringLiteral("3")}}}},
        {u"stack-args=[frame={level=\"0\",args=[]}]",
         {{C::Value, u"stack-args.frame.level", {QStringLiteral("0")}},
          {C::Count, u"stack-args.frame.args.*", {QStringLiteral("0")}}}},
        {u"locals=[name=\"s\",name=\"i\"]",
         {{C::Values, u"locals.name", {QStringLiteral("s"), QStringLiteral("i")}}}},
    };
}

QStringList answer(const GDBMIResult &result, const SelfTestCheck &check)
{
    const QStringView path(check.path);
    switch (check.kind) {
    case SelfTestCheck::Value:
        // A path that finds nothing must give one empty string here, not an empty list, to equal
        // the expected {QString()}.
        return {result.stringValue(path)};
    case SelfTestCheck::Values:
        return result.stringValues(path);
    case SelfTestCheck::Count:
        return {QString::number(result.findAll(path).size())};
    }
    return {};
}

} // namespace

void GDBMIResult::selfTest()
{
    // One result is reused for all cases, so each parse() must also replace what the previous text
    // left.
    GDBMIResult result;
    for (const SelfTestCase &testCase : selfTestCases()) {
        if (!result.parse(QString::fromUtf16(testCase.text)))
            std::exit(1);
        for (const SelfTestCheck &check : testCase.checks) {
            if (answer(result, check) != check.expected)
                std::exit(1);
        }
    }
}
