// The Quick Watch dialog (one expression evaluated at a file and line, its
// errors as its one row, structures opened at once, the geometry kept) and
// the Quick View dialog (a file in a small editor that Space closes).

#include "tests/codeeditinspector.h"
#include "tests/debugwindows/variableviewtest.h"

#include "debugwindows/quickwatchdialog.h"
#include "editor/companions/bookmarkswindow.h"
#include "tests/editor/editortest.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "tests/guitest.h"
#include "widgets/inputs/studiolineedit.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace variableviewtest;

namespace {

// The group gets an empty DebugValue, which is why its row reads "s=" with no text after the sign.
// The token from beginGroup must go to endGroup, so that the two values added in between become
// children of the group. Their addresses, 0x1000 and 0x1004, lie inside its 8 bytes.
Script structure()
{
    return [](VariableListBuilder *builder) {
        const auto token = builder->beginGroup(QStringLiteral("s"), QStringLiteral("s"), DebugValue(),
                                               QStringLiteral("struct pair"), QStringLiteral("0x1000"), 8);
        builder->addValue(QStringLiteral("a"), QStringLiteral("s.a"), DebugValue(qint64(1), 4),
                          QStringLiteral("int"), QStringLiteral("0x1000"));
        builder->addValue(QStringLiteral("b"), QStringLiteral("s.b"), DebugValue(qint64(2), 4),
                          QStringLiteral("int"), QStringLiteral("0x1004"));
        builder->endGroup(token);
    };
}

} // namespace

