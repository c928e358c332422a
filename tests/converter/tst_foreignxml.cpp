// Foreign workspace files are read under a size and a depth limit before
// Qt's DOM parses them.

#include "converter/foreignxml.h"
#include "converter/workspaceutilities.h"
#include "support/hexception.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// `depth` elements nested in one another, each closed.
QByteArray nested(int depth)
{
    // Depth 0 gives an empty text and nested(2) gives <a><a></a></a>, so the innermost element has
    // no content and the text takes 7 bytes a level.
    return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
}

// One element with `count` attributes.
QByteArray attributes(int count)
{
    // The number keeps the names apart, as in <a x0='1' x1='1'/>. XML refuses a repeated attribute
    // name, and then more than the count would be wrong with the text.
    QByteArray text("<a");
    for (int i = 0; i < count; ++i)
        text += " x" + QByteArray::number(i) + "='1'";
    return text + "/>";
}

// A null string means that no HException came. Exceptions of other types pass through and fail the
// test by themselves.
QString thrownMessage(const std::function<void()> &action)
{
    try {
        action();
    } catch (const HException &exception) {
        return QString::fromStdString(exception.message);
    }
    return QString();
}

// The file closes when the function returns, so the bytes are flushed before the caller has the
// path read. A short write counts as a failure.
bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

} // namespace

// QtTest calls each slot ending in _data first and then runs its partner once per row, so a row
// that fails does not stop the others.
class tst_ForeignXml : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void limits_data();
    void limits();
    void slowShapesAreRefusedQuickly_data();
    void slowShapesAreRefusedQuickly();
    void sizeLimit_data();
    void sizeLimit();
    void malformedFilesKeepTheParserMessage();
};

void tst_ForeignXml::limits_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("excess"); // empty: within every limit
    const QString tooDeep = QStringLiteral("elements nested too deeply");
    const QString tooManyAttributes = QStringLiteral("element with too many attributes");

    QTest::newRow("one element") << QByteArray("<a/>") << QString();
    QTest::newRow("depth at the limit") << nested(256) << QString();
    QTest::newRow("depth one past the limit") << nested(257) << tooDeep;
    // The 256 open elements put <a/> on level 257, though it never stays open. The <b> elements
    // have no end tags, so the scan has to answer before it reaches the end of the text.
    QTest::newRow("empty elements count") << QByteArray("<b>").repeated(256) + "<a/>" << tooDeep;
    // The depth rises to 201, the root plus 200, and falls back to 1 between the 50 copies. A
    // count that missed the end tags would refuse this text.
    QTest::newRow("siblings do not add up") << "<r>" + nested(200).repeated(50) + "</r>" << QString();
    QTest::newRow("comments and instructions are no levels")
        << "<?xml version=\"1.0\"?><!-- c --><?p?>" + nested(256) << QString();
    // The depth scan stops where the text stops being XML; the DOM parser
    // reports it.
    QTest::newRow("malformed before the depth limit") << QByteArray("<a><b></a>") + nested(300) << QString();
    // This text is malformed too, but the limit is passed before the missing end tags can show, so
    // the depth is what gets reported.
    QTest::newRow("unclosed past the depth limit") << QByteArray("<a>").repeated(257) << tooDeep;

    QTest::newRow("attributes at the limit") << attributes(128) << QString();
    QTest::newRow("attributes one past the limit") << attributes(129) << tooManyAttributes;
    QTest::newRow("'=' and '>' inside values are no attributes")
        << "<a x=\"" + QByteArray("=").repeated(500) + ">\" y='\"=>'/>" << QString();
    QTest::newRow("'=' in comments, CDATA and text")
        << "<!--" + QByteArray("=").repeated(500) + "--><a><![CDATA[" + QByteArray("<a =").repeated(200) + "]]>"
               + QByteArray("=").repeated(500) + "</a>"
        << QString();
    // The 499,999 children with one attribute each and the root come to 999,999. The next row
    // comes to 1,000,001.
    QTest::newRow("a million elements and attributes")
        << "<r>" + QByteArray("<a x='1'/>").repeated(499999) + "</r>" << QString();
    QTest::newRow("one more") << "<r>" + QByteArray("<a x='1'/>").repeated(500000) + "</r>"
                              << QStringLiteral("too many elements and attributes");
    // doctype(1) gives <!DOCTYPE a [<!ENTITY e0 "x">]><a/>. The entities are never referenced, so
    // only their number matters.
    const auto doctype = [](int entities) -> QByteArray {
        QByteArray text("<!DOCTYPE a [");
        for (int i = 0; i < entities; ++i)
            text += "<!ENTITY e" + QByteArray::number(i) + " \"x\">";
        return text + "]><a/>";
    };
    // With the document type itself, 1023 entities make 1024 declarations.
    QTest::newRow("declarations at the limit") << doctype(1023) << QString();
    QTest::newRow("declarations one past the limit") << doctype(1024) << QStringLiteral("too many declarations");
}

