#include "framework/documents/edit.h"

#include "tests/framework/messageboxanswer.h"
#include "tests/framework/testeditor.h"
#include "tests/guitest.h"
#include "widgets/dialogs/studiomessagebox.h"
#include "widgets/dialogs/messageboxtitlelabel.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/stat.h>

using frameworktest::MessageBoxAnswer;
using frameworktest::TestEditor;

class TestEditInterface : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void queryClose_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<bool>("saveSucceeds");
        QTest::addColumn<int>("answer"); // a button code, -1 for Escape
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("saves");
        QTest::newRow("unmodified: no box") << false << true << 3 << 1 << false << 0;
        QTest::newRow("yes, saved") << true << true << 3 << 1 << true << 1;
        QTest::newRow("yes, save fails") << true << false << 3 << -1 << true << 1;
        QTest::newRow("no") << true << true << 4 << 0 << true << 0;
        QTest::newRow("cancel") << true << true << 2 << -1 << true << 0;
        QTest::newRow("escape") << true << true << -1 << -1 << true << 0;
    }
    void queryClose()
    {
        QFETCH(bool, modified);
        QFETCH(bool, saveSucceeds);
        QFETCH(int, answer);
        TestEditor editor(QStringLiteral("/projects/blinky/src/main.c"));
        editor.setModified(modified);
        editor.saveSucceeds = saveSucceeds;
        MessageBoxAnswer box(answer);
        QTEST(editor.queryClose(), "result");
        QTEST(box.answered(), "shown");
        QTEST(editor.saves, "saves");
        if (box.answered()) {
            QCOMPARE(box.heading(), QStringLiteral("File main.c is modified"));
            QCOMPARE(box.text(), QStringLiteral("Do you want to save the changes made to /projects/blinky/src/main.c?"));
        }
    }

    void refreshReadOnly_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("protected file") << 0444 << int(Edit::Writable) << int(Edit::NotWritable);
        QTest::newRow("writable file") << 0644 << int(Edit::NotWritable) << int(Edit::Writable);
        // Group and others may write; only the owner's bit counts.
        QTest::newRow("owner may not write") << 0466 << int(Edit::Writable) << int(Edit::NotWritable);
        QTest::newRow("never editable stays, writable file") << 0644 << int(Edit::NeverEditable)
                                                              << int(Edit::NeverEditable);
        QTest::newRow("never editable stays, protected file") << 0444 << int(Edit::NeverEditable)
                                                               << int(Edit::NeverEditable);
    }
    void refreshReadOnly()
    {
        QFETCH(int, mode);
        QFETCH(int, before);
        QTemporaryDir directory;
        QVERIFY(directory.isValid());
        const QString path = directory.filePath(QStringLiteral("file.c"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        TestEditor editor(path);
        editor.setReadOnly(Edit::ModState(before), true);
        editor.refreshReadOnly();
        QTEST(int(editor.state()), "after");
    }

    void refreshReadOnlyWithoutFile()
    {
        QTemporaryDir directory;
        TestEditor editor(directory.filePath(QStringLiteral("gone.c")));
        editor.setReadOnly(Edit::NotWritable, true);
        editor.refreshReadOnly();
        QCOMPARE(editor.state(), Edit::NotWritable);
    }

    void defaultBodies_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("canEdit");
        QTest::newRow("writable") << int(Edit::Writable) << true;
        QTest::newRow("not writable") << int(Edit::NotWritable) << false;
        QTest::newRow("never editable") << int(Edit::NeverEditable) << false;
    }
    void defaultBodies()
    {
        QFETCH(int, state);
        TestEditor editor(QStringLiteral("/tmp/a.c"));
        editor.setReadOnly(Edit::ModState(state), true);
        QTEST(editor.canEdit(), "canEdit");
        QCOMPARE(editor.fileSize(), -1);
        QCOMPARE(editor.numberOfLines(), -1);
        QVERIFY(editor.statusText().isEmpty());
        QVERIFY(editor.fileStamp().isNull());
        // The session reset does nothing by default.
        editor.resetSessionState();
        QCOMPARE(int(editor.state()), state);
    }
};

TESSARY_GUI_TEST_MAIN(TestEditInterface)
#include "tst_editinterface.moc"
