// The source-control record of a project item: slash normalisation, paths
// below the working-copy root and in the repository, the icon roles, the
// taking of a provider's answer and the status values of the properties
// window.

#include "projectexplorer/core/sourcecontrol.h"
#include "projectexplorer/core/sourcecontrolstatus.h"

#include <QTest>

namespace {

using Icon = SourceControlStatus::Icon;
using F = SourceControlFileStatus;

} // namespace

// Qt Test calls each slot ending in _data ahead of the slot with the same stem, then runs that
// slot once per row. Every slot builds its own records, so no order between them matters. The one
// thing that outlives a slot is the static update counter, which is why the slots concerned with
// it compare against a reading of their own instead of a fixed number.
class TestScStatusRecord : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void normalisesSlashes_data();
    void normalisesSlashes();
    void findsPathBelowRoot_data();
    void findsPathBelowRoot();
    void mapsToRepository_data();
    void mapsToRepository();
    void choosesIcons_data();
    void choosesIcons();
    void clearKeepsStateTextPathAndIcon();
    void answerWithoutControlledUsesNothing();
    void answerIsTakenAsLatin1AndCounted();
    void listsThirteenStatusValues();
};

// Runs of slashes fold to one and a slash at either end goes: "//a///b/" becomes "/a/b/" in
// folding and "a/b" once trimmed.
void TestScStatusRecord::normalisesSlashes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("folded and trimmed") << "//a///b/" << "a/b";
    // The only slash is the leading and the trailing one at once, so trimming one end already uses
    // up the text and the other end must cope with an empty one.
    QTest::newRow("root alone") << "/" << "";
    QTest::newRow("plain") << "a" << "a";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("inner only") << "a//b" << "a/b";
    QTest::newRow("one leading and trailing slash each") << "/a/b/" << "a/b";
}

void TestScStatusRecord::normalisesSlashes()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The text is changed in place, so the argument itself is compared afterwards.
    normaliseSlashes(text);
    QCOMPARE(text, expected);
}

void TestScStatusRecord::findsPathBelowRoot_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("below");
    QTest::addColumn<QString>("result");
    // Has to be the same literal that findsPathBelowRoot() puts into the output beforehand; the
    // rows expecting false use it to show that a refused path leaves the output alone.
    const QString untouched = QStringLiteral("untouched");
    // Both sides normalise to "srv/wc". Nothing remains after the root, yet the root counts as
    // below itself, so true goes with an empty result.
    QTest::newRow("the root itself") << "/srv/wc/" << "/srv/wc" << true << "";
    QTest::newRow("a file below") << "/srv/wc/" << "/srv/wc/src/a.c" << true << "src/a.c";
    QTest::newRow("doubled slashes below") << "/srv//wc" << "//srv/wc//src///a.c" << true << "src/a.c";
    // Normalised, "srv/wc" is a plain text prefix of "srv/wcx/a.c". Only the demand that a slash
    // or the end follows the prefix keeps the sibling out.
    QTest::newRow("a sibling with the root as prefix") << "/srv/wc/" << "/srv/wcx/a.c" << false << untouched;
    QTest::newRow("case differs") << "/srv/wc/" << "/SRV/wc/a" << false << untouched;
    QTest::newRow("above the root") << "/srv/wc/" << "/srv" << false << untouched;
}

void TestScStatusRecord::findsPathBelowRoot()
{
    QFETCH(QString, root);
    QFETCH(QString, path);
    QFETCH(bool, below);
    QFETCH(QString, result);
    QString found = QStringLiteral("untouched");
    // Root and path are handed over as variables because the call normalises them too; the checks
    // at the end look at what it left in them.
    QCOMPARE(relativePathBelow(root, path, found), below);
    QCOMPARE(found, result);
    // Both texts are left normalised.
    QVERIFY(!root.startsWith(u'/') && !root.endsWith(u'/') && !root.contains(QLatin1String("//")));
    QVERIFY(!path.startsWith(u'/') && !path.contains(QLatin1String("//")));
}

void TestScStatusRecord::mapsToRepository_data()
{
    QTest::addColumn<QString>("repositoryPath");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("fromRoot");
    QTest::newRow("no repository path") << "" << "svn://host/repo/src/main.c" << "src/main.c";
    QTest::newRow("trunk") << "trunk" << "svn://host/repo/trunk/src/main.c" << "trunk/src/main.c";
}

void TestScStatusRecord::mapsToRepository()
{
    QFETCH(QString, repositoryPath);
    QFETCH(QString, location);
    QFETCH(QString, fromRoot);
    // The three texts are, in order, the working-copy root, the repository address and the path
    // inside the repository.
    const SourceControlConnection connection{QStringLiteral("/srv/wc"), QStringLiteral("svn://host/repo"),
                                             repositoryPath};
    SourceControlStatus record;
    record.relativePath = QStringLiteral("src/main.c");
    QCOMPARE(repositoryLocation(record, connection), location);
    QCOMPARE(pathFromRepositoryRoot(connection, record.relativePath), fromRoot);
}

