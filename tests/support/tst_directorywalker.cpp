/*
 * Walks a small tree of directories, files and symbolic links, and compares the order and kind of
 * the reported entries with fixed lists. The tree is built once and shared, and the tests only
 * read it. For each entry the walker calls a visitor, whose answer enters, skips or stops, while
 * the link policy and the revisit rule decide whether a directory can be listed at all. Several
 * links lead back up or out of the tree, so a wrong decision shows up as extra, missing or
 * differently marked entries.
 */
#include "support/directorywalker.h"

#include <QTest>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {

using Policy = DirectoryWalker::LinkPolicy;
using Revisit = DirectoryWalker::Revisit;
using Action = DirectoryWalker::Action;

// Creates an empty file along with its parent directories. A parent that could not be made shows
// up as a failure to open the file.
bool touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

// One line per entry: its relative path, then "/" for a directory the walk
// lists, " again" for one it will not list again, " link" for a directory it
// may not enter.
QString describe(const DirectoryWalker::Entry &entry)
{
    if (entry.isDirectory)
        return entry.relativePath + (entry.isRevisit ? QStringLiteral(" again") : QStringLiteral("/"));
    // The file information follows links, so a link to a directory that the walk may not enter
    // still counts as a directory here, while "file.c", a link to a file, gets no mark.
    return entry.relativePath + (entry.info.isDir() ? QStringLiteral(" link") : QString());
}

} // namespace

class TestDirectoryWalker : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void policies_data();
    void policies();
    void rootSetApart();
    void leaveFollowsEachEnteredDirectory();
    void stopEndsTheWalk();
    void startThatIsNoDirectory();

private:
    QString at(const QString &name) const { return m_tree.filePath(name); }

    QTemporaryDir m_tree;
    // A separate directory, so that the "out" link really leads outside the root.
    QTemporaryDir m_outside;
};

// root/
//   a/f.c  a/loop -> ..  a/twin -> ../b  a/.hidden/h.c
//   b/g.c
//   file.c -> b/g.c      out -> (a directory outside the root)
//   slash -> /
void TestDirectoryWalker::initTestCase()
{
    QVERIFY(m_tree.isValid() && m_outside.isValid());
    for (const char *name : {"a/f.c", "a/.hidden/h.c", "b/g.c"})
        QVERIFY(touch(at(QString::fromLatin1(name))));
    QVERIFY(touch(m_outside.filePath(QStringLiteral("o.c"))));
    // Relative targets are resolved from the directory that holds the link, so ".." inside "a"
    // means the root. The files come first because creating them also creates "a".
    QVERIFY(QFile::link(QStringLiteral(".."), at(QStringLiteral("a/loop"))));
    QVERIFY(QFile::link(QStringLiteral("../b"), at(QStringLiteral("a/twin"))));
    QVERIFY(QFile::link(QStringLiteral("b/g.c"), at(QStringLiteral("file.c"))));
    QVERIFY(QFile::link(m_outside.path(), at(QStringLiteral("out"))));
    QVERIFY(QFile::link(QStringLiteral("/"), at(QStringLiteral("slash"))));
}

void TestDirectoryWalker::policies_data()
{
    QTest::addColumn<Policy>("policy");
    QTest::addColumn<Revisit>("revisit");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<QStringList>("expected");

    // "a/loop" leads to the root, which is still being listed, so it is not listed again. "a/twin"
    // reaches "b" before the walk gets to "b" itself, so the files appear under "a/twin" and "b"
    // is the repeat. "slash" contains the root but does not lie inside it.
    QTest::newRow("inside the root, each directory once")
        << Policy::StayInsideRoot << Revisit::Never << false
        << QStringList{"a/", "a/f.c", "a/loop again", "a/twin/", "a/twin/g.c", "b again", "file.c", "out link",
                       "slash link"};
    // Only directories still being listed are barred here. "a/twin" has been left by the time "b"
    // comes up, so "b/g.c" appears a second time; the root is still open at "a/loop".
    QTest::newRow("inside the root, again unless open")
        << Policy::StayInsideRoot << Revisit::UnlessOpen << false
        << QStringList{"a/", "a/f.c", "a/loop again", "a/twin/", "a/twin/g.c", "b/", "b/g.c", "file.c",
                       "out link", "slash link"};
    QTest::newRow("links skipped")
        << Policy::SkipLinks << Revisit::Never << false
        << QStringList{"a/", "a/f.c", "a/loop link", "a/twin link", "b/", "b/g.c", "file.c", "out link",
                       "slash link"};
    QTest::newRow("links skipped, hidden entries listed")
        << Policy::SkipLinks << Revisit::Never << true
        << QStringList{"a/", "a/.hidden/", "a/.hidden/h.c", "a/f.c", "a/loop link", "a/twin link", "b/", "b/g.c",
                       "file.c", "out link", "slash link"};
    // (The visitor below does not go into "slash" under this policy.)
    QTest::newRow("links followed")
        << Policy::FollowLinks << Revisit::Never << false
        << QStringList{"a/", "a/f.c", "a/loop again", "a/twin/", "a/twin/g.c", "b again", "file.c", "out/",
                       "out/o.c", "slash/"};
}

