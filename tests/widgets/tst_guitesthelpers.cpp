// The shared helpers of the GUI tests are themselves code that tests rely on.
#include "tests/guitest.h"

#include <QInputDialog>
#include <QPainter>
#include <QColor>
#include <QDialog>
#include <QMessageBox>
#include <QPoint>
#include <QTimer>

class TestGuiTestHelpers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void colorAtPoint_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QColor>("expected");
        QTest::addColumn<int>("tolerance");
        QTest::addColumn<bool>("matches");
        // The image is 10 by 10: columns 0 to 4 are red, columns 5 to 9 are blue, and the bottom
        // row is left transparent.
        QTest::newRow("left half red") << QPoint(2, 5) << QColor(255, 0, 0) << 0 << true;
        // The pixel is (0, 0, 255) and the expected colour (4, 4, 250), so the channels differ by
        // 4, 4 and 5. That fits a tolerance of 5 and fails the next row's 3.
        QTest::newRow("right half within tolerance") << QPoint(8, 5) << QColor(4, 4, 250) << 5 << true;
        QTest::newRow("right half beyond tolerance") << QPoint(8, 5) << QColor(4, 4, 250) << 3 << false;
        QTest::newRow("transparent corner") << QPoint(9, 9) << QColor(0, 0, 0, 0) << 0 << true;
        // Black and transparent black agree in red, green and blue, so only the alpha difference
        // of 255 against a tolerance of 8 can cause the mismatch.
        QTest::newRow("alpha counts") << QPoint(9, 9) << QColor(0, 0, 0) << 8 << false;
        // A tolerance of 255 would accept any colour, so the mismatch has to come from the
        // position: x = 10 is one past the last column.
        QTest::newRow("outside the image") << QPoint(10, 3) << QColor(0, 0, 255) << 255 << false;
        QTest::newRow("negative point") << QPoint(-1, 0) << QColor(255, 0, 0) << 255 << false;
    }
    void colorAtPoint()
    {
        QFETCH(QPoint, point);
        QFETCH(QColor, expected);
        QFETCH(int, tolerance);
        QFETCH(bool, matches);
        QImage image(10, 10, QImage::Format_ARGB32);
        // A new QImage has uninitialised pixels, so without this fill the unpainted bottom row
        // would hold arbitrary values.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.fillRect(0, 0, 5, 9, QColor(255, 0, 0));
        painter.fillRect(5, 0, 5, 9, QColor(0, 0, 255));
        painter.end();
        // The helper returns a description of the mismatch, and an empty string means that the
        // pixel matches.
        const QString mismatch = guitest::colorMismatchAt(image, point, expected, tolerance);
        QCOMPARE(mismatch.isEmpty(), matches);
    }

    void answersMessageBox_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("expected");
        QTest::newRow("yes") << int(QMessageBox::Yes) << int(QMessageBox::Yes);
        QTest::newRow("no") << int(QMessageBox::No) << int(QMessageBox::No);
        // A button the box lacks still closes it, with that result.
        QTest::newRow("absent button") << int(QMessageBox::Retry) << int(QMessageBox::Retry);
    }
    void answersMessageBox()
    {
        QFETCH(int, button);
        QFETCH(int, expected);
        // The watcher must exist before exec(), which does not return until the box is closed.
        // Nothing placed after that call could answer it.
        guitest::ModalAnswer answer(button);
        QMessageBox box(QMessageBox::Question, QStringLiteral("Overwrite"),
                        QStringLiteral("Overwrite the file?"), QMessageBox::Yes | QMessageBox::No);
        const int result = box.exec();
        QVERIFY(answer.answered());
        QCOMPARE(result, expected);
        QCOMPARE(answer.text(), QStringLiteral("Overwrite the file?"));
        QCOMPARE(answer.title(), QStringLiteral("Overwrite"));
    }

    void answersOtherDialog()
    {
        // The value given to the watcher becomes the result of the dialog, so a dialog other than
        // a message box takes a QDialog code here instead of a button.
        guitest::ModalAnswer answer(QDialog::Rejected);
        QInputDialog dialog;
        dialog.setWindowTitle(QStringLiteral("Name"));
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY(answer.answered());
        QCOMPARE(answer.title(), QStringLiteral("Name"));
    }

    void noModalGivesUp()
    {
        // The wait of 150 ms outlasts the limit of 50 given to the watcher, so it has given up
        // before any box appears.
        guitest::ModalAnswer answer(QMessageBox::Yes, 50);
        QTest::qWait(150);
        QVERIFY(!answer.answered());
        // A box that comes later is not answered by a watcher that gave up.
        QMessageBox box(QMessageBox::Information, QStringLiteral("Late"), QStringLiteral("late"));
        // Closes the box so that exec() cannot block for good. The result also tells who closed
        // it: Cancel comes from this timer, while Yes would have come from the watcher.
        QTimer::singleShot(300, &box, [&box] { box.done(QMessageBox::Cancel); });
        QCOMPARE(box.exec(), int(QMessageBox::Cancel));
        QVERIFY(!answer.answered());
    }

    // TESSARY_GUI_TEST_MAIN pointed the user directories at one temporary
    // directory before the application existed.
    void settingsRootIsTemporary()
    {
        const QString home = qEnvironmentVariable("HOME");
        const QString data = qEnvironmentVariable("XDG_DATA_HOME");
        const QString user = qEnvironmentVariable("TESSARY_ROOT_USER_DIR");
        // The common root is the parent of the home directory, and the other two directories must
        // have that same parent.
        const QString root = QFileInfo(home).absolutePath();
        QVERIFY2(root.startsWith(QDir::tempPath()), qPrintable(root));
        QCOMPARE(QFileInfo(data).absolutePath(), root);
        QCOMPARE(QFileInfo(user).absolutePath(), root);
        for (const QString &directory : {home, data, user})
            QVERIFY2(QFileInfo(directory).isDir(), qPrintable(directory));
    }

    void settingsRootRestoresEnvironment()
    {
        // Read before the inner root replaces HOME, to have a value to compare with afterwards.
        const QByteArray outerHome = qgetenv("HOME");
        QString innerPath;
        {
            // The block ends the lifetime of the inner root. Its destructor has to put HOME back
            // and remove the directory, so the path is kept outside the block for the last check.
            guitest::TemporarySettingsRoot inner;
            QVERIFY(inner.isValid());
            innerPath = inner.path();
            QCOMPARE(qEnvironmentVariable("HOME"), innerPath + QStringLiteral("/home"));
        }
        QCOMPARE(qgetenv("HOME"), outerHome);
        QVERIFY(!QFileInfo::exists(innerPath));
    }
};

TESSARY_GUI_TEST_MAIN(TestGuiTestHelpers)

#include "tst_guitesthelpers.moc"
