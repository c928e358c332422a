/*
 * Checks how a command table's keys are collected, written to an XML key scheme, loaded, applied,
 * reset, searched and tested for conflicts. Qt Test runs init() before and cleanup() after each
 * data row, so a row starts with an empty directory, a fresh window and a table without commands.
 * Tests fill that table from short "name|primary|alternative" texts, call Actions, and compare the
 * outcome as lines of plain text. Files pass through the temporary directory, and key maps use
 * entries such as "EditCopy.primary" and "EditCopy.secondary". Commands must be added after init()
 * has made the window that owns them.
 */
#include "framework/guibuilder/actions.h"

#include "support/diagnosticlog.h"
#include "tests/guitest.h"
#include "widgets/actions/studioaction.h"

#include <QAction>
#include <QActionGroup>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QList>
#include <QMap>
#include <QObject>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>

namespace {

// Compared byte for byte with saved files, so the indentation and the absence of a line break
// after the last tag both count.
const QByteArray emptyScheme = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<keyboard>\n"
                               "  <keyscheme name=\"Default\">\n"
                               "  </keyscheme>\n"
                               "</keyboard>";

// PortableText keeps the parsing independent of the language and platform of the machine running
// the test. An empty text gives an empty sequence, which the tests use as "no key".
QKeySequence key(const QString &text)
{
    return QKeySequence::fromString(text, QKeySequence::PortableText);
}

// A file that cannot be opened and an empty file both give an empty array, so a caller that must
// tell them apart needs a further check.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// WriteOnly truncates an existing file. The result is false if the file cannot be opened or fewer
// bytes than given are accepted.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A key map as sorted "entry=portable text" lines.
QStringList mapLines(const Actions::KeyMap &map)
{
    // The order comes from iterating the map by its keys, so expected lists must be written in
    // that order: "A&B<C" comes before "AltOnly" because "&" sorts before letters.
    QStringList lines;
    for (auto entry = map.constBegin(); entry != map.constEnd(); ++entry)
        lines.append(entry.key() + QLatin1Char('=') + entry.value().toString(QKeySequence::PortableText));
    return lines;
}

// The keys of every command as "name=primary|alternative" lines.
QStringList keyLines(const QList<StudioAction *> &commands)
{
    // Lines follow the order of the list and are not sorted. Both separators are written even
    // without keys, so a command with none gives "NoKeys=|" and one with only an alternative gives
    // "AltOnly=|F7".
    QStringList lines;
    for (const StudioAction *command : commands) {
        lines.append(command->objectName() + QLatin1Char('=')
                     + command->shortcut().toString(QKeySequence::PortableText) + QLatin1Char('|')
                     + command->alternateAccel().toString(QKeySequence::PortableText));
    }
    return lines;
}

} // namespace

class TestKeyScheme : public QObject
{
    Q_OBJECT

private:
    // Holds the files a test writes. path() dereferences it, so it works only between init() and
    // cleanup().
    std::unique_ptr<QTemporaryDir> m_directory;
    // Parent of the commands made by addCommand(); resetting it deletes them.
    std::unique_ptr<QWidget> m_window;
    // A plain pointer that the tests never delete; the table is created with m_window as its
    // parent argument. It must not be used after cleanup() has reset the window.
    Actions *m_table = nullptr;
    // The commands from addCommand() in the order they were added, which tests rely on when they
    // use an index or constLast(). The extra "Plain" and "Grouped" actions of buildSmallTable()
    // are not in it.
    QList<StudioAction *> m_commands;