void TestDirectoryWalker::policies()
{
    QFETCH(Policy, policy);
    QFETCH(Revisit, revisit);
    QFETCH(bool, hidden);
    QFETCH(QStringList, expected);
    DirectoryWalker walker(policy, revisit);
    if (hidden)
        walker.setListing(QDir::AllEntries | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    QStringList seen;
    QElapsedTimer timer;
    timer.start();
    const bool completed = walker.walk(m_tree.path(), [&seen](const DirectoryWalker::Entry &entry) {
        seen.append(describe(entry));
        // Entering "slash" under FollowLinks would walk the whole file system. Entries marked "
        // again" are answered with Enter as well, and must still not be listed.
        return entry.name == QLatin1String("slash") ? Action::Skip : Action::Enter;
    });
    // Skipping entries does not make a walk incomplete; only Stop does.
    QVERIFY(completed);
    QCOMPARE(seen, expected);
    QVERIFY(timer.elapsed() < 5000);
}

void TestDirectoryWalker::rootSetApart()
{
    // Walking "a" alone, "twin" leads out of it; with the tree as root it
    // leads inside.
    for (const bool wholeTree : {false, true}) {
        DirectoryWalker walker(Policy::StayInsideRoot);
        if (wholeTree)
            walker.setRoot(m_tree.path());
        QStringList seen;
        walker.walk(at(QStringLiteral("a")), [&seen](const DirectoryWalker::Entry &entry) {
            seen.append(describe(entry));
            return Action::Enter;
        });
        // With the whole tree as root, "loop" may be listed because the walk began in "a" and has
        // not seen the tree's top yet. Inside it "a" is the open starting point, and "b" is listed
        // there, so "twin" is a repeat. That last entry also shows the default revisit rule, since
        // UnlessOpen would list it.
        const QStringList expected = wholeTree ? QStringList{"f.c", "loop/", "loop/a again", "loop/b/",
                                                             "loop/b/g.c", "loop/file.c", "loop/out link",
                                                             "loop/slash link", "twin again"}
                                               : QStringList{"f.c", "loop link", "twin link"};
        QCOMPARE(seen, expected);
    }
}

void TestDirectoryWalker::leaveFollowsEachEnteredDirectory()
{
    DirectoryWalker walker(Policy::StayInsideRoot);
    QStringList events;
    walker.walk(
        m_tree.path(),
        [&events](const DirectoryWalker::Entry &entry) {
            if (entry.isDirectory)
                events.append(QStringLiteral("enter ") + entry.relativePath);
            // Files too may answer Enter: nothing follows for them.
            return entry.name == QLatin1String("b") ? Action::Skip : Action::Enter;
        },
        [&events](const DirectoryWalker::Entry &entry) { events.append(QStringLiteral("leave ") + entry.relativePath); });
    // "a/loop" gets its leave call although it is a repeat with nothing listed: the answer Enter
    // is what counts. "b" was skipped and gets none. The starting directory itself is not reported
    // in either way, and the links out of the root are not marked as directories.
    QCOMPARE(events, (QStringList{"enter a", "enter a/loop", "leave a/loop", "enter a/twin", "leave a/twin",
                                  "leave a", "enter b"}));
}

void TestDirectoryWalker::stopEndsTheWalk()
{
    DirectoryWalker walker(Policy::SkipLinks);
    QStringList seen;
    const bool completed = walker.walk(m_tree.path(), [&seen](const DirectoryWalker::Entry &entry) {
        seen.append(entry.relativePath);
        return entry.name == QLatin1String("f.c") ? Action::Stop : Action::Enter;
    });
    QVERIFY(!completed);
    // "a" was entered but not finished, and nothing after "f.c" is reported.
    QCOMPARE(seen, (QStringList{"a", "a/f.c"}));
}

void TestDirectoryWalker::startThatIsNoDirectory()
{
    DirectoryWalker walker(Policy::FollowLinks);
    int entries = 0;
    const auto count = [&entries](const DirectoryWalker::Entry &) {
        ++entries;
        return Action::Enter;
    };
    // Neither a file nor a missing path is an error: the walk counts as completed without one call
    // to the visitor.
    QVERIFY(walker.walk(at(QStringLiteral("b/g.c")), count));
    QVERIFY(walker.walk(at(QStringLiteral("missing")), count));
    QCOMPARE(entries, 0);
}

QTEST_GUILESS_MAIN(TestDirectoryWalker)
#include "tst_directorywalker.moc"
