// Taking back the property changes made since a moment: what the element
// held before (no value, an empty value, a value), the modified marks, the
// signal per record, the records older than the moment, and records of
// elements deleted in between.

#include "solutiontreefixture.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTest>


namespace {

const QString debug = QStringLiteral("Debug");

// Solution S with project P (folder F, file a.c); the project sets "x" in
// Common so that a file without a value of its own inherits "inherited".
struct JournalTree : SolutionTree
{
    ProjectElement *project;
    ProjectElement *folder;
    ProjectElement *file;
    std::unique_ptr<PropertyClass> x = testDefinition(QStringLiteral("x"), PropertyClass::String,
                                                      QStringLiteral("default"));

    JournalTree()
    {
        project = add(solution, QStringLiteral("project"), QStringLiteral("P"));
        folder = add(project, QStringLiteral("folder"), QStringLiteral("F"));
        file = system.addFile(folder, QStringLiteral("a.c"));
        system.addPropertyClass(x.get());
        set(project, QStringLiteral("Common"), QStringLiteral("x"), QStringLiteral("inherited"));
        system.setTrackChanges(true);
    }

    QString own(ProjectElement *element) { return system.ownPropertyValue(element, x.get(), debug); }
    QString seen(ProjectElement *element) { return system.propertyValue(element, x.get(), debug); }
    void setX(ProjectElement *element, const QString &value)
    {
        system.setPropertyValue(element, x.get(), debug, value);
    }

    // A moment strictly after every change made so far and not after any
    // change made from now on.
    static QDateTime moment()
    {
        QTest::qWait(3);
        const QDateTime now = QDateTime::currentDateTime();
        QTest::qWait(3);
        return now;
    }
};

} // namespace

