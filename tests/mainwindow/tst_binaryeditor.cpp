// The binary editor in the main window: "open as binary" makes a real
// BinaryEdit through the window's factory hook, which shows the file's bytes,
// reports its caret to the window's status and marks its session entry; a
// .bin file opened as the user opens it paints its bytes in fixed cells.

#include "editor/companions/binaryedit.h"
#include "editor/companions/model/binaryeditlayout.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiofileopening.h"
#include "support/binaryeditinterface.h"
#include "tests/mainwindow/realbinaryeditors.h"
#include "tests/mainwindow/solutiontest.h"

#include <QApplication>
#include <QDomDocument>
#include <QFontInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class BinaryEditorWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void openAsBinary()
    {
        QTemporaryDir directory;
        const Path file = writeTestFile(directory, QStringLiteral("image.bin"), QByteArray("\x01\x02\x03", 3));
        const Path empty = writeTestFile(directory, QStringLiteral("empty.bin"), QByteArray());
        SolutionWindow fixture;
        RealBinaryEditors editors;
        DialogAnswers none({});

        QCOMPARE(fixture.window.fileOpening()->openBinaryFile(empty), nullptr);
        Edit *edit = fixture.window.fileOpening()->openBinaryFile(file);
        auto *binary = dynamic_cast<BinaryEdit *>(edit);
        QVERIFY(binary);
        QCOMPARE(none.unexpected, 0);
        QCOMPARE(fixture.window.findEditor(file), edit);
        QCOMPARE(binary->path().toString(), file.toString());
        QCOMPARE(binary->data()->size(), 3u);
        QCOMPARE(edit->statusText(), QStringLiteral("At 00000000"));
        QDomDocument document;
        QDomElement element = document.createElement(QStringLiteral("SessionFile"));
        edit->saveSessionState(document, element, directory.path());
        QCOMPARE(element.attribute(QStringLiteral("useBinaryEdit")), QStringLiteral("1"));
        // Opening it again finds the same editor.
        QCOMPARE(fixture.window.fileOpening()->openBinaryFile(file), edit);
    }

    // A .bin file opened through the window's file types shows its bytes in
    // the fixed-pitch font: the cells the layout gives (a space's width
    // each) hold their glyphs, so the gap between two hex pairs, the space
    // between the address and the hex column and the space after the text
    // column stay background, whatever glyphs the bytes have.
    void bytesPaintInTheirOwnCells()
    {
        QTemporaryDir directory;
        QByteArray bytes(16, char(0xDB));
        bytes += QByteArray("WMWMWMWMWMWMWMWM");
        const Path file = writeTestFile(directory, QStringLiteral("wide.bin"), bytes);
        SolutionWindow fixture;
        RealBinaryEditors editors;
        DialogAnswers none({});
        fixture.window.resize(1000, 700);
        fixture.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));
        auto *binary = dynamic_cast<BinaryEdit *>(fixture.window.fileOpening()->openFile(file, QString()));
        QVERIFY(binary);
        QApplication::processEvents();
        const QImage image = binary->grab().toImage();
        const BinaryEditLayout cells = binary->layout();
        const QPoint origin = binary->contentsRect().topLeft();
        // Whether a column of the pixels holds ink (dark pixels) within the
        // rows of bytes.
        const auto inked = [&](double x) {
            for (int y = 0; y < 2 * cells.fontHeight; ++y) {
                const QRgb pixel = image.pixel(origin.x() + int(x), origin.y() + y);
                if (qGray(pixel) < 160)
                    return true;
            }
            return false;
        };
        const double w = cells.charWidth;
        QVERIFY2(image.width() > origin.x() + cells.textX(15) + 3 * w, qPrintable(QString::number(image.width())));
        QStringList overlaps;
        for (int j = 0; j < 15; ++j) {
            if (inked(cells.hexX(j) + 2.5 * w))
                overlaps.append(QStringLiteral("hex pairs %1 and %2").arg(j).arg(j + 1));
        }
        if (inked((cells.addressColumnWidth() + cells.hexColumnX()) / 2.0))
            overlaps.append(QStringLiteral("address and hex column"));
        if (inked(cells.textX(15) + 2 * w))
            overlaps.append(QStringLiteral("text column and what follows"));
        QVERIFY2(overlaps.isEmpty(), qPrintable(binary->font().family() + QStringLiteral(": ") + overlaps.join(u',')));
        QVERIFY(QFontInfo(binary->font()).fixedPitch());
    }
};

TESSARY_GUI_TEST_MAIN(BinaryEditorWindowTest)
#include "tst_binaryeditor.moc"
