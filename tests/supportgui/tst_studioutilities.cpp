/*
 * Checks which interface font is picked from a list of families, which parts of a font the shared
 * monospace font takes over, and how override cursors stack. The shared font and the cursor stack
 * belong to the whole application and outlive a test. The font test therefore sets its font in
 * each row before reading it, and the cursor test takes its remaining cursors down before any
 * check can return early.
 */
#include "support/gui/overridecursor.h"
#include "support/gui/studiofonts.h"

#include "tests/guitest.h"

#include <QCursor>
#include <QFont>
#include <QStringList>

class TestStudioUtilities : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void userInterfaceFont_data()
    {
        QTest::addColumn<QStringList>("families");
        QTest::addColumn<int>("requested");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pointSize");
        // The candidates' own order decides, not the order of the list: Helvetica Neue stands
        // third here, after Sans and Segoe UI, and still wins. The first three candidates take the
        // requested size, while Application takes 10 and the two Sans families 9.
        QTest::newRow("first candidate") << QStringList{"Sans", "Segoe UI", "Helvetica Neue", "Lucida Grande"} << 13
                                         << "Helvetica Neue" << 13;
        QTest::newRow("second candidate") << QStringList{"Sans", "Lucida Grande"} << 12 << "Lucida Grande" << 12;
        QTest::newRow("third candidate") << QStringList{"Sans Serif", "Segoe UI"} << 11 << "Segoe UI" << 11;
        QTest::newRow("Application takes 10") << QStringList{"Sans", "Application"} << 13 << "Application" << 10;
        QTest::newRow("Sans takes 9, not the request") << QStringList{"Sans Serif", "Sans"} << 13 << "Sans" << 9;
        QTest::newRow("Sans Serif takes 9") << QStringList{"DejaVu Sans", "Sans Serif"} << 13 << "Sans Serif" << 9;
        // An empty family stands for the default font; the 0 beside it is not read. Here "sans"
        // differs from a candidate by case and "Sans " by its trailing blank, so neither counts.
        QTest::newRow("names compare exactly") << QStringList{"sans", "helvetica neue", "Sans "} << 13 << "" << 0;
        QTest::newRow("none listed") << QStringList{"DejaVu Sans", "Liberation Mono"} << 13 << "" << 0;
        QTest::newRow("empty list") << QStringList{} << 13 << "" << 0;
    }
    void userInterfaceFont()
    {
        QFETCH(QStringList, families);
        QFETCH(int, requested);
        QFETCH(QString, family);
        QFETCH(int, pointSize);
        // The leading :: is needed because the test function of the same name hides the free
        // function inside this class.
        const QFont font = ::userInterfaceFont(requested, families);
        if (family.isEmpty()) {
            QCOMPARE(font, QFont());
            return;
        }
        QCOMPARE(font.family(), family);
        QCOMPARE(font.pointSize(), pointSize);
        QCOMPARE(font.weight(), QFont::Normal);
        QVERIFY(!font.italic());
    }

    void userInterfaceFontOfTheDatabase()
    {
        // Whatever the machine has, the answer is a candidate or the default.
        const QFont font = ::userInterfaceFont(13);
        const QStringList candidates{"Helvetica Neue", "Lucida Grande", "Segoe UI", "Application", "Sans",
                                     "Sans Serif"};
        // Only membership can be checked, as the installed families differ between machines.
        QVERIFY(font == QFont() || candidates.contains(font.family()));
    }

    void sharedFont_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<int>("weight");
        QTest::addColumn<bool>("italic");
        QTest::newRow("plain") << "DejaVu Sans Mono" << 10 << int(QFont::Normal) << false;
        QTest::newRow("bold italic") << "Liberation Mono" << 14 << int(QFont::Bold) << true;
        QTest::newRow("light") << "Monospace" << 8 << int(QFont::Light) << false;
    }
    void sharedFont()
    {
        QFETCH(QString, family);
        QFETCH(int, pointSize);
        QFETCH(int, weight);
        QFETCH(bool, italic);
        QFont given(family, pointSize, weight, italic);
        // Two attributes beyond family, size, weight and italic, so that storing the font as a
        // whole would show in the last checks.
        given.setUnderline(true);
        given.setLetterSpacing(QFont::AbsoluteSpacing, 3);
        setSharedFont(given);
        const QFont shared = applicationMonospaceFont();
        QCOMPARE(shared.family(), family);
        QCOMPARE(shared.pointSize(), pointSize);
        QCOMPARE(int(shared.weight()), weight);
        QCOMPARE(shared.italic(), italic);
        // Nothing else of the given font is kept.
        QVERIFY(!shared.underline());
        QCOMPARE(shared.letterSpacing(), 0.0);
    }

    void overrideCursor_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("shape"); // -1: no override cursor
        QTest::newRow("wait") << QStringList{"wait"} << int(Qt::WaitCursor);
        QTest::newRow("wait popped") << QStringList{"wait", "pop"} << -1;
        QTest::newRow("cross over wait") << QStringList{"wait", "cross"} << int(Qt::CrossCursor);
        QTest::newRow("cross popped shows wait") << QStringList{"wait", "cross", "pop"} << int(Qt::WaitCursor);
        QTest::newRow("both popped") << QStringList{"wait", "cross", "pop", "pop"} << -1;
        QTest::newRow("pop on empty stack") << QStringList{"pop", "pop"} << -1;
        QTest::newRow("same cursor twice") << QStringList{"wait", "wait", "pop"} << int(Qt::WaitCursor);
    }
    void overrideCursor()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, shape);
        // Counts the cursors pushed and not yet popped, which is the number left to take down
        // after the steps.
        int depth = 0;
        for (const QString &step : steps) {
            if (step == QLatin1String("wait")) {
                setWaitCursor();
                ++depth;
            } else if (step == QLatin1String("cross")) {
                pushOverrideCursor(QCursor(Qt::CrossCursor));
                ++depth;
            } else if (depth > 0) {
                popOverrideCursor();
                --depth;
            } else {
                // Popping with nothing pushed has to be harmless. It must not lower depth: "pop",
                // "pop" keeps it at 0, so the loop below removes nothing.
                popOverrideCursor();
            }
        }
        // The shape is copied out at once, because the cursor belongs to Qt's stack and the
        // pointer does not survive the restoring below.
        const QCursor *cursor = QGuiApplication::overrideCursor();
        const int found = cursor ? int(cursor->shape()) : -1;
        // Qt's own stack holds exactly what was pushed and not popped.
        for (; depth > 0; --depth)
            QGuiApplication::restoreOverrideCursor();
        // Fails if a push left more than one entry. For "wait", "wait", "pop" the depth is 1, so
        // equal cursors must be stacked separately and one restore must empty the stack.
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(found, shape);
    }
};

TESSARY_GUI_TEST_MAIN(TestStudioUtilities)
#include "tst_studioutilities.moc"
