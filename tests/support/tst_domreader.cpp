// Reading an XML file into a DOM document: the document of a good file, the
// parser's message with line and column for a bad one, and the given text
// with the path for a file that cannot be read.

#include "support/domreader.h"
#include "support/hexception.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestDomReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readXmlDocument_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("error");
        QTest::newRow("good") << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE target SYSTEM \"gdb-target.dtd\">\n"
                                            "<target><reg name=\"r0\"/></target>\n")
                              << QStringLiteral("target") << QString();
        QTest::newRow("unclosed") << QByteArray("<target>\n  <reg name=\"r0\">\n</target>\n") << QString()
                                  << QStringLiteral("Opening and ending tag mismatch. line: 3 column: 9");
        QTest::newRow("empty") << QByteArray() << QString()
                               << QStringLiteral("Premature end of document. line: 1 column: 0");
    }
    void readXmlDocument()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, root);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("target.xml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        QDomDocument document;
        QString thrown;
        try {
            ::readXmlDocument(document, path, QStringLiteral("cannot read "));
        } catch (const HException &e) {
            thrown = e.text();
        }
        QCOMPARE(thrown, error);
        QCOMPARE(document.documentElement().tagName(), root);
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
            ::readXmlDocument(document, path, QStringLiteral("cannot read target description "));
        } catch (const HException &e) {
            thrown = e.text();
        }
        QCOMPARE(thrown, QStringLiteral("cannot read target description ") + path);
        QString missing;
        try {
            ::readXmlDocument(document, dir.filePath(QStringLiteral("none.xml")), QStringLiteral("cannot read "));
        } catch (const HException &e) {
            missing = e.text();
        }
        QCOMPARE(missing, QStringLiteral("cannot read ") + dir.filePath(QStringLiteral("none.xml")));
    }
};

QTEST_GUILESS_MAIN(TestDomReader)
#include "tst_domreader.moc"
