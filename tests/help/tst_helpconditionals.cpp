// The "#htmlif" regions of help pages: a region meant for another product
// or target becomes blanks, everything else stays, and the text always
// keeps its length.

#include "help/help/helpsystem.h"
#include "support/productidentity.h"
#include "tests/guitest.h"

#include <QTest>

// Passes each row's text through HelpSystem::filterConditionals, which changes it in place, and
// compares the result with the expected text. The rows take the IDE and target names from the
// product identity functions, so kept and blanked regions do not depend on one product's names. A
// kept region keeps its markers too; a blanked one loses markers and content to spaces.
class TestHelpConditionals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void filtered_data()
    {
        const QString ide = QString::fromLatin1(ideFamilyName());
        const QString target = QString::fromLatin1(productTargetName());
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The whole region counts: 24 characters for "#htmlif platform=(RISCV)", 1 for "b" and 10
        // for "#endhtmlif".
        const QString blanks35(35, QLatin1Char(' '));
        QTest::newRow("this IDE: kept") << "a#htmlif ide=(" + ide + ")b#endhtmlifc"
                                        << "a#htmlif ide=(" + ide + ")b#endhtmlifc";
        QTest::newRow("another platform: blanked") << "a#htmlif platform=(RISCV)b#endhtmlifc"
                                                   << "a" + blanks35 + "c";
        QTest::newRow("this platform: kept") << "#htmlif platform=(" + target + ")x#endhtmlif"
                                             << "#htmlif platform=(" + target + ")x#endhtmlif";
        QTest::newRow("not another: kept") << "#htmlifnot (Other)x#endhtmlif" << "#htmlifnot (Other)x#endhtmlif";
        // The 28 is the region without the name: 16 up to the parenthesis, then ")", "x" and the
        // 10 of the end marker.
        QTest::newRow("not this IDE: blanked") << "#htmlifnot ide=(" + ide + ")x#endhtmlif!"
                                               << QString(28 + ide.size(), QLatin1Char(' ')) + "!";
        QTest::newRow("a list with a blank") << "#htmlif (" + ide + ", Other)x#endhtmlif"
                                             << "#htmlif (" + ide + ", Other)x#endhtmlif";
        // The blank after the parenthesis belongs to the value, so even this IDE's name does not
        // match.
        QTest::newRow("values are not trimmed") << "#htmlif ( " + ide + ")x#endhtmlif"
                                                << QString(22 + ide.size(), QLatin1Char(' '));
        QTest::newRow("no end: unchanged") << "#htmlif ide=(Other)x" << "#htmlif ide=(Other)x";
        QTest::newRow("unknown head: left alone") << "#htmlif os=(Other)x#endhtmlif" << "#htmlif os=(Other)x#endhtmlif";
        QTest::newRow("no parenthesis") << "#htmlif ide=Other x#endhtmlif" << "#htmlif ide=Other x#endhtmlif";
        QTest::newRow("line breaks become blanks") << "a#htmlif (Other)\nx\n#endhtmlifb"
                                                   << "a" + QString(28, QLatin1Char(' ')) + "b";
        QTest::newRow("inside a kept region: evaluated")
            << "#htmlif (" + ide + ")a#htmlif (Other)b#endhtmlifc#endhtmlif"
            << "#htmlif (" + ide + ")a" + QString(26, QLatin1Char(' ')) + "c#endhtmlif";
        // The blanked region ends at the first end marker, the inner one, so "c" and the second
        // marker stay as plain text.
        QTest::newRow("regions do not nest")
            << "#htmlif (Other)a#htmlif (" + ide + ")b#endhtmlifc#endhtmlif"
            << QString(37 + ide.size(), QLatin1Char(' ')) + "c#endhtmlif";
        QTest::newRow("case matters") << "#HTMLIF (Other)x#endhtmlif" << "#HTMLIF (Other)x#endhtmlif";
    }

    void filtered()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const qsizetype length = text.size();
        HelpSystem::filterConditionals(text);
        QCOMPARE(text, expected);
        // As text equals expected by now, this also catches a row whose expected text was given
        // the wrong number of blanks.
        QCOMPARE(text.size(), length);
    }
};

TESSARY_GUI_TEST_MAIN(TestHelpConditionals)
#include "tst_helpconditionals.moc"