void tst_ForeignXml::limits()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, excess);
    // The scan is asked directly first. A null and an empty QString compare equal, so a row within
    // the limits passes either way.
    QCOMPARE(QString::fromLatin1(foreignXmlExcess(xml)), excess);
    QBuffer buffer(&xml);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    // The malformed row expects no message here either: readForeignXml applies the limits and
    // leaves bad markup to the later parse. A refusal carries the given name in front.
    const QString message = thrownMessage([&] { readForeignXml(buffer, QStringLiteral("w.uvmpw")); });
    QCOMPARE(message, excess.isEmpty() ? QString() : QStringLiteral("w.uvmpw: ") + excess);
}

void tst_ForeignXml::slowShapesAreRefusedQuickly_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("excess");
    // Qt's DOM took 14 s for the first and minutes for the second; Qt's
    // readers spent about a minute on the third.
    QTest::newRow("40,000 levels") << "<Project>" + nested(40000) + "</Project>"
                                   << QStringLiteral("elements nested too deeply");
    QTest::newRow("300,000 levels in 2 MB") << nested(300000) << QStringLiteral("elements nested too deeply");
    QTest::newRow("100,000 attributes of one element")
        << attributes(100000) << QStringLiteral("element with too many attributes");
}

void tst_ForeignXml::slowShapesAreRefusedQuickly()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, excess);
    QTemporaryDir temp;
    const QString path = temp.filePath(QStringLiteral("slow.uvprojx"));
    QVERIFY(writeFile(path, xml));
    // Started after the file is written, so only the loading is timed.
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(thrownMessage([&] { loadXmlDocument(path); }), path + QStringLiteral(": ") + excess);
    // A generous bound: what it guards against took minutes or never ended.
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
}

void tst_ForeignXml::sizeLimit_data()
{
    // The data slot has no temporary directory to name a file in, so the empty path asks the test
    // to make one.
    QTest::addColumn<QString>("path"); // empty: a sparse file one byte past the limit
    QTest::newRow("file past the limit") << QString();
    // A device that never ends is read only up to the limit.
    QTest::newRow("device without a size") << QStringLiteral("/dev/zero");
}

void tst_ForeignXml::sizeLimit()
{
    QFETCH(QString, path);
    QTemporaryDir temp;
    if (path.isEmpty()) {
        path = temp.filePath(QStringLiteral("huge.eww"));
        // The inner block closes this file before loadXmlDocument opens the same path.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file reads as zero bytes, which are no XML. The expected message can therefore only
        // come from the size check, not from the parser.
        QVERIFY(file.resize(maximumForeignXmlSize + 1)); // sparse: nothing is written
    }
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(thrownMessage([&] { loadXmlDocument(path); }), path + QStringLiteral(": file too large"));
    // A generous bound: what it guards against took minutes or never ended.
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
}

void tst_ForeignXml::malformedFilesKeepTheParserMessage()
{
    QTemporaryDir temp;
    const QString path = temp.filePath(QStringLiteral("broken.uvprojx"));
    // The third line closes Project while <a> is still open. That end tag is ten characters long,
    // which gives the column expected below.
    QVERIFY(writeFile(path, "<Project>\n<a>\n</Project>\n"));
    const QString message = thrownMessage([&] { loadXmlDocument(path); });
    QVERIFY2(message.endsWith(QLatin1String(" line: 3 column: 10")), qPrintable(message));
}

QTEST_GUILESS_MAIN(tst_ForeignXml)
#include "tst_foreignxml.moc"
