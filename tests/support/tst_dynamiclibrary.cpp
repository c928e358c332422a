#include "support/dynamiclibrary.h"

#include "support/installation.h"

#include <QTest>
#include <QTemporaryDir>

#include <dlfcn.h>

namespace {

// The file of the C maths library this program would load.
QString mathLibraryFile()
{
    void *library = dlopen("libm.so.6", RTLD_LAZY);
    if (!library)
        return QString();
    Dl_info info{};
    const bool found = dladdr(dlsym(library, "cos"), &info) != 0 && info.dli_fname;
    const QString file = found ? QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalFilePath() : QString();
    dlclose(library);
    return file;
}

} // namespace

class TestDynamicLibrary : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void loadFindAndClose();
    void failureIsReported();
    void relativeNamesResolveInInstallationBin();
};

void TestDynamicLibrary::loadFindAndClose()
{
    LibraryHandle library = openLibrary(QStringLiteral("libm.so.6"));
    QVERIFY2(library, qPrintable(libraryError()));
    using Cosine = double (*)(double);
    const auto cosine = reinterpret_cast<Cosine>(librarySymbol(library, "cos"));
    QVERIFY(cosine);
    QCOMPARE(cosine(0.0), 1.0);
    QVERIFY(!librarySymbol(library, "no_such_symbol_here"));
    QVERIFY(libraryError().contains(QLatin1String("no_such_symbol_here")));
    QCOMPARE(closeLibrary(library), 0);
}

void TestDynamicLibrary::failureIsReported()
{
    const QString before = QDir::currentPath();
    QVERIFY(!openLibrary(QStringLiteral("/no/such/library.so")));
    QVERIFY(libraryError().contains(QLatin1String("/no/such/library.so")));
    QCOMPARE(QDir::currentPath(), before);
    QVERIFY(!librarySymbol(nullptr, "cos"));
}

void TestDynamicLibrary::relativeNamesResolveInInstallationBin()
{
    const QString math = mathLibraryFile();
    if (math.isEmpty())
        QSKIP("the maths library cannot be located");
    QTemporaryDir tree;
    QVERIFY(QDir().mkpath(tree.filePath(QStringLiteral("inst/bin"))));
    QVERIFY(QFile::copy(math, tree.filePath(QStringLiteral("inst/bin/libcompanion.so"))));
    setInstallDirectory(tree.filePath(QStringLiteral("inst/bin/tool")), 1);
    const QString before = QDir::currentPath();
    LibraryHandle library = openLibrary(QStringLiteral("./libcompanion.so"));
    QVERIFY2(library, qPrintable(libraryError()));
    QCOMPARE(QDir::currentPath(), before);
    QVERIFY(librarySymbol(library, "sin"));
    QCOMPARE(closeLibrary(library), 0);
    setInstallDirectory(QString(), 1);
}

QTEST_GUILESS_MAIN(TestDynamicLibrary)
#include "tst_dynamiclibrary.moc"