class TestPropertyJournal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        qRegisterMetaType<ProjectElement *>();
        qRegisterMetaType<const PropertyClass *>();
    }

    // Before: the file's own value before the moment (null: none). Changes:
    // the values set after it (a null text reverts). Afterwards the file
    // holds exactly what it held before.
    void restoresTheOwnValue_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QString>("seenAfter");
        QTest::newRow("no own value: inherited again") << QString() << QStringList{"new"} << "inherited";
        QTest::newRow("own empty value stays empty, not inherited")
            << QStringLiteral("") << QStringList{"new"} << "";
        QTest::newRow("own value") << "old" << QStringList{"new"} << "old";
        QTest::newRow("two changes undone newest first") << "old" << QStringList{"one", "two"} << "old";
        QTest::newRow("set to empty, then undone") << "old" << QStringList{""} << "old";
        QTest::newRow("own empty value reverted, then undone")
            << QStringLiteral("") << QStringList{QString()} << "";
        QTest::newRow("no own value, set twice") << QString() << QStringList{"", "two"} << "inherited";
    }
    void restoresTheOwnValue()
    {
        QFETCH(QString, before);
        QFETCH(QStringList, changes);
        QFETCH(QString, seenAfter);
        JournalTree tree;
        if (!before.isNull())
            tree.setX(tree.file, before);
        const QDateTime time = JournalTree::moment();
        for (const QString &change : std::as_const(changes)) {
            if (change.isNull())
                tree.system.revertPropertyValue(tree.file, tree.x.get(), debug);
            else
                tree.setX(tree.file, change);
        }
        tree.system.rollBackPropertyChanges(time);
        QCOMPARE(tree.own(tree.file).isNull(), before.isNull());
        QCOMPARE(tree.own(tree.file), before);
        QCOMPARE(tree.seen(tree.file), seenAfter);
    }

    void nothingSinceTheMoment()
    {
        JournalTree tree;
        tree.setX(tree.file, QStringLiteral("kept"));
        const QDateTime time = JournalTree::moment();
        QSignalSpy reverted(&tree.system, &ProjectSystem::propertyReverted);
        tree.system.rollBackPropertyChanges(time);
        QCOMPARE(tree.own(tree.file), QStringLiteral("kept"));
        QCOMPARE(reverted.size(), 0);
        QCOMPARE(tree.system.propertyChangeLog().size(), 1);
    }

    void signalOncePerRecordAndOlderRecordsKept()
    {
        JournalTree tree;
        tree.setX(tree.project, QStringLiteral("older"));
        const QDateTime time = JournalTree::moment();
        tree.setX(tree.file, QStringLiteral("1"));
        tree.setX(tree.file, QStringLiteral("2"));
        tree.system.setPropertyValue(tree.folder, tree.x.get(), QStringLiteral("Release"), QStringLiteral("r"));
        QSignalSpy reverted(&tree.system, &ProjectSystem::propertyReverted);
        tree.system.rollBackPropertyChanges(time);
        QCOMPARE(reverted.size(), 3);
        // Newest first, each with its element, configuration and property.
        QCOMPARE(reverted.at(0).at(0).value<ProjectElement *>(), tree.folder);
        QCOMPARE(reverted.at(0).at(1).toString(), QStringLiteral("Release"));
        QCOMPARE(reverted.at(0).at(2).value<const PropertyClass *>(), tree.x.get());
        QCOMPARE(reverted.at(1).at(0).value<ProjectElement *>(), tree.file);
        QCOMPARE(reverted.at(2).at(0).value<ProjectElement *>(), tree.file);
        // The change from before the moment stays, in the journal and in the tree.
        QCOMPARE(tree.system.propertyChangeLog().size(), 1);
        QCOMPARE(tree.system.propertyChangeLog().newest().element, tree.project);
        QCOMPARE(tree.own(tree.project), QStringLiteral("older"));
        // A second undo since the same moment finds nothing more.
        tree.system.rollBackPropertyChanges(time);
        QCOMPARE(reverted.size(), 3);
    }

    void modifiedMarksRestored_data()
    {
        QTest::addColumn<bool>("elementModified");
        QTest::addColumn<bool>("configurationModified");
        QTest::newRow("both clean") << false << false;
        QTest::newRow("element modified") << true << false;
        QTest::newRow("configuration modified") << false << true;
        QTest::newRow("both modified") << true << true;
    }
    void modifiedMarksRestored()
    {
        QFETCH(bool, elementModified);
        QFETCH(bool, configurationModified);
        JournalTree tree;
        tree.setX(tree.file, QStringLiteral("old"));
        tree.file->setModified(elementModified);
        tree.file->configuration(debug)->setModified(configurationModified);
        const QDateTime time = JournalTree::moment();
        tree.setX(tree.file, QStringLiteral("new"));
        QVERIFY(tree.file->configuration(debug)->isModified());
        // Whatever the marks became since, the undo puts back the earlier ones.
        tree.file->setModified(!elementModified);
        tree.file->configuration(debug)->setModified(!configurationModified);
        tree.system.rollBackPropertyChanges(time);
        QCOMPARE(tree.file->isModified(), elementModified);
        QCOMPARE(tree.file->configuration(debug)->isModified(), configurationModified);
    }

    // The records of an element deleted since go with it: the undo touches
    // only the elements that are still there (a sanitizer build proves it).
    void undoAfterRemovingTheFile()
    {
        JournalTree tree;
        const QDateTime time = JournalTree::moment();
        tree.setX(tree.project, QStringLiteral("p"));
        tree.setX(tree.file, QStringLiteral("f"));
        tree.system.revertPropertyValue(tree.file, tree.x.get(), debug);
        tree.folder->removeChild(tree.file); // deleted here
        QSignalSpy reverted(&tree.system, &ProjectSystem::propertyReverted);
        tree.system.rollBackPropertyChanges(time);
        QCOMPARE(reverted.size(), 1);
        QCOMPARE(reverted.at(0).at(0).value<ProjectElement *>(), tree.project);
        QVERIFY(tree.own(tree.project).isNull());
        QVERIFY(tree.system.propertyChangeLog().isEmpty());
    }

    // A change noted without a value set keeps the element's value when it
    // is taken back.
    void markedChangeKeepsTheValue()
    {
        JournalTree tree;
        tree.setX(tree.file, QStringLiteral("own"));
        const QDateTime time = JournalTree::moment();
        tree.system.markPropertyChanged(tree.file, tree.x.get(), debug);
        tree.system.rollBackPropertyChanges(time);
        QCOMPARE(tree.own(tree.file), QStringLiteral("own"));
    }
};

QTEST_GUILESS_MAIN(TestPropertyJournal)
#include "tst_propertyjournal.moc"
