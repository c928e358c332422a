// The host debugger is built and tested before any window exists: its
// library links no GUI module and none of its sources includes a header of
// one. This test process links the library, so a GUI module it pulled in
// would be loaded here.

#include "tests/headlesscheck.h"

#include <QTest>

class TestHeadless : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noGuiModuleLoaded() { headlesscheck::noGuiModuleLoaded(); }
    void noGuiModuleInTheBuild()
    {
        headlesscheck::noGuiModuleInTheBuild(QStringLiteral("debugger/host"), QStringLiteral("hostdebugger"));
    }
    void noGuiHeaderIncluded() { headlesscheck::noGuiHeaderIncluded(QStringLiteral("debugger/host")); }
};

QTEST_GUILESS_MAIN(TestHeadless)
#include "tst_headless.moc"
