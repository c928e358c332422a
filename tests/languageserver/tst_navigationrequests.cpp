// The navigation requests in both forms (a document, or a client and a
// URI), clangd's header switch and compilation-database change: the
// messages exactly as they go out.

#include "languageserver/clangdserver.h"
#include "languageserver/navigationrequests.h"
#include "tests/languageserver/lsptest.h"

#include <QTest>

using namespace LanguageServer;

namespace {

using Connection = lsptest::WritingConnection;
using lsptest::at;

// The expected texts hold "file://" URIs, which moc's scanner would take
// for comments inside raw strings: it does not see them.
void addRequestRows();
QStringList switchBodies();
QString databaseChanges();
QStringList databaseBodies();
#ifndef Q_MOC_RUN
// Each row pairs a form number, which requests() turns into a call, with the whole message
// expected. The rows for a document expect a.c, the document's own URI; those for a client expect
// b.h, which the caller passes in.
void addRequestRows()
{
        // The same position as at(3, 7) in requests(), with the keys in alphabetical order as they
        // are sent.
        const QString position = QStringLiteral(R"("position":{"character":7,"line":3})");
        QTest::newRow("declaration") << 0 << QStringLiteral(R"({"jsonrpc":"2.0","method":"textDocument/declaration","id":1,"params":{"textDocument":{"uri":"file:///src/a.c"},)") + position + QStringLiteral("}}");
        QTest::newRow("definition") << 1 << QStringLiteral(R"({"jsonrpc":"2.0","method":"textDocument/definition","id":1,"params":{"textDocument":{"uri":"file:///src/a.c"},)") + position + QStringLiteral("}}");
        // The name a"%2 tests two things: the quotation mark has to go out escaped, and "%2" has
        // to survive as plain text, not be taken for a placeholder while the message is put
        // together.
        QTest::newRow("rename, name escaped") << 2 << QStringLiteral(R"({"jsonrpc":"2.0","method":"textDocument/rename","id":1,"params":{"textDocument":{"uri":"file:///src/a.c"},)") + position + QStringLiteral(R"(,"newName":"a\"%2"}})");
        QTest::newRow("declaration of a client") << 3 << QStringLiteral(R"({"jsonrpc":"2.0","method":"textDocument/declaration","id":1,"params":{"textDocument":{"uri":"file:///src/b.h"},)") + position + QStringLiteral("}}");
        QTest::newRow("definition of a client") << 4 << QStringLiteral(R"({"jsonrpc":"2.0","method":"textDocument/definition","id":1,"params":{"textDocument":{"uri":"file:///src/b.h"},)") + position + QStringLiteral("}}");
        QTest::newRow("rename of a client") << 5 << QStringLiteral(R"({"jsonrpc":"2.0","method":"textDocument/rename","id":1,"params":{"textDocument":{"uri":"file:///src/b.h"},)") + position + QStringLiteral(R"(,"newName":"a\"%2"}})");
        QTest::newRow("references of a client") << 6 << QStringLiteral(R"({"jsonrpc":"2.0","method":"textDocument/references","id":1,"params":{"textDocument":{"uri":"file:///src/b.h"},)") + position + QStringLiteral(R"(,"context":{"includeDeclaration":true}}})");
        // Differs from the row before only in the flag, which requests() derives from the form
        // number: 6 gives true, 7 false.
        QTest::newRow("references without the declaration") << 7 << QStringLiteral(R"({"jsonrpc":"2.0","method":"textDocument/references","id":1,"params":{"textDocument":{"uri":"file:///src/b.h"},)") + position + QStringLiteral(R"(,"context":{"includeDeclaration":false}}})");
}

// This request carries the URI directly in its params, without a "textDocument" object around it.
// Both bodies are alike but for the id, since the client form is given the same URI that the
// document has.
QStringList switchBodies()
{
    return QStringList{R"({"jsonrpc":"2.0","method":"textDocument/switchSourceHeader","id":1,"params":{"uri":"file:///src/a.c"}})",
                              R"({"jsonrpc":"2.0","method":"textDocument/switchSourceHeader","id":2,"params":{"uri":"file:///src/a.c"}})"};
}

// Has to match the object inside the first text of databaseBodies(), where it appears unchanged as
// the value of "compilationDatabaseChanges".
QString databaseChanges()
{
    return QStringLiteral(R"({"/p/a.c":{"workingDirectory":"/p"}})");
}

// Notifications, so none has an id. The settings come first, then the changes for a.c, b.c and
// c.c. Each was opened at version 1 and so is sent as version 2, with no content changes.
QStringList databaseBodies()
{
    return QStringList{R"({"jsonrpc":"2.0","method":"workspace/didChangeConfiguration","params":{"settings":{"compilationDatabaseChanges":{"/p/a.c":{"workingDirectory":"/p"}}}}})",
                              R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"contentChanges":[],"textDocument":{"uri":"file:///a.c","version":2}}})",
                              R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"contentChanges":[],"textDocument":{"uri":"file:///b.c","version":2}}})",
                              R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"contentChanges":[],"textDocument":{"uri":"file:///c.c","version":2}}})"};
}
#endif

} // namespace

class TestNavigationRequests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requests_data()
    {
        QTest::addColumn<int>("form"); // 0 declaration, 1 definition, 2 rename; +3: the client form; 6, 7 references
        QTest::addColumn<QString>("body");
        addRequestRows();
    }

