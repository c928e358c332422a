/*
 * Tests a settings store that keeps named texts in an XML file which several processes may change.
 * Before each test init() supplies an empty temporary directory; a store then writes its file
 * there, and helpers overwrite that file as another process would, with a different modification
 * time. The state of each entry decides what a merge does: stored entries follow the file, while
 * local changes and removals win over it. A store also writes when it is destroyed, so many tests
 * put it in an inner scope and look at the file after that scope ends.
 */
#include "support/filesystem.h"
#include "support/settings.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QIODevice>
#include <QPair>

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so tests that care
// about existence check it separately.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Does not create directories; the parent must already exist, either through makeDirectoryPath()
// or through an earlier save. A short write counts as failure.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Another process rewrites the file: new contents and a modification time
// that differs from the one the store recorded.
bool rewriteAsOtherProcess(const QString &path, const QByteArray &bytes, int secondsAhead = 10)
{
    // The contents go first, because writing sets the modification time to the present and would
    // undo the time set below.
    if (!writeBytes(path, bytes))
        return false;
    // Without the shift, a rewrite within the clock resolution of the file system could carry the
    // time that the store remembers and go unnoticed. A test that rewrites twice passes a
    // different shift the second time.
    const QDateTime time = QDateTime::currentDateTimeUtc().addSecs(secondsAhead);
    return setFileTimes(path, time, time);
}

// Builds the exact bytes a store is expected to write. Rows must be given in key order, because
// the store writes its entries sorted, and must be free of markup, because nothing is escaped
// here.
QByteArray settingsFile(const QList<QPair<QString, QString>> &rows)
{
    QByteArray bytes("<!DOCTYPE Tessary_Settings_File>\n<settings>\n");
    for (const auto &row : rows)
        bytes += "  <setting name=\"" + row.first.toUtf8() + "\">" + row.second.toUtf8() + "</setting>\n";
    return bytes + "</settings>\n";
}

} // namespace

class TestSettingsStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void fileIsByteExact();
    void textsRoundTrip_data();
    void textsRoundTrip();
    void keysRoundTrip_data();
    void keysRoundTrip();
    void readsOlderFile();
    void unreadableFileChangesNothing_data();
    void unreadableFileChangesNothing();
    void damagedFilesReadCleanly();
    void settingSameTextChangesNothing();
    void previousTexts();
    void removedKeyAnswersDefault();
    void saveKeepsBackup();
    void resetKeepsBackup();
    void removeMatching_data();
    void removeMatching();
    void removalSurvivesMerge();
    void syncReloadsWithoutLocalChanges();
    void syncMergesLocalChanges();
    void syncWithoutChangeOnDiskWritesLocalChanges();
    void savedChangeDoesNotUndoNewerChange();
    void failedRereadNeverOverwrites();
    void failedWriteKeepsPreviousFile();
    void newFileIsMadeAfreshNeverThroughLink();
    void destructorMerges();
    void destructorKeepsUnreadableFile();
    void lockTimeoutAgainstOtherProcess();

private:
    // The "sub" directory does not exist at first, so a first save also shows that the store
    // creates the directory it needs.
    QString filePath() const { return m_dir->path() + QStringLiteral("/sub/settings.xml"); }
    // Replacing the pointer deletes the previous directory and its contents, which keeps tests
    // from seeing each other's files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt Test calls this before every test function and again for every data row.
void TestSettingsStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestSettingsStore::fileIsByteExact()
{
    {
        Settings store;
        // False means only that nothing was read; the path is kept all the same, and the save
        // below writes there.
        QVERIFY(!store.setFile(Path(filePath()))); // no file yet
        store.setValue(QStringLiteral("Text Editor/Font"),
                       QString::fromUtf8("Mono \"Bold\" <b> & 'x' \u00e9\u00b7"));
        store.setValue(QStringLiteral("Environment/Editor/Geometry"), QStringLiteral("10,20"));
        store.setValue(QStringLiteral("Key \"quoted\" & <odd>"), QStringLiteral("yes"));
        // A key that is set and removed before the first save must leave no trace in the file.
        store.setValue(QStringLiteral("Removed/Key"), QStringLiteral("gone"));
        store.remove(QStringLiteral("Removed/Key"));
        QVERIFY(store.save());
        QVERIFY(!store.isModified());
        // Fixes the file format byte for byte, including order, indentation and escaping. A
        // deliberate change of format needs a new reference file.
        QCOMPARE(readBytes(filePath()), readBytes(TESSARY_TEST_DATA "/settings-golden.xml"));
        // The lock file and the temporary new file exist only during a save.
        QVERIFY(!QFile::exists(filePath() + ".lck"));
        QVERIFY(!QFile::exists(filePath() + ".new"));
    }
    Settings reader;
    QVERIFY(reader.setFile(Path(filePath())));
    QCOMPARE(reader.value(QStringLiteral("Key \"quoted\" & <odd>")), QStringLiteral("yes"));
    QCOMPARE(reader.value(QStringLiteral("Text Editor/Font")),
             QString::fromUtf8("Mono \"Bold\" <b> & 'x' \u00e9\u00b7"));
    QVERIFY(!reader.contains(QStringLiteral("Removed/Key")));
}

void TestSettingsStore::textsRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("quotes") << QStringLiteral("say \"hi\" and 'bye'");
    QTest::newRow("e acute") << QString::fromUtf8("caf\u00e9");
    QTest::newRow("middle dot") << QString::fromUtf8("a\u00b7b\u00b7");
    QTest::newRow("markup") << QStringLiteral("<a href=\"x\">&amp;</a>");
    // These are plain characters that look like entities. The ampersand must be escaped, or
    // reading would turn "&middot;" into a dot.
    QTest::newRow("entity names as text") << QStringLiteral("&middot; &nbsp; &lt;");
    // Blank text between tags is easily dropped as formatting, yet here it is the value.
    QTest::newRow("blanks only") << QStringLiteral("   ");
    // XML parsers turn "\r\n" and a lone "\r" into "\n", so carriage returns survive only if they
    // are written in an encoded form.
    QTest::newRow("line ends") << QStringLiteral("one\r\ntwo\nthree\r");
    QTest::newRow("tab") << QStringLiteral("a\tb");
    QTest::newRow("empty") << QString();
    QTest::newRow("beyond the BMP") << QString::fromUtf8("\U0001F600");
    // XML 1.0 does not allow these characters even as references, so they need an encoding of the
    // store's own. The NUL is appended separately because it would end the C string passed to
    // fromUtf8().
    QTest::newRow("control characters") << QString::fromUtf8("bell\x07 escape\x1b[0m nul") + QChar(0) + "end";
    // Private use characters in a user's text must come back as themselves and not be taken for
    // encoded ones.
    QTest::newRow("private use plane") << QString::fromUtf8("\U000F0041 \U000F0020");
    QTest::newRow("escaped list") << QStringLiteral("a\\;b;c\\\\");
}

void TestSettingsStore::textsRoundTrip()
{
    QFETCH(QString, text);
    {
        Settings store;
        store.setFile(Path(filePath()));
        store.setValue(QStringLiteral("Key"), text);
        QVERIFY(store.save());
    }
    Settings reader;
    QVERIFY(reader.setFile(Path(filePath())));
    QVERIFY(reader.contains(QStringLiteral("Key")));
    // The default tells a lost entry from an empty one: for the "empty" row the answer must be
    // empty text, not "default".
    QCOMPARE(reader.value(QStringLiteral("Key"), QStringLiteral("default")), text);
}

