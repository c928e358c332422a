// Taking linker options out of an imported command line.

#include "projectsystems/gcc/linkeroptionimport.h"

#include <QTest>

namespace {

// Records every call as "what=value".
class Recorder : public LinkerOptionReceiver
{
public:
    // Calls in the order they arrive. The tests compare the whole list, so a call too many, a
    // repeated one or a changed order fails as well.
    QStringList calls;
    void setLinkerScript(const QString &path) override { calls << QStringLiteral("script=") + path; }
    void setMapFile(const QString &path) override { calls << QStringLiteral("map=") + path; }
    void addSearchDirectory(const QString &directory) override { calls << QStringLiteral("search=") + directory; }
    void setTarget(const QString &target) override { calls << QStringLiteral("target=") + target; }
    void setMultiLibConfig(const QString &path) override { calls << QStringLiteral("multilib=") + path; }
    void setGccToolchain(const QString &path) override { calls << QStringLiteral("toolchain=") + path; }
};

} // namespace

// Feeds option lists to importLinkerOptions() and checks its three effects together: the changed
// list, the calls made on the receiver and the returned flag. unquotedOption(), which strips a
// pair of quotes, is tested on its own.
class tst_LinkerOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void import_data();
    void import();
    void unquoted_data();
    void unquoted();
};

