// The "Debug Search Paths" dialog: its four parts with their titles, the
// lists read back without blank lines, the file map and the option; and
// the value rows of the debug tool tips.

#include "debugger/expressions/debugvalue.h"
#include "debugwindows/debugsearchpathdialog.h"
#include "debugwindows/valuetooltips.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "widgets/inputs/pathlistedit.h"
#include "widgets/inputs/pathmapedit.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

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
        QStringList labels;
        for (const QLabel *label : dialog.findChildren<QLabel *>())
            labels.append(label->text());
        QVERIFY(labels.contains(QStringLiteral("Project Session File &Map:")));
        QCOMPARE(dialog.matchingRootsBox()->text(), QStringLiteral("Use matching root directories"));
        QVERIFY(dialog.matchingRootsBox()->isChecked());
        QCOMPARE(dialog.globalSearchPath(), QStringList{QStringLiteral("/g")});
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

    void valueTooltipRows_data()
    {
        QTest::addColumn<QStringList>("formats");
        QTest::addColumn<bool>("any");
        QTest::addColumn<QString>("rows");
        const QString row = QStringLiteral("<tr><td align=\"right\"><b>%1</b></td><td>%2</td></tr>");
        QTest::newRow("none") << QStringList() << false << "";
        QTest::newRow("decimal and octal") << QStringList{"Decimal", "Octal"} << true
                                           << row.arg("Decimal:&nbsp;", "65") + row.arg("Octal:&nbsp;", "000000000101");
        QTest::newRow("unsigned") << QStringList{"Unsigned Decimal"} << true << row.arg("Unsigned:&nbsp;", "65");
    }
    void valueTooltipRows()
    {
        QFETCH(QStringList, formats);
        QTemporaryDir directory;
        auto settings = std::make_unique<EnvironmentSettings>(false, directory.filePath(QStringLiteral("shared")),
                                                              directory.filePath(QStringLiteral("version")),
                                                              QStringList{QStringLiteral("UTF-8")});
        for (const QString &format : std::as_const(formats)) {
            EnvironmentPropertyValue *value =
                settings->setting(QStringLiteral("Environment/Debugger/Extended Tooltip Display Mode/") + format);
            QVERIFY(value);
            value->setPropertyValue(QStringLiteral("Yes"));
        }
        QTEST(ValueTooltips::anyTooltipFormatEnabled(), "any");
        QTEST(ValueTooltips::valueTooltipHtml(DebugValue(qint64(65), 4)), "rows");
        QCOMPARE(ValueTooltips::defaultDisplayRadix(), 10);
    }
};

QTEST_MAIN(TestDebugSearchPathDialog)
#include "tst_debugsearchpathdialog.moc"