void TestSettingsStore::keysRoundTrip_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("quote") << QStringLiteral("a\"b");
    QTest::newRow("markup") << QStringLiteral("<x y='1'>&");
    QTest::newRow("middle dot") << QString::fromUtf8("x\u00b7y");
    // Keys are written as attributes, and a parser turns a raw line end or tab in an attribute
    // into a blank, so both have to be written as character references.
    QTest::newRow("line end and tab") << QStringLiteral("a\nb\tc");
    QTest::newRow("control character") << QStringLiteral("a\x01b");
    QTest::newRow("slashes") << QStringLiteral("Environment/Main Window/Geometry");
}

void TestSettingsStore::keysRoundTrip()
{
    QFETCH(QString, key);
    {
        Settings store;
        store.setFile(Path(filePath()));
        store.setValue(key, QStringLiteral("v"));
        QVERIFY(store.save());
    }
    Settings reader;
    QVERIFY(reader.setFile(Path(filePath())));
    // Comparing the whole list also shows that the key was not split or stored a second time in
    // another spelling.
    QCOMPARE(reader.keys(), QStringList{key});
}

void TestSettingsStore::readsOlderFile()
{
    QVERIFY(makeDirectoryPath(m_dir->path() + "/sub"));
    // QFile::copy() does not create directories, hence the call before it.
    QVERIFY(QFile::copy(TESSARY_TEST_DATA "/settings-legacy.xml", filePath()));
    Settings store;
    QVERIFY(store.setFile(Path(filePath())));
    QCOMPARE(store.value("Dot"), QString::fromUtf8("a\u00b7b"));
    QCOMPARE(store.value("Space"), QStringLiteral("a b"));
    QVERIFY(store.contains("Empty"));
    // An entry that is present but empty answers its empty text; the default is only for keys that
    // are absent.
    QCOMPARE(store.value("Empty", "default"), QString());
    QCOMPARE(store.value("Blank"), QStringLiteral("   "));
    QCOMPARE(store.value("Nested"), QStringLiteral("inner"));
    // When a file names a key twice, the later text wins and the key is listed once.
    QCOMPARE(store.value("Dup"), QStringLiteral("second"));
    QCOMPARE(store.keys(), QStringList({"Blank", "Dot", "Dup", "Empty", "Nested", "Space"}));
    // Reading alone is no local change, even for a file the store would write differently.
    QVERIFY(!store.isModified());
}

void TestSettingsStore::unreadableFileChangesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("not XML") << QByteArray("this is not a settings file");
    QTest::newRow("cut short") << QByteArray("<!DOCTYPE Tessary_Settings_File>\n<settings>\n  <setting name=\"a\">x");
    QTest::newRow("unknown entity") << QByteArray("<settings><setting name=\"a\">&bogus;</setting></settings>");
    // A file of zero bytes counts as unreadable, not as a store without settings; the latter still
    // has its root element.
    QTest::newRow("empty") << QByteArray();
}

void TestSettingsStore::unreadableFileChangesNothing()
{
    QFETCH(QByteArray, bytes);
    Settings store;
    store.setFile(Path(filePath()));
    store.setValue("Kept", "1");
    QVERIFY(store.save());
    // Kept is already on disk and Local is not. A failed load must preserve both, along with the
    // modified flag, so that the unsaved change can still be written.
    store.setValue("Local", "2");
    QVERIFY(writeBytes(filePath(), bytes));
    QVERIFY(!store.load());
    QCOMPARE(store.keys(), QStringList({"Kept", "Local"}));
    QVERIFY(store.isModified());
    Settings::Entries entries;
    entries.insert("x", SettingValue{"y", SettingValue::Stored});
    // The static reader follows the same rule: on failure the caller's entries stay as they were.
    QVERIFY(!Settings::readFile(Path(filePath()), entries));
    QCOMPARE(entries.size(), 1);
}

