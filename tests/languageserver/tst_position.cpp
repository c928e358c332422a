// Positions and ranges read from the JSON of language-server messages.

#include "languageserver/position.h"
#include "support/json.h"

#include <QTest>

#include <limits>

using LanguageServer::Position;
using LanguageServer::Range;

class PositionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readPositionMembers_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("character");
        QTest::addColumn<int>("line");
        QTest::newRow("whole numbers") << R"({"line": 3, "character": 7})" << 7 << 3;
        QTest::newRow("fractions truncate toward zero") << R"({"line": 2.9, "character": -1.7})" << -1 << 2;
        QTest::newRow("absent members read as 0") << R"({"line": 5})" << 0 << 5;
        QTest::newRow("an empty object") << "{}" << 0 << 0;
        QTest::newRow("texts are no numbers") << R"({"line": "4", "character": "2"})" << 0 << 0;
        QTest::newRow("numbers beyond int are held at the limit")
            << R"({"line": 1e30, "character": -1e30})" << std::numeric_limits<int>::min()
            << std::numeric_limits<int>::max();
        QTest::newRow("not an object") << "[1, 2]" << 0 << 0;
    }
    void readPositionMembers()
    {
        QFETCH(QString, json);
        QFETCH(int, character);
        QFETCH(int, line);
        const JSON::Value value(json);
        Position position{99, 99};
        LanguageServer::readPosition(value, position);
        QCOMPARE(position.character, character);
        QCOMPARE(position.line, line);
    }

    void readRangeMembers_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QList<int>>("expected");   // start character, line, end character, line
        QTest::newRow("both ends")
            << R"({"start": {"line": 1, "character": 2}, "end": {"line": 3, "character": 4.5}})"
            << QList<int>{2, 1, 4, 3};
        QTest::newRow("an absent end reads as 0") << R"({"start": {"line": 1, "character": 2}})"
                                                  << QList<int>{2, 1, 0, 0};
        QTest::newRow("ends that are no objects") << R"({"start": 7, "end": "x"})" << QList<int>{0, 0, 0, 0};
    }
    void readRangeMembers()
    {
        QFETCH(QString, json);
        QFETCH(QList<int>, expected);
        const JSON::Value value(json);
        Range range{{9, 9}, {9, 9}};
        LanguageServer::readRange(value, range);
        QCOMPARE((QList<int>{range.start.character, range.start.line, range.end.character, range.end.line}),
                 expected);
    }
};

QTEST_APPLESS_MAIN(PositionTest)
#include "tst_position.moc"
