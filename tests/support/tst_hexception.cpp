#include "support/hexception.h"

#include <QtTest>

class TestHException : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void memoryAccessCaughtAsHException();
    void messageSurvivesRethrow();
};

void TestHException::memoryAccessCaughtAsHException()
{
    try {
        throw MemoryAccessException("cannot read 4 bytes at 0x20000000");
    } catch (const HException &e) {
        QCOMPARE(QString::fromStdString(e.message), QStringLiteral("cannot read 4 bytes at 0x20000000"));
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
            throw;
        }
    } catch (const HException &e) {
        HException copy = e;
        QCOMPARE(copy.message, text);
    }
}

QTEST_APPLESS_MAIN(TestHException)
#include "tst_hexception.moc"
