// The "Debug Search Paths" dialog: its four parts with their titles, the
// lists read back without blank lines, the file map and the option.

#include "debugwindows/debugsearchpathdialog.h"
#include "widgets/inputs/pathlistedit.h"
#include "widgets/inputs/pathmapedit.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

// Builds one dialog from known paths, a file map and a set option, and checks that its parts show
// and give back what went in. The same dialog is then edited through its inner widgets and read
// again, so the later checks replace the state that the earlier ones rely on and must stay after
// them.
class TestDebugSearchPathDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void partsAndValues()
    {
        DebugSearchFileMap map;
        map.addMapping(Path(QStringLiteral("/b/a.c")), Path(QStringLiteral("/l/a.c")), false);
        DebugSearchPathDialog dialog({QStringLiteral("/g")}, {QStringLiteral("/s1"), QStringLiteral("/s2")}, map,
                                     true);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Debug Search Paths"));
        QCOMPARE(dialog.globalEditor()->labelText(), QStringLiteral("&Global Search Path:"));
        QCOMPARE(dialog.sessionEditor()->labelText(), QStringLiteral("Project &Session Search Path:"));
        // The path lists report their titles through labelText(); the map's title is searched
        // among the dialog's labels instead, so its position among them does not matter.
        QStringList labels;
        for (const QLabel *label : dialog.findChildren<QLabel *>())
            labels.append(label->text());
        QVERIFY(labels.contains(QStringLiteral("Project Session File &Map:")));
        QCOMPARE(dialog.matchingRootsBox()->text(), QStringLiteral("Use matching root directories"));
        QVERIFY(dialog.matchingRootsBox()->isChecked());
        QCOMPARE(dialog.globalSearchPath(), QStringList{QStringLiteral("/g")});
        // The extra parentheses are needed because braces do not keep a comma from splitting a
        // macro's arguments; the one-path list above has no comma and does without.
        QCOMPARE(dialog.sessionSearchPath(), (QStringList{QStringLiteral("/s1"), QStringLiteral("/s2")}));
        QCOMPARE(dialog.fileMap().fileMap(), map.fileMap());

        // Blank lines are dropped; an empty editor gives an empty list.
        dialog.globalEditor()->editor()->setPlainText(QStringLiteral("/x\n\n/y\n"));
        dialog.sessionEditor()->editor()->setPlainText(QString());
        dialog.matchingRootsBox()->setChecked(false);
        QCOMPARE(dialog.globalSearchPath(), (QStringList{QStringLiteral("/x"), QStringLiteral("/y")}));
        QVERIFY(dialog.sessionSearchPath().isEmpty());
        QVERIFY(!dialog.useMatchingRootDirectories());
    }
};

QTEST_MAIN(TestDebugSearchPathDialog)
#include "tst_debugsearchpathdialog.moc"
