// The feature requests against the real clangd-16 on a small C project
// with a compilation database: hierarchical document symbols, workspace
// symbols from another file, references across two files, folding ranges,
// prepare-rename, a code action for a missing ';' from the published
// diagnostic, the syntax tree; documents whose names or texts are hostile
// (a name with blank, '#', '?' and '"'; a text with ESC and VT bytes) get
// their diagnostics.

#include "languageserver/clangdserver.h"
#include "languageserver/navigationrequests.h"
#include "languageserver/protocolnames.h"
#include "tests/languageserver/lsptest.h"
#include "tests/testrequire.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace LanguageServer;
using lsptest::RecordingDocument;

namespace {

const char *aText = "struct box { int w; int h; };\n"
                    "int getSize(struct box *b);\n"
                    "int area(struct box *b) { return getSize(b) * 2; }\n"
                    "int twice(int v) { return v + v; }\n";
const char *bText = "struct box { int w; int h; };\n"
                    "int getSize(struct box *b) { return b->w * b->h; }\n";
const char *missingSemicolon = "int x = 1\nint y;\n";
// Both bytes stand inside a C comment and leave the code valid, but JSON forbids them raw in a
// string: the didOpen message has to carry them escaped to be readable.
const char *controlBytes = "int esc = 1; /* \x1b and \x0b */\n#warning here\n";

// Without hierarchicalDocumentSymbolSupport a server answers with a flat list whose symbols have
// no `children`, and documentSymbolsAreHierarchical() would find no fields.
const char *initializeParams =
    "{\"capabilities\":{\"textDocument\":{\"documentSymbol\":{\"hierarchicalDocumentSymbolSupport\":true},"
    "\"publishDiagnostics\":{\"relatedInformation\":true}}},\"processId\":null,\"rootUri\":null}";

Position at(int line, int character)
{
    Position position;
    position.line = line;
    position.character = character;
    return position;
}

// The JSON of the first answer to `method` the client received, waiting
// for it; null when none came.
QJsonValue answer(const RecordingDocument &client, const QString &method, int timeout = 30000)
{
    // The blank after the method keeps a longer method name with the same beginning from matching.
    const QString prefix = QStringLiteral("result ") + method + QLatin1Char(' ');
    QString found;
    // Nothing found in time leaves the answer empty, which the caller checks.
    (void)QTest::qWaitFor(
        [&] {
            // qWaitFor() runs the event loop between calls of this check, which lets clangd's
            // output arrive while the test waits. The events are not cleared between tests, so
            // asking the same method for the same client twice would find the first answer again.
            for (const QString &event : client.events) {
                if (event.startsWith(prefix)) {
                    // The search for a blank starts at the id: in "result textDocument/ast 7
                    // {...}" the prefix is 24 characters long, the blank after the 7 is at 25, and
                    // the JSON starts at 26.
                    found = event.mid(event.indexOf(QLatin1Char(' '), prefix.size()) + 1);
                    return true;
                }
            }
            return false;
        },
        timeout);
    // An error reply is recorded as "error ...", so it too ends up here, after the full timeout.
    // The null value then reads as an empty array through toArray().
    if (found.isEmpty())
        return QJsonValue();
    // Wrapped, so that any value (an array, null) reads as a document.
    return QJsonDocument::fromJson(("[" + found + "]").toUtf8()).array().at(0);
}

// The params of the document's diagnostics publication, waiting for it.
QJsonObject diagnostics(const RecordingDocument &document)
{
    const QString prefix = QStringLiteral("notification textDocument/publishDiagnostics ");
    QJsonObject found;
    // Nothing found in time leaves the object empty, which the caller checks.
    (void)QTest::qWaitFor(
        [&] {
            for (const QString &event : document.events)
                if (event.startsWith(prefix)) {
                    // The first publication counts, and one that arrived before the call is found
                    // without waiting.
                    found = QJsonDocument::fromJson(event.mid(prefix.size()).toUtf8()).object();
                    return true;
                }
            return false;
        },
        30000);
    return found;
}

} // namespace

// The slots share one clangd process and run in the order they are declared. initTestCase() starts
// the process and opens a.c and b.c, which the feature tests then query; each answer lands in the
// event list of the document that was passed as the client.
class TestClangdProtocol : public QObject
{
    Q_OBJECT

