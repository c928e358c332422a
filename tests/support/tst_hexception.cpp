/*
 * Checks the exception class as its callers meet it: thrown and caught by const reference,
 * rethrown, copied, read as UTF-8 bytes or as QString, and caught as std::exception or through a
 * derived class. Each slot builds its own exception and shares no state with the others, so they
 * can run in any order.
 */
#include "project/solutionfile.h"
#include "support/hexception.h"

#include <QTest>

class TestHException : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void memoryAccessCaughtAsHException();
    void messageSurvivesRethrow();
    void textConstructors_data();
    void textConstructors();
    void caughtAsStandardException();
    void solutionLoadErrorCaughtAsHException();
};

void TestHException::memoryAccessCaughtAsHException()
{
    try {
        throw MemoryAccessException("cannot read 4 bytes at 0x20000000");
    } catch (const HException &e) {
        QCOMPARE(QString::fromStdString(e.message), QStringLiteral("cannot read 4 bytes at 0x20000000"));
        // Returning from the handler is the passing way out; without it control would fall through
        // to QFAIL.
        return;
    }
    QFAIL("not caught");
}

void TestHException::messageSurvivesRethrow()
{
    const std::string text = "Cannot open /x/\xc3\xa9.xml for reading";
    try {
        try {
            throw HException(text);
        } catch (const HException &) {
            // A bare throw passes on the exception object already in flight, so the outer handler
            // sees the first text. The copy taken there must hold the same bytes, the two of the
            // accented letter included.
            throw;
        }
    } catch (const HException &e) {
        HException copy = e;
        QCOMPARE(copy.message, text);
    }
}

void TestHException::textConstructors_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << QStringLiteral("cannot create /tmp/x");
    QTest::newRow("non-ASCII") << QString::fromUtf8("Cannot open /x/caf\xc3\xa9.xml for reading");
    QTest::newRow("empty") << QString();
}

// A QString message is kept as UTF-8 and read back unchanged.
void TestHException::textConstructors()
{
    QFETCH(QString, text);
    const HException fromText(text);
    QCOMPARE(fromText.message, text.toStdString());
    QCOMPARE(fromText.text(), text);
    const HException fromBytes(text.toUtf8().constData());
    QCOMPARE(fromBytes.text(), text);
}

void TestHException::caughtAsStandardException()
{
    try {
        throw HException(QStringLiteral("no target specified"));
    } catch (const std::exception &e) {
        // Wrapped in QByteArray so that the characters are compared, not the addresses of two C
        // strings.
        QCOMPARE(QByteArray(e.what()), QByteArray("no target specified"));
        return;
    }
    QFAIL("not caught");
}

void TestHException::solutionLoadErrorCaughtAsHException()
{
    const QString message = QString::fromUtf8("load command \xc3\xa9 refused");
    try {
        throw SolutionLoadError(QStringLiteral("/s/a.kwp"), true, message, 3, 0);
    } catch (const HException &e) {
        QCOMPARE(e.text(), message);
        // The handler holds a reference, so the object keeps its derived type and the cast can
        // reach the file name and line given to the constructor.
        const auto *error = dynamic_cast<const SolutionLoadError *>(&e);
        QVERIFY(error);
        QCOMPARE(error->message, message);
        QCOMPARE(error->fileName, QStringLiteral("/s/a.kwp"));
        QCOMPARE(error->line, 3);
        return;
    }
    QFAIL("not caught");
}

QTEST_APPLESS_MAIN(TestHException)
#include "tst_hexception.moc"
