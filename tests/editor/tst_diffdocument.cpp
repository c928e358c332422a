// The file comparison document: Return in the name fields, swapping,
// refreshing, how files are read, and the display's counts of deleted and
// inserted lines against those of the system's diff --minimal.

#include "editor/companions/diffdisplaywidget.h"
#include "editor/companions/diffdocument.h"
#include "widgets/inputs/fileselectorcombobox.h"
#include "widgets/inputs/studiolineedit.h"

#include "tests/guitest.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Gives an empty string when the file can't be opened or takes fewer bytes, so a failed write
// reaches the document as an empty name. WriteOnly truncates, which lets the 50 rounds of
// countsMatchDiffMinimal reuse their two names, and the QFile closes on return, before anything
// reads the file.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

struct LineCounts
{
    int deleted = 0;
    int inserted = 0;
};

// The lines the display shows as deleted and inserted: those of the rows
// each change occupies, less the unchanged line above an insertion.
LineCounts displayedCounts(const DiffDisplayWidget &display)
{
    LineCounts counts;
    for (size_t i = 0; i < display.differences().size(); ++i) {
        const DiffDisplayWidget::RowRange range = display.differences()[i];
        // Dark green marks an insertion and blue a deletion; a change of another colour is neither
        // and counts on both sides.
        const bool inserted = display.differenceKinds()[i] == QColor(Qt::darkGreen);
        const bool deleted = display.differenceKinds()[i] == QColor(Qt::blue);
        for (int row = range.firstRow; row < range.endRow; ++row) {
            const bool contextRow = inserted && display.leftLineAt(row) >= 0;
            if (!inserted && display.leftLineAt(row) >= 0)
                ++counts.deleted;
            if (!deleted && !contextRow && display.rightLineAt(row) >= 0)
                ++counts.inserted;
        }
    }
    return counts;
}

// Runs diff on both files and counts the marks in its default output. For b changed to c it prints
// a header, a marked line for b, a separator and a marked line for c, which gives 1 deleted and 1
// inserted; header and separator match no mark.
LineCounts diffCounts(const QString &diff, const QString &left, const QString &right)
{
    QProcess process;
    process.start(diff, {QStringLiteral("--minimal"), left, right});
    process.waitForFinished(10000);
    LineCounts counts;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        // The bare mark is accepted next to the one with a blank, so an empty line counts however
        // diff ends it. Each comparison adds 0 or 1.
        counts.deleted += line.startsWith("< ") || line == "<";
        counts.inserted += line.startsWith("> ") || line == ">";
    }
    return counts;
}

// With five words, one of them empty, lines repeat often and two texts can be aligned in many
// ways. The bound 5 below must equal the number of words.
QByteArray randomText(QRandomGenerator &random, int lines)
{
    static const char *const words[] = {"alpha", "beta", "gamma", "", "delta"};
    QByteArray text;
    for (int i = 0; i < lines; ++i)
        text += QByteArray(words[random.bounded(5)]) + '\n';
    return text;
}

// The right text: the left one with a few lines replaced, dropped or added.
QByteArray edited(QRandomGenerator &random, const QByteArray &left)
{
    QList<QByteArray> lines = left.split('\n');
    // Splitting a\nb\n gives a, b and an empty item; without that item the list holds just the
    // lines, and the return puts the final line break back.
    lines.removeLast();
    // One to five edits, as the upper bound is exclusive. An edit can pick the word that is
    // already there, so the two texts may also come out equal.
    for (int edits = random.bounded(1, 6); edits > 0; --edits) {
        const int at = lines.isEmpty() ? 0 : random.bounded(int(lines.size()));
        switch (random.bounded(3)) {
        case 0:
            if (!lines.isEmpty())
                lines[at] = randomText(random, 1).chopped(1);
            break;
        case 1:
            if (lines.size() > 1)
                lines.removeAt(at);
            break;
        default:
            lines.insert(at, randomText(random, 1).chopped(1));
        }
    }
    return lines.join('\n') + '\n';
}

} // namespace

class DiffDocumentTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void returnMovesFocusAndCompares_data()
    {
        QTest::addColumn<bool>("inLeftField");
        QTest::addColumn<bool>("bothNames");
        QTest::newRow("first field") << true << true;
        QTest::newRow("second field") << false << true;
        // The right name stays empty here: Return still moves the focus but compares nothing.
        QTest::newRow("one name only") << true << false;
    }

    void returnMovesFocusAndCompares()
    {
        QFETCH(bool, inLeftField);
        QFETCH(bool, bothNames);
        QTemporaryDir dir;
        DiffDocument document;
        document.leftFileSelector()->lineEdit()->setText(writeFile(dir, "a.txt", "a\nb\n"));
        if (bothNames)
            document.rightFileSelector()->lineEdit()->setText(writeFile(dir, "b.txt", "a\nc\n"));
        document.show();
        document.activateWindow();
        // The focus can only move within an active window, so the key press waits for it.
        QVERIFY(QTest::qWaitForWindowActive(&document));
        StudioLineEdit *from = (inLeftField ? document.leftFileSelector() : document.rightFileSelector())->lineEdit();
        StudioLineEdit *to = (inLeftField ? document.rightFileSelector() : document.leftFileSelector())->lineEdit();
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Return);
        // Retries while events are processed, since the focus may arrive after the key press has
        // returned.
        QTRY_COMPARE(QApplication::focusWidget(), to);
        QCOMPARE(document.display()->differenceCount(), bothNames ? 1 : 0);
        QCOMPARE(document.display()->leftLines().isEmpty(), !bothNames);
    }

    void filesCompared_data()
    {
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<QByteArray>("right");
        QTest::addColumn<QStringList>("leftLines");
        QTest::addColumn<QString>("status");
        // The carriage returns are dropped on reading, so both sides hold the same three lines;
        // the final line break yields the empty third one.
        QTest::newRow("CR LF against LF") << QByteArray("one\r\ntwo\r\n") << QByteArray("one\ntwo\n")
                                          << QStringList{"one", "two", ""} << "Files are identical";
        // The empty last line exists on the left only and is the one difference.
        QTest::newRow("final line break") << QByteArray("one\ntwo\n") << QByteArray("one\ntwo")
                                          << QStringList{"one", "two", ""} << "Files have 1 difference";
        // The bytes c3 bc and c3 9f are one character each, and the lone ff, invalid in UTF-8,
        // becomes U+FFFD.
        QTest::newRow("UTF-8, an invalid byte") << QByteArray("gr\xc3\xbc\xc3\x9f\n\xff") << QByteArray("x")
                                                << QStringList{QStringLiteral("gr\u00fc\u00df"), QStringLiteral("\ufffd")}
                                                << "Files have 1 difference";
        // No bytes give no lines at all, not one empty line.
        QTest::newRow("empty file") << QByteArray() << QByteArray("x") << QStringList() << "Files have 1 difference";
    }

    void filesCompared()
    {
        QFETCH(QByteArray, left);
        QFETCH(QByteArray, right);
        QFETCH(QStringList, leftLines);
        QFETCH(QString, status);
        QTemporaryDir dir;
        DiffDocument document;
        document.setLeftFileName(writeFile(dir, "left", left));
        document.setRightFileName(writeFile(dir, "right", right));
        QVERIFY2(document.display()->leftLines().isEmpty(), "setting a name compares nothing");
        document.refresh();
        QCOMPARE(document.display()->leftLines(), leftLines);
        QCOMPARE(document.display()->statusLabel()->text(), status);
    }

    void unreadableFileKeepsTheComparison()
    {
        QTemporaryDir dir;
        DiffDocument document;
        document.setLeftFileName(writeFile(dir, "left", "a\n"));
        document.setRightFileName(writeFile(dir, "right", "b\n"));
        document.refresh();
        // This name was never written, so it can't be read, and the refresh must leave b on the
        // right side.
        document.setRightFileName(dir.filePath("missing"));
        document.refresh();
        QCOMPARE(document.display()->rightLines(), (QStringList{"b", ""}));
    }

    void swapExchangesTheSides()
    {
        QTemporaryDir dir;
        DiffDocument document;
        document.setLeftFileName(writeFile(dir, "left", "a\nb\nc\n"));
        document.setRightFileName(writeFile(dir, "right", "a\nc\nd\n"));
        document.refresh();
        const QStringList leftRows = document.display()->leftLines();
        // No refresh() follows: the swap has to bring the display up to date by itself.
        document.swapFiles();
        QCOMPARE(document.display()->rightLines(), leftRows);
        QCOMPARE(document.leftFileSelector()->fileName(), dir.filePath("right"));
        const std::vector<QColor> expected{Qt::darkGreen, Qt::blue}; // b deleted, d inserted, mirrored
        QCOMPARE(document.display()->differenceKinds(), expected);
    }

    void countsMatchDiffMinimal()
    {
        // diffutils is an essential package: without it the set-up is broken.
        const QString diff = QStandardPaths::findExecutable(QStringLiteral("diff"));
        QVERIFY2(!diff.isEmpty(), "diff (diffutils) is not installed");
        QTemporaryDir dir;
        // The fixed seed gives the same 50 pairs in every run, so a failure can be repeated.
        QRandomGenerator random(20261218);
        // One document serves every pair, so each refresh also has to replace what the pair before
        // left in the display.
        DiffDocument document;
        for (int pair = 0; pair < 50; ++pair) {
            const QByteArray left = randomText(random, random.bounded(1, 40));
            const QByteArray right = edited(random, left);
            const QString leftPath = writeFile(dir, "left", left);
            const QString rightPath = writeFile(dir, "right", right);
            document.setLeftFileName(leftPath);
            document.setRightFileName(rightPath);
            document.refresh();
            const LineCounts shown = displayedCounts(*document.display());
            // Only the totals are compared: one pair can have several smallest changes, and the
            // display may pick another than diff.
            const LineCounts expected = diffCounts(diff, leftPath, rightPath);
            const QByteArray context = "pair " + QByteArray::number(pair) + ":\n" + left + "---\n" + right;
            QVERIFY2(shown.deleted == expected.deleted && shown.inserted == expected.inserted, context.constData());
        }
    }
};

TESSARY_GUI_TEST_MAIN(DiffDocumentTest)
#include "tst_diffdocument.moc"