    QTemporaryDir m_project;
    // Declared after the project folder, so the folder with the sources outlives the server.
    std::unique_ptr<ClangdServer> m_server;
    RecordingDocument m_a, m_b, m_missing, m_hostileName, m_hostileText;
    // Never opened itself: it receives the answers to requests that name a URI or a query instead
    // of a document.
    RecordingDocument m_client;

    QString write(const QString &name, const char *text)
    {
        QFile file(m_project.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        // The file is flushed and closed when `file` goes out of scope, so the text is on disk
        // before open() announces it.
        file.write(text);
        return file.fileName();
    }

    void open(RecordingDocument &document, const QString &name, const char *text)
    {
        const QString path = write(name, text);
        // The tests read document.uri afterwards without setting it, so they depend on didOpen()
        // to store the URI there.
        m_server->didOpen(&document, 1, pathToUri(Path(path)), QString::fromUtf8(text));
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString clangd = testrequire::requireProgram(QStringLiteral("clangd-16"), QStringLiteral("clangd-16"));
        if (clangd.isEmpty())
            return; // skipped, or failed under CI, by the requirement
        const QString dir = m_project.path();
        // One arg() call fills all four %1 with the project folder. The files opened by later
        // tests are not listed here.
        const QString database = QStringLiteral(
                                     "[{\"directory\":\"%1\",\"file\":\"%1/a.c\",\"arguments\":[\"clang\",\"-c\",\"a.c\"]},"
                                     "{\"directory\":\"%1\",\"file\":\"%1/b.c\",\"arguments\":[\"clang\",\"-c\",\"b.c\"]}]")
                                     .arg(dir);
        QFile file(m_project.filePath(QStringLiteral("compile_commands.json")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(database.toUtf8()) > 0);
        // Closing writes out the buffer; otherwise clangd could start while the database is still
        // incomplete on disk.
        file.close();
        // With the background index off, clangd knows symbols across files from the documents that
        // are open, so both a.c and b.c must be opened for the workspace and reference tests.
        m_server = std::make_unique<ClangdServer>(
            clangd, QStringList{QStringLiteral("--compile-commands-dir=") + dir, QStringLiteral("--log=error"),
                                QStringLiteral("--background-index=false")});
        m_server->setInitializeParams(QString::fromLatin1(initializeParams));
        // The spy has to exist before start(), or an early signal would go uncounted.
        QSignalSpy initialized(m_server.get(), &Server::initialized);
        QVERIFY(m_server->start());
        QVERIFY(initialized.wait(30000));
        open(m_a, QStringLiteral("a.c"), aText);
        open(m_b, QStringLiteral("b.c"), bText);
        // A publication shows that clangd has processed the file, so the feature tests do not race
        // against the first parse.
        QVERIFY(!diagnostics(m_a).isEmpty());
        QVERIFY(!diagnostics(m_b).isEmpty());
    }

    // The server is given pointers to the documents, which are declared after it and would be
    // destroyed before it; ending it here happens while they still exist.
    void cleanupTestCase() { m_server.reset(); }

    void documentSymbolsAreHierarchical()
    {
        documentSymbol(*m_server, &m_client, m_a.uri);
        const QJsonArray symbols = answer(m_client, QStringLiteral("textDocument/documentSymbol")).toArray();
        QStringList names;
        QJsonArray fields;
        for (const QJsonValue &symbol : symbols) {
            names.append(symbol[QLatin1String("name")].toString());
            if (symbol[QLatin1String("name")].toString() == QLatin1String("box"))
                fields = symbol[QLatin1String("children")].toArray();
        }
        QVERIFY2(names.contains(QStringLiteral("box")) && names.contains(QStringLiteral("area"))
                     && names.contains(QStringLiteral("twice")),
                 qPrintable(names.join(QLatin1Char(','))));
        QCOMPARE(fields.size(), 2);
        QCOMPARE(fields.at(0)[QLatin1String("name")].toString(), QStringLiteral("w"));
    }

    void workspaceSymbolInAnotherFile()
    {
        workspaceSymbol(*m_server, &m_client, QStringLiteral("get"));
        const QJsonArray found = answer(m_client, QStringLiteral("workspace/symbol")).toArray();
        bool inB = false;
        // The query "get" may match several symbols, so one hit is enough. It must lie in b.c,
        // since a.c holds no definition of getSize.
        for (const QJsonValue &symbol : found)
            inB = inB || (symbol[QLatin1String("name")].toString() == QLatin1String("getSize")
                          && symbol[QLatin1String("location")][QLatin1String("uri")].toString().endsWith(QLatin1String("/b.c")));
        QVERIFY2(inB, qPrintable(QJsonDocument(found).toJson(QJsonDocument::Compact)));
    }

    void referencesInTwoFiles()
    {
        references(*m_server, &m_client, m_b.uri, at(1, 4), true);
        const QJsonArray locations = answer(m_client, QStringLiteral("textDocument/references")).toArray();
        // a.c alone has two mentions, the declaration and the call; the set reduces the locations
        // to their files.
        QSet<QString> files;
        for (const QJsonValue &location : locations)
            files.insert(uriToPath(location[QLatin1String("uri")].toString()).fileName());
        QCOMPARE(files, (QSet<QString>{QStringLiteral("a.c"), QStringLiteral("b.c")}));
    }

    void foldingRangesAndPrepareRename()
    {
        m_server->foldingRange(&m_a);
        // Just the kind of answer is checked: the functions in aText each fit on one line, so an
        // empty array is acceptable, while a missing answer would be null.
        QVERIFY(answer(m_a, QStringLiteral("textDocument/foldingRange")).isArray());
        prepareRename(*m_server, &m_a, at(3, 4));
        const QJsonValue range = answer(m_a, QStringLiteral("textDocument/prepareRename"));
        QVERIFY2(range.isObject(), qPrintable(QJsonDocument(QJsonArray{range}).toJson(QJsonDocument::Compact)));
        const QJsonObject object = range.toObject();
        const QJsonObject start = object.contains(QLatin1String("range")) ? object[QLatin1String("range")][QLatin1String("start")].toObject()
                                                                          : object[QLatin1String("start")].toObject();
        QCOMPARE(start[QLatin1String("line")].toInt(), 3);
        QCOMPARE(start[QLatin1String("character")].toInt(), 4);
    }

    void codeActionFixesAMissingSemicolon()
    {
        open(m_missing, QStringLiteral("missing.c"), missingSemicolon);
        const QJsonArray published = diagnostics(m_missing)[QLatin1String("diagnostics")].toArray();
        QVERIFY(!published.isEmpty());
        const QJsonObject first = published.at(0).toObject();
        const QJsonObject where = first[QLatin1String("range")].toObject();
        Range range;
        range.start = at(where[QLatin1String("start")][QLatin1String("line")].toInt(), where[QLatin1String("start")][QLatin1String("character")].toInt());
        range.end = at(where[QLatin1String("end")][QLatin1String("line")].toInt(), where[QLatin1String("end")][QLatin1String("character")].toInt());
        // The diagnostic goes back to clangd as it was published, together with its range, so that
        // clangd can match it to the fix it holds for it.
        m_server->codeAction(&m_missing, range, 1, QString::fromUtf8(QJsonDocument(first).toJson(QJsonDocument::Compact)));
        const QJsonArray actions = answer(m_missing, QStringLiteral("textDocument/codeAction")).toArray();
        QVERIFY2(!actions.isEmpty(), qPrintable(QJsonDocument(published).toJson(QJsonDocument::Compact)));
        QVERIFY(actions.at(0)[QLatin1String("title")].toString().contains(QLatin1String(";")));
    }

    void syntaxTree()
    {
        // textDocument/ast is a clangd extension, not part of the standard protocol. Its answer is
        // a node object, of which the test requires a `kind`.
        m_server->ast(&m_a);
        const QJsonValue tree = answer(m_a, QStringLiteral("textDocument/ast"));
        QVERIFY(tree.isObject());
        QVERIFY(tree.toObject().contains(QLatin1String("kind")));
    }

    // The server echoes URIs in its own encoding: the publication finds the
    // document only when the URI was encoded the same way.
    void hostileDocumentsGetTheirDiagnostics()
    {
        // Left unencoded, '#' and '?' would end the path part of the URI, and the quote would end
        // the JSON string that carries it.
        open(m_hostileName, QStringLiteral("w x#q?\"z.c"), "#warning named\n");
        open(m_hostileText, QStringLiteral("text.c"), controlBytes);
        const QJsonObject named = diagnostics(m_hostileName);
        QVERIFY(!named.isEmpty());
        QCOMPARE(named[QLatin1String("uri")].toString(), m_hostileName.uri);
        QVERIFY(!diagnostics(m_hostileText).isEmpty());
    }
};

// The main function sets up a QCoreApplication without a GUI, whose event loop the waits above
// need.
QTEST_GUILESS_MAIN(TestClangdProtocol)
#include "tst_clangdprotocol.moc"