void TestSettingsStore::damagedFilesReadCleanly()
{
    // Every cut and many single-byte changes of a real file: each read either
    // succeeds or answers false and leaves the entries alone, never more.
    QByteArray original = readBytes(TESSARY_TEST_DATA "/settings-golden.xml");
    // The two files are joined into one array. A cut exactly at the seam leaves the first file
    // whole, so at least that variant is readable.
    original += readBytes(TESSARY_TEST_DATA "/settings-legacy.xml");
    QVERIFY(!original.isEmpty());
    QVERIFY(makeDirectoryPath(m_dir->path() + "/sub"));
    const char replacements[] = {'\0', '<', '&', '\x01', '\xff'};
    QList<QByteArray> variants;
    // Begins with a cut at 0, the empty file. With five replacements for each byte as well, n
    // bytes give 6n variants.
    for (qsizetype cut = 0; cut < original.size(); ++cut)
        variants.append(original.left(cut));
    for (qsizetype at = 0; at < original.size(); ++at) {
        for (const char c : replacements) {
            QByteArray changed = original;
            changed[at] = c;
            variants.append(changed);
        }
    }
    int read = 0;
    for (const QByteArray &bytes : variants) {
        QVERIFY(writeBytes(filePath(), bytes));
        Settings::Entries entries;
        // A successful read may replace the entries, so the sentinel is checked only after a
        // failure, where it must be unchanged.
        entries.insert("sentinel", SettingValue{"kept", SettingValue::Set});
        if (Settings::readFile(Path(filePath()), entries))
            ++read;
        else
            QCOMPARE(entries.value("sentinel").text, QStringLiteral("kept"));
    }
    // Both outcomes have to occur; if every variant were read, or none, the loop would have tested
    // only one side.
    QVERIFY(read > 0);
    QVERIFY(read < variants.size());
}

void TestSettingsStore::settingSameTextChangesNothing()
{
    QVERIFY(makeDirectoryPath(m_dir->path() + "/sub"));
    QVERIFY(writeBytes(filePath(), settingsFile({{"a", "1"}})));
    Settings store;
    QVERIFY(store.setFile(Path(filePath())));
    QString previous = QStringLiteral("untouched");
    // The call succeeds but does nothing: the output argument is not written, and the entry stays
    // Stored. Were it marked as set here, a later merge would push this text over a newer one from
    // another process.
    QVERIFY(store.setValue("a", "1", previous));
    QCOMPARE(previous, QStringLiteral("untouched"));
    QVERIFY(!store.isModified());
    QCOMPARE(store.entries().value("a").state, qint32(SettingValue::Stored));
}

// No file is set, so this exercises the entries in memory alone. The output argument receives the
// text a key had before the call, or null if it had none.
void TestSettingsStore::previousTexts()
{
    Settings store;
    QString previous = QStringLiteral("x");
    store.setValue("a", "1", previous);
    QVERIFY(previous.isNull());
    store.setValue("a", "2", previous);
    QCOMPARE(previous, QStringLiteral("1"));
    store.remove("a", previous);
    QCOMPARE(previous, QStringLiteral("2"));
    store.remove("a", previous); // already removed: still its text
    QCOMPARE(previous, QStringLiteral("2"));
    store.setValue("a", "3", previous); // removed counts as absent
    QVERIFY(previous.isNull());
    previous = QStringLiteral("x");
    // The argument is preset to "x" above to show that removing an absent key does overwrite it,
    // with null.
    store.remove("absent", previous);
    QVERIFY(previous.isNull());
}

void TestSettingsStore::removedKeyAnswersDefault()
{
    Settings store;
    store.setValue("a", "1");
    store.remove("a");
    QCOMPARE(store.value("a", "def"), QStringLiteral("def"));
    QVERIFY(!store.contains("a"));
    store.setValue("a", "1");
    QCOMPARE(store.value("a", "def"), QStringLiteral("1"));
    // Setting a removed key again turns the removal into a local change, so the next save writes
    // the key instead of dropping it.
    QCOMPARE(store.entries().value("a").state, qint32(SettingValue::Set));
}

void TestSettingsStore::saveKeepsBackup()
{
    Settings store;
    store.setFile(Path(filePath()));
    store.setValue("a", "1");
    QVERIFY(store.save());
    const QByteArray first = readBytes(filePath());
    store.setValue("a", "2");
    QVERIFY(store.save());
    // The backup is the file as it was just before this save, byte for byte, so it holds the text
    // "1".
    QCOMPARE(readBytes(filePath() + ".bak"), first);
    QCOMPARE(readBytes(filePath()), settingsFile({{"a", "2"}}));
}

