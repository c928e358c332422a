// The feature requests not covered by the navigation test: code actions,
// folding ranges, document and workspace symbols, prepare-rename, the
// document form of references and clangd's syntax tree, as they go out;
// every params text read back by python3's JSON reader; the progress token
// of workspace symbols; ids in a row and answers that come back in the
// other order.

#include "languageserver/clangdserver.h"
#include "languageserver/navigationrequests.h"
#include "tests/languageserver/lsptest.h"
#include "tests/testrequire.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace LanguageServer;

namespace {

// The messages written, with the params and method of the last one.
struct Connection : lsptest::WritingConnection
{
    QString params() const
    {
        const QString body = bodies().last();
        const qsizetype at = body.indexOf(QLatin1String("\"params\":"));
        return body.mid(at + 9, body.size() - at - 9 - 1);
    }
    QString method() const
    {
        return QJsonDocument::fromJson(bodies().last().toUtf8()).object().value(QLatin1String("method")).toString();
    }
};

using lsptest::at;

Range span(int startLine, int startCharacter, int endLine, int endCharacter)
{
    return Range{at(startLine, startCharacter), at(endLine, endCharacter)};
}

// Parses each text with python3's json module and writes it back compactly
// with sorted keys: one run for all.
QStringList pythonReadings(const QStringList &texts)
{
    const QString python = testrequire::requireProgram(QStringLiteral("python3"), QStringLiteral("python3"));
    if (python.isEmpty())
        return {};
    QProcess reader;
    reader.start(python, {QStringLiteral("-c"),
                          QStringLiteral("import json, sys\n"
                                         "for line in sys.stdin.read().split('\\x1e'):\n"
                                         "    print(json.dumps(json.loads(line), sort_keys=True, separators=(',', ':'),"
                                         " ensure_ascii=False))\n")});
    reader.write(texts.join(QChar(0x1e)).toUtf8());
    reader.closeWriteChannel();
    if (!reader.waitForFinished(30000) || reader.exitCode() != 0) {
        qWarning("%s", reader.readAllStandardError().constData());
        return {};
    }
    return QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The same object written the same way by Qt, for comparing by value.
QString sortedCompact(const QString &json)
{
    return QString::fromUtf8(QJsonDocument::fromJson(json.toUtf8()).toJson(QJsonDocument::Compact));
}

// The rows hold "file://" URIs and '#', which moc's scanner misreads inside
// raw strings: it does not see them.
void addRows();
int send(Connection &c, int form);
#ifndef Q_MOC_RUN
void addRows()
{
    const QString uri = QStringLiteral(R"("textDocument":{"uri":"file:///src/a.c"})");
    const QString clientUri = QStringLiteral(R"("textDocument":{"uri":"file:///src/b.h"})");
    const QString range = QStringLiteral(R"("range":{"end":{"character":9,"line":4},"start":{"character":2,"line":3}})");
    const QString position = QStringLiteral(R"("position":{"character":7,"line":3})");
    QTest::newRow("codeAction") << 0 << "textDocument/codeAction"
                                << "{" + uri + "," + range + R"(,"context":{"diagnostics":[{"message":"expected ';'","range":{}}],"triggerKind":1}})";
    QTest::newRow("foldingRange") << 1 << "textDocument/foldingRange" << "{" + uri + "}";
    QTest::newRow("documentSymbol") << 2 << "textDocument/documentSymbol" << "{" + uri + "}";
    QTest::newRow("documentSymbol of a client") << 3 << "textDocument/documentSymbol" << "{" + clientUri + "}";
    QTest::newRow("prepareRename") << 4 << "textDocument/prepareRename" << "{" + uri + "," + position + "}";
    QTest::newRow("references of a document") << 5 << "textDocument/references"
                                              << "{" + uri + "," + position + R"(,"context":{"includeDeclaration":true}})";
    QTest::newRow("workspaceSymbol, query escaped") << 6 << "workspace/symbol"
                                                    << R"({"query":"get\"%2\\","partialResultToken":9,"workDoneToken":"@T"})";
    QTest::newRow("ast") << 7 << "textDocument/ast" << "{" + uri + "}";
    QTest::newRow("ast of a range") << 8 << "textDocument/ast" << "{" + uri + "," + range + "}";
    QTest::newRow("completion, a quotation mark") << 9 << "textDocument/completion"
                                                  << "{" + uri + "," + position + R"(,"context":{"triggerKind":2,"triggerCharacter":"\""}})";
    QTest::newRow("completion, kind 2 without a character") << 10 << "textDocument/completion"
                                                            << "{" + uri + "," + position + R"(,"context":{"triggerKind":2}})";
    QTest::newRow("rename to a backslash name") << 11 << "textDocument/rename"
                                                << "{" + uri + "," + position + R"(,"newName":"a\\b"})";
}
#endif

