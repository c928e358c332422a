// The object-file views a window hands out over its ELF file cache: one
// counted view for each file and debug-information choice, a fresh view
// after the file changes (the old one kept for its holders), nothing for
// files that are not ELF or cannot be read, all released when cleared.

#include "debugger/symbolic/elfdwarffile.h"
#include "debugger/symbolic/elfdwarffiles.h"
#include "debugger/symbolic/elfobjectfileviews.h"
#include "objectfile/objectfileinterface.h"
#include "tests/testrequire.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Compiles the source into `output` with the host gcc; its time moved
// `secondsLater` into the future, so that a rebuild is seen as a change.
bool compileObject(const QString &gcc, const QString &directory, const QByteArray &source, const QString &output,
                   int secondsLater)
{
    QFile file(directory + QStringLiteral("/v.c"));
    if (!file.open(QIODevice::WriteOnly) || file.write(source) != source.size())
        return false;
    file.close();
    QProcess compiler;
    compiler.setWorkingDirectory(directory);
    compiler.start(gcc, {QStringLiteral("-g"), QStringLiteral("-c"), QStringLiteral("v.c"), QStringLiteral("-o"), output});
    if (!compiler.waitForFinished(60000) || compiler.exitCode() != 0)
        return false;
    QFile object(directory + QLatin1Char('/') + output);
    return object.open(QIODevice::ReadWrite)
           && object.setFileTime(QDateTime::currentDateTime().addSecs(secondsLater), QFileDevice::FileModificationTime);
}

} // namespace

class TestObjectFileViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void countedSharedAndRenewed()
    {
        const QString gcc = testrequire::requireProgram(QStringLiteral("gcc"), QStringLiteral("gcc"));
        if (gcc.isEmpty())
            return;
        QTemporaryDir directory;
        QVERIFY(compileObject(gcc, directory.path(), "int first(void) { return 1; }\n", "v.o", 0));
        const Path path(directory.filePath(QStringLiteral("v.o")));
        ElfDwarfFiles files;
        ElfObjectFileViews views(files);

        // The same file and choice twice: one view, two uses.
        ObjectFileInterface *view = views.open(path, false, {});
        QVERIFY(view);
        QVERIFY(view->findSymbol(QStringLiteral("first")));
        QCOMPARE(views.open(path, false, {}), view);
        QCOMPARE(views.useCount(view), 2);
        // The other choice is a view of its own.
        ObjectFileInterface *plain = views.open(path, true, {});
        QVERIFY(plain && plain != view);
        views.close(plain);
        QCOMPARE(views.useCount(plain), 0);
        views.close(view);
        QCOMPARE(views.useCount(view), 1);

        // Rebuilt: the next request gets a new view of the new code; the
        // old view lives on for its holder and goes with its last close.
        QVERIFY(compileObject(gcc, directory.path(), "int second(void) { return 2; }\n", "v.o", 5));
        ObjectFileInterface *renewed = views.open(path, false, {});
        QVERIFY(renewed && renewed != view);
        QVERIFY(renewed->findSymbol(QStringLiteral("second")));
        QCOMPARE(views.useCount(view), 1);
        QVERIFY(view->findSymbol(QStringLiteral("first")));
        QCOMPARE(views.open(path, false, {}), renewed);
        views.close(view);
        QCOMPARE(views.useCount(view), 0);
        QCOMPARE(views.useCount(renewed), 2);

        // A view this object never made is ignored.
        views.close(nullptr);
        views.clear();
        QCOMPARE(views.useCount(renewed), 0);
    }

    void nothingForOtherFiles_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("not ELF") << QByteArray("int main() {}\n");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("cut after its magic") << QByteArray("\x7F" "ELF\x02\x01", 6);
    }
    void nothingForOtherFiles()
    {
        QFETCH(QByteArray, contents);
        QTemporaryDir directory;
        QFile file(directory.filePath(QStringLiteral("x.o")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
        file.close();
        ElfDwarfFiles files;
        ElfObjectFileViews views(files);
        QVERIFY(!views.open(Path(file.fileName()), false, {}));
        QVERIFY(!views.open(Path(directory.filePath(QStringLiteral("missing.o"))), false, {}));
    }
};

QTEST_GUILESS_MAIN(TestObjectFileViews)
#include "tst_objectfileviews.moc"