void TestSettingsStore::resetKeepsBackup()
{
    Settings store;
    store.setFile(Path(filePath()));
    store.setValue("a", "1");
    QVERIFY(store.save());
    const QByteArray saved = readBytes(filePath());
    store.setValue("b", "2");
    // Empties the store and takes the file away, leaving its last saved contents as the backup.
    // The unsaved "b" is in neither, and the store counts as unmodified afterwards.
    store.reset();
    QVERIFY(store.keys().isEmpty());
    QVERIFY(!store.isModified());
    QVERIFY(!QFile::exists(filePath()));
    QCOMPARE(readBytes(filePath() + ".bak"), saved);
    QCOMPARE(store.value("a", "def"), QStringLiteral("def"));
}

void TestSettingsStore::removeMatching_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("removed");
    const QString geometry = QStringLiteral("Environment/Editor/Geometry");
    // A star also matches slashes, so the pattern reaches the deeper "Main Window/Sub" key. The
    // whole key must match, which leaves GeometryX alone.
    QTest::newRow("geometry") << "Environment/*/Geometry"
                              << QStringList({geometry, "Environment/Main Window/Sub/Geometry"});
    // The blank belongs to the pattern: "HUD List" matches and "HUDList" does not.
    QTest::newRow("HUD blank") << "Environment/HUD *" << QStringList({"Environment/HUD List"});
    QTest::newRow("perspectives") << "Environment/*/Perspectives/*"
                                  << QStringList({"Environment/Main/Perspectives/Debug/x/State"});
    QTest::newRow("case-sensitive") << "environment/*" << QStringList();
    // A question mark stands for exactly one character, here the final "y"; GeometryX is one
    // character too long.
    QTest::newRow("question mark") << "Environment/Editor/Geometr?" << QStringList({geometry});
    // The set needs one character other than X after "Geometry". One key ends there and the other
    // continues with X, so nothing matches.
    QTest::newRow("set") << "Environment/Editor/Geometry[!X]" << QStringList();
}

void TestSettingsStore::removeMatching()
{
    QFETCH(QString, pattern);
    QFETCH(QStringList, removed);
    Settings store;
    const QStringList keys = {"Environment/Editor/Geometry", "Environment/Editor/GeometryX",
                              "Environment/Main Window/Sub/Geometry", "Environment/HUD List",
                              "Environment/HUDList", "Environment/Main/Perspectives/Debug/x/State",
                              "Text Editor/Geometry"};
    for (const QString &key : keys)
        store.setValue(key, "v");
    // The file is set after the values. As there is nothing to read yet, the values stay and the
    // save writes all of them.
    store.setFile(Path(filePath()));
    QVERIFY(store.save());
    QVERIFY(!store.isModified());
    QCOMPARE(store.removeMatching(pattern), removed);
    // This holds for the rows without a match too: the call marks the store as modified even when
    // it removes nothing.
    QVERIFY(store.isModified());
    for (const QString &key : keys)
        QCOMPARE(store.contains(key), !removed.contains(key));
    QVERIFY(store.save());
    // A second store reads the file, which shows that the removals were written and not just
    // hidden in memory.
    Settings reader;
    QVERIFY(reader.setFile(Path(filePath())));
    for (const QString &key : keys)
        QCOMPARE(reader.contains(key), !removed.contains(key));
}