    void requests()
    {
        QFETCH(int, form);
        QFETCH(QString, body);
        // A new connection for every row, so the id is 1 each time and the list of bodies holds
        // just this request.
        Connection c;
        const QString uri = QStringLiteral("file:///src/b.h");
        const QString name = QStringLiteral("a\"%2");
        int id = 0;
        switch (form) {
        case 0: id = declaration(c.server, &c.document, at(3, 7)); break;
        case 1: id = definition(c.server, &c.document, at(3, 7)); break;
        case 2: id = rename(c.server, &c.document, at(3, 7), name); break;
        case 3: id = declaration(c.server, &c.client, uri, at(3, 7)); break;
        case 4: id = definition(c.server, &c.client, uri, at(3, 7)); break;
        case 5: id = rename(c.server, &c.client, uri, at(3, 7), name); break;
        // Takes forms 6 and 7; only 6 asks for the declaration to be included.
        default: id = references(c.server, &c.client, uri, at(3, 7), form == 6); break;
        }
        QCOMPARE(id, 1);
        // Compares the whole list, so an additional message would fail the test as well.
        QCOMPARE(c.bodies(), QStringList{body});
        // The answer goes to the one that asked.
        c.server.receiveOutput(lsptest::framed(R"({"jsonrpc":"2.0","id":1,"result":null})"));
        // Forms 0 to 2 were sent for the document, the others for the client. A null result still
        // has to arrive as a result.
        lsptest::RecordingDocument &asker = form < 3 ? c.document : c.client;
        QVERIFY(asker.events.join(QLatin1Char('\n')).contains(QLatin1String("result")));
    }

    // Sends both forms over one connection, so the ids run on from 1 to 2 and the order of the
    // calls has to match switchBodies().
    void switchSourceHeader()
    {
        Connection c;
        QCOMPARE(c.server.switchSourceHeader(&c.client, QStringLiteral("file:///src/a.c")), 1);
        QCOMPARE(c.server.switchSourceHeader(&c.document), 2);
        QCOMPARE(c.bodies(),
                 switchBodies());
    }

    // One configuration notification, then an empty change of every open
    // document in URI order, each one version further.
    void compilationDatabaseWithThreeDocuments()
    {
        Connection c;
        lsptest::RecordingDocument first, second, third;
        // Opened in the order c, a, b, so that neither the order of opening nor its reverse would
        // pass for the URI order expected.
        c.server.didOpen(&third, 1, QStringLiteral("file:///c.c"), QString());
        c.server.didOpen(&first, 1, QStringLiteral("file:///a.c"), QString());
        c.server.didOpen(&second, 1, QStringLiteral("file:///b.c"), QString());
        // Drops what opening the documents wrote, leaving only the messages of the update to
        // compare.
        c.written.clear();
        c.server.updateCompilationDatabase(databaseChanges());
        // Only the three documents opened here are expected to get a change; the connection's own
        // document and client do not appear in the list.
        QCOMPARE(c.bodies(),
                 databaseBodies());
    }
};

QTEST_MAIN(TestNavigationRequests)
#include "tst_navigationrequests.moc"