void TestScStatusRecord::choosesIcons_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("flags");
    QTest::addColumn<Icon>("badge");
    QTest::addColumn<Icon>("column");
    const int c = F::controlled;
    const int controlled = SourceControlStatus::Controlled;
    // Without flags the state alone decides. Of the three uncontrolled states this is the one with
    // an icon in the column; the other two share a badge and leave the column empty.
    QTest::newRow("unknown") << int(SourceControlStatus::UnknownAtPresent) << 0 << Icon::Unknown
                             << Icon::UnknownColumn;
    QTest::newRow("not controllable") << int(SourceControlStatus::NotControllable) << 0 << Icon::NotControlled
                                      << Icon::None;
    QTest::newRow("not controlled") << int(SourceControlStatus::NotControlled) << 0 << Icon::NotControlled
                                    << Icon::None;
    QTest::newRow("clean") << controlled << c << Icon::Clean << Icon::CleanColumn;
    // Several flags are set at once so that the order of the tests shows: the badge takes conflict
    // first, then modified, added and removed. The column has no icon for a conflict and falls to
    // modified.
    QTest::newRow("conflict before modified")
        << controlled << (c | F::inConflict | F::modified | F::added) << Icon::Conflict << Icon::ModifiedColumn;
    QTest::newRow("modified before added") << controlled << (c | F::modified | F::added | F::removed)
                                           << Icon::Modified << Icon::ModifiedColumn;
    // Added and removed reach the badge only; for the column such a file still counts as clean.
    QTest::newRow("added before removed") << controlled << (c | F::added | F::removed) << Icon::Added
                                          << Icon::CleanColumn;
    QTest::newRow("removed") << controlled << (c | F::removed) << Icon::Removed << Icon::CleanColumn;
    QTest::newRow("locked alone is clean") << controlled << (c | F::locked) << Icon::Clean << Icon::CleanColumn;
    QTest::newRow("update available alone is clean")
        << controlled << (c | F::updateAvailable) << Icon::Clean << Icon::UpdateAvailableColumn;
    QTest::newRow("locked with update available")
        << controlled << (c | F::locked | F::updateAvailable) << Icon::Clean << Icon::UpdateAvailableColumn;
    // The two roles rank differently. The column asks for an available update before a
    // modification, while the badge pays no heed to the update at all.
    QTest::newRow("update available before modified in the column")
        << controlled << (c | F::updateAvailable | F::modified) << Icon::Modified << Icon::UpdateAvailableColumn;
}

void TestScStatusRecord::choosesIcons()
{
    QFETCH(int, state);
    QFETCH(int, flags);
    QFETCH(Icon, badge);
    QFETCH(Icon, column);
    SourceControlStatus record;
    record.state = state;
    record.flags = flags;
    QCOMPARE(record.pixmap(), badge);
    QCOMPARE(record.columnPixmap(), column);
}

void TestScStatusRecord::clearKeepsStateTextPathAndIcon()
{
    SourceControlStatus record;
    // The defaults are checked first because the values set below must differ from them; otherwise
    // a clear() that reset state or icon could not be told from one that keeps them. The cast
    // gives both sides of the comparison the same type.
    QCOMPARE(record.state, int(SourceControlStatus::NotControllable));
    QCOMPARE(record.basePixmap, Icon::PlainFile);
    record.state = SourceControlStatus::Controlled;
    record.flags = F::controlled | F::modified;
    record.statusText = QStringLiteral("Modified");
    record.localRevision = QStringLiteral("12");
    record.remoteRevision = QStringLiteral("14");
    record.lastAuthor = QStringLiteral("ann");
    record.relativePath = QStringLiteral("src/a.c");
    record.providerStatus = QStringLiteral("M");
    record.basePixmap = Icon::Clean;
    record.clear();
    QCOMPARE(record.flags, 0);
    QVERIFY(record.localRevision.isEmpty() && record.remoteRevision.isEmpty());
    QVERIFY(record.lastAuthor.isEmpty() && record.providerStatus.isEmpty());
    // From here on come the fields that clear() must leave alone; the checks above cover those
    // that it empties.
    QCOMPARE(record.state, int(SourceControlStatus::Controlled));
    QCOMPARE(record.statusText, QStringLiteral("Modified"));
    QCOMPARE(record.relativePath, QStringLiteral("src/a.c"));
    QCOMPARE(record.basePixmap, Icon::Clean);
}

