// The binary editor in the main window: "open as binary" makes a real
// BinaryEdit through the window's factory hook, which shows the file's bytes,
// reports its caret to the window's status and marks its session entry.

#include "editor/companions/binaryedit.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiofileopening.h"
#include "support/binaryeditinterface.h"
#include "tests/mainwindow/realbinaryeditors.h"
#include "tests/mainwindow/solutiontest.h"

#include <QDomDocument>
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
};

TESSARY_GUI_TEST_MAIN(BinaryEditorWindowTest)
#include "tst_binaryeditor.moc"