    // A command of the small table from "name|primary|alternative", with
    // "!" before the name for a disabled one.
    StudioAction *addCommand(const QString &description)
    {
        // "|" is the separator because a chord contains a comma itself: "Chord|Ctrl+K, Ctrl+C"
        // splits into two parts, and "AltOnly||F7" into three with an empty primary.
        QStringList parts = description.split(QLatin1Char('|'));
        // Pads short descriptions so that parts 1 and 2 can be read without a check: "NoKeys"
        // becomes a name and two empty texts.
        while (parts.size() < 3)
            parts.append(QString());
        // The name may be empty: "|F2" makes an unnamed command with the key F2.
        QString name = parts.at(0);
        const bool disabled = name.startsWith(QLatin1Char('!'));
        // The mark is removed before the name is used, so "!First|F5" makes a disabled command
        // that is found as "First".
        if (disabled)
            name.remove(0, 1);
        auto *command = new StudioAction(QString(), QString(), QKeySequence(), m_window.get(),
                                         name.toUtf8().constData());
        command->setAccel(key(parts.at(1)));
        if (!parts.at(2).isEmpty())
            command->setAlternateAccel(key(parts.at(2)));
        command->setEnabled(!disabled);
        m_commands.append(command);
        return command;
    }

    void addCommands(const QStringList &descriptions)
    {
        for (const QString &description : descriptions)
            addCommand(description);
    }

    QString path(const QString &name) const { return m_directory->filePath(name); }

    // Runs the step with the log sent to log.txt in the test directory and returns the logged
    // text. The file stays there afterwards, so a test that lists the directory has to allow for
    // it.
    QString logged(const std::function<void()> &step)
    {
        const QString logPath = path(QStringLiteral("log.txt"));
        setLogFile(logPath.toLocal8Bit().constData());
        // Limits the log to errors and warnings, so the returned text is not mixed with lesser
        // messages.
        setLogMask(LogErrors | LogWarnings);
        logWrite("");
        step();
        // The flush has to come before the file is read below, or messages still in a buffer could
        // be absent from the result.
        logFlush();
        resetLog();
        return QString::fromUtf8(readFile(logPath));
    }

    // The small table of the golden file.
    void buildSmallTable()
    {
        // The set covers a full pair, an alternative alone, a chord, characters that XML must
        // escape, a command without keys and one without a name.
        addCommands({QStringLiteral("EditCopy|Ctrl+C|Ctrl+Ins"), QStringLiteral("AltOnly||F7"),
                     QStringLiteral("Chord|Ctrl+K, Ctrl+C"), QStringLiteral("A&B<C|Ctrl+&|Alt+<"),
                     QStringLiteral("NoKeys"), QStringLiteral("|F2")});
        // A plain QAction has a single shortcut and no alternative, so it can only give a
        // "Plain.primary" entry.
        auto *plain = new QAction(m_window.get());
        plain->setObjectName(QStringLiteral("Plain"));
        plain->setShortcut(key(QStringLiteral("F3")));
        auto *group = new QActionGroup(m_window.get());
        // The parent is the group and not the window, so this command is no direct child of the
        // window. The tests expect its F9 neither in the current keys nor changed by applyKeys().
        auto *member = new StudioAction(QString(), QString(), key(QStringLiteral("F9")), group, "Grouped");
        Q_UNUSED(member);
    }

private Q_SLOTS:
    void init()
    {
        m_directory = std::make_unique<QTemporaryDir>();
        QVERIFY(m_directory->isValid());
        m_window = std::make_unique<QWidget>();
        // Made after the window, which it takes as its first argument. Starting with NoCommands
        // means that only the commands a test adds can appear in the results.
        m_table = new Actions(m_window.get(), Actions::Contents::NoCommands);
        m_commands.clear();
    }

    void cleanup()
    {
        // The list holds plain pointers, so it is emptied before the window deletes the commands
        // they point to.
        m_commands.clear();
        m_window.reset();
        m_directory.reset();
    }

    void noKeysGiveFiveLines_data()
    {
        QTest::addColumn<bool>("wholeTable");
        QTest::newRow("whole table") << true;
        QTest::newRow("no commands") << false;
    }
    void noKeysGiveFiveLines()
    {
        QFETCH(bool, wholeTable);
        // The window is declared first so that the table, destroyed in reverse order, goes before
        // it. The other way round, a parent window could delete an object that lives on the stack.
        QWidget window;
        Actions table(&window, wholeTable ? Actions::Contents::AllCommands : Actions::Contents::NoCommands);
        // The number is the size of the whole command table and has to be changed here when
        // commands are added or removed.
        QCOMPARE(table.commandNames().size(), wholeTable ? 498 : 0);
        Actions::KeyMap map;
        table.currentKeys(map);
        // Holds for the whole table too: a command starts without any key until a scheme is
        // applied.
        QVERIFY(map.isEmpty());
        QVERIFY(table.saveKeyScheme(path(QStringLiteral("keyboard.xml")), map));
        QCOMPARE(readFile(path(QStringLiteral("keyboard.xml"))), emptyScheme);
    }

