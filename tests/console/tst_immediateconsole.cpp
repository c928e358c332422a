// The immediate console's context menu: "Size" only without a target and
// outside debugging, "Radix" always, the current choices checked, and the
// items storing their values.

#include "console/consolehost.h"
#include "console/debugimmediateconsole.h"

#include "tests/guitest.h"

#include <QMenu>
#include <QTest>

namespace {

class StateHost : public ConsoleHost
{
public:
    StateHost() { setConsoleHost(this); }
    bool targetConnected() const override { return connected; }
    bool isDebugging() const override { return debugging; }
    bool connected = false;
    bool debugging = false;
};

QMenu *subMenu(QMenu *menu, const QString &title)
{
    for (QAction *action : menu->actions()) {
        if (action->menu() && action->text() == title)
            return action->menu();
    }
    return nullptr;
}

QStringList checkedTexts(QMenu *menu)
{
    QStringList checked;
    for (QAction *action : menu->actions()) {
        if (action->isChecked())
            checked.append(action->text());
    }
    return checked;
}

} // namespace

class ImmediateConsoleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sizeMenuPerHostState_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("debugging");
        QTest::addColumn<bool>("hasSize");
        QTest::newRow("idle") << false << false << true;
        QTest::newRow("target connected") << true << false << false;
        QTest::newRow("debugging") << false << true << false;
        QTest::newRow("both") << true << true << false;
    }
    void sizeMenuPerHostState()
    {
        QFETCH(bool, connected);
        QFETCH(bool, debugging);
        QFETCH(bool, hasSize);
        StateHost host;
        host.connected = connected;
        host.debugging = debugging;
        DebugImmediateConsole console;
        QMenu menu;
        console.addContextMenuItems(&menu);
        QCOMPARE(subMenu(&menu, QStringLiteral("Size")) != nullptr, hasSize);
        QVERIFY(subMenu(&menu, QStringLiteral("Radix")));
        QVERIFY(!subMenu(&menu, QStringLiteral("History")));
    }

    void checkedItems_data()
    {
        QTest::addColumn<QString>("menuTitle");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("radix");
        QTest::newRow("unsigned") << "Radix" << "Unsigned" << 4 << 11;
        QTest::newRow("decimal") << "Radix" << "Decimal" << 4 << 10;
        QTest::newRow("binary") << "Radix" << "Binary" << 4 << 2;
        QTest::newRow("octal") << "Radix" << "Octal" << 4 << 8;
        QTest::newRow("hexadecimal") << "Radix" << "Hexadecimal" << 4 << 16;
        QTest::newRow("byte") << "Size" << "Byte" << 1 << 16;
        QTest::newRow("short") << "Size" << "Short" << 2 << 16;
        QTest::newRow("long long") << "Size" << "Long Long" << 8 << 16;
    }
    void checkedItems()
    {
        QFETCH(QString, menuTitle);
        QFETCH(QString, choice);
        StateHost host;
        DebugImmediateConsole console;
        QCOMPARE(console.integerSize(), 4);
        QCOMPARE(console.radix(), 16);
        {
            QMenu menu;
            console.addContextMenuItems(&menu);
            QCOMPARE(checkedTexts(subMenu(&menu, QStringLiteral("Size"))), QStringList{QStringLiteral("Long")});
            QCOMPARE(checkedTexts(subMenu(&menu, QStringLiteral("Radix"))), QStringList{QStringLiteral("Hexadecimal")});
            bool found = false;
            for (QAction *action : subMenu(&menu, menuTitle)->actions()) {
                if (action->text() == choice) {
                    action->trigger();
                    found = true;
                }
            }
            QVERIFY(found);
        }
        QFETCH(int, size);
        QFETCH(int, radix);
        QCOMPARE(console.integerSize(), size);
        QCOMPARE(console.radix(), radix);
        QMenu menu;
        console.addContextMenuItems(&menu);
        QCOMPARE(checkedTexts(subMenu(&menu, menuTitle)), QStringList{choice});
    }

    void unknownValuesCheckNothing()
    {
        StateHost host;
        DebugImmediateConsole console;
        console.setIntegerSize(3);
        console.setRadix(7);
        QMenu menu;
        console.addContextMenuItems(&menu);
        QVERIFY(checkedTexts(subMenu(&menu, QStringLiteral("Size"))).isEmpty());
        QVERIFY(checkedTexts(subMenu(&menu, QStringLiteral("Radix"))).isEmpty());
    }

    void historyFollowsTheChoices()
    {
        StateHost host;
        DebugImmediateConsole console;
        console.startInput(QStringLiteral(">"));
        console.setInputString(QStringLiteral("1+2"));
        QTest::keyClick(&console, Qt::Key_Return);
        QMenu menu;
        console.addContextMenuItems(&menu);
        QMenu *history = subMenu(&menu, QStringLiteral("History"));
        QVERIFY(history);
        QCOMPARE(menu.actions().last()->menu(), history);
        QCOMPARE(history->actions().first()->text(), QStringLiteral("1+2"));
    }
};

TESSARY_GUI_TEST_MAIN(ImmediateConsoleTest)
#include "tst_immediateconsole.moc"