// The other process writes the removed key back along with a new one. The removal must be
// remembered until it is written, so the merge drops Geometry, keeps Other and takes in New.
void TestSettingsStore::removalSurvivesMerge()
{
    Settings store;
    store.setFile(Path(filePath()));
    store.setValue("Environment/Editor/Geometry", "1");
    store.setValue("Other", "1");
    QVERIFY(store.save());
    QCOMPARE(store.removeMatching("Environment/*/Geometry").size(), 1);
    QVERIFY(rewriteAsOtherProcess(filePath(), settingsFile({{"Environment/Editor/Geometry", "1"},
                                                             {"Other", "1"}, {"New", "2"}})));
    QVERIFY(store.sync());
    QCOMPARE(store.keys(), QStringList({"New", "Other"}));
    QCOMPARE(readBytes(filePath()), settingsFile({{"New", "2"}, {"Other", "1"}}));
}

void TestSettingsStore::syncReloadsWithoutLocalChanges()
{
    Settings store;
    store.setFile(Path(filePath()));
    store.setValue("a", "1");
    QVERIFY(store.save());
    // sync() answers whether the contents were read again from disk, so with no change on either
    // side it is false.
    QVERIFY(!store.sync()); // nothing changed anywhere
    const QByteArray other = settingsFile({{"b", "2"}});
    QVERIFY(rewriteAsOtherProcess(filePath(), other));
    QVERIFY(store.sync());
    // The entry "a" was Stored, so it follows the file: absent there, it goes here too.
    QCOMPARE(store.keys(), QStringList{"b"});
    // With no local change to add, the other process's file is left exactly as it was written.
    QCOMPARE(readBytes(filePath()), other);
}

void TestSettingsStore::syncMergesLocalChanges()
{
    Settings store;
    store.setFile(Path(filePath()));
    store.setValue("kept", "mine");
    store.setValue("removed", "x");
    store.setValue("changed", "old");
    QVERIFY(store.save());
    // Three local changes that have not been saved: one changed, one removed, one added. The
    // rewrite below touches the same keys, so each must win over the file, while "other" is taken
    // from disk and "kept" is the same on both sides.
    store.setValue("changed", "new");
    store.remove("removed");
    store.setValue("added", "local");
    QVERIFY(rewriteAsOtherProcess(filePath(), settingsFile({{"changed", "theirs"}, {"kept", "mine"},
                                                             {"other", "theirs"}, {"removed", "x"}})));
    QVERIFY(store.sync());
    QVERIFY(!store.isModified());
    const QByteArray merged =
        settingsFile({{"added", "local"}, {"changed", "new"}, {"kept", "mine"}, {"other", "theirs"}});
    QCOMPARE(readBytes(filePath()), merged);
    // Once merged and written, each entry matches the file, and removed keys no longer have an
    // entry. A state left at Set would make the next merge treat old text as a new change.
    for (auto it = store.entries().cbegin(); it != store.entries().cend(); ++it)
        QCOMPARE(it->state, qint32(SettingValue::Stored));
    QCOMPARE(store.keys(), QStringList({"added", "changed", "kept", "other"}));
}

void TestSettingsStore::syncWithoutChangeOnDiskWritesLocalChanges()
{
    Settings store;
    store.setFile(Path(filePath()));
    store.setValue("a", "1");
    // A false answer does not mean that nothing was done: the local change has been written by
    // now.
    QVERIFY(!store.sync()); // written, not re-read
    QVERIFY(!store.isModified());
    QCOMPARE(readBytes(filePath()), settingsFile({{"a", "1"}}));
}

void TestSettingsStore::savedChangeDoesNotUndoNewerChange()
{
    Settings store;
    store.setFile(Path(filePath()));
    store.setValue("x", "mine");
    QVERIFY(store.save());
    // Saving turns Set into Stored. That is what lets the newer "theirs" win below, while "y",
    // still a local change, is added to it.
    QCOMPARE(store.entries().value("x").state, qint32(SettingValue::Stored));
    // Another process changes the same key later; a change of another key
    // here must not bring the older text back.
    QVERIFY(rewriteAsOtherProcess(filePath(), settingsFile({{"x", "theirs"}})));
    store.setValue("y", "1");
    QVERIFY(store.sync());
    QCOMPARE(readBytes(filePath()), settingsFile({{"x", "theirs"}, {"y", "1"}}));
}

