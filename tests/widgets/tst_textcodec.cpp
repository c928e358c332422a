/*
 * Checks the dialog that asks for a file's encoding: its texts, the encodings offered, the one
 * preselected and the result of its buttons. The dialog is given just a file name; the default
 * codec reaches it through the environment settings, which initTestCase() builds once for all
 * tests. Since that object is shared, a test that depends on the default sets it through
 * setDefaultCodec() before it builds the dialog. The expected list comes from textCodecNames(),
 * and the last test checks those names against Qt's own codecs.
 */
#include "widgets/dialogs/textcodecdialog.h"

#include "project/builtinproperties.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "tests/guitest.h"
#include "widgets/dialogs/messageboxtitlelabel.h"
#include "widgets/inputs/studiocombobox.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCodec>
#include <QTimer>

#include <memory>

namespace {

const QString codecKey = QStringLiteral("Text Editor/Default Codec");

QStringList itemsOf(const StudioComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    return items;
}

} // namespace

class TestTextCodec : public QObject
{
    Q_OBJECT

private:
    // Holds the settings' files, so the tests do not touch the user's own. Declared before
    // m_settings and therefore destroyed after it.
    QTemporaryDir m_directory;
    std::unique_ptr<EnvironmentSettings> m_settings;

    void setDefaultCodec(const QString &text)
    {
        EnvironmentPropertyValue *setting = m_settings->setting(codecKey);
        QVERIFY(setting);
        setting->setPropertyValue(text);
        // Read back to be sure that the setting keeps the text as given, including "utf-8" in
        // lower case, which a later case depends on.
        QCOMPARE(setting->propertyValue(), text);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_directory.isValid());
        m_settings = std::make_unique<EnvironmentSettings>(false, m_directory.filePath(QStringLiteral("shared")),
                                                           m_directory.filePath(QStringLiteral("version")),
                                                           textCodecNames(true, true));
    }
    // Ends the settings while their temporary directory still exists.
    void cleanupTestCase() { m_settings.reset(); }

    void showsTheFileAndTheEncodings_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("plain") << QStringLiteral("/work/src/main.c");
        // The name must appear letter by letter: as rich text, the b tags would vanish and "&amp;"
        // would shrink to "&". The check for Qt::PlainText below guards the same rule.
        QTest::newRow("markup in the name") << QStringLiteral("/tmp/a<b>bold</b>&amp;.c");
        QTest::newRow("empty") << QString();
    }
    void showsTheFileAndTheEncodings()
    {
        QFETCH(QString, fileName);
        // With no default set, the dialog falls back to UTF-8, the first entry.
        setDefaultCodec(QString());
        TextCodecDialog dialog(fileName);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Text Encoding"));
        QVERIFY(dialog.titleLabel());
        QCOMPARE(dialog.titleLabel()->text(), QStringLiteral("File is not plain text"));
        QCOMPARE(dialog.titleLabel()->gradient().fill(), 47);
        QCOMPARE(dialog.messageLabel()->text(),
                 QStringLiteral("The file %1 is not plain ASCII text.\nSelect the encoding of this file:").arg(fileName));
        QCOMPARE(dialog.messageLabel()->textFormat(), Qt::PlainText);
        StudioComboBox *combo = dialog.codecCombo();
        QCOMPARE(combo->objectName(), QStringLiteral("codec:flat"));
        QVERIFY(!combo->isEditable());
        QCOMPARE(combo->count(), 43);
        // Compares the order too, not just the set of names.
        QCOMPARE(itemsOf(combo), textCodecNames(false, false));
        QCOMPARE(dialog.codec(), QStringLiteral("UTF-8"));
        QCOMPARE(dialog.buttonCount(), 2);
        QCOMPARE(dialog.buttonAt(0)->text(), QStringLiteral("OK"));
        QCOMPARE(dialog.buttonAt(1)->text(), QStringLiteral("Cancel"));
    }

    void preselectsTheDefaultCodec_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("codec");
        QTest::addColumn<QString>("first");
        // A listed codec is selected where it stands, so UTF-8 remains the first entry.
        QTest::newRow("listed") << QStringLiteral("ISO-8859-2") << QStringLiteral("ISO-8859-2")
                                << QStringLiteral("UTF-8");
        QTest::newRow("last listed") << QStringLiteral("HP-Roman8") << QStringLiteral("HP-Roman8")
                                     << QStringLiteral("UTF-8");
        // A default outside the list is added in front and selected, which makes 44 entries
        // instead of 43.
        QTest::newRow("not offered") << QStringLiteral("Default") << QStringLiteral("Default")
                                     << QStringLiteral("Default");
        // Names are compared with regard to case, so "utf-8" counts as not listed and stands in
        // front of "UTF-8".
        QTest::newRow("case differs") << QStringLiteral("utf-8") << QStringLiteral("utf-8") << QStringLiteral("utf-8");
    }
    void preselectsTheDefaultCodec()
    {
        QFETCH(QString, setting);
        QFETCH(QString, codec);
        QFETCH(QString, first);
        setDefaultCodec(setting);
        TextCodecDialog dialog(QStringLiteral("main.c"));
        StudioComboBox *combo = dialog.codecCombo();
        QCOMPARE(dialog.codec(), codec);
        QCOMPARE(combo->itemText(0), first);
        // Every listed encoding stays there to be chosen.
        QStringList offered = itemsOf(combo);
        // A first entry other than UTF-8 is the added default; without it the rest must equal the
        // plain list.
        if (first != QStringLiteral("UTF-8"))
            offered.removeFirst();
        QCOMPARE(offered, textCodecNames(false, false));
        // In the "utf-8" case the search must pass over the added entry and find the listed one,
        // which differs in case alone.
        combo->setCurrentIndex(combo->findText(QStringLiteral("UTF-8")));
        QCOMPARE(dialog.codec(), QStringLiteral("UTF-8"));
        // Clears the shared setting again, so the default of the last row does not carry over into
        // later tests.
        setDefaultCodec(QString());
    }

    void buttonsEndTheDialog_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("ok") << 0 << 1;
        QTest::newRow("cancel") << 1 << 0;
    }
    void buttonsEndTheDialog()
    {
        QFETCH(int, button);
        QFETCH(int, result);
        TextCodecDialog dialog(QStringLiteral("main.c"));
        // exec() blocks, so the click is queued beforehand and runs once the dialog's own event
        // loop has started.
        QTimer::singleShot(0, &dialog, [&dialog, button] { dialog.buttonAt(button)->click(); });
        // OK, button 0, gives 1 and Cancel, button 1, gives 0, the values of QDialog::Accepted and
        // QDialog::Rejected.
        QCOMPARE(dialog.exec(), result);
    }

    // The names must be ones the text codecs know.
    void everyNameHasACodec()
    {
        const QStringList names = textCodecNames(false, false);
        QCOMPARE(names.size(), 43);
        // Unknown names are collected instead of failing at the first, so one run reports them
        // all.
        QStringList unknown;
        for (const QString &name : names)
            if (!QTextCodec::codecForName(name.toLatin1()))
                unknown.append(name);
        QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(QStringLiteral(", "))));
    }
};

TESSARY_GUI_TEST_MAIN(TestTextCodec)
#include "tst_textcodec.moc"
