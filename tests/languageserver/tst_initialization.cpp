// The initialize handshake: the compact params, the capabilities kept from
// the reply, the "initialized" acknowledgement, the legend queries and the
// editor's legend map.

#include "languageserver/server.h"
#include "languageserver/studiolanguageserver.h"
#include "tests/languageserver/lsptest.h"

#include <QSignalSpy>
#include <QTest>

using LanguageServer::Server;
using lsptest::framed;

namespace {

// Sends the initialize request through a captured writer and answers it
// with `result`.
struct Handshake
{
    // The request goes out inside the constructor, so a test starts with one message already
    // written and its id in hand. The params default to an empty object for tests that only look
    // at the reply.
    explicit Handshake(const QString &params = QStringLiteral("{}"))
    {
        // Set before the request is sent, or the request would not be captured. The lambda holds
        // `this`, so the object has to stay where it was built.
        server.setWriter([this](const QByteArray &bytes) { written.append(bytes); });
        server.setInitializeParams(params);
        id = server.sendInitializeRequest();
    }
    // Answers the request whose id is in `id`. A test that sends a second initialize request has
    // to store the new id there first. The result is spliced in as raw JSON text.
    void answer(const QByteArray &result)
    {
        server.receiveOutput(framed(R"({"jsonrpc":"2.0","id":)" + QByteArray::number(id) + R"(,"result":)" + result
                                    + "}"));
    }

    Server server{QStringLiteral("unused"), {}};
    // One entry per call of the writer, in order: the tests read the request at index 0 and count
    // entries to see whether anything more was sent.
    QList<QByteArray> written;
    int id = 0;
};

// Joins the characters so that a whole list compares as one string, order included. An empty list
// gives a null QString, which Qt counts as equal to an empty one.
QString characters(const std::vector<QChar> &list)
{
    QString text;
    for (const QChar c : list)
        text += c;
    return text;
}

// Both arguments are complete JSON arrays. The four closing braces end the legend, the provider,
// the capabilities and the result.
QByteArray legendReply(const QByteArray &types, const QByteArray &modifiers)
{
    return R"({"capabilities":{"semanticTokensProvider":{"legend":{"tokenTypes":)" + types
           + R"(,"tokenModifiers":)" + modifiers + "}}}}";
}

// initializeParams as the owner writes them, and as they are sent.
struct CompactCase
{
    const char *name;
    const char *params;
    const char *sent;
};

// Spaces and line feeds go only outside strings, so each row tests where a string ends. In the
// second row, taking the escaped quote for the end would lose the space before y. In the third,
// the backslash before the quote is itself escaped, so the quote does end the string; missing that
// would swap inside and outside for the rest and lose the space in "c d".
const CompactCase compactCases[] = {
    {"layout goes, spaces in strings stay", "{\n  \"rootUri\" : \"file:///a b\",\n  \"x\": [ 1, 2 ]\n}",
     R"({"rootUri":"file:///a b","x":[1,2]})"},
    {"escaped quotes keep the string open", "{ \"a\": \"x\\\" y\", \"b\" : 1 }", "{\"a\":\"x\\\" y\",\"b\":1}"},
    {"an escaped backslash ends the escape", "{ \"a\": \"x\\\\\", \"b\" : \"c d\" }",
     "{\"a\":\"x\\\\\",\"b\":\"c d\"}"},
    {"tabs and carriage returns stay", "{\t\"a\" :\r1}", "{\t\"a\":\r1}"},
};

} // namespace

class InitializationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void paramsAreMadeCompact_data()
    {
        QTest::addColumn<QString>("params");
        QTest::addColumn<QString>("sent");
        for (const CompactCase &row : compactCases)
            QTest::newRow(row.name) << QString::fromUtf8(row.params) << QString::fromUtf8(row.sent);
    }
    void paramsAreMadeCompact()
    {
        QFETCH(QString, params);
        QFETCH(QString, sent);
        Handshake handshake(params);
        QCOMPARE(handshake.id, 1);
        // The comparison is byte for byte, so key order counts too. value(0) yields an empty array
        // when nothing was written, which fails the comparison instead of asserting.
        QCOMPARE(handshake.written.value(0),
                 framed(R"({"jsonrpc":"2.0","method":"initialize","id":1,"params":)" + sent.toUtf8() + "}"));
    }

