#pragma once

// Table rows of coloured lines for the language parsers' tests: a parser
// by name, the text with its start state and carried text, and what the
// line must give (rendered as in parsertest.h, the end state and carried
// text, the fold and brace changes).

#include "editor/parsers/codeeditparserregistrations.h"
#include "parsertest.h"
#include "pygmentsoracle.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <functional>
#include <map>
#include <memory>

namespace parserrows {

using Factory = std::function<std::unique_ptr<CodeEditParser>()>;

inline void addColumns()
{
    QTest::addColumn<QString>("parser");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("startState");
    QTest::addColumn<QString>("startCarried");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("endState");
    QTest::addColumn<QString>("endCarried");
    QTest::addColumn<int>("foldDelta");
    QTest::addColumn<int>("braceDelta");
}

struct Row
{
    const char *parser;
    QString text;
    QString expected;
    int startState = 0;
    int endState = 0;
    QString startCarried = {};
    QString endCarried = {};
    int foldDelta = 0;
    int braceDelta = 0;
};

inline void add(const char *name, const Row &row)
{
    QTest::newRow(name) << QString::fromLatin1(row.parser) << row.text << row.startState << row.startCarried
                        << row.expected << row.endState << row.endCarried << row.foldDelta << row.braceDelta;
}

// Colours the row's line with a fresh parser of its name and compares.
inline void check(const std::map<QString, Factory> &factories)
{
    QFETCH(QString, parser);
    QFETCH(QString, text);
    QFETCH(int, startState);
    QFETCH(QString, startCarried);
    const auto factory = factories.find(parser);
    QVERIFY2(factory != factories.end(), qPrintable(parser));
    const std::unique_ptr<CodeEditParser> made = factory->second();
    const auto result = parsertest::colour(*made, text, startState, startCarried);
    QTEST(result.rendered, "expected");
    QTEST(result.state, "endState");
    QTEST(result.carried, "endCarried");
    QTEST(result.foldDelta, "foldDelta");
    QTEST(result.braceDelta, "braceDelta");
    QVERIFY(result.terminated);
    QVERIFY(result.guardIntact);
}

// A file's lines coloured one after the other as the editor does, from
// state 0: the styles of each line's characters, and the state and carried
// text after the last line.
struct ColouredFile
{
    std::vector<std::vector<int>> styles;
    int endState = 0;
    QString endCarried;
    int foldSum = 0;
    int braceSum = 0;
};

inline ColouredFile colourLines(CodeEditParser &parser, const QStringList &lines)
{
    ColouredFile file;
    for (const QString &line : lines) {
        const auto coloured = parsertest::colour(parser, line, file.endState, file.endCarried);
        file.styles.push_back(parsertest::characterStyles(coloured.units));
        file.endState = coloured.state;
        file.endCarried = coloured.carried;
        file.foldSum += coloured.foldDelta;
        file.braceSum += coloured.braceDelta;
    }
    return file;
}

// Each language of the map is registered, and its row makes a parser that
// the check accepts (no stand-in).
inline void checkRegistered(const std::map<QString, std::function<bool(CodeEditParser *)>> &expected)
{
    int found = 0;
    for (const CodeEditParserRegistration &row : codeEditParserRegistrations()) {
        const auto is = expected.find(row.languageName);
        if (is == expected.end())
            continue;
        ++found;
        QVERIFY2(is->second(row.factory().get()), qPrintable(row.languageName));
    }
    QCOMPARE(found, int(expected.size()));
}

template<typename Parser>
bool isA(CodeEditParser *parser)
{
    return dynamic_cast<Parser *>(parser) != nullptr;
}

// Runs python3 with the arguments; its standard output.
inline QString runPython(const QStringList &arguments, bool &ok)
{
    const auto [output, succeeded] = pygmentsoracle::runPython(QStringLiteral("python3"), arguments, 300000);
    ok = succeeded;
    return QString::fromUtf8(output);
}

inline QStringList fileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Compares every non-blank character of the reference spans ([line,
// column, end, kind] in UTF-16 units) with the style the parser gave it.
inline void compareSpans(const QJsonObject &file, const parserrows::ColouredFile &coloured, const QStringList &lines,
                  const std::function<bool(int kind, int style)> &accepts,
                  const std::function<bool(const QString &line)> &skipLine, QStringList &mismatches)
{
    const QString path = file.value(QLatin1String("path")).toString();
    for (const QJsonValue &value : file.value(QLatin1String("spans")).toArray()) {
        const QJsonArray span = value.toArray();
        const int line = span.at(0).toInt();
        if (line >= lines.size() || skipLine(lines.at(line)))
            continue;
        const QString &text = lines.at(line);
        const auto &styles = coloured.styles[std::size_t(line)];
        for (int column = span.at(1).toInt(); column < span.at(2).toInt() && column < text.size(); ++column) {
            if (text.at(column).isSpace())
                continue;
            const int style = column < int(styles.size()) ? styles[std::size_t(column)] : -1;
            if (accepts(span.at(3).toInt(), style))
                continue;
            mismatches << QStringLiteral("%1:%2:%3: kind %4 in style %5")
                              .arg(path)
                              .arg(line + 1)
                              .arg(column + 1)
                              .arg(span.at(3).toInt())
                              .arg(style);
            break;
        }
    }
}

inline QString mismatchReport(const QStringList &mismatches)
{
    return QStringLiteral("%1 mismatches:\n").arg(mismatches.size()) + mismatches.mid(0, 100).join(QLatin1Char('\n'));
}

} // namespace parserrows