    void smallTableMatchesGolden()
    {
        buildSmallTable();
        Actions::KeyMap map;
        m_table->currentKeys(map);
        // An entry whose name belongs to no command. The comparison with the golden file below
        // settles how saving treats it.
        map.insert(QStringLiteral("Ghost.primary"), key(QStringLiteral("F12")));
        const QString saved = path(QStringLiteral("keyboard.xml"));
        QVERIFY(m_table->saveKeyScheme(saved, map));
        QCOMPARE(readFile(saved), readFile(QStringLiteral(TESSARY_TEST_DATA "/keyscheme-small.xml")));
        // readFile() gives an empty array for a missing file, so without this check two unreadable
        // files would compare as equal.
        QVERIFY(!readFile(saved).isEmpty());
    }

    void currentKeys()
    {
        buildSmallTable();
        Actions::KeyMap map;
        // This entry is absent from the expected list: currentKeys() has to empty the map it is
        // given and not add to it.
        map.insert(QStringLiteral("Stale.primary"), key(QStringLiteral("F1")));
        m_table->currentKeys(map);
        // The list is first written with "EditCopy.secondary=Ins", and replaceInStrings() then
        // turns that one entry into "EditCopy.secondary=Ctrl+Ins". The unnamed command, "NoKeys"
        // and "Grouped" have no line.
        QCOMPARE(mapLines(map), QStringList({QStringLiteral("A&B<C.primary=Ctrl+&"),
                                             QStringLiteral("A&B<C.secondary=Alt+<"),
                                             QStringLiteral("AltOnly.secondary=F7"),
                                             QStringLiteral("Chord.primary=Ctrl+K, Ctrl+C"),
                                             QStringLiteral("EditCopy.primary=Ctrl+C"),
                                             QStringLiteral("EditCopy.secondary=Ins"),
                                             QStringLiteral("Plain.primary=F3")})
                                     .replaceInStrings(QStringLiteral("secondary=Ins"),
                                                       QStringLiteral("secondary=Ctrl+Ins")));
    }

