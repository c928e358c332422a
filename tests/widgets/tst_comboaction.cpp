/*
 * Checks that a StudioComboAction keeps a hidden master combo box and one further box for each
 * strip or tool bar it is added to. Items and the current index set on the action reach all these
 * boxes, while a choice made in one box is reported by the action and not copied to the others.
 * The tests read the boxes through combos(), where the master counts as one entry. They also cover
 * the two orders of destruction, strip first and action first.
 */
#include "widgets/actions/studiocomboaction.h"

#include "framework/docking/widgetstrip.h"
#include "tests/guitest.h"
#include "widgets/inputs/studiocombobox.h"
#include "widgets/kernel/studiolineargradient.h"

#include <QBoxLayout>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QString>
#include <QTest>
#include <QToolBar>

#include <memory>

namespace {

// Builds the action that the tests share as a starting point. The last argument is the name from
// which the strip boxes get their object names.
std::unique_ptr<StudioComboAction> frames()
{
    return std::make_unique<StudioComboAction>(QStringLiteral("Frames"), QStringLiteral("&Frames"), QKeySequence(),
                                               nullptr, "DebugCallFrame");
}

// Returns the box made by the latest successful addTo(). Before that the list holds the master
// alone, so the master would come back.
StudioComboBox *lastCombo(const StudioComboAction &action)
{
    return action.combos().constLast();
}

} // namespace