void TestSettingsStore::failedRereadNeverOverwrites()
{
    Settings store;
    store.setFile(Path(filePath()));
    store.setValue("a", "1");
    QVERIFY(store.save());
    store.setValue("b", "2");
    const QByteArray broken("<settings><setting name=\"a\">");
    QVERIFY(rewriteAsOtherProcess(filePath(), broken));
    // The store cannot tell what the other process meant to keep, so it gives up the write, leaves
    // the damaged file alone and holds on to its own change.
    QVERIFY(!store.sync());
    QCOMPARE(readBytes(filePath()), broken);
    QVERIFY(store.isModified());
    QCOMPARE(store.keys(), QStringList({"a", "b"}));
    // Once the other process repairs its file, the local change is merged in.
    QVERIFY(rewriteAsOtherProcess(filePath(), settingsFile({{"c", "3"}}), 20));
    QVERIFY(store.sync());
    // "a" was Stored and is no longer in the file, so it goes; "b" was still waiting as a local
    // change, so it joins "c".
    QCOMPARE(readBytes(filePath()), settingsFile({{"b", "2"}, {"c", "3"}}));
}

void TestSettingsStore::failedWriteKeepsPreviousFile()
{
    Settings store;
    store.setFile(Path(filePath()));
    store.setValue("a", "1");
    QVERIFY(store.save());
    const QByteArray saved = readBytes(filePath());
    store.setValue("a", "2");
    // A directory in the way of the new file: it cannot be written.
    QVERIFY(QDir().mkpath(filePath() + ".new"));
    QVERIFY(!store.save());
    // The change stays pending after a failed save, so that the last save in this test can still
    // write it.
    QVERIFY(store.isModified());
    QCOMPARE(readBytes(filePath()), saved);
    // The lock file must go on the failure path as well.
    QVERIFY(!QFile::exists(filePath() + ".lck"));
    QVERIFY(!Settings::writeFile(Path(filePath()), store.entries()));
    QCOMPARE(readBytes(filePath()), saved);
    // A directory where the file's directory should be.
    QVERIFY(writeBytes(m_dir->path() + "/plain", "x"));
    // The parent path is a plain file, so no directory can be made there and the write has to
    // report failure.
    QVERIFY(!Settings::writeFile(Path(m_dir->path() + "/plain/settings.xml"), store.entries()));
    // With the obstacle gone the same store can save without setting the value again.
    QVERIFY(QDir().rmdir(filePath() + ".new"));
    QVERIFY(store.save());
    QCOMPARE(readBytes(filePath()), settingsFile({{"a", "2"}}));
}

// Under the lock a ".new" file can only be left over from a writer that
// died: it is replaced, and a link put there never leads the write elsewhere.
void TestSettingsStore::newFileIsMadeAfreshNeverThroughLink()
{
    const QString victim = m_dir->path() + "/victim";
    QVERIFY(writeBytes(victim, "untouched"));
    Settings store;
    store.setFile(Path(filePath()));
    store.setValue("a", "1");
    // Nothing has been saved yet, so the directory must be made by hand before a leftover file can
    // be put in it.
    QVERIFY(QDir().mkpath(QFileInfo(filePath()).path()));
    QVERIFY(writeBytes(filePath() + ".new", "left over by a crash"));
    QVERIFY(store.save());
    QCOMPARE(readBytes(filePath()), settingsFile({{"a", "1"}}));
    store.setValue("a", "2");
    // Creates a symbolic link named ".new" that points to the victim file. Opening it for writing
    // would overwrite the victim, so the save has to remove the link and create a new file.
    QVERIFY(QFile::link(victim, filePath() + ".new"));
    QVERIFY(store.save());
    QCOMPARE(readBytes(filePath()), settingsFile({{"a", "2"}}));
    QCOMPARE(readBytes(filePath() + ".bak"), settingsFile({{"a", "1"}}));
    QCOMPARE(readBytes(victim), QByteArray("untouched"));
    // The link is tested separately because exists() follows links and answers false for one whose
    // target is gone.
    QVERIFY(!QFileInfo(filePath() + ".new").isSymLink() && !QFileInfo::exists(filePath() + ".new"));
}

