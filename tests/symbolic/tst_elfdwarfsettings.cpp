// The five settings of the ELF/DWARF variant: found by key after
// construction, and made even when the GUI string table lacks a key's page
// (the definition warns).

#include "project/stringprovider.h"
#include "settings/environment/elfdwarflumoraenvironmentsettings.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "support/diagnosticlog.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Pages for the ELF/DWARF keys, except the one named.
class ElfStrings : public StringProvider
{
public:
    // The setting's key without the ".page" suffix. Left unset, it matches none of the keys, and
    // all of them get the page "ELF".
    QString withoutPage;
    QString string(const QString &key) const override
    {
        // Questions for other strings, and for other parts of an ELF/DWARF key than its page, get
        // a null string.
        if (!key.startsWith(QLatin1String("ElfDwarf/")) || !key.endsWith(QLatin1String(".page")))
            return QString();
        return key == withoutPage + QLatin1String(".page") ? QString() : QStringLiteral("ELF");
    }
};

} // namespace

class TestElfDwarfSettings : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Taken by init() and put back by cleanup(), so the changed HOME does not leak from one test
    // into the next.
    QByteArray m_oldHome;

    // Builds a fresh object on each call, with both directories below m_dir, so it works only
    // between init() and cleanup(). The tests install their string provider before they call it.
    std::unique_ptr<ElfDwarfLumoraEnvironmentSettings> make() const
    {
        return std::make_unique<ElfDwarfLumoraEnvironmentSettings>(false, m_dir->filePath("root"),
                                                                   m_dir->filePath("root/v1"),
                                                                   QStringList{"UTF-8"});
    }

private Q_SLOTS:
    // Runs before each data row, so every row starts with an empty directory and a HOME inside it,
    // away from the user's own files.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(m_dir->filePath("home")));
    }

    void cleanup()
    {
        // The provider is a local variable of the test and is gone by now; the global pointer to
        // it has to be cleared before anyone asks for a string again.
        StringProvider::setInstance(nullptr);
        // Has to come before m_dir.reset(), since keyWithoutPage() puts its log file into that
        // directory.
        resetLog();
        qputenv("HOME", m_oldHome);
        m_dir.reset();
    }

    void keys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("type");
        // An index into the byAccessor array of keys(); the numbers here and the order there have
        // to be changed together.
        QTest::addColumn<int>("accessor");
        QTest::newRow("executables") << "ElfDwarf/Environment/Executable File Extensions"
                                     << int(PropertyClass::StringList) << 0;
        QTest::newRow("archives") << "ElfDwarf/Environment/Archive File Extensions" << int(PropertyClass::StringList)
                                  << 1;
        QTest::newRow("objects") << "ElfDwarf/Environment/Object File Extensions" << int(PropertyClass::StringList)
                                 << 2;
        QTest::newRow("header") << "ElfDwarf/Environment/Show ELF Header" << int(PropertyClass::Boolean) << 3;
        QTest::newRow("objdump") << "ElfDwarf/Environment/Use Objdump For Disassembly" << int(PropertyClass::Boolean)
                                 << 4;
    }

    // Each key is found, registered with its page, of its type.
    void keys()
    {
        QFETCH(QString, key);
        QFETCH(int, type);
        QFETCH(int, accessor);
        ElfStrings strings;
        StringProvider::setInstance(&strings);
        const auto settings = make();
        EnvironmentPropertyValue *value = settings->setting(key);
        QVERIFY2(value, qPrintable(key));
        // Compares pointers: both look-ups have to return the same object, not merely equal
        // values.
        QCOMPARE(settings->propertyValue(key), value);
        QCOMPARE(value->propertyClass()->type(), type);
        QCOMPARE(value->propertyClass()->page(), QStringLiteral("ELF"));
        QCOMPARE(value->propertyClass()->order(), 0);
        // Same order as the accessor column: 0 executables, 1 archives, 2 objects, 3 header, 4
        // objdump.
        EnvironmentPropertyValue *const byAccessor[] = {
            settings->executableFileExtensions(), settings->archiveFileExtensions(), settings->objectFileExtensions(),
            settings->showElfHeader(), settings->useObjdumpForDisassembly()};
        QCOMPARE(byAccessor[accessor], value);
        // Guards the dereference in the next check, as QVERIFY leaves the function on a null
        // pointer.
        QVERIFY(settings->pageValues("ELF"));
        QCOMPARE(settings->pageValues("ELF")->size(), 5);
    }

    // Without its ".page" string the setting is still made; the definition warns.
    void keyWithoutPage()
    {
        const QString key = QStringLiteral("ElfDwarf/Environment/Show ELF Header");
        const QString log = m_dir->filePath("log");
        // The log is reset and directed to the file before make(), because the warning is written
        // while the settings are made.
        resetLog();
        setLogFile(QFile::encodeName(log).constData());
        setLogMask(0x13);
        ElfStrings strings;
        strings.withoutPage = key;
        StringProvider::setInstance(&strings);
        const auto settings = make();
        QVERIFY(settings->setting(key));
        QCOMPARE(settings->showElfHeader(), settings->setting(key));
        QVERIFY(settings->setting(key)->propertyClass()->page().isEmpty());
        // Five settings less the one without a page leaves four under "ELF".
        QCOMPARE(settings->pageValues("ELF")->size(), 4);
        // Without the flush, lines still held in a buffer could be absent from the file that is
        // read next.
        logFlush();
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // On failure only the last 2000 characters of the log are printed, to keep the report
        // readable.
        QVERIFY2(text.contains("GUIBuilder message " + key + ".page not found"), qPrintable(text.right(2000)));
        // The other four keys have pages: no warning names them.
        QVERIFY(!text.contains("Use Objdump For Disassembly.page"));
    }
};

QTEST_GUILESS_MAIN(TestElfDwarfSettings)
#include "tst_elfdwarfsettings.moc"
