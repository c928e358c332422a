/*
 * Checks the progress bar, the progress dialog, the functions that paint gauges and the recursive
 * file listing. Painting is tested on small images, either against fixed colours at chosen pixels
 * or against a reference drawn with the underlying gradient or fill. The listing is compared with
 * the same walk done by a python3 script on a temporary tree. The scheme colour comes from a
 * global GUI host, which a test installs before painting and removes afterwards.
 */
#include "support/gui/guihost.h"
#include "widgets/kernel/progresspaint.h"
#include "widgets/kernel/studiolineargradient.h"
#include "widgets/controls/studioprogressbar.h"

#include "tests/guitest.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

namespace {

// A host whose colour scheme answers one colour for every entry.
class SchemeHost : public WindowOnlyGuiHost
{
public:
    explicit SchemeHost(const QColor &color) : m_color(color) {}
    // Only the "progress-bar" entry gets the colour; other entries get an invalid one. A host
    // built with an invalid colour therefore answers as if no scheme were loaded.
    QColor schemeColor(const QString &entry) const override
    {
        return entry == QLatin1String("progress-bar") ? m_color : QColor();
    }

private:
    QColor m_color;
};

// A new QImage has undefined contents, so it is filled before use. Comparisons of whole images
// depend on that.
QImage blank(int width, int height, const QColor &color = Qt::white)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// The listing of the same walk in python3: case-folded name order, hidden
// entries skipped, links to directories listed but not entered.
const char pythonWalk[] = R"(
import os, sys
def walk(root, rel, out):
    names = [n for n in os.listdir(root + '/' + rel) if not n.startswith('.')]
    for name in sorted(names, key=str.lower):
        path = rel + '/' + name
        full = root + '/' + path
        if os.path.isdir(full):
            out.append(path)
            if not os.path.islink(full):
                walk(root, path, out)
        elif os.path.isfile(full):
            out.append(path)
out = []
walk(sys.argv[1], '', out)
print('\n'.join(out))
)";