    // xmllint accepts every written file and python's XML reader reads back
    // exactly the current keys.
    void writtenFilesReadBack_data()
    {
        QTest::addColumn<QStringList>("commands");
        QTest::newRow("small table") << QStringList{QStringLiteral("EditCopy|Ctrl+C|Ctrl+Ins"),
                                                    QStringLiteral("AltOnly||F7"),
                                                    QStringLiteral("Chord|Ctrl+K, Ctrl+C"),
                                                    QStringLiteral("A&B<C|Ctrl+&|Alt+<")};
        // The name "amp&amp;" already looks escaped. Its "&" must be escaped once more on writing,
        // or a reader would give back "amp&".
        QTest::newRow("markup in names") << QStringList{QStringLiteral("x>y|Shift+>"), QStringLiteral("q\"t|F4"),
                                                        QStringLiteral("amp&amp;|Ctrl+Shift+F5, A")};
        // The scheme has no items to print, so both sides of the final comparison are empty lists.
        QTest::newRow("no keys") << QStringList{QStringLiteral("Quiet")};
    }
    void writtenFilesReadBack()
    {
        QFETCH(QStringList, commands);
        const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
        REQUIRE_TOOL(xmllint, "xmllint", "libxml2-utils");
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        REQUIRE_TOOL(python, "python3", "python3");
        addCommands(commands);
        Actions::KeyMap map;
        m_table->currentKeys(map);
        const QString saved = path(QStringLiteral("keyboard.xml"));
        QVERIFY(m_table->saveKeyScheme(saved, map));

        QProcess lint;
        // With --noout xmllint only parses and prints no document, so its exit code tells whether
        // the file is well-formed.
        lint.start(xmllint, {QStringLiteral("--noout"), saved});
        QVERIFY(lint.waitForFinished(30000));
        QVERIFY2(lint.exitCode() == 0, lint.readAllStandardError().constData());

        // Prints one "name.entry=text" line per key, in the form of mapLines(). The test for None
        // is needed because an element without children counts as false in Python, and "or ''"
        // covers an empty element, whose text is None. Writing UTF-8 bytes avoids the locale's
        // encoding.
        const QString reader = QStringLiteral(
            "import sys, xml.etree.ElementTree as E\n"
            "for item in E.parse(sys.argv[1]).getroot().iter('item'):\n"
            "    for tag, entry in (('key', 'primary'), ('alt', 'secondary')):\n"
            "        element = item.find(tag)\n"
            "        if element is not None:\n"
            "            sys.stdout.buffer.write((item.get('name') + '.' + entry + '=' + (element.text or '') + "
            "'\\n').encode('utf-8'))\n");
        QProcess parse;
        parse.start(python, {QStringLiteral("-c"), reader, saved});
        QVERIFY(parse.waitForFinished(30000));
        QVERIFY2(parse.exitCode() == 0, parse.readAllStandardError().constData());
        // The output ends with a line break, which would otherwise leave an empty last part that
        // no map line matches.
        QStringList read = QString::fromUtf8(parse.readAllStandardOutput()).split(QLatin1Char('\n'),
                                                                                 Qt::SkipEmptyParts);
        // The script prints in file order, while mapLines() follows the order of the map.
        read.sort();
        QCOMPARE(read, mapLines(map));
    }

