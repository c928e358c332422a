// The editor's document library stays headless: this test process links it
// (and the document's load and save tests run in it), so a GUI module it
// pulled in would be loaded here.

#include "tests/headlesscheck.h"

#include <QTest>

class DocumentHeadlessTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noGuiModuleLoaded() { headlesscheck::noGuiModuleLoaded(); }
    void noGuiModuleInTheBuild()
    {
        headlesscheck::noGuiModuleInTheBuild(QStringLiteral("editor/document"), QStringLiteral("editordocument"));
    }
    void noGuiHeaderIncluded() { headlesscheck::noGuiHeaderIncluded(QStringLiteral("editor/document")); }
};

QTEST_GUILESS_MAIN(DocumentHeadlessTest)
#include "tst_headless.moc"