// Sum of the differences in red, green and blue, from 0 for equal colours to 765 for black and
// white. Alpha is ignored.
int colorDistance(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// Creates an empty file, whose directory must already exist. A failed QVERIFY marks the test as
// failed but returns only from this helper.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

class TestProgress : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void twoArgumentProgress_data()
    {
        QTest::addColumn<int>("steps");
        QTest::newRow("new total") << 10;
        // 100 is the total a new bar starts with, so this row covers a call that changes only the
        // progress.
        QTest::newRow("same total") << 100;
    }
    void twoArgumentProgress()
    {
        QFETCH(int, steps);
        StudioProgressBar bar;
        QCOMPARE(bar.totalSteps(), 100);
        // -1 stands for a bar on which no progress has been set, which differs from a progress of
        // 0.
        QCOMPARE(bar.progress(), -1);
        bar.setProgress(5, steps);
        QCOMPARE(bar.totalSteps(), steps);
        QCOMPARE(bar.progress(), 5);
    }

    void totalBelowProgress()
    {
        StudioProgressBar bar;
        bar.setProgress(5);
        bar.setTotalSteps(3);
        // A total below the current progress is not kept: with progress 5, a total of 3 becomes
        // -1, whereas 8 is accepted.
        QCOMPARE(bar.totalSteps(), -1);
        bar.setTotalSteps(8);
        QCOMPARE(bar.totalSteps(), 8);
        bar.reset();
        QCOMPARE(bar.progress(), -1);
    }

    void barShape()
    {
        StudioProgressBar bar;
        QCOMPARE(bar.frameStyle(), 0);
        QCOMPARE(bar.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        // The height follows the font and is truncated: a line spacing of 17 gives 10.2 and so 10
        // pixels.
        QCOMPARE(bar.sizeHint().height(), int(0.6 * bar.fontMetrics().lineSpacing()));
        QCOMPARE(bar.minimumSizeHint(), bar.sizeHint());
    }

    void dialogButton()
    {
        StudioProgressDialog plain(QStringLiteral("Copying Files"), QString(), nullptr, 4);
        // A null button text means a dialog without a cancel button, so callers must expect a null
        // pointer here.
        QCOMPARE(plain.cancelButton(), nullptr);
        QCOMPARE(plain.findChildren<QPushButton *>().size(), 0);
        QCOMPARE(plain.progressBar()->totalSteps(), 4);
        QCOMPARE(plain.label()->text(), QStringLiteral("Copying Files"));

        StudioProgressDialog dialog(QStringLiteral("Copying Files"), QStringLiteral("Cancel"), nullptr, 4);
        dialog.show();
        QVERIFY(dialog.cancelButton());
        dialog.setValue(2);
        QCOMPARE(dialog.progressBar()->progress(), 2);
        QVERIFY(!dialog.wasCancelled());
        QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
        QVERIFY(dialog.wasCancelled());
        // Clicking cancel only sets the flag. The dialog stays open until the code doing the work
        // notices and closes it.
        QVERIFY(dialog.isVisible());
    }

    void dialogEndingCancels_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << true;
        QTest::newRow("rejected") << false;
    }
    // Ending the dialog early counts as cancelling either way, even through accept(), and unlike
    // the cancel button it also hides the dialog.
    void dialogEndingCancels()
    {
        QFETCH(bool, accepted);
        StudioProgressDialog dialog(QStringLiteral("Copying Files"), QStringLiteral("Cancel"), nullptr, 4);
        dialog.show();
        if (accepted)
            dialog.accept();
        else
            dialog.reject();
        QVERIFY(dialog.wasCancelled());
        QVERIFY(!dialog.isVisible());
    }

    void progressBarPainting_data()
    {
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("scheme");  // invalid: no scheme loaded
        QTest::addColumn<QColor>("barColor");
        QTest::addColumn<QColor>("trackColor");
        // Black at 0.1 on white, white at 0.1 on black.
        QTest::newRow("light, no scheme") << QColor(Qt::white) << QColor() << QColor(76, 154, 255)
                                          << QColor(230, 230, 230);
        QTest::newRow("dark, no scheme") << QColor(Qt::black) << QColor() << QColor(76, 154, 255)
                                         << QColor(25, 25, 25);
        // The scheme replaces the bar colour only. The track still follows the background, so it
        // stays at 230.
        QTest::newRow("scheme colour") << QColor(Qt::white) << QColor(200, 0, 0) << QColor(200, 0, 0)
                                       << QColor(230, 230, 230);
    }
    void progressBarPainting()
    {
        QFETCH(QColor, background);
        QFETCH(QColor, scheme);
        QFETCH(QColor, barColor);
        QFETCH(QColor, trackColor);
        SchemeHost host(scheme);
        // The host is a local and the global holds just its address, so it is taken out again
        // before the function ends.
        setGuiHost(&host);
        QImage image = blank(100, 10, background);
        {
            QPainter painter(&image);
            // The expected colours are those of full opacity, so the function has to set its own
            // opacity and then restore the caller's.
            painter.setOpacity(0.5);  // kept as it was
            paintProgressBar(&painter, background, 0, 0, 100, 10, 3, 1);
            QCOMPARE(painter.opacity(), 0.5);
        }
        setGuiHost(nullptr);
        // ceil(1 / 3 x 100) = 34 pixels of bar.
        GUITEST_VERIFY_COLOR(image, QPoint(20, 5), barColor, 8);
        GUITEST_VERIFY_COLOR(image, QPoint(32, 5), barColor, 8);
        // The antialiased end: the last bar pixel is mostly bar.
        QVERIFY(colorDistance(image.pixelColor(33, 5), barColor)
                < colorDistance(image.pixelColor(33, 5), trackColor));
        // The bar covers pixels 0 to 33, so 35 lies clear of its blurred end and must show the
        // plain track.
        GUITEST_VERIFY_COLOR(image, QPoint(35, 5), trackColor, 3);
        GUITEST_VERIFY_COLOR(image, QPoint(80, 5), trackColor, 3);
    }

    // A progress or total of -1, or a progress of 0, must give a bare track from the left edge on,
    // without even a sliver of bar.
    void progressBarWithoutBarPart_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("progress");
        QTest::newRow("progress -1") << 100 << -1;
        QTest::newRow("total -1") << -1 << 5;
        QTest::newRow("progress 0") << 10 << 0;
    }
    void progressBarWithoutBarPart()
    {
        QFETCH(int, total);
        QFETCH(int, progress);
        QImage image = blank(100, 10);
        {
            QPainter painter(&image);
            paintProgressBar(&painter, Qt::white, 0, 0, 100, 10, total, progress);
        }
        GUITEST_VERIFY_COLOR(image, QPoint(5, 5), QColor(230, 230, 230), 3);
        GUITEST_VERIFY_COLOR(image, QPoint(50, 5), QColor(230, 230, 230), 3);
    }

    void gaugeFills_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<int>("fill");
        // Each of these colours selects a gradient of its own. A colour outside the list, such as
        // (10, 20, 30), falls back to the one for gray.
        QTest::newRow("red") << QColor(Qt::red) << 55;
        QTest::newRow("green") << QColor(Qt::green) << 54;
        QTest::newRow("blue") << QColor(Qt::blue) << 56;
        QTest::newRow("gray") << QColor(Qt::gray) << 57;
        QTest::newRow("other") << QColor(10, 20, 30) << 57;
    }
    void gaugeFills()
    {
        QFETCH(QColor, color);
        QFETCH(int, fill);
        QImage drawn = blank(20, 12);
        QImage expected = blank(20, 12);
        {
            QPainter painter(&drawn);
            paintGaugeFill(&painter, QRect(2, 1, 15, 10), color);
            // An empty rectangle must draw nothing. As the whole images are compared, one stray
            // red pixel would fail the test.
            paintGaugeFill(&painter, QRect(0, 0, 0, 12), Qt::red);  // nothing
        }
        {
            QPainter painter(&expected);
            StudioLinearGradient(fill).paint(&painter, QRectF(2, 1, 15, 10), true, 0);
        }
        QCOMPARE(drawn, expected);
    }

    void listGauge_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("progress");
        QTest::addColumn<int>("blue");
        // "blue" is the filled width in pixels. The gauge is 32 wide with a frame of one pixel,
        // which leaves 30 inside, so 1 of 3 fills 10.
        QTest::newRow("1 of 3") << 3 << 1 << 10;
        QTest::newRow("all") << 3 << 3 << 30;
        QTest::newRow("none") << 3 << 0 << 0;
        // A total of 0 must not be divided by; the gauge stays gray throughout.
        QTest::newRow("no total") << 0 << 2 << 0;
    }
    void listGauge()
    {
        QFETCH(int, total);
        QFETCH(int, progress);
        QFETCH(int, blue);
        QImage image = blank(40, 12);
        QImage blueReference = blank(40, 12);
        QImage grayReference = blank(40, 12);
        {
            QPainter painter(&image);
            paintListProgress(&painter, 4, 1, 32, 10, total, progress);
            QPainter bluePainter(&blueReference);
            // The references cover rows 2 to 9, the same as the inside of the frame, so the
            // gradients line up. They span the whole image, so a pixel can be looked up at the
            // same x.
            paintGaugeFill(&bluePainter, QRect(0, 2, 40, 8), Qt::blue);
            QPainter grayPainter(&grayReference);
            paintGaugeFill(&grayPainter, QRect(0, 2, 40, 8), Qt::gray);
        }
        const int y = 5;
        // Walks the inside, x from 5 to 34. For 1 of 3, pixels 5 to 14 must be blue and 15 to 34
        // gray.
        for (int x = 5; x < 35; ++x) {
            const QImage &reference = x < 5 + blue ? blueReference : grayReference;
            QVERIFY2(image.pixel(x, y) == reference.pixel(x, y), qPrintable(QString::number(x)));
        }
        // The frame lies on the outermost pixels: columns 4 and 4 + 32 - 1 = 35, rows 1 and 1 + 10
        // - 1 = 10.
        GUITEST_VERIFY_COLOR(image, QPoint(4, y), QColor(163, 163, 163), 0);
        GUITEST_VERIFY_COLOR(image, QPoint(35, y), QColor(163, 163, 163), 0);
        GUITEST_VERIFY_COLOR(image, QPoint(10, 1), QColor(163, 163, 163), 0);
        GUITEST_VERIFY_COLOR(image, QPoint(10, 10), QColor(163, 163, 163), 0);
        // The corners stay open.
        GUITEST_VERIFY_COLOR(image, QPoint(4, 1), QColor(Qt::white), 0);
    }

    void fileListMatchesPython()
    {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        REQUIRE_TOOL(python, "python3", "python3");
        QTemporaryDir root;
        QDir dir(root.path());
        // Mixed case tests the folded order, in which "B" comes after "aa.txt" and before "c.txt".
        // The empty directory must be listed, the hidden ones must not.
        for (const char *path : {"a", "B", "B/inner", "empty", ".hidden", "a/.secret"})
            QVERIFY(dir.mkpath(QString::fromLatin1(path)));
        for (const char *path : {"a/b.txt", "c.txt", "B/inner/d.txt", "Zed", "aa.txt", ".hidden/x", ".dot"})
            touch(root.path() + QLatin1Char('/') + QString::fromLatin1(path));
        QStringList listed;
        // Starting from an empty relative path gives entries that begin with a slash, as in the
        // script.
        listFilesRecursively(root.path(), QString(), listed);

        QProcess process;
        process.start(python, {QStringLiteral("-c"), QString::fromLatin1(pythonWalk), root.path()});
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitCode(), 0);
        // Trimming removes the line end that print adds, which would otherwise yield an extra
        // empty entry after the split.
        const QStringList expected =
            QString::fromUtf8(process.readAllStandardOutput()).trimmed().split(QLatin1Char('\n'));
        QCOMPARE(listed, expected);
        // Fixed expectations in addition to the script, so the test does not rest on the two walks
        // agreeing alone. The contents of a directory follow it directly.
        QCOMPARE(listed.mid(0, 3),
                 (QStringList{QStringLiteral("/a"), QStringLiteral("/a/b.txt"), QStringLiteral("/aa.txt")}));
    }

    // A link back up the tree is listed once and not entered.
    void fileListStopsAtLinkLoops()
    {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("sub")));
        touch(root.path() + QStringLiteral("/sub/file"));
        // The target is relative to the link's own directory, so sub/loop leads back to the root.
        // Entering it would find sub again without end.
        QVERIFY(QFile::link(QStringLiteral(".."), root.path() + QStringLiteral("/sub/loop")));
        QStringList listed;
        listFilesRecursively(root.path(), QString(), listed);
        QCOMPARE(listed, (QStringList{QStringLiteral("/sub"), QStringLiteral("/sub/file"),
                                      QStringLiteral("/sub/loop")}));
        // A fresh list keeps the entries of the first walk out of the count.
        QStringList top;
        QVERIFY(QFile::link(QStringLiteral("."), root.path() + QStringLiteral("/loop")));
        listFilesRecursively(root.path(), QString(), top);
        QCOMPARE(top.count(QStringLiteral("/loop")), 1);
    }

    // A directory that does not exist gives an empty list instead of an error.
    void fileListOfMissingDirectory()
    {
        QTemporaryDir root;
        QStringList listed;
        listFilesRecursively(root.path(), QStringLiteral("/nothing-here"), listed);
        QVERIFY(listed.isEmpty());
    }
};

TESSARY_GUI_TEST_MAIN(TestProgress)

#include "tst_progress.moc"
