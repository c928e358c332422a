#include "widgets/actions/multiaction.h"

#include "tests/guitest.h"
#include "widgets/actions/studioaction.h"

#include <QKeySequence>
#include <QSignalSpy>
#include <QString>
#include <QTest>

#include <memory>

namespace {

std::unique_ptr<StudioAction> member(const QString &text, const char *name, bool enabled)
{
    auto action = std::make_unique<StudioAction>(text, QStringLiteral("&") + text, QKeySequence(), nullptr, name);
    action->setEnabled(enabled);
    return action;
}

} // namespace

class TestMultiAction : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void selection_data()
    {
        QTest::addColumn<bool>("aEnabled");
        QTest::addColumn<bool>("bEnabled");
        QTest::addColumn<bool>("preferB");
        QTest::addColumn<QString>("selected");
        QTest::newRow("A disabled, B enabled") << false << true << false << QStringLiteral("B");
        QTest::newRow("both enabled: first in order") << true << true << false << QStringLiteral("A");
        QTest::newRow("none enabled, B preferred") << false << false << true << QStringLiteral("B");
        QTest::newRow("none enabled, no preference") << false << false << false << QStringLiteral("A");
        QTest::newRow("A enabled beats preferred B") << true << false << true << QStringLiteral("A");
    }
    void selection()
    {
        QFETCH(bool, aEnabled);
        QFETCH(bool, bEnabled);
        QFETCH(bool, preferB);
        QFETCH(QString, selected);
        auto a = member(QStringLiteral("A"), "MemberA", aEnabled);
        auto b = member(QStringLiteral("B"), "MemberB", bEnabled);
        MultiAction multi(nullptr, "MultiCommand", a.get());
        multi.addAction(b.get());
        if (preferB)
            multi.setPreferredAction(b.get());
        QVERIFY(multi.selectedAction());
        QCOMPARE(multi.selectedAction()->iconText(), selected);
        QCOMPARE(multi.iconText(), selected);
        QCOMPARE(multi.isEnabled(), multi.selectedAction()->isEnabled());
    }

    void followsMemberStates()
    {
        auto a = member(QStringLiteral("A"), "MemberA", false);
        auto b = member(QStringLiteral("B"), "MemberB", true);
        MultiAction multi(nullptr, "MultiCommand");
        multi.addAction(a.get());
        multi.addAction(b.get());
        QCOMPARE(multi.selectedAction(), b.get());
        a->setEnabled(true);
        QCOMPARE(multi.selectedAction(), a.get());
        a->setEnabled(false);
        b->setEnabled(false);
        QCOMPARE(multi.selectedAction(), a.get());
        QVERIFY(!multi.isEnabled());
    }

    void triggering_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("fired");
        QTest::newRow("enabled member fires") << true << 1;
        QTest::newRow("disabled member does nothing") << false << 0;
    }
    void triggering()
    {
        QFETCH(bool, enabled);
        QFETCH(int, fired);
        auto a = member(QStringLiteral("A"), "MemberA", enabled);
        MultiAction multi(nullptr, "MultiCommand", a.get());
        QSignalSpy spy(a.get(), &StudioAction::activated);
        multi.activate();
        multi.activateSelected();
        QCOMPARE(spy.count(), fired * 2);
    }

    void noMembers()
    {
        MultiAction multi(nullptr, "MultiCommand");
        multi.actionEnableChanged();
        QCOMPARE(multi.selectedAction(), nullptr);
        multi.activateSelected();
        multi.activate();
        multi.setPreferredAction(nullptr);
        QCOMPARE(multi.selectedAction(), nullptr);
    }
};

TESSARY_GUI_TEST_MAIN(TestMultiAction)
#include "tst_multiaction.moc"