class TestComboAction : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void twoStrips()
    {
        auto action = frames();
        WidgetStrip first;
        WidgetStrip second;
        QVERIFY(action->addTo(&first));
        StudioComboBox *one = lastCombo(*action);
        QVERIFY(action->addTo(&second));
        StudioComboBox *two = lastCombo(*action);
        // The master and the two strip boxes make 3.
        QCOMPARE(action->combos().size(), 3);
        QCOMPARE(one->objectName(), QStringLiteral("DebugCallFrame:flat"));
        QCOMPARE(one->parentWidget(), &first);
        QVERIFY(first.rowLayout()->indexOf(one) >= 0);
        QCOMPARE(one->minimumWidth(), 220);
        QCOMPARE(one->focusPolicy(), Qt::NoFocus);
        for (const QString &text : {QStringLiteral("main"), QStringLiteral("step"), QStringLiteral("tick")})
            action->insertItem(text);
        QCOMPARE(action->count(), 3);
        QSignalSpy spy(action.get(), qOverload<int>(&StudioComboAction::activated));
        // Setting the item from code moves the master and both strip boxes to index 2 but must not
        // emit activated(), or an owner that reacts to the signal would answer its own change.
        action->setCurrentItem(2);
        for (StudioComboBox *combo : action->combos()) {
            QCOMPARE(combo->count(), 3);
            QCOMPARE(combo->currentIndex(), 2);
        }
        QCOMPARE(spy.count(), 0);
        // A choice in one strip is reported once; the other box waits for
        // the owner.
        one->setCurrentIndex(1);
        // QComboBox doesn't emit activated() for setCurrentIndex(), so the signal is sent by hand
        // to imitate a user's choice. The action must pass it on once with index 1, while the
        // second box stays at 2.
        Q_EMIT one->activated(1);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.constFirst().constFirst().toInt(), 1);
        QCOMPARE(two->currentIndex(), 2);
        // Removing one of three items leaves 2 in the other strip's box. Neither this nor clear()
        // may add to the one signal counted so far.
        action->removeItem(0);
        QCOMPARE(two->count(), 2);
        action->clear();
        QCOMPARE(action->count(), 0);
        QCOMPARE(spy.count(), 1);
    }

    void visibilityNeverShowsMaster_data()
    {
        QTest::addColumn<bool>("visible");
        QTest::newRow("shown") << true;
        QTest::newRow("hidden") << false;
    }
    void visibilityNeverShowsMaster()
    {
        QFETCH(bool, visible);
        auto action = frames();
        WidgetStrip strip;
        QVERIFY(action->addTo(&strip));
        StudioComboBox *combo = lastCombo(*action);
        // The opposite value goes first, so that the second call is a real change in both rows.
        action->setVisible(!visible);
        action->setVisible(visible);
        // The strip is never shown, so isVisible() would be false in either row. isHidden() tells
        // whether the box itself was hidden.
        QCOMPARE(combo->isHidden(), !visible);
        QVERIFY(action->master()->isHidden());
    }

    void lateStripCopiesMaster()
    {
        auto action = frames();
        action->insertItem(QStringLiteral("a"));
        action->insertItem(QStringLiteral("b"));
        action->setCurrentItem(1);
        const StudioLinearGradient badge(StudioLinearGradient::Orange | StudioLinearGradient::AllEdges);
        // The items, index, empty text and tool tip are set before any strip exists, so the new
        // box can get them from the action alone.
        action->setEmptyText(QStringLiteral("No frames"), badge);
        action->setToolTip(QStringLiteral("Call frames"));
        WidgetStrip strip;
        QVERIFY(action->addTo(&strip));
        StudioComboBox *combo = lastCombo(*action);
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(1), QStringLiteral("b"));
        QCOMPARE(combo->currentIndex(), 1);
        QCOMPARE(combo->emptyText(), QStringLiteral("No frames"));
        QCOMPARE(combo->emptyTextGradient().fill(), badge.fill());
        QCOMPARE(combo->toolTip(), QStringLiteral("Call frames"));
    }

    void minimumWidthForLaterBoxes()
    {
        auto action = frames();
        WidgetStrip strip;
        QVERIFY(action->addTo(&strip));
        action->setMinimumWidth(130);
        action->setStretch(0);
        // A new minimum width leaves existing boxes as they are: the first keeps 220, and the box
        // added next gets 130.
        QCOMPARE(lastCombo(*action)->minimumWidth(), 220);
        QVERIFY(action->addTo(&strip));
        QCOMPARE(lastCombo(*action)->minimumWidth(), 130);
    }

    void containers_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("added");
        // Menus and plain widgets are refused. addTo() then returns false, makes no box and leaves
        // the container without an action.
        QTest::newRow("menu") << QStringLiteral("menu") << false;
        QTest::newRow("plain widget") << QStringLiteral("widget") << false;
        QTest::newRow("tool bar") << QStringLiteral("toolbar") << true;
    }
    void containers()
    {
        QFETCH(QString, kind);
        QFETCH(bool, added);
        auto action = frames();
        std::unique_ptr<QWidget> container;
        if (kind == QLatin1String("menu"))
            container = std::make_unique<QMenu>();
        else if (kind == QLatin1String("toolbar"))
            container = std::make_unique<QToolBar>();
        else
            container = std::make_unique<QWidget>();
        QCOMPARE(action->addTo(container.get()), added);
        QCOMPARE(action->combos().size(), added ? 2 : 1);
        // Reads as two cases: a refused container must have no actions, an accepted one must have
        // some.
        QVERIFY(container->actions().isEmpty() != added);
        if (added) {
            QCOMPARE(lastCombo(*action)->parentWidget(), container.get());
            QVERIFY(!lastCombo(*action)->isHidden());
        }
    }

    void destroyedStripBoxLeaves()
    {
        auto action = frames();
        auto strip = std::make_unique<WidgetStrip>();
        QVERIFY(action->addTo(strip.get()));
        // Deletes the strip and, with it, its child box. The action must drop the box from its
        // list, or the insertItem() below would reach a deleted object.
        strip.reset();
        QCOMPARE(action->combos().size(), 1);
        action->insertItem(QStringLiteral("still fine"));
        QCOMPARE(action->count(), 1);
    }

    void masterDeletedWithAction()
    {
        auto action = frames();
        WidgetStrip strip;
        QVERIFY(action->addTo(&strip));
        // A QPointer turns null when its object is deleted, so both boxes can still be asked about
        // after the action has gone.
        QPointer<StudioComboBox> master = action->master();
        QPointer<StudioComboBox> stripBox = lastCombo(*action);
        action.reset();
        QVERIFY(master.isNull());
        QVERIFY(!stripBox.isNull()); // the strip's own child
    }
};

TESSARY_GUI_TEST_MAIN(TestComboAction)
#include "tst_comboaction.moc"