    void load_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<QStringList>("entries");
        // load() puts this entry into the map before loading. It survives in every row, so loading
        // adds to the map or overwrites single entries, and a failed load leaves the map as it
        // was.
        const QStringList kept{QStringLiteral("Kept.primary=F1")};
        // Scheme names make no difference: items of both schemes are read in order. A's F4
        // replaces F2, while B keeps F3 because the later scheme does not mention it.
        QTest::newRow("two schemes, later wins")
            << QByteArray("<keyboard><keyscheme name=\"Default\"><item name=\"A\"><key>F2</key></item>"
                          "<item name=\"B\"><alt>F3</alt></item></keyscheme>"
                          "<keyscheme name=\"Other\"><item name=\"A\"><key>F4</key></item></keyscheme></keyboard>")
            << true
            << QStringList{QStringLiteral("A.primary=F4"), QStringLiteral("B.secondary=F3"),
                           QStringLiteral("Kept.primary=F1")};
        // An empty element still makes an entry, with an empty key, whereas a missing element
        // makes none.
        QTest::newRow("empty key")
            << QByteArray("<keyboard><keyscheme><item name=\"A\"><key></key><alt/></item></keyscheme></keyboard>")
            << true
            << QStringList{QStringLiteral("A.primary="), QStringLiteral("A.secondary="),
                           QStringLiteral("Kept.primary=F1")};
        // The root here is "x" and there is no keyscheme element, yet the item is found. Within
        // one item the first key element counts, so F9 is ignored, unlike repeated items, where
        // the later one wins.
        QTest::newRow("first key element, chords")
            << QByteArray("<x><item name=\"A\"><key>Ctrl+K, Ctrl+C</key><key>F9</key></item></x>") << true
            << QStringList{QStringLiteral("A.primary=Ctrl+K, Ctrl+C"), QStringLiteral("Kept.primary=F1")};
        // Items with a missing or empty name are skipped without making the load fail.
        QTest::newRow("items without a name")
            << QByteArray("<keyboard><item><key>F2</key></item><item name=\"\"><key>F3</key></item></keyboard>")
            << true << kept;
        QTest::newRow("escaped texts")
            << QByteArray("<keyboard><item name=\"A&amp;B\"><key>Ctrl+&amp;</key><alt>Alt+&lt;</alt></item>"
                          "</keyboard>")
            << true
            << QStringList{QStringLiteral("A&B.primary=Ctrl+&"), QStringLiteral("A&B.secondary=Alt+<"),
                           QStringLiteral("Kept.primary=F1")};
        // A's item is complete before the error at the end of the input, yet F2 must not reach the
        // map. Entries may be handed over only once the whole file has been read.
        QTest::newRow("not well-formed")
            << QByteArray("<keyboard><item name=\"A\"><key>F2</key></item>") << false << kept;
        QTest::newRow("empty file") << QByteArray() << false << kept;
    }
    void load()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, loads);
        QFETCH(QStringList, entries);
        const QString file = path(QStringLiteral("keyboard.xml"));
        QVERIFY(writeFile(file, contents));
        Actions::KeyMap map{{QStringLiteral("Kept.primary"), key(QStringLiteral("F1"))}};
        QCOMPARE(Actions::loadKeyScheme(file, map), loads);
        QCOMPARE(mapLines(map), entries);
    }

    void loadMissingFile()
    {
        Actions::KeyMap map;
        QVERIFY(!Actions::loadKeyScheme(path(QStringLiteral("none.xml")), map));
        QVERIFY(map.isEmpty());
    }

    void applyKeys()
    {
        buildSmallTable();
        // Only two commands are in the file. EditCopy loses Ctrl+C to the empty key, and AltOnly
        // gains F8 but loses its alternative F7, because a missing entry clears a key just as an
        // empty one does.
        const QString file = path(QStringLiteral("install.xml"));
        // EditCopy's key is empty in the file; Chord and the others are missing.
        QVERIFY(writeFile(file, "<keyboard><keyscheme><item name=\"EditCopy\"><key></key><alt>Ctrl+Ins</alt></item>"
                                "<item name=\"AltOnly\"><key>F8</key></item></keyscheme></keyboard>"));
        Actions::KeyMap map;
        QVERIFY(Actions::loadKeyScheme(file, map));
        m_table->applyKeys(map);
        QCOMPARE(keyLines(m_commands),
                 QStringList({QStringLiteral("EditCopy=|Ctrl+Ins"), QStringLiteral("AltOnly=F8|"),
                              QStringLiteral("Chord=|"), QStringLiteral("A&B<C=|"), QStringLiteral("NoKeys=|"),
                              QStringLiteral("=F2|")}));
        // A plain command missing from the file loses its key too; unnamed
        // commands and group members are not touched.
        QCOMPARE(m_window->findChild<QAction *>(QStringLiteral("Plain"))->shortcut(), QKeySequence());
        // findChild() searches the whole tree by default, so it reaches this command below its
        // group.
        QCOMPARE(m_window->findChild<StudioAction *>(QStringLiteral("Grouped"))->shortcut(),
                 key(QStringLiteral("F9")));
    }

    void saveFailureKeepsOldFile_data()
    {
        QTest::addColumn<QString>("place");
        // The rows fail in different ways: the target is a directory, its parent is a regular
        // file, or the device opens but refuses the data with "no space left".
        QTest::newRow("directory at the path") << "directory";
        QTest::newRow("file as the parent") << "parent";
        QTest::newRow("full device") << "device";
    }
    void saveFailureKeepsOldFile()
    {
        QFETCH(QString, place);
        addCommands({QStringLiteral("EditCopy|Ctrl+C")});
        Actions::KeyMap map;
        m_table->currentKeys(map);
        QString target;
        if (place == QStringLiteral("directory")) {
            target = path(QStringLiteral("keyboard.xml"));
            // The inner directory keeps the target from being empty, so it can be neither removed
            // by a plain rmdir nor replaced by a rename.
            QVERIFY(QDir().mkpath(target + QStringLiteral("/inside")));
        } else if (place == QStringLiteral("parent")) {
            QVERIFY(writeFile(path(QStringLiteral("plain")), "old"));
            target = path(QStringLiteral("plain/keyboard.xml"));
        } else {
            if (!QFileInfo::exists(QStringLiteral("/dev/full")))
                QSKIP("no /dev/full on this system");
            target = QStringLiteral("/dev/full");
        }
        // Taken after the obstacle is set up and before saving, so that any difference comes from
        // the save or from the log file.
        const QStringList before = QDir(m_directory->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        // Starts as true, so the check below fails unless the step really ran and reported
        // failure.
        bool saved = true;
        const QString log = logged([&] { saved = m_table->saveKeyScheme(target, map); });
        QVERIFY(!saved);
        QVERIFY2(log.contains(QStringLiteral("error: cannot save the key scheme")), qPrintable(log));
        // Nothing left behind, nothing replaced.
        QStringList after = QDir(m_directory->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        // logged() created this file after the first listing.
        after.removeOne(QStringLiteral("log.txt"));
        QCOMPARE(after, before);
        if (place == QStringLiteral("directory"))
            QVERIFY(QFileInfo(target + QStringLiteral("/inside")).isDir());
        if (place == QStringLiteral("parent"))
            QCOMPARE(readFile(path(QStringLiteral("plain"))), QByteArray("old"));
    }

    void saveReplacesOldFile()
    {
        addCommands({QStringLiteral("EditCopy|Ctrl+C")});
        const QString target = path(QStringLiteral("keyboard.xml"));
        // The old content is longer than the new one, so a save that wrote over it without
        // truncating would leave a tail of "x" bytes.
        QVERIFY(writeFile(target, QByteArray(4096, 'x')));
        // Left empty although EditCopy has Ctrl+C: the saved keys come from the map and not from
        // the commands' current shortcuts.
        Actions::KeyMap map;
        QVERIFY(m_table->saveKeyScheme(target, map));
        QCOMPARE(readFile(target), emptyScheme);
    }

    void conflicts_data()
    {
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QString>("report");
        // A key conflicts with another when one begins the other. B and C have the same chord, but
        // the report expects each of them only against A and no line for C against B.
        QTest::newRow("chord after its prefix")
            << QStringList{QStringLiteral("A|Ctrl+K"), QStringLiteral("B|Ctrl+K, Ctrl+C"),
                           QStringLiteral("C|Ctrl+K, Ctrl+C")}
            << "B conflicts with A (Ctrl+K, Ctrl+C and Ctrl+K)\nC conflicts with A (Ctrl+K, Ctrl+C and Ctrl+K)";
        // Equal keys are named once. Where one is only the beginning of the other, both are named,
        // starting with the key of the command that comes later.
        QTest::newRow("equal keys") << QStringList{QStringLiteral("A|Ctrl+X"), QStringLiteral("B|Ctrl+X")}
                                    << "B conflicts with A (Ctrl+X)";
        // A command's two keys are checked against each other as well, so it can conflict with
        // itself.
        QTest::newRow("alternative against own primary") << QStringList{QStringLiteral("A|F5|F5")}
                                                         << "A conflicts with A (F5)";
        QTest::newRow("alternative against another")
            << QStringList{QStringLiteral("A|F5"), QStringLiteral("B|F6|F5, F1")}
            << "B conflicts with A (F5, F1 and F5)";
        // A short key added after two chords is reported against both, one line for each, in the
        // order of the commands.
        QTest::newRow("prefix against two chords")
            << QStringList{QStringLiteral("X|Ctrl+K, Ctrl+C"), QStringLiteral("Y|Ctrl+K, Ctrl+D"),
                           QStringLiteral("Z|Ctrl+K")}
            << "Z conflicts with X (Ctrl+K and Ctrl+K, Ctrl+C)\nZ conflicts with Y (Ctrl+K and Ctrl+K, Ctrl+D)";
        // B and C share the first stroke but differ in the second, so neither begins the other.
        // The unnamed command has the same F1 as A and is still not reported.
        QTest::newRow("no conflict")
            << QStringList{QStringLiteral("A|F1"), QStringLiteral("B|Ctrl+K, Ctrl+C"), QStringLiteral("C|Ctrl+K, Ctrl+D"),
                           QStringLiteral("D|Shift+F1"), QStringLiteral("|F1")}
            << "";
    }
    void conflicts()
    {
        QFETCH(QStringList, commands);
        QFETCH(QString, report);
        addCommands(commands);
        QCOMPARE(m_table->keyConflicts(), report);
    }

    void activateByKey_data()
    {
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("fired");
        // First is disabled and passed over, Second fires, and Third stays silent although it has
        // F5 too: one key press activates one command.
        QTest::newRow("skips the disabled one") << "F5" << true << "Second";
        QTest::newRow("alternative ignored") << "F6" << false << "";
        QTest::newRow("no command") << "F7" << false << "";
        QTest::newRow("checkable not toggled") << "F8" << true << "Toggle";
    }
    void activateByKey()
    {
        QFETCH(QString, pressed);
        QFETCH(bool, found);
        QFETCH(QString, fired);
        addCommands({QStringLiteral("!First|F5"), QStringLiteral("Second|F5"), QStringLiteral("Third|F5"),
                     QStringLiteral("AltOnly||F6"), QStringLiteral("Toggle|F8")});
        // Relies on "Toggle" being the last description above; the final check on isChecked() does
        // too.
        m_commands.constLast()->setCheckable(true);
        QList<std::shared_ptr<QSignalSpy>> spies;
        // A QSignalSpy cannot be copied, so the list holds shared pointers. Spies and commands are
        // added in the same order and share an index.
        for (StudioAction *command : std::as_const(m_commands))
            spies.append(std::make_shared<QSignalSpy>(command, &StudioAction::activated));
        QCOMPARE(m_table->activateByKey(key(pressed)), found);
        // Checks the silent commands as well. In rows without a match "fired" is empty, which
        // equals no command's name here, so the expected count is 0 throughout.
        for (int i = 0; i < m_commands.size(); ++i)
            QCOMPARE(spies.at(i)->count(), m_commands.at(i)->objectName() == fired ? 1 : 0);
        // The "Toggle" command sends its signal when its key is pressed, but its checked state
        // must not change.
        QVERIFY(!m_commands.constLast()->isChecked());
    }

    void lookups()
    {
        addCommands({QStringLiteral("!First|F5"), QStringLiteral("Second|F5, F1|F5"),
                     QStringLiteral("Third|Shift+F5|F5, F2")});
        m_commands.first()->setStatusTip(QStringLiteral("The first"));
        QCOMPARE(m_table->commandNames(),
                 QStringList({QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")}));
        // The separator is written even when there is no status tip, as in "Second:".
        QCOMPARE(m_table->commandDescriptions(QLatin1Char(':')),
                 QStringList({QStringLiteral("First:The first"), QStringLiteral("Second:"), QStringLiteral("Third:")}));
        QCOMPARE(m_table->findCommand(QStringLiteral("Third")), m_commands.at(2));
        // Finds First although it is disabled, while activateByKey() skips disabled commands.
        QCOMPARE(m_table->findCommandByKey(key(QStringLiteral("F5"))), m_commands.at(0));
        QVERIFY(!m_table->findCommandByKey(key(QStringLiteral("F6"))));
        using L = QList<QAction *>;
        // The second argument asks for an exact match and the third picks the alternative instead
        // of the primary key. Second's primary "F5, F1" is therefore left out here and included in
        // the next check, where a common beginning is enough.
        QCOMPARE(m_table->commandsWithKey(key(QStringLiteral("F5")), true, false), L{m_commands.at(0)});
        QCOMPARE(m_table->commandsWithKey(key(QStringLiteral("F5")), false, false), (L{m_commands.at(0), m_commands.at(1)}));
        QCOMPARE(m_table->commandsWithKey(key(QStringLiteral("F5")), true, true), L{m_commands.at(1)});
        QCOMPARE(m_table->commandsWithKey(key(QStringLiteral("F5")), false, true),
                 (L{m_commands.at(1), m_commands.at(2)}));
        // Overlap works in both directions: the commands' F5 and "F5, F1" are both beginnings of
        // the longer chord asked for.
        QCOMPARE(m_table->commandsWithKey(key(QStringLiteral("F5, F1, F3")), false, false),
                 (L{m_commands.at(0), m_commands.at(1)}));
        // No key matches nothing, although it begins every key.
        QVERIFY(m_table->commandsWithKey(QKeySequence(), false, false).isEmpty());
    }

    void assignRemovesOverlappingKeys()
    {
        // Keys are removed when they begin with F5: A's primary, B's "F5, F6", C's alternative and
        // D's "F5, X". C's "F4, F5" stays because F5 is only its second stroke. Selected gets F5
        // as its primary and loses its own equal alternative.
        addCommands({QStringLiteral("A|F5|Shift+F5"), QStringLiteral("B|F5, F6|F3"), QStringLiteral("C|F4, F5|F5"),
                     QStringLiteral("D|F1|F5, X"), QStringLiteral("Selected|F5, F1|F5")});
        m_table->assignKey(m_commands.constLast(), key(QStringLiteral("F5")));
        QCOMPARE(keyLines(m_commands),
                 QStringList({QStringLiteral("A=|Shift+F5"), QStringLiteral("B=|F3"), QStringLiteral("C=F4, F5|"),
                              QStringLiteral("D=F1|"), QStringLiteral("Selected=F5|")}));
        // Removing the overlaps is what leaves the table free of conflicts after an assignment.
        QCOMPARE(m_table->keyConflicts(), QString());
    }

    void reset_data()
    {
        QTest::addColumn<QByteArray>("installation");
        QTest::addColumn<bool>("resets");
        QTest::addColumn<QStringList>("keys");
        // The installed file does not mention B, so B loses F6 and F7 on a successful reset.
        QTest::newRow("loads")
            << QByteArray("<keyboard><keyscheme><item name=\"A\"><key>F2</key><alt>F3</alt></item></keyscheme>"
                          "</keyboard>")
            << true << QStringList{QStringLiteral("A=F2|F3"), QStringLiteral("B=|")};
        // The commands must keep the keys they had, so the file has to load completely before any
        // key is changed.
        QTest::newRow("not well-formed") << QByteArray("<keyboard><item name=\"A\">") << false
                                         << QStringList{QStringLiteral("A=F5|"), QStringLiteral("B=F6|F7")};
        QTest::newRow("missing") << QByteArray() << false
                                 << QStringList{QStringLiteral("A=F5|"), QStringLiteral("B=F6|F7")};
    }
    void reset()
    {
        QFETCH(QByteArray, installation);
        QFETCH(bool, resets);
        QFETCH(QStringList, keys);
        addCommands({QStringLiteral("A|F5"), QStringLiteral("B|F6|F7")});
        const QString installed = path(QStringLiteral("install.xml"));
        const QString user = path(QStringLiteral("user.xml"));
        // Empty contents stand for a file that is not there at all, so nothing is written for the
        // "missing" row.
        if (!installation.isEmpty())
            QVERIFY(writeFile(installed, installation));
        QVERIFY(writeFile(user, "<keyboard/>"));
        QCOMPARE(m_table->resetKeys(installed, user), resets);
        // The user's file is removed only when the installed scheme could be loaded; after a
        // failure it is still there.
        QCOMPARE(QFileInfo::exists(user), !resets);
        QCOMPARE(keyLines(m_commands), keys);
    }

    void keySchemePaths()
    {
        // Only the ends of the paths are fixed, as the part before them depends on where the
        // program is installed and on the user's directory.
        QVERIFY(Actions::installationKeySchemePath().endsWith(QStringLiteral("/bin/keyboard.xml")));
        QVERIFY(Actions::userKeySchemePath().endsWith(QStringLiteral("/keyboard.xml")));
        QVERIFY(Actions::userKeySchemePath().startsWith(qEnvironmentVariable("TESSARY_ROOT_USER_DIR")));
    }
};

// The class has Q_OBJECT and is defined in a source file, so the moc output is included below,
// once the class is complete.
TESSARY_GUI_TEST_MAIN(TestKeyScheme)
#include "tst_keyscheme.moc"