class TestQuickWatch : public QObject
{
    Q_OBJECT

private:
    // Qt Test runs init() and cleanup() around each test and each data row, so what one row
    // changes in the fixture, such as a null context, does not reach the next.
    std::unique_ptr<Fixture> f;

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<Fixture>();
        f->host.state = 3;
        // The scripts are keyed by the expression text. "zz" is left out on purpose: the "unknown
        // symbol" row depends on it having no script.
        f->debugger.expressions.insert(QStringLiteral("s"), structure());
        f->debugger.expressions.insert(QStringLiteral("n"), [](VariableListBuilder *builder) {
            builder->addValue(QStringLiteral("n"), QStringLiteral("n"), DebugValue(qint64(12), 4),
                              QStringLiteral("int"), QStringLiteral("0x2000"));
        });
        // The expected texts "12", "1" and "2" are decimal, so the default display mode is set
        // here rather than taken from whatever the settings hold.
        editortest::setSetting("Environment/Debugger/Default Variable Display Mode", QStringLiteral("Decimal"));
    }
    void cleanup() { f.reset(); }

    // What Return in the expression edit shows.
    void evaluatingTypedText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("context");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("rows"); // name=value, children indented

        // Typing "  n  " must leave "n" in the edit, so the trimmed text is written back as well
        // as evaluated.
        QTest::newRow("trimmed expression") << "  n  " << true << "n" << QStringList{"n=12"};
        QTest::newRow("structure opens at once") << "s" << true << "s" << QStringList{"s=", " a=1", " b=2"};
        QTest::newRow("unknown symbol") << "zz" << true << "zz" << QStringList{"zz=Unknown symbol"};
        // A failure still gives one row: the name column holds the expression and the value column
        // holds the message.
        QTest::newRow("no frame selected")
            << "n" << false << "n" << QStringList{"n=(no context to evaluate expression)"};
    }
    void evaluatingTypedText()
    {
        QFETCH(QString, typed);
        QFETCH(bool, context);
        QFETCH(QString, shown);
        QFETCH(QStringList, rows);
        // The context is taken away before the dialog is constructed, so the dialog meets the
        // missing frame from its start.
        if (!context)
            f->host.context = nullptr;
        QuickWatchDialog dialog(nullptr, Path(QStringLiteral("/p/main.c")), 12);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.expressionEdit()->setFocus();
        QTest::keyClicks(dialog.expressionEdit(), typed);
        QTest::keyClick(dialog.expressionEdit(), Qt::Key_Return);
        QCOMPARE(dialog.expressionEdit()->text(), shown);
        // The whole text is selected after Return, so the next typing replaces it.
        QCOMPARE(dialog.expressionEdit()->selectedText(), shown);
        QCOMPARE(dialog.view()->expression(), shown);
        QStringList listed;
        QTreeWidgetItemIterator it(dialog.view());
        // The iterator also visits children of collapsed items, so those are filtered out here.
        // Without the filter " a=1" and " b=2" would be listed even if the structure stayed
        // closed, and the test would not show that it opens at once. The indent is one blank for a
        // child, whatever its depth.
        for (; *it; ++it)
            if (!(*it)->parent() || (*it)->parent()->isExpanded())
                listed << QString((*it)->parent() ? 1 : 0, QLatin1Char(' ')) + (*it)->text(0) + QLatin1Char('=')
                              + (*it)->text(1);
        QCOMPARE(listed, rows);
        // An error row is shown in decimal.
        const auto *first = dynamic_cast<const VariableViewItem *>(dialog.view()->topLevelItem(0));
        if (first->state == VariableViewItem::NoValue)
            QCOMPARE(first->format, 10);
        // Return often triggers a dialog's default button; here it must evaluate and leave the
        // dialog open.
        QVERIFY(dialog.isVisible());
    }

    // Return on blanks leaves the edit and the rows as they were.
    void blanksChangeNothing()
    {
        QuickWatchDialog dialog(nullptr, Path(), 0);
        // The expression is set from code before the dialog is shown, which gives the one row that
        // the blanks must leave alone.
        dialog.setExpression(QStringLiteral("n"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.expressionEdit()->setText(QStringLiteral("   "));
        QTest::keyClick(dialog.expressionEdit(), Qt::Key_Return);
        QCOMPARE(dialog.expressionEdit()->text(), QStringLiteral("   "));
        QCOMPARE(dialog.view()->topLevelItemCount(), 1);
        QCOMPARE(dialog.view()->topLevelItem(0)->text(0), QStringLiteral("n"));
        // The view must also keep its expression: the blanks are neither trimmed to an empty
        // expression nor evaluated.
        QCOMPARE(dialog.view()->expression(), QStringLiteral("n"));
    }

    // The dialog's frame: caption, the one "C&lose" button, and the
    // geometry it had when it was closed.
    void reopensWithItsGeometry()
    {
        // Declared outside the block because it has to outlive the first dialog, which is
        // destroyed before the second one is built.
        QRect closedAt;
        {
            QuickWatchDialog dialog(nullptr, Path(), 0);
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Quick Watch"));
            QCOMPARE(dialog.buttonCount(), 1);
            QCOMPARE(dialog.buttonAt(0)->text(), QStringLiteral("C&lose"));
            QCOMPARE(dialog.size(), QSize(400, 300));
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            // This differs from the 400 by 300 checked above, so a second dialog that merely
            // opened at the default size would fail the comparison.
            dialog.setGeometry(120, 90, 460, 330);
            // Read back instead of repeating the numbers, since the platform may adjust a
            // requested geometry.
            closedAt = dialog.geometry();
            QTest::mouseClick(dialog.buttonAt(0), Qt::LeftButton);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        QuickWatchDialog again(nullptr, Path(), 0);
        // Compared without showing the dialog: the constructor alone must bring the geometry back.
        QCOMPARE(again.geometry(), closedAt);
    }

    // The Quick View dialog shows the file, read-only, titled with its
    // name and with its bookmarks marked; Space closes it.
    void quickViewClosesOnSpace()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("shown.c"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("int main(void)\n{\n    return 0;\n}\n") > 0);
        // Closing flushes the buffered text to disk, so the dialog opened below reads the complete
        // file.
        file.close();
        BookmarksWindow bookmarks(QStringLiteral("Bookmarks"), QIcon(), "BookmarksWindow");
        bookmarks.setBookmark(Path(path), 2, 0, 0, 5);
        QuickViewDialog dialog(nullptr, Path(path));
        QCOMPARE(editortest::bookmarkedLines(*dialog.editor()), QList<int>{2});
        QCOMPARE(dialog.windowTitle(), QStringLiteral("shown.c"));
        QCOMPARE(inspect(dialog.editor()).buffer().lineText(2), QStringLiteral("    return 0;"));
        QCOMPARE(int(inspect(dialog.editor()).fields().modState), int(Edit::NeverEditable));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The key goes to the editor, not to the dialog, because the editor is what would normally
        // take a typed blank.
        QTest::keyClick(dialog.editor(), Qt::Key_Space);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // The first line is unchanged, so the key closed the dialog without also being typed
        // there.
        QCOMPARE(inspect(dialog.editor()).buffer().lineText(0), QStringLiteral("int main(void)"));
    }
};

// The class is declared in a .cpp file, so its moc output is included after this line; Q_OBJECT
// needs it to link.
TESSARY_GUI_TEST_MAIN(TestQuickWatch)
#include "tst_quickwatch.moc"