void TestScStatusRecord::answerWithoutControlledUsesNothing()
{
    SourceControlStatus record;
    // Filled beforehand, so that an answer copied in spite of the missing flag would overwrite
    // something and be noticed.
    record.flags = F::controlled;
    record.lastAuthor = QStringLiteral("ann");
    const int counted = SourceControl::statusUpdateCount;
    SourceControlFileStatus answer;
    // The controlled bit is left out on purpose. Without it the other flags and texts of the
    // answer carry no weight.
    answer.flags = F::modified | F::locked;
    answer.lastAuthor = "bob";
    answer.providerStatus = "M";
    QCOMPARE(record.takeProviderAnswer(answer), SourceControlStatus::NotControlled);
    QCOMPARE(record.flags, int(F::controlled));
    QCOMPARE(record.lastAuthor, QStringLiteral("ann"));
    QVERIFY(record.providerStatus.isEmpty());
    // A refused answer does not count as an update, so the counter stays where it was.
    QCOMPARE(SourceControl::statusUpdateCount, counted);
}

void TestScStatusRecord::answerIsTakenAsLatin1AndCounted()
{
    SourceControlStatus record;
    const int counted = SourceControl::statusUpdateCount;
    SourceControlFileStatus answer;
    answer.flags = F::controlled | F::updateAvailable;
    // The byte E9 followed by "n" is not valid UTF-8, so decoding it as such would lose the
    // letter; Latin-1 maps it straight to U+00E9. The escape ends before the "n", as that is no
    // hexadecimal digit.
    answer.providerStatus = "ge\xe9ndert";
    answer.localRevision = "7";
    answer.remoteRevision = "9";
    answer.lastAuthor = "Ren\xe9";
    QCOMPARE(record.takeProviderAnswer(answer), SourceControlStatus::Controlled);
    QCOMPARE(record.flags, int(F::controlled | F::updateAvailable));
    QCOMPARE(record.providerStatus, QStringLiteral("ge\u00e9ndert"));
    QCOMPARE(record.lastAuthor, QStringLiteral("Ren\u00e9"));
    QCOMPARE(record.localRevision, QStringLiteral("7"));
    QCOMPARE(record.remoteRevision, QStringLiteral("9"));
    QCOMPARE(SourceControl::statusUpdateCount, counted + 1);

    // A provider that leaves a text null gives an empty one, not a crash.
    answer.lastAuthor = nullptr;
    // The same record takes a second answer, so the author stored by the first one has to be
    // replaced by an empty text and not kept.
    record.takeProviderAnswer(answer);
    QVERIFY(record.lastAuthor.isEmpty());
}

void TestScStatusRecord::listsThirteenStatusValues()
{
    SourceControlStatus record;
    record.state = SourceControlStatus::Controlled;
    // Locked and in conflict are set, modified and update available are not, so the list below
    // must show two values of "Yes" and two of "No".
    record.flags = F::controlled | F::locked | F::inConflict;
    record.statusText = QStringLiteral("Clean");
    record.providerStatus = QStringLiteral("C");
    record.localRevision = QStringLiteral("3");
    record.remoteRevision = QStringLiteral("4");
    record.lastAuthor = QStringLiteral("ann");
    record.relativePath = QStringLiteral("src/a.c");
    SourceControlStatusContext context;
    context.connection = {QStringLiteral("/srv/wc"), QStringLiteral("svn://h/r"), QStringLiteral("trunk")};
    context.workingFilePath = QStringLiteral("/srv/wc/src/a.c");

    using Pairs = QList<std::pair<QString, QString>>;
    // Lists are compared element by element, so the order of the names is fixed along with the
    // values. The provider name was left unset and reads "None". The relative file path starts at
    // the repository root, hence "trunk/src/a.c" and not "src/a.c".
    const Pairs expected = {
        {"sccs_provider_name", "None"},
        {"sccs_locked", "Yes"},
        {"sccs_different", "No"},
        {"sccs_update_available", "No"},
        {"sccs_in_conflict", "Yes"},
        {"sccs_status", "Clean"},
        {"sccs_provider_status", "C"},
        {"sccs_local_revision", "3"},
        {"sccs_remote_revision", "4"},
        {"sccs_last_author", "ann"},
        {"sccs_file_path", "svn://h/r/trunk/src/a.c"},
        {"sccs_working_file_path", "/srv/wc/src/a.c"},
        {"sccs_relative_file_path", "trunk/src/a.c"},
    };
    QCOMPARE(sourceControlStatusValues(record, context), expected);

    context.providerName = QStringLiteral("Alpha");
    // Works on the first entry, so it relies on the provider name staying at the head of the list.
    QCOMPARE(sourceControlStatusValues(record, context).constFirst().second, QStringLiteral("Alpha"));
}

// No application object is created, so the code called here must do without an event loop.
QTEST_APPLESS_MAIN(TestScStatusRecord)
#include "tst_scstatusrecord.moc"