constexpr const char *tokenPattern = "^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$";

#ifndef Q_MOC_RUN
int send(Connection &c, int form)
{
    const QString clientUri = QStringLiteral("file:///src/b.h");
    switch (form) {
    case 0:
        return c.server.codeAction(&c.document, span(3, 2, 4, 9), 1,
                                   QStringLiteral(R"({"message":"expected ';'","range":{}})"));
    case 1: return c.server.foldingRange(&c.document);
    case 2: return documentSymbol(c.server, &c.document);
    case 3: return documentSymbol(c.server, &c.client, clientUri);
    case 4: return prepareRename(c.server, &c.document, at(3, 7));
    case 5: return references(c.server, &c.document, at(3, 7), true);
    case 6: return workspaceSymbol(c.server, &c.client, QStringLiteral("get\"%2\\"));
    case 7: return c.server.ast(&c.document);
    case 8: return c.server.ast(&c.document, span(3, 2, 4, 9));
    case 9: return c.server.completion(&c.document, at(3, 7), 2, QLatin1Char('"'));
    case 10: return c.server.completion(&c.document, at(3, 7), 2, QChar());
    default: return rename(c.server, &c.document, at(3, 7), QStringLiteral("a\\b"));
    }
}
#endif

} // namespace

class TestFeatureRequests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requests_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("params");
        addRows();
    }

    void requests()
    {
        QFETCH(int, form);
        QFETCH(QString, method);
        QFETCH(QString, params);
        Connection c;
        QCOMPARE(send(c, form), 1);
        QCOMPARE(c.method(), method);
        const QString sent = c.params();
        // The progress token is the fixed one the search always sends.
        const QRegularExpression token(QStringLiteral("\"workDoneToken\":\"([^\"]*)\""));
        const QRegularExpressionMatch match = token.match(sent);
        if (match.hasMatch()) {
            QVERIFY2(QRegularExpression(QLatin1String(tokenPattern)).match(match.captured(1)).hasMatch(),
                     qPrintable(match.captured(1)));
            params.replace(QLatin1String("@T"), match.captured(1));
        }
        QCOMPARE(sent, params);
        // The answer reaches the one that asked.
        c.server.receiveOutput(lsptest::framed(R"({"jsonrpc":"2.0","id":1,"result":[]})"));
        lsptest::RecordingDocument &asker = form == 3 || form == 6 ? c.client : c.document;
        QVERIFY(asker.events.join(QLatin1Char('\n')).contains(QLatin1String("result ") + method));
    }

    // Every params text is JSON another reader takes, with the same value.
    void paramsReadByAnotherReader()
    {
        QStringList texts;
        for (int form = 0; form <= 11; ++form) {
            Connection c;
            send(c, form);
            texts.append(c.params());
        }
        const QStringList read = pythonReadings(texts);
        QCOMPARE(read.size(), texts.size());
        for (int i = 0; i < texts.size(); ++i)
            QCOMPARE(sortedCompact(read.at(i)), sortedCompact(texts.at(i)));
    }

    void workspaceSymbolTokenIsFixed()
    {
        Connection c;
        workspaceSymbol(c.server, &c.client, QStringLiteral("a"));
        const QString first = c.params();
        workspaceSymbol(c.server, &c.client, QStringLiteral("a"));
        QCOMPARE(c.params(), first);
    }

    // Two requests in a row get ids 1 and 2; answers in the other order
    // each reach their own client.
    void answersInTheOtherOrder()
    {
        Connection c;
        QCOMPARE(documentSymbol(c.server, &c.client, QStringLiteral("file:///src/b.h")), 1);
        QCOMPARE(c.server.foldingRange(&c.document), 2);
        c.server.receiveOutput(lsptest::framed(R"({"jsonrpc":"2.0","id":2,"result":[{"startLine":1}]})")
                               + lsptest::framed(R"({"jsonrpc":"2.0","id":1,"result":[]})"));
        QVERIFY(c.document.events.join(QLatin1Char('\n')).contains(QLatin1String("result textDocument/foldingRange 2")));
        QVERIFY(c.client.events.join(QLatin1Char('\n')).contains(QLatin1String("result textDocument/documentSymbol 1")));
        QVERIFY(!c.document.events.join(QLatin1Char('\n')).contains(QLatin1String("documentSymbol")));
    }
};

QTEST_MAIN(TestFeatureRequests)
#include "tst_featurerequests.moc"
