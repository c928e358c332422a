// The macros dialog: its header and views with and without an element, the
// three texts, the global macros stored as typed (read back from the saved
// settings file), Cancel and Escape storing nothing, and its default size.

#include "properties/macrodialog.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "settings/macros/macrotable.h"
#include "tests/guitest.h"
#include "tests/properties/propertytest.h"
#include "widgets/controls/studioframe.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>

namespace {

// The dialog receives no settings argument, so the tests reach its stored text through this key.
const QString globalMacrosKey = QStringLiteral("Environment/Macros/Global Macros");
const QString common = QStringLiteral("Common");

// Environment settings in a directory that outlives them, so a second set
// reads what the first one saved.
class SavedSettings
{
public:
    // Goes through reopen() so that the first set and later ones are built in the same way from
    // the same paths.
    SavedSettings() { reopen(); }

    void reopen()
    {
        // Assignment alone would construct the new set while the old one still exists; the reset
        // makes sure the two are never alive together.
        m_settings.reset();
        m_settings = std::make_unique<EnvironmentSettings>(false, m_directory.filePath(QStringLiteral("shared")),
                                                           m_directory.filePath(QStringLiteral("version")),
                                                           QStringList{QStringLiteral("UTF-8")});
    }
    EnvironmentPropertyValue *globalMacros() const { return m_settings->setting(globalMacrosKey); }
    bool save() const { return m_settings->saveSettings(); }

private:
    // Declared before m_settings and so destroyed after it: the directory is still there while the
    // settings are torn down.
    QTemporaryDir m_directory;
    std::unique_ptr<EnvironmentSettings> m_settings;
};

// Takes a label found anywhere below the header frame. Without one the result is an empty string,
// so the comparison fails instead of following a null pointer.
QString headerText(MacroDialog &dialog)
{
    const QLabel *label = dialog.headerFrame()->findChild<QLabel *>();
    return label ? label->text() : QString();
}

} // namespace

