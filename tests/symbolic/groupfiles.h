#pragma once

// What the tests of CPU register groups and memory-map groups share: the
// bit fields of a register as text, and the check that a file which does not
// load is reported once in a session (the owner's message, or the debugger's
// own "Failed to load" one), however often the group names are asked for,
// and read again in the next session.

#include "tests/symbolic/recordingowner.h"
#include "tests/symbolic/testdebugger.h"

#include "debugger/symbolic/debuggerregister.h"

#include <QStringList>
#include <QTest>

// "name start size start2 size2 [description] {name=value,...}" of each bit
// field of `reg`.
inline QStringList bitFieldTexts(DebuggerRegister *reg)
{
    int count = -1;
    const BitFieldDescription *fields = reg->bitFields(count);
    QStringList texts;
    for (int i = 0; i < count; ++i) {
        QStringList values;
        for (const EnumValue &value : fields[i].enumerations)
            values.append(value.name + QLatin1Char('=') + QString::number(value.value));
        texts.append(QStringLiteral("%1 %2 %3 %4 %5 [%6] {%7}")
                         .arg(fields[i].name)
                         .arg(fields[i].start)
                         .arg(fields[i].size)
                         .arg(fields[i].start2)
                         .arg(fields[i].size2)
                         .arg(fields[i].description, values.join(QLatin1Char(','))));
    }
    return texts;
}

// One kind of group file as the owner offers it.
struct GroupFileKind
{
    QString loadEvent;                    // the owner's event for a load
    QString RecordingOwner::*file;        // the file the owner names
    QString RecordingOwner::*error;       // its message when it names none
    QStringList (TestDebugger::*names)(); // the group names, loading on demand
};

// Columns file, message and events: no file with the owner's message, no
// file without one, and `broken` (a file that does not load).
inline void addFailedLoadRows(const QString &loadEvent, const QString &ownerMessage, const char *brokenRow,
                              const QString &broken)
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("events");

    QTest::newRow("owner's message shown once")
        << QString() << ownerMessage << QStringList{loadEvent, QStringLiteral("error ") + ownerMessage};
    QTest::newRow("no message: nothing shown") << QString() << QString() << QStringList{loadEvent};
    QTest::newRow(brokenRow) << broken << QString()
                             << QStringList{loadEvent, QLatin1String("error Failed to load ") + broken};
}

// The row's failure, then a session later the good file `good` with its
// `goodGroups` groups.
inline void checkFailedLoadShownOnce(const GroupFileKind &kind, const QString &good, int goodGroups)
{
    QFETCH(QString, file);
    QFETCH(QString, message);
    QFETCH(QStringList, events);

    RecordingOwner owner;
    owner.*kind.file = file;
    owner.*kind.error = message;
    TestDebugger debugger(&owner);
    QVERIFY((debugger.*kind.names)().isEmpty());
    QVERIFY((debugger.*kind.names)().isEmpty());
    QCOMPARE(owner.events, events);

    // The next session asks again; nothing was handed out to give back.
    debugger.reset();
    owner.*kind.file = good;
    QCOMPARE((debugger.*kind.names)().size(), goodGroups);
    QCOMPARE(owner.events, events + QStringList{kind.loadEvent});
}