// An option that is taken is replaced by an empty string and not removed, so the other entries
// keep their positions. The result is true once a script, map file or search directory option was
// taken, even one without a value, and false if only target, multi-lib or tool chain options were.
void tst_LinkerOptions::import_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<bool>("result");

    QTest::newRow("map, library, script")
        << QStringList{"-Wl,-Map=out.map", "-lm", "-T", "link.ld"} << QStringList{"", "-lm", "", ""}
        << QStringList{"map=out.map", "script=link.ld"} << true;
    // Empty entries between -T and its value are skipped and stay empty, so link.ld is still found
    // as the script.
    QTest::newRow("-T, empty, script")
        << QStringList{"-T", "", "link.ld", "-lc"} << QStringList{"", "", "", "-lc"}
        << QStringList{"script=link.ld"} << true;
    // An option at the end has no value to report: it is blanked and sets the result, but makes no
    // call.
    QTest::newRow("trailing -T") << QStringList{"-lc", "-T"} << QStringList{"-lc", ""} << QStringList{} << true;
    QTest::newRow("trailing -L") << QStringList{"-L"} << QStringList{""} << QStringList{} << true;
    QTest::newRow("-T, empty, end") << QStringList{"-T", ""} << QStringList{"", ""} << QStringList{} << true;
    // Covers the value in the next entry and the value joined to the option. Each one is reported,
    // in order.
    QTest::newRow("two -L")
        << QStringList{"-L", "lib one", "-Lsecond"} << QStringList{"", "", ""}
        << QStringList{"search=lib one", "search=second"} << true;
    // Script paths are passed on with their quotes, while the multi-lib path further down arrives
    // without them.
    QTest::newRow("quoted script")
        << QStringList{"-T", "\"my link.ld\""} << QStringList{"", ""} << QStringList{"script=\"my link.ld\""} << true;
    QTest::newRow("only a leading quote")
        << QStringList{"-T\"link.ld"} << QStringList{""} << QStringList{"script=\"link.ld"} << true;
    // GNU ld reads -Tbss= as the address of a section, but here whatever follows -T is the
    // script's name.
    QTest::newRow("-Tbss=0x100 is a script name")
        << QStringList{"-Tbss=0x100"} << QStringList{""} << QStringList{"script=bss=0x100"} << true;
    QTest::newRow("-Wl,--script=") << QStringList{"-Wl,--script=a.ld"} << QStringList{""}
                                   << QStringList{"script=a.ld"} << true;
    QTest::newRow("-Wl,-Map,") << QStringList{"-Wl,-Map,b.map"} << QStringList{""} << QStringList{"map=b.map"}
                               << true;
    // Both entries of the pair are blanked. Leaving -Xlinker behind would make it swallow the next
    // option, here -g.
    QTest::newRow("-Xlinker --script=")
        << QStringList{"-Xlinker", "--script=c.ld", "-g"} << QStringList{"", "", "-g"} << QStringList{"script=c.ld"}
        << true;
    QTest::newRow("-Xlinker -Map=") << QStringList{"-Xlinker", "-Map=\"d.map\""} << QStringList{"", ""}
                                    << QStringList{"map=\"d.map\""} << true;
    // The entry after --gc-sections is looked at next, so -Lx is taken; the
    // entry after -Xlinker is not looked at on its own.
    QTest::newRow("-Xlinker other")
        << QStringList{"-Xlinker", "--gc-sections", "-Lx"} << QStringList{"-Xlinker", "--gc-sections", ""}
        << QStringList{"search=x"} << true;
    // By itself -Tfoo would be taken as a script. After -Xlinker it is left in place, and so is
    // -Xlinker.
    QTest::newRow("-Xlinker -T is not looked at")
        << QStringList{"-Xlinker", "-Tfoo"} << QStringList{"-Xlinker", "-Tfoo"} << QStringList{} << false;
    QTest::newRow("trailing -Xlinker") << QStringList{"-Xlinker"} << QStringList{"-Xlinker"} << QStringList{}
                                       << false;
    QTest::newRow("target alone")
        << QStringList{"--target=arm-none-eabi"} << QStringList{""} << QStringList{"target=arm-none-eabi"} << false;
    QTest::newRow("target is not unquoted")
        << QStringList{"--target=\"t\""} << QStringList{""} << QStringList{"target=\"t\""} << false;
    // Two options are taken and the result is still false, because neither is a script, map file
    // or search directory.
    QTest::newRow("multi-lib and tool chain")
        << QStringList{"--multi-lib-config=\"m.yaml\"", "--gcc-toolchain=/opt/gcc", "-nostdlib"}
        << QStringList{"", "", "-nostdlib"} << QStringList{"multilib=m.yaml", "toolchain=/opt/gcc"} << false;
    QTest::newRow("case matters") << QStringList{"-t", "-l", "-wl,-Map=x"} << QStringList{"-t", "-l", "-wl,-Map=x"}
                                  << QStringList{} << false;
    QTest::newRow("empty list") << QStringList{} << QStringList{} << QStringList{} << false;
    // A nameless script or map file is blanked but switches nothing on.
    QTest::newRow("nameless script") << QStringList{"-Wl,--script=", "-T", "", "\"\""}
                                     << QStringList{"", "", "", ""} << QStringList{} << true;
    QTest::newRow("nameless map") << QStringList{"-Wl,-Map="} << QStringList{""} << QStringList{} << true;
}

void tst_LinkerOptions::import()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, after);
    QFETCH(QStringList, calls);
    QFETCH(bool, result);

    Recorder recorder;
    // Must run before the other comparisons: the call changes the options in place and fills the
    // recorder.
    QCOMPARE(importLinkerOptions(options, recorder), result);
    QCOMPARE(options, after);
    QCOMPARE(recorder.calls, calls);
}

// Quotes go only as a pair, one at each end. A single quote character is both first and last but
// is no pair, so it stays, while two quotes give an empty string.
void tst_LinkerOptions::unquoted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "a b" << "a b";
    QTest::newRow("quoted") << "\"a b\"" << "a b";
    QTest::newRow("leading only") << "\"a" << "\"a";
    QTest::newRow("trailing only") << "a\"" << "a\"";
    QTest::newRow("two quotes") << "\"\"" << "";
    QTest::newRow("one quote") << "\"" << "\"";
    QTest::newRow("empty") << "" << "";
}

void tst_LinkerOptions::unquoted()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(unquotedOption(text), expected);
}

// Strings are all this test handles, so it runs without an application object.
QTEST_APPLESS_MAIN(tst_LinkerOptions)

#include "tst_linkeroptions.moc"
