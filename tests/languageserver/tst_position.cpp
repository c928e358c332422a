// Positions and ranges read from the JSON of language-server messages.

#include "languageserver/position.h"
#include "support/json.h"

#include <QTest>

#include <limits>

using LanguageServer::Position;
using LanguageServer::Range;

// Feeds JSON texts to readPosition, readRange and statesVersion and compares what comes out. A
// slot whose name ends in _data fills a table, and Qt Test then runs the slot of the same name
// once per row, fetching the columns by name. The two readers fill an object passed in by the
// caller, whereas statesVersion answers yes or no for an int it is given.
class PositionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readPositionMembers_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("character");
        QTest::addColumn<int>("line");
        // The expected values stand in column order, character before line, although the JSON
        // names line first: 7 is the character and 3 the line.
        QTest::newRow("whole numbers") << R"({"line": 3, "character": 7})" << 7 << 3;
        // Truncation differs from rounding down below zero: -1.7 becomes -1, not -2.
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
        // The start values are neither 0 nor expected in a row, so a reader that skipped an absent
        // member would leave 99 and fail.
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
        // The extra parentheses keep the commas inside the braces from splitting the list into
        // several macro arguments.
        QCOMPARE((QList<int>{range.start.character, range.start.line, range.end.character, range.end.line}),
                 expected);
    }

    // A stated document version names a version only as an exact int: not
    // truncated (7.5 is not 7), not held at int's limit (3e9 is not the
    // largest int), and never cast where that would be undefined.
    void statedVersions_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("states");
        const int largest = std::numeric_limits<int>::max();
        const int smallest = std::numeric_limits<int>::min();
        QTest::newRow("the version") << "7" << 7 << true;
        QTest::newRow("another") << "6" << 7 << false;
        QTest::newRow("a fraction of it") << "7.5" << 7 << false;
        QTest::newRow("3e9 and the largest int") << "3e9" << largest << false;
        QTest::newRow("the largest int") << "2147483647" << largest << true;
        QTest::newRow("-3e9 and the smallest int") << "-3e9" << smallest << false;
        QTest::newRow("a text") << R"("7")" << 7 << false;
        // Compared with version 0, so that reading null as the number 0 would show up as a false
        // match.
        QTest::newRow("null") << "null" << 0 << false;
    }
    void statedVersions()
    {
        QFETCH(QString, json);
        QFETCH(int, version);
        QFETCH(bool, states);
        // The text is parsed as the one element of an array, "7" as [7], so front() has an element
        // to return in the rows above.
        const JSON::Value value(QStringLiteral("[") + json + QStringLiteral("]"));
        QCOMPARE(LanguageServer::statesVersion(*value.toArray().front(), version), states);
    }
};

// No application object is created. The moc output is included below because the Q_OBJECT class is
// defined in a .cpp file.
QTEST_APPLESS_MAIN(PositionTest)
#include "tst_position.moc"
