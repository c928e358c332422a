// Reading an XML file into a DOM document: the document of a good file, the
// file and the parser's message with line and column for a bad one, the
// document-type check, the encoding the file declares, and the message for a
// file that cannot be read.

#include "support/domreader.h"
#include "support/hexception.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// `depth` levels of elements below "target", each start tag on its own line.
QByteArray nested(int depth)
{
    QByteArray text = "<target>\n";
    for (int level = 1; level < depth; ++level)
        text += "<e>\n";
    for (int level = 1; level < depth; ++level)
        text += "</e>";
    return text + "</target>\n";
}

} // namespace

class TestDomReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readXmlDocument_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("error");
        QTest::newRow("good") << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE target SYSTEM \"gdb-target.dtd\">\n"
                                            "<target><reg name=\"r0\"/></target>\n")
                              << QStringLiteral("target") << QString() << QString();
        QTest::newRow("type checked") << QByteArray("<!DOCTYPE target SYSTEM \"gdb-target.dtd\">\n<target/>\n")
                                      << QStringLiteral("target") << QStringLiteral("target") << QString();
        QTest::newRow("unclosed") << QByteArray("<target>\n  <reg name=\"r0\">\n</target>\n") << QString()
                                  << QString()
                                  << QStringLiteral("$FILE: Opening and ending tag mismatch. line: 3 column: 9");
        QTest::newRow("empty") << QByteArray() << QString() << QString()
                               << QStringLiteral("$FILE: Premature end of document. line: 1 column: 0");
        QTest::newRow("other type") << QByteArray("<!DOCTYPE feature>\n<target/>\n") << QString()
                                    << QStringLiteral("target")
                                    << QStringLiteral("Cannot load $FILE.<p>The document is not of type target.");
        QTest::newRow("no type") << QByteArray("<target/>\n") << QString() << QStringLiteral("target")
                                 << QStringLiteral("Cannot load $FILE.<p>The document is not of type target.");
        QTest::newRow("256 deep") << nested(256) << QStringLiteral("target") << QString() << QString();
        // Refused at the start tag of level 257 (line 257), however deep the
        // rest goes: the reader reads no further.
        for (const int depth : {257, 1000, 100000})
            QTest::newRow(qPrintable(QStringLiteral("%1 deep").arg(depth)))
                << nested(depth) << QString() << QString()
                << QStringLiteral("$FILE: elements nested deeper than 256 levels line: 257 column: 3");
    }
    void readXmlDocument()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, root);
        QFETCH(QString, type);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("target.xml"));
        error.replace(QStringLiteral("$FILE"), path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        QDomDocument document;
        QString thrown;
        try {
            ::readXmlDocument(document, path, type);
        } catch (const HException &e) {
            thrown = e.text();
        }
        QCOMPARE(thrown, error);
        QCOMPARE(document.documentElement().tagName(), root);
    }

    // The check for text that goes to Qt's own parser: the same limit and
    // position; other faults are left to that parser.
    void nestingCheck_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<int>("line");
        QTest::newRow("256 deep") << nested(256) << true << 0;
        QTest::newRow("257 deep") << nested(257) << false << 257;
        QTest::newRow("100,000 deep") << nested(100000) << false << 257;
        QTest::newRow("not well-formed, shallow") << QByteArray("<a><b></a>") << true << 0;
    }
    void nestingCheck()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, passes);
        QFETCH(int, line);
        QString message;
        int errorLine = 0;
        QCOMPARE(checkXmlNesting(QString::fromUtf8(content), &message, &errorLine), passes);
        QCOMPARE(errorLine, line);
        QCOMPARE(message, passes ? QString() : xmlNestingMessage());
    }

    // Qt's own parser behind the check, from bytes and from text: a
    // document past the limit is refused at its first element too deep
    // however it goes on (a cut end is never reached), the document kept
    // as it was; others as Qt's parser reads them, blank text dropped.
    void boundedContent_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("error"); // empty: read
        QTest::addColumn<int>("line");
        QTest::newRow("256 deep") << nested(256) << QString() << 0;
        QTest::newRow("100,000 deep") << nested(100000) << xmlNestingMessage() << 257;
        QTest::newRow("100,000 deep, cut") << nested(100000).left(300000) << xmlNestingMessage() << 257;
        QTest::newRow("declared Latin-1, 257 deep")
            << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n") + nested(257).replace("<e>", "<\xe9>").replace("</e>", "</\xe9>")
            << xmlNestingMessage() << 258;
        QTest::newRow("not well-formed") << QByteArray("<a>\n<b></a>") << QStringLiteral("Opening and ending tag mismatch.") << 2;
    }
    void boundedContent()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, error);
        QFETCH(int, line);
        for (const bool fromText : {false, true}) {
            QDomDocument document;
            document.appendChild(document.createElement(QStringLiteral("before")));
            QString message;
            int errorLine = 0;
            const bool read = fromText ? setBoundedXmlContent(document, QString::fromLatin1(content), &message, &errorLine)
                                       : setBoundedXmlContent(document, content, &message, &errorLine);
            QCOMPARE(read, error.isEmpty());
            QCOMPARE(message, error);
            QCOMPARE(errorLine, line);
            QCOMPARE(document.documentElement().tagName(),
                     error.isEmpty() ? QStringLiteral("target") : QStringLiteral("before"));
            if (read) // blank text between the elements is dropped, as Qt's parser does
                QVERIFY(document.documentElement().firstChild().isElement());
        }
    }

    // The reader takes the encoding the file declares; without a
    // declaration the bytes are UTF-8.
    void encoding_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("Latin-1 declared") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                                                        "<a n=\"Gr\xfc\xdf\"/>");
        QTest::newRow("UTF-8 undeclared") << QByteArray("<a n=\"Gr\xc3\xbc\xc3\x9f\"/>");
    }
    void encoding()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.xml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        QDomDocument document;
        ::readXmlDocument(document, path, QString());
        QCOMPARE(document.documentElement().attribute(QStringLiteral("n")), QString::fromUtf8("Gr\u00fc\u00df"));
    }

    void unreadable()
    {
        QTemporaryDir dir;
        // A directory where the file should be: unreadable also for root.
        const QString path = dir.filePath(QStringLiteral("target.xml"));
        QVERIFY(QDir().mkdir(path));
        QDomDocument document;
        QString thrown;
        try {
            ::readXmlDocument(document, path, QString());
        } catch (const HException &e) {
            thrown = e.text();
        }
        QCOMPARE(thrown, QStringLiteral("Cannot open %1 for reading: not a regular file").arg(path));
        QString missing;
        try {
            ::readXmlDocument(document, dir.filePath(QStringLiteral("none.xml")), QString());
        } catch (const HException &e) {
            missing = e.text();
        }
        QCOMPARE(missing, QStringLiteral("Cannot open %1 for reading").arg(dir.filePath(QStringLiteral("none.xml"))));
    }
};

QTEST_GUILESS_MAIN(TestDomReader)
#include "tst_domreader.moc"