void TestSettingsStore::destructorMerges()
{
    {
        Settings store;
        store.setFile(Path(filePath()));
        store.setValue("mine", "1");
        QVERIFY(store.save());
        store.setValue("local", "2");
        // The store is destroyed right after this with "local" still unsaved. Its destructor has
        // to notice the newer file and merge, so "theirs" is kept next to the local key.
        QVERIFY(rewriteAsOtherProcess(filePath(), settingsFile({{"mine", "1"}, {"theirs", "3"}})));
    }
    QCOMPARE(readBytes(filePath()), settingsFile({{"local", "2"}, {"mine", "1"}, {"theirs", "3"}}));
    {
        Settings unchanged;
        unchanged.setFile(Path(filePath()));
        // Removes the file; the destructor then writes one without any settings.
        unchanged.reset();
    }
    // An emptied store still leaves its (empty) file behind.
    QCOMPARE(readBytes(filePath()), settingsFile({}));
}

// The destructor cannot report an error, so with an unsaved change and a file it cannot read it
// leaves the file as it is, and "b" is given up.
void TestSettingsStore::destructorKeepsUnreadableFile()
{
    const QByteArray broken("garbage");
    {
        Settings store;
        store.setFile(Path(filePath()));
        store.setValue("a", "1");
        QVERIFY(store.save());
        store.setValue("b", "2");
        QVERIFY(rewriteAsOtherProcess(filePath(), broken));
    }
    QCOMPARE(readBytes(filePath()), broken);
}

// A second process holds the lock on the ".lck" file while this one tries to save and to read. It
// has to be a real process, because POSIX record locks do not conflict within one process.
void TestSettingsStore::lockTimeoutAgainstOtherProcess()
{
    Settings store;
    store.setFile(Path(filePath()));
    store.setValue("a", "1");
    QVERIFY(store.save());
    const QByteArray saved = readBytes(filePath());
    store.setValue("a", "2");

    // The script takes the lock, announces it, and then blocks reading its input, so it holds the
    // lock until that input is closed. The flush is needed because output to a pipe is buffered.
    const QString script = QStringLiteral(
        "import fcntl, sys\n"
        "f = open(sys.argv[1], 'a')\n"
        "fcntl.lockf(f, fcntl.LOCK_EX)\n"
        "print('locked', flush=True)\n"
        "sys.stdin.read()\n");
    QProcess holder;
    holder.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, filePath() + ".lck"});
    QVERIFY2(holder.waitForStarted(), "python3 is needed");
    QVERIFY(holder.waitForReadyRead(10000));
    // Waiting for this word ensures that the lock is held before the save begins; a started
    // process alone does not.
    QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));

    QElapsedTimer timer;
    timer.start();
    QVERIFY(!store.save());
    const qint64 waited = timer.elapsed();
    // The lower limit shows that the store keeps trying for about a second instead of giving up at
    // once; the upper one is generous for slow machines but still catches an endless wait.
    QVERIFY2(waited >= 900 && waited < 5000, qPrintable(QString::number(waited)));
    QVERIFY(store.isModified());
    QCOMPARE(readBytes(filePath()), saved);
    Settings::Entries entries;
    // Reading needs the lock as well, so the static reader and a new store both fail while it is
    // held, though the file itself is intact.
    QVERIFY(!Settings::readFile(Path(filePath()), entries));
    Settings other;
    QVERIFY(!other.setFile(Path(filePath())));

    // Closing the pipe ends the script's read; the process exits and the system releases its lock.
    // The save that failed before then succeeds with the change it had kept.
    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(10000));
    QVERIFY(store.save());
    QCOMPARE(readBytes(filePath()), settingsFile({{"a", "2"}}));
}

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
