/*
 * Checks the lookup from a key to a live QObject. A name is cut at its first colon to make the
 * key, an object is registered under its own name or a given one, and the lookup is then asked for
 * it. Objects are destroyed inside the tests without being unregistered, so the lookup has to
 * forget them by itself.
 */
#include "framework/guibuilder/objectnames.h"

#include "tests/guitest.h"

#include <QObject>
#include <QString>
#include <QTest>

#include <memory>

class TestObjectNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keys_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::newRow("style suffix") << "keyboard-map-listview:flat" << "keyboard-map-listview";
        QTest::newRow("first colon") << "a:b:c" << "a";
        QTest::newRow("leading colon") << ":x" << "";
        QTest::newRow("no colon") << "FileOpen" << "FileOpen";
    }

    // Runs once per row. For "a:b:c" the key is "a", so asking for "a" finds the object while
    // asking for the full name must not. In the row without a colon, key and name are equal and
    // the last check is skipped.
    void keys()
    {
        QFETCH(QString, name);
        QFETCH(QString, key);
        QCOMPARE(objectNameKey(name), key);

        QObject object;
        object.setObjectName(name);
        registerObjectName(&object);
        QCOMPARE(objectForName(key), &object);
        if (key != name)
            QVERIFY(objectForName(name) != &object);
    }

    void caseSensitive()
    {
        QObject object;
        object.setObjectName(QStringLiteral("CaseKey"));
        registerObjectName(&object);
        QCOMPARE(objectForName(QStringLiteral("CaseKey")), &object);
        QCOMPARE(objectForName(QStringLiteral("casekey")), nullptr);
    }

    void unknownKey()
    {
        QCOMPARE(objectForName(QStringLiteral("never-registered")), nullptr);
        // Passes if registering null simply returns; nothing is looked up afterwards.
        registerObjectName(nullptr);
    }

    // The newest live entry answers; deleting it uncovers the older one, and
    // with both gone the key answers nothing (no dangling object).
    void newestLiveEntryWins()
    {
        const QString key = QStringLiteral("SharedKey");
        auto older = std::make_unique<QObject>();
        auto newer = std::make_unique<QObject>();
        older->setObjectName(key);
        newer->setObjectName(key + QStringLiteral(":flat"));
        registerObjectName(older.get());
        registerObjectName(newer.get());
        QCOMPARE(objectForName(key), newer.get());

        newer.reset();
        QCOMPARE(objectForName(key), older.get());
        older.reset();
        QCOMPARE(objectForName(key), nullptr);

        // The key is usable again afterwards.
        QObject again;
        registerObjectName(&again, key);
        QCOMPARE(objectForName(key), &again);
    }

    void explicitName()
    {
        QObject object;
        object.setObjectName(QStringLiteral("own"));
        registerObjectName(&object, QStringLiteral("given:style"));
        QCOMPARE(objectForName(QStringLiteral("given")), &object);
        // The given name replaces the object's own name as the source of the key; it does not add
        // a second key.
        QCOMPARE(objectForName(QStringLiteral("own")), nullptr);
    }
};

TESSARY_GUI_TEST_MAIN(TestObjectNames)
#include "tst_objectnames.moc"