// Keeps no fields. Each test creates its SavedSettings before its dialogs, so the dialogs are
// destroyed first and the settings they use outlive them.
class TestMacroDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void headersAndViews()
    {
        SavedSettings settings;
        propertytest::CorpusSolution corpus;
        QVERIFY2(corpus.failure().isEmpty(), qPrintable(corpus.failure()));
        MacroTable table;
        // The name ends in a blank, yet "Zed=z" is expected below, so the name has to be trimmed
        // on the way. Zed is also added before Alpha, so insertion order cannot pass for sorted
        // order.
        table.setSystemMacro(QStringLiteral("Zed "), QStringLiteral("z"));
        table.setSystemMacro(QStringLiteral("Alpha"), QStringLiteral("a"));

        MacroDialog withElement(nullptr, corpus.system(), corpus.project(), common, &table);
        QCOMPARE(headerText(withElement), QStringLiteral("Build, Global and System macros"));
        QCOMPARE(withElement.windowTitle(), QStringLiteral("Macros"));
        QVERIFY(withElement.buildMacrosView());
        QVERIFY(withElement.buildMacrosView()->isReadOnly());
        // Called on the spot, which lets the collected list be const.
        const QStringList labels = [&withElement] {
            QStringList texts;
            for (const QLabel *label : withElement.mainFrame()->findChildren<QLabel *>())
                texts.append(label->text());
            return texts;
        }();
        QVERIFY(labels.contains(QStringLiteral("Build macros for ") + corpus.project()->displayName() + u':'));
        // The same map the view should show, asked from the project system directly; its first
        // entry must be the first line of the view.
        const MacroMap build = corpus.system()->buildMacros(corpus.project(), common);
        QVERIFY(!build.isEmpty());
        const QStringList buildLines = withElement.buildMacrosView()->toPlainText().split(u'\n');
        QCOMPARE(buildLines.first(), build.firstKey() + u'=' + build.first());
        QCOMPARE(buildLines.last(), QString()); // every line ends with a line feed
        const QStringList systemLines = withElement.systemMacrosView()->toPlainText().split(u'\n');
        QVERIFY(systemLines.contains(QStringLiteral("Alpha=a")));
        QVERIFY(systemLines.contains(QStringLiteral("Zed=z")));
        // An empty last entry would sort to the front, so this comparison also demands that the
        // system text, unlike the build text, has no closing line feed.
        QStringList sorted = systemLines;
        sorted.sort();
        QCOMPARE(systemLines, sorted);
        QVERIFY(withElement.systemMacrosView()->isReadOnly());
        QVERIFY(!withElement.globalMacrosEdit()->isReadOnly());

        // Only the element differs from the first dialog, so the missing build view depends on it
        // alone.
        MacroDialog withoutElement(nullptr, corpus.system(), nullptr, common, &table);
        QCOMPARE(headerText(withoutElement), QStringLiteral("Global and System macros"));
        QVERIFY(!withoutElement.buildMacrosView());
    }

    void globalMacrosStoredAsTyped()
    {
        SavedSettings settings;
        QVERIFY(settings.globalMacros());
        settings.globalMacros()->setStringList({QStringLiteral("Old=1")});
        {
            // The inner scope destroys the dialog before reopen() replaces the settings it was
            // working with.
            MacroDialog dialog(nullptr, nullptr, nullptr, common, nullptr);
            QCOMPARE(dialog.globalMacrosEdit()->toPlainText(), QStringLiteral("Old=1"));
            // Split at line feeds this gives five pieces, of which the two empty ones are dropped.
            // The outer blanks, the semicolon and the backslash in the other three must survive
            // saving and reading.
            dialog.globalMacrosEdit()->setPlainText(QStringLiteral("  Spaced = kept  \n\nList=a;b\nBack=c:\\d\n"));
            dialog.accept();
        }
        QVERIFY(settings.save());
        settings.reopen();
        // The value is looked up again, since reopen() destroyed the set the earlier pointer came
        // from.
        QCOMPARE(settings.globalMacros()->listValue(),
                 (QStringList{QStringLiteral("  Spaced = kept  "), QStringLiteral("List=a;b"),
                              QStringLiteral("Back=c:\\d")}));
    }

    // Cancel ends the dialog with its own code (2) and stores nothing;
    // Escape rejects, which keeps only the geometry.
    void cancelAndEscapeStoreNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("geometryStored");
        // The code 2 is neither QDialog::Rejected (0) nor QDialog::Accepted (1), so a caller can
        // tell Cancel from Escape.
        QTest::newRow("Cancel") << false << 2 << false;
        QTest::newRow("Escape") << true << int(QDialog::Rejected) << true;
    }

    void cancelAndEscapeStoreNothing()
    {
        QFETCH(bool, escape);
        QFETCH(int, result);
        QFETCH(bool, geometryStored);
        SavedSettings settings;
        settings.globalMacros()->setStringList({QStringLiteral("Kept=1")});
        MacroDialog dialog(nullptr, nullptr, nullptr, common, nullptr);
        QVERIFY(dialog.geometryValue());
        // Taken before the dialog is shown, as the reference for the last check.
        const QString geometryBefore = dialog.geometryValue()->stringValue();
        dialog.show();
        // Without a dialog really on screen, the later check that it is no longer visible would
        // prove nothing.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.globalMacrosEdit()->setPlainText(QStringLiteral("Lost=2"));
        if (escape)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.escapeButton()->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), result);
        QCOMPARE(settings.globalMacros()->listValue(), QStringList{QStringLiteral("Kept=1")});
        // Compares a difference with a flag: the Cancel row needs the same text as before, the
        // Escape row a changed one.
        QCOMPARE(dialog.geometryValue()->stringValue() != geometryBefore, geometryStored);
    }

    void defaultSizeIsEightyCharacters()
    {
        // Not used by name, but the dialog needs settings to exist. They start in an empty
        // temporary directory, so no geometry from an earlier run lies there.
        SavedSettings settings;
        MacroDialog dialog(nullptr, nullptr, nullptr, common, nullptr);
        // With a 'T' 7.5 pixels wide the width is 600 and the height 600 / 1.618 = 370.8; the
        // tolerance of one pixel accepts both 370 and 371.
        const double width = 80 * QFontMetricsF(dialog.font()).horizontalAdvance(u'T');
        QVERIFY2(qAbs(dialog.width() - width) <= 1, qPrintable(QString::number(dialog.width())));
        QVERIFY2(qAbs(dialog.height() - width / 1.618) <= 1, qPrintable(QString::number(dialog.height())));
    }
};

TESSARY_GUI_TEST_MAIN(TestMacroDialog)
#include "tst_macrodialog.moc"
