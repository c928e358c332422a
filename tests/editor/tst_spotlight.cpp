// The studio-wide search among the open editors: an editor whose file name
// holds the searched text, in any case, adds itself to the results under
// "Open Editors"; folders of its path and untitled documents never match.

#include "editor/core/codeedit.h"
#include "help/historymanager.h"

#include "tests/codeeditinspector.h"
#include "tests/guitest.h"

#include <QTest>

class SpotlightTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fileNameMatches_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        QTest::newRow("part of the name") << "/work/src/MainLoop.c" << "loop" << true;
        QTest::newRow("other case") << "/work/src/main.c" << "MAIN.C" << true;
        QTest::newRow("only a folder holds it") << "/work/src/main.c" << "src" << false;
        QTest::newRow("no match") << "/work/src/main.c" << "uart" << false;
        QTest::newRow("untitled document") << "" << "" << false;
    }
    void fileNameMatches()
    {
        QFETCH(QString, path);
        QFETCH(QString, text);
        QFETCH(bool, found);
        CodeEdit editor;
        inspect(editor).document().setPath(Path(path));
        HistoryManager results(QString(), 0);
        editor.spotlightFind(text, &results);
        const QList<Bookmark> matches = results.items({}, 10);
        QCOMPARE(matches.size(), found ? 1 : 0);
        if (!found)
            return;
        const Bookmark &match = matches.front();
        QCOMPARE(match.url(), Path(path).toString());
        QCOMPARE(match.title(), Path(path).toString());
        QCOMPARE(match.line(), -1);
        QCOMPARE(match.severity(), 1);
        QCOMPARE(match.channel(), QStringLiteral("Open Editors"));
    }
};

TESSARY_GUI_TEST_MAIN(SpotlightTest)
#include "tst_spotlight.moc"
