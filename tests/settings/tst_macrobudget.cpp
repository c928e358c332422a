// The length bound of macro expansion: a few kilobytes of definitions that
// each repeat the previous one a hundred times must not produce hundreds of
// megabytes.
#include "diagnosticsfixture.h"
#include "settings/macros/macrotable.h"
#include "support/diagnosticlog.h"
#include "support/expansionbudget.h"
#include "support/texthelpers.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

constexpr qsizetype lengthCap = qsizetype(16) * 1024 * 1024;

// B holds `width` characters, A = $(B) x 100, C = $(A) x 100: $(C) is
// width * 10,000 characters long.
MacroMap repeatingDefinitions(qsizetype width)
{
    return {{"B", QString(width, u'b')},
            {"A", QStringLiteral("$(B)").repeated(100)},
            {"C", QStringLiteral("$(A)").repeated(100)}};
}

using Expander = std::function<QString(const MacroMap &, const QString &)>;

} // namespace

class TestMacroBudget : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void capIsFixed();
    void longResultStops_data();
    void longResultStops();
    void resultsBelowTheCapExpandFully_data();
    void resultsBelowTheCapExpandFully();
};

void TestMacroBudget::capIsFixed()
{
    QCOMPARE(ExpansionBudget::maximumResultLength, lengthCap);
}

void TestMacroBudget::longResultStops_data()
{
    QTest::addColumn<Expander>("expander");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("warningStart");

    const Expander table = [](const MacroMap &local, const QString &text) {
        return MacroTable().expand(local, text, true, true);
    };
    const Expander variables = [](const MacroMap &local, const QString &text) { return expandVariables(text, local); };
    QTest::newRow("macro table") << table << "x$(C)y" << "warning: MacroTable::expand: inserting $(B) ";
    QTest::newRow("macro table, in a default") << table << "x$(Undefined:$(C))y"
                                               << "warning: MacroTable::expand: inserting $(B) ";
    QTest::newRow("variables") << variables << "x$(C)y" << "warning: expandVariables: $(B) ";
}

void TestMacroBudget::longResultStops()
{
    QFETCH(Expander, expander);
    QFETCH(QString, text);
    QFETCH(QString, warningStart);

    // Unbounded, the result would be 100,000,000 characters.
    const MacroMap definitions = repeatingDefinitions(10000);
    QString result;
    const QStringList log = loggedLines([&] { result = expander(definitions, text); });

    // What was reached is inserted unexpanded: at most one value of B past
    // the cap, then the rest of A's and C's texts as written.
    QVERIFY2(result.size() > lengthCap - 10000, qPrintable(QString::number(result.size())));
    QVERIFY2(result.size() <= lengthCap + 10000 + 2 * 400 + 2, qPrintable(QString::number(result.size())));
    QVERIFY(result.startsWith(QStringLiteral("x") + QString(10000, u'b')));
    QVERIFY(result.endsWith(QStringLiteral("$(A)y")));
    QVERIFY(result.contains(QStringLiteral("b$(B)")));
    QCOMPARE(log.size(), 1);
    QVERIFY2(log.first().startsWith(warningStart), qPrintable(log.first()));
}

void TestMacroBudget::resultsBelowTheCapExpandFully_data()
{
    QTest::addColumn<Expander>("expander");
    QTest::newRow("macro table") << Expander([](const MacroMap &local, const QString &text) {
        return MacroTable().expand(local, text, false, false);
    });
    QTest::newRow("variables") << Expander(
        [](const MacroMap &local, const QString &text) { return expandVariables(text, local); });
}

void TestMacroBudget::resultsBelowTheCapExpandFully()
{
    QFETCH(Expander, expander);
    // 1,000 x 10,000 = 10,000,000 characters.
    QString result;
    const QStringList log =
        loggedLines([&] { result = expander(repeatingDefinitions(1000), QStringLiteral("$(C)")); });
    QCOMPARE(result.size(), qsizetype(10'000'000));
    QVERIFY(!result.contains(u'$'));
    QVERIFY(log.isEmpty());
}

QTEST_GUILESS_MAIN(TestMacroBudget)
#include "tst_macrobudget.moc"