    // The answer is acknowledged with the "initialized" notification, once
    // per answer and before the owner hears of it (whatever the owner then
    // sends comes after it); an error answer or one to another request
    // sends nothing.
    void answerIsAcknowledged()
    {
        Handshake handshake;
        QList<QByteArray> writtenAtSignal;
        // Copies the list at the moment of the signal. Were the notification written after the
        // signal, the copy would hold one entry and not the two expected below.
        connect(&handshake.server, &Server::initialized, this,
                [&handshake, &writtenAtSignal] { writtenAtSignal = handshake.written; });
        QCOMPARE(handshake.written.size(), 1);
        handshake.answer(R"({"capabilities":{}})");
        const QByteArray notification = framed(R"({"jsonrpc":"2.0","method":"initialized","params":{}})");
        QCOMPARE(handshake.written.size(), 2);
        QCOMPARE(handshake.written.at(1), notification);
        QCOMPARE(writtenAtSignal.size(), 2);
        // A late repeat of the same answer matches no pending request.
        handshake.answer(R"({"capabilities":{}})");
        // The first answer used up the pending request, so the count stays at the request plus one
        // notification.
        QCOMPARE(handshake.written.size(), 2);

        Handshake refused;
        refused.server.receiveOutput(framed(R"({"jsonrpc":"2.0","id":)" + QByteArray::number(refused.id)
                                            + R"(,"error":{"code":-32603,"message":"no"}})"));
        QCOMPARE(refused.written.size(), 1);
    }

    void capabilitiesAreKept()
    {
        Handshake handshake;
        QSignalSpy initialized(&handshake.server, &Server::initialized);
        handshake.answer(R"({"capabilities":{)"
                         R"("semanticTokensProvider":{"legend":{"tokenTypes":["variable",7,"function"],"tokenModifiers":["declaration","definition","readonly"]}},)"
                         R"("completionProvider":{"triggerCharacters":[".","->",":","",5]},)"
                         R"("documentOnTypeFormattingProvider":{"firstTriggerCharacter":"\u000a","moreTriggerCharacter":[";","\u007d\u007d"]}}})");
        QCOMPARE(initialized.count(), 1);
        QCOMPARE(handshake.server.tokenTypes(), (std::vector<QString>{QStringLiteral("variable"), QString(),
                                                                     QStringLiteral("function")}));
        QCOMPARE(characters(handshake.server.completionTriggerCharacters()), QStringLiteral(".:"));
        QCOMPARE(handshake.server.onTypeFormattingFirstTrigger(), QChar(QLatin1Char('\n')));
        QCOMPARE(characters(handshake.server.onTypeFormattingMoreTriggers()), QStringLiteral(";"));
        // 5 is binary 101: bit 0 names "declaration", bit 2 "readonly", and the clear bit 1 leaves
        // out "definition".
        QCOMPARE(handshake.server.tokenModifierNames(5),
                 (QStringList{QStringLiteral("declaration"), QStringLiteral("readonly")}));
        QCOMPARE(handshake.server.tokenType(2), QStringLiteral("function"));
        // The legend has indexes 0 to 2; one past the end and a negative index both give an empty
        // name.
        QCOMPARE(handshake.server.tokenType(3), QString());
        QCOMPARE(handshake.server.tokenType(-1), QString());
        QVERIFY(handshake.server.pending().empty());
    }

