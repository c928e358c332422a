#include "support/dynamiclibrary.h"

#include "support/installation.h"
#include "support/libraryneeds.h"

#include <QTest>
#include <QTemporaryDir>

#include <atomic>
#include <climits>
#include <dlfcn.h>
#include <thread>
#include <unistd.h>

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

QString currentDirectory()
{
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? QString::fromLocal8Bit(buffer) : QString();
}

// Watches the current directory from another thread for as long as it
// lives: whether it was ever seen other than it was at the start.
class DirectoryWatch
{
public:
    DirectoryWatch() : m_start(currentDirectory()), m_thread([this] { watch(); }) {}
    ~DirectoryWatch() { stop(); }
    // Stops watching; whether the directory stayed as it was.
    bool stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        return !m_changed;
    }

private:
    void watch()
    {
        while (!m_stop) {
            if (currentDirectory() != m_start)
                m_changed = true;
        }
    }
    const QString m_start;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_changed{false};
    std::thread m_thread;
};

// An installation tree with the plug-in and its companion in bin.
struct PluginInstallation
{
    QTemporaryDir tree;
    QString bin() const { return tree.filePath(QStringLiteral("inst/bin")); }
    bool make()
    {
        return QDir().mkpath(bin())
               && QFile::copy(QStringLiteral(TESTPLUGIN_FILE), bin() + QStringLiteral("/libtestplugin.so"))
               && QFile::copy(QStringLiteral(TESTCOMPANION_FILE), bin() + QStringLiteral("/libtestcompanion.so"));
    }
};

bool companionLoaded()
{
    void *library = dlopen("libtestcompanion.so", RTLD_LAZY | RTLD_NOLOAD);
    if (library)
        dlclose(library);
    return library != nullptr;
}

} // namespace

class TestDynamicLibrary : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void loadFindAndClose();
    void failureIsReported();
    void relativeNamesResolveInInstallationBin();
    void companionNeedsTheInstallation();
    void companionInBinIsFound_data();
    void companionInBinIsFound();
    void needsOfDamagedFiles();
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

// The fixture means something: without an installation to look in, the
// plug-in's companion is found nowhere (the plug-in has no run path).
void TestDynamicLibrary::companionNeedsTheInstallation()
{
    PluginInstallation installation;
    QVERIFY(installation.make());
    QCOMPARE(libraryNeeds(installation.bin() + QStringLiteral("/libtestplugin.so")).contains("libtestcompanion.so"),
             true);
    setInstallDirectory(QString(), 1);
    QVERIFY(!openLibrary(installation.bin() + QStringLiteral("/libtestplugin.so")));
    QVERIFY2(libraryError().contains(QLatin1String("libtestcompanion.so")), qPrintable(libraryError()));
    QVERIFY(!companionLoaded());
}

// A plug-in of the installation loads with the companion beside it in bin,
// named by absolute or bin-relative path, and no thread ever sees the
// current directory change: not a watcher during the load, nor the
// plug-in's own constructor.
void TestDynamicLibrary::companionInBinIsFound_data()
{
    QTest::addColumn<bool>("relative");
    QTest::newRow("absolute path") << false;
    QTest::newRow("path relative to bin") << true;
}

void TestDynamicLibrary::companionInBinIsFound()
{
    QFETCH(bool, relative);
    PluginInstallation installation;
    QVERIFY(installation.make());
    setInstallDirectory(installation.bin() + QStringLiteral("/tool"), 1);
    const QString before = currentDirectory();
    QVERIFY(before != installation.bin());
    DirectoryWatch watch;
    LibraryHandle library = openLibrary(relative ? QStringLiteral("./libtestplugin.so")
                                                 : installation.bin() + QStringLiteral("/libtestplugin.so"));
    const bool unchanged = watch.stop();
    setInstallDirectory(QString(), 1);
    QVERIFY2(library, qPrintable(libraryError()));
    QVERIFY(unchanged);
    QCOMPARE(currentDirectory(), before);
    using Text = const char *(*)();
    using Number = int (*)();
    const auto directoryAtLoad = reinterpret_cast<Text>(librarySymbol(library, "testPluginDirectoryAtLoad"));
    const auto value = reinterpret_cast<Number>(librarySymbol(library, "testPluginValue"));
    QVERIFY(directoryAtLoad && value);
    QCOMPARE(QString::fromLocal8Bit(directoryAtLoad()), before);
    QCOMPARE(value(), 42);
    QVERIFY(companionLoaded());
    // The companion was held only for the load: it goes with the plug-in.
    QCOMPARE(closeLibrary(library), 0);
    QVERIFY(!companionLoaded());
}

// The needs of a damaged library: cut at every length through its headers
// and beyond, or with its program headers overwritten, the reader answers
// (empty or the names it could check) and reads nothing outside the file.
void TestDynamicLibrary::needsOfDamagedFiles()
{
    QFile plugin(QStringLiteral(TESTPLUGIN_FILE));
    QVERIFY(plugin.open(QIODevice::ReadOnly));
    const QByteArray whole = plugin.readAll();
    QTemporaryDir directory;
    const QString cut = directory.filePath(QStringLiteral("cut.so"));
    const auto writeCut = [&cut](const QByteArray &bytes) {
        QFile file(cut);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    };
    QVERIFY(libraryNeeds(QStringLiteral(TESTPLUGIN_FILE)).contains("libtestcompanion.so"));
    for (qsizetype length = 0; length < whole.size(); length += length < 1024 ? 1 : 211) {
        QVERIFY(writeCut(whole.left(length)));
        const QByteArrayList needs = libraryNeeds(cut);
        for (const QByteArray &name : needs)
            QVERIFY(!name.isEmpty());
    }
    // Every program header's offsets pointing far beyond the end.
    QByteArray bent = whole;
    for (qsizetype at = 64; at < std::min<qsizetype>(bent.size(), 64 + 56 * 12); ++at)
        bent[at] = char(0xFF);
    QVERIFY(writeCut(bent));
    QVERIFY(libraryNeeds(cut).isEmpty());
    QVERIFY(writeCut("not a library at all\n"));
    QVERIFY(libraryNeeds(cut).isEmpty());
    QVERIFY(libraryNeeds(directory.filePath(QStringLiteral("missing.so"))).isEmpty());
}

QTEST_GUILESS_MAIN(TestDynamicLibrary)
#include "tst_dynamiclibrary.moc"
