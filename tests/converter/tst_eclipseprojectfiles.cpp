// The ".project" files of an Eclipse workspace: parsed in turn, each once,
// and looked up by project name only as far as needed.

#include "converter/eclipseprojectfiles.h"
#include "support/hexception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "tests/converter/convertertestsupport.h"

namespace {

using convertertest::thrownMessage;
using convertertest::writeFile;

// The smallest description with a project name, which is what location() searches for.
QByteArray description(const char *name)
{
    return QByteArray("<?xml version=\"1.0\"?>\n<projectDescription>\n<name>") + name
           + "</name>\n</projectDescription>\n";
}

const QByteArray malformed("<projectDescription>\n<name>x</name>\n");

} // namespace

// Checks when files are read by changing them on disk between calls: an access that sees the new
// contents has read the file just then, and one that does not is served from what was kept. Every
// test starts from the three good files init() writes.
class tst_EclipseProjectFiles : public QObject
{
    Q_OBJECT

private:
    // Returns the full path, or a null string if writing failed, so callers check the result with
    // isEmpty().
    QString write(const QString &relative, const QByteArray &contents);
    std::unique_ptr<QTemporaryDir> m_temp;
    // The order matters, since the files are read in this sequence. In it, a look-up of c has to
    // pass a and b first.
    const QStringList m_files{QStringLiteral("./a/.project"), QStringLiteral("./b/.project"),
                              QStringLiteral("./libs/c/.project")};

private Q_SLOTS:
    void init();
    void parsedWhenReached();
    void parsedOnce();
    void locations_data();
    void locations();
    void unreadableFilePassedOverByLookUp();
};

QString tst_EclipseProjectFiles::write(const QString &relative, const QByteArray &contents)
{
    const QString path = m_temp->filePath(relative);
    return writeFile(path, contents) ? path : QString();
}

void tst_EclipseProjectFiles::init()
{
    m_temp = std::make_unique<QTemporaryDir>();
    QVERIFY(!write(QStringLiteral("a/.project"), description("a")).isEmpty());
    QVERIFY(!write(QStringLiteral("b/.project"), description("b")).isEmpty());
    QVERIFY(!write(QStringLiteral("libs/c/.project"), description("c")).isEmpty());
}

void tst_EclipseProjectFiles::parsedWhenReached()
{
    // The object is created while all three files are still good, so the error expected below can
    // only come from reading b later.
    EclipseProjectFiles files(m_temp->path(), m_files);
    QCOMPARE(files.size(), 3);
    QCOMPARE(files.path(1), QStringLiteral("./b/.project"));
    QCOMPARE(files.document(0).documentElement().tagName(), QStringLiteral("projectDescription"));
    // b is read only now, so its new contents count.
    QVERIFY(!write(QStringLiteral("b/.project"), malformed).isEmpty());
    const QString message = thrownMessage([&] { files.document(1); });
    QVERIFY2(message.contains(QLatin1String(" line: 3 column: ")), qPrintable(message));
    // A name before the broken file needs nothing after it.
    QCOMPARE(files.location(QStringLiteral("a")), std::optional<QString>(QStringLiteral("a")));
}

void tst_EclipseProjectFiles::parsedOnce()
{
    EclipseProjectFiles files(m_temp->path(), m_files);
    // Has to come before the files are changed: this look-up is what loads a and b.
    QCOMPARE(files.location(QStringLiteral("c")), std::optional<QString>(QStringLiteral("libs/c")));
    // Every file up to c was read for the look-up: later changes go unseen.
    QVERIFY(QFile::remove(m_temp->filePath(QStringLiteral("a/.project"))));
    QVERIFY(!write(QStringLiteral("b/.project"), malformed).isEmpty());
    QCOMPARE(files.document(0).documentElement().tagName(), QStringLiteral("projectDescription"));
    QCOMPARE(files.document(1).documentElement().tagName(), QStringLiteral("projectDescription"));
    // The name is found although b is malformed on disk by now, so the look-up uses the kept
    // document too.
    QCOMPARE(files.location(QStringLiteral("b")), std::optional<QString>(QStringLiteral("b")));
}

void tst_EclipseProjectFiles::locations_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected"); // null: none
    const QStringList withRoot{QStringLiteral("./.project"), QStringLiteral("./a/.project")};
    QTest::newRow("nested") << m_files << "c" << "libs/c";
    QTest::newRow("unknown") << m_files << "d" << QString();
    QTest::newRow("empty name") << m_files << "" << QString();
    // The workspace's own project has an empty path as its location, which is a valid answer and
    // differs from "not found".
    QTest::newRow("workspace itself") << withRoot << "root" << "";
    // Two files carry the name a, and the first in the list wins. The next row swaps the order and
    // gets the other directory.
    QTest::newRow("first of two") << QStringList{QStringLiteral("./a/.project"), QStringLiteral("./dup/.project")}
                                  << "a" << "a";
    QTest::newRow("second of two") << QStringList{QStringLiteral("./dup/.project"), QStringLiteral("./a/.project")}
                                   << "a" << "dup";
}

void tst_EclipseProjectFiles::locations()
{
    QFETCH(QStringList, files);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    // Both extra files exist for every row, but only listed ones may be used: rows with m_files do
    // not see root or dup.
    QVERIFY(!write(QStringLiteral(".project"), description("root")).isEmpty());
    QVERIFY(!write(QStringLiteral("dup/.project"), description("a")).isEmpty());
    EclipseProjectFiles projectFiles(m_temp->path(), files);
    const std::optional<QString> location = projectFiles.location(name);
    // Checked before the value, because a null expectation means no location at all, while ""
    // means the workspace itself.
    QCOMPARE(location.has_value(), !expected.isNull());
    if (location)
        QCOMPARE(*location, expected);
}

void tst_EclipseProjectFiles::unreadableFilePassedOverByLookUp()
{
    // The list holds two bad entries before c, a malformed file and one that does not exist, so
    // the look-up has to get past both kinds.
    QVERIFY(!write(QStringLiteral("b/.project"), malformed).isEmpty());
    const QStringList files{QStringLiteral("./a/.project"), QStringLiteral("./b/.project"),
                            QStringLiteral("./missing/.project"), QStringLiteral("./libs/c/.project")};
    EclipseProjectFiles projectFiles(m_temp->path(), files);
    QCOMPARE(projectFiles.location(QStringLiteral("c")), std::optional<QString>(QStringLiteral("libs/c")));
    // The errors come when the importer reaches the files, with their own messages.
    QVERIFY(thrownMessage([&] { projectFiles.document(1); }).contains(QLatin1String(" line: ")));
    // The message names the path as it was listed, starting with "./", not the full path in the
    // temporary directory.
    QCOMPARE(thrownMessage([&] { projectFiles.document(2); }),
             QStringLiteral("Cannot open ./missing/.project for reading: No such file or directory"));
}

QTEST_APPLESS_MAIN(tst_EclipseProjectFiles)
#include "tst_eclipseprojectfiles.moc"