    // Without on-type formatting the more-triggers stay empty and the first
    // trigger keeps its value; without capabilities nothing changes, and
    // initialization completes either way.
    void repliesWithLess_data()
    {
        // The columns after `second` give the state once both replies are in. The first reply
        // always sets one token type, "." for completion, and both on-type triggers.
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<int>("tokenTypes");
        QTest::addColumn<QString>("completion");
        QTest::newRow("no capabilities") << QByteArray("{}") << 1 << QStringLiteral(".");
        QTest::newRow("no legend, no on-type formatting")
            << QByteArray(R"({"capabilities":{"completionProvider":{"triggerCharacters":[">"]}}})") << 1
            << QStringLiteral(">");
        // These capabilities name no completion provider, so the earlier "." is cleared, while the
        // missing legend leaves the one token type in place.
        QTest::newRow("on-type formatting no object")
            << QByteArray(R"({"capabilities":{"documentOnTypeFormattingProvider":true}})") << 1 << QString();
    }
    void repliesWithLess()
    {
        QFETCH(QByteArray, second);
        QFETCH(int, tokenTypes);
        QFETCH(QString, completion);
        Handshake handshake;
        handshake.answer(R"({"capabilities":{"semanticTokensProvider":{"legend":{"tokenTypes":["x"]}},)"
                         R"("completionProvider":{"triggerCharacters":["."]},)"
                         R"("documentOnTypeFormattingProvider":{"firstTriggerCharacter":"\u007d","moreTriggerCharacter":[";"]}}})");
        // Created after the first answer, so it counts the second one alone.
        QSignalSpy initialized(&handshake.server, &Server::initialized);
        // The new id replaces the old one; an answer with the old id would match no pending
        // request.
        handshake.id = handshake.server.sendInitializeRequest();
        handshake.answer(second);
        QCOMPARE(initialized.count(), 1);
        QCOMPARE(int(handshake.server.tokenTypes().size()), tokenTypes);
        QCOMPARE(characters(handshake.server.completionTriggerCharacters()), completion);
        QCOMPARE(handshake.server.onTypeFormattingFirstTrigger(), QChar(QLatin1Char('}')));
        // Only the reply without capabilities may keep the earlier ";", hence the exception for
        // "{}".
        QVERIFY(handshake.server.onTypeFormattingMoreTriggers().empty() || second == "{}");
    }

    void legendMap()
    {
        // 31 names, indexes 0 to 30. "function" stands twice, the second time in the last place,
        // to show that the map collects every index of a name.
        QByteArrayList names(31, "other");
        names[12] = names[30] = "function";
        names[3] = "class";
        names[4] = "type";
        names[5] = "comment";
        const QByteArray types = "[\"" + names.join("\",\"") + "\"]";
        Handshake handshake;
        handshake.answer(legendReply(types, R"(["declaration","constructorOrDestructor"])"));
        StudioLanguageServer::UserData legend;
        legend.readLegend(handshake.server);
        QCOMPARE(legend.functionTypes, (std::vector<int>{12, 30}));
        QCOMPARE(legend.classType, 3);
        QCOMPARE(legend.typeTypes, std::vector<int>{4});
        QCOMPARE(legend.commentType, 5);
        // A name the legend lacks gives -1 where one index is kept, and an empty list where
        // several are.
        QCOMPARE(legend.enumType, -1);
        QVERIFY(legend.variableTypes.empty());
        // The modifier stands at index 1, so its mask is 1 << 1 = 2.
        QCOMPARE(legend.constructorOrDestructorModifier, 2u);
        // No "definition" in the legend: bit 31.
        QCOMPARE(legend.definitionModifier, 0x80000000u);
        // The lookup by name gives the first match, 12, and not 30.
        QCOMPARE(handshake.server.tokenTypeIndex(QStringLiteral("function")), 12);
        QCOMPARE(handshake.server.tokenModifierIndex(QStringLiteral("definition")), -1);
    }
};

// Runs with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(InitializationTest)
#include "tst_initialization.moc"
