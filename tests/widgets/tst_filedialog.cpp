/*
 * Runs FileDialog against real modal QFileDialog windows and checks its filters, remembered
 * folder, returned paths and filter string. getFileName() and getFileNames() do not return until
 * the dialog has ended, so a test creates a FileDialogDriver first. The driver's timer fires
 * inside the modal event loop and passes the open dialog to the test's callback, which notes what
 * it sees in captured locals and accepts or rejects. The test compares those locals after the call
 * returns. Filter positions count from 1, with 0 for no match.
 */
#include "widgets/dialogs/filedialog.h"

#include "tests/guitest.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Waits from the event loop for the modal file dialog, then runs `act` on
// it (which ends it). Gives up after five seconds.
class FileDialogDriver : public QObject
{
public:
    // Create the driver before the call that opens the dialog. The timer starts here but can fire
    // only once an event loop runs, which is the dialog's own.
    explicit FileDialogDriver(std::function<void(QFileDialog *)> act) : m_act(std::move(act))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }
    // Tells a dialog that was found and handled from one that never appeared; in the second case
    // the captured locals still hold their initial values.
    bool ran() const { return m_ran; }
    // What was still open a while after acting (then closed); empty when
    // the question ended.
    QString leftOpen() const { return m_leftOpen; }

private:
    // Works in two phases split by `m_ran`: first it waits for a file dialog and acts on it once,
    // then it watches for a window that is still modal.
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        // Only polls that find a modal window raise the counter. More than 300 of them at 10 ms
        // make about three seconds before the window is closed by force.
        if (m_ran) {
            // A question that does not end would hang the test: close it.
            if (modal && ++m_polls > 300) {
                // Class name and title are taken before the window is closed, so that a failed
                // check of leftOpen() names what was in the way.
                m_leftOpen = QString::fromLatin1(modal->metaObject()->className()) + QLatin1Char(' ')
                    + modal->windowTitle();
                // done() ends a dialog with a Rejected result, so the code waiting for it sees a
                // cancel. Other widgets have no result and are just closed.
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->done(QDialog::Rejected);
                else
                    modal->close();
            }
            if (!modal || !m_leftOpen.isEmpty())
                m_timer.stop();
            return;
        }
        // The cast gives null both when nothing is modal yet and when some other window is, and
        // both count as waiting.
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog) {
            // 500 polls at 10 ms are the five seconds; the next poll stops the timer.
            if (++m_polls > 500)
                m_timer.stop();
            return;
        }
        // Set before the callback runs, so a later poll takes the branch above whatever the
        // callback opened, and the callback is not run twice. The counter starts again for that
        // second phase.
        m_ran = true;
        m_polls = 0;
        m_act(dialog);
    }

    std::function<void(QFileDialog *)> m_act;
    QTimer m_timer;
    int m_polls = 0;
    bool m_ran = false;
    QString m_leftOpen;
};

// Leaves an empty file, closed by the destructor of QFile. A failing QVERIFY records the failure
// but returns only from this helper, not from its caller.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// Types the names into the dialog's file-name field and accepts.
void typeAndAccept(QFileDialog *dialog, const QString &text)
{
    // The name belongs to the line edit inside Qt's own widget-based dialog; a native platform
    // dialog has no such child.
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(edit);
    edit->setText(text);
    // accept() is protected in QFileDialog but public in QDialog. It is virtual, so the call
    // through the base still runs the file dialog's version, which reads the typed text.
    static_cast<QDialog *>(dialog)->accept();
}

} // namespace

class TestFileDialog : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString fixture(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }
    // The added filter lands at position 2, behind the built-in "All Files (*)" at 1. Semicolons
    // in the pattern become spaces in the shown text.
    static FileDialog *withCFilter(QObject *owner)
    {
        auto *dialog = new FileDialog(owner, "files");
        dialog->addFilter(QStringLiteral("*.c;*.h"), QStringLiteral("C Files"));
        return dialog;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The set covers a suffix known to withCFilter(), one it lacks, and a name without a
        // suffix.
        for (const char *name : {"a.c", "b.c", "data.xyz", "README"})
            touch(fixture(QString::fromLatin1(name)));
    }

    void freshObject()
    {
        FileDialog dialog;
        QCOMPARE(dialog.nameFilterTexts(), QStringList{QStringLiteral("All Files (*)")});
        // A new object has one filter but its default position is 2, so there is no default
        // pattern yet. The first filter added fills that position, which is why withCFilter()
        // needs no setDefaultFilter().
        QCOMPARE(dialog.defaultFilterIndex(), 2);
        QVERIFY(dialog.defaultFilter().isNull());
        QVERIFY(dialog.directory().isNull());
        // The built-in filter becomes the default once chosen.
        QCOMPARE(dialog.setDefaultFilter(QStringLiteral("*")), 1);
        QCOMPARE(dialog.defaultFilter(), QStringLiteral("*"));
    }

    void filterLookup_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("index");
        QTest::newRow("*.c") << "*.c" << 2;
        QTest::newRow("*.h") << "*.h" << 2;
        QTest::newRow("whole pattern") << "*.c;*.h" << 2;
        QTest::newRow("all") << "*" << 1;
        QTest::newRow("unknown") << "*.x" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void filterLookup()
    {
        QFETCH(QString, pattern);
        QFETCH(int, index);
        QObject owner;
        FileDialog *dialog = withCFilter(&owner);
        QCOMPARE(dialog->nameFilterTexts().at(1), QStringLiteral("C Files (*.c *.h)"));
        QCOMPARE(dialog->filterIndex(pattern), index);
        // Moves the default to 1 first, so that a failed lookup can be told apart: "*.x" returns 0
        // and leaves the default at 1, while "*.c" moves it to 2.
        dialog->setDefaultFilter(QStringLiteral("*"));
        QCOMPARE(dialog->setDefaultFilter(pattern), index);
        QCOMPARE(dialog->defaultFilterIndex(), index == 0 ? 1 : index);
    }

    void openOneFile()
    {
        QObject owner;
        FileDialog *dialog = withCFilter(&owner);
        QString title;
        QString acceptText;
        QString preselected;
        QString startedIn;
        // The callback captures the locals by reference, so they have to be declared before the
        // driver.
        FileDialogDriver driver([&](QFileDialog *shown) {
            title = shown->windowTitle();
            acceptText = shown->labelText(QFileDialog::Accept);
            preselected = shown->selectedNameFilter();
            startedIn = shown->directory().absolutePath();
            typeAndAccept(shown, QStringLiteral("a.c"));
        });
        const QString chosen =
            dialog->getFileName(true, m_dir.path(), QString(), QStringLiteral("Open Source"), QStringLiteral("Load"));
        QVERIFY(driver.ran());
        QCOMPARE(driver.leftOpen(), QString());
        QCOMPARE(chosen, fixture(QStringLiteral("a.c")));
        QCOMPARE(title, QStringLiteral("Open Source"));
        QCOMPARE(acceptText, QStringLiteral("Load"));
        QCOMPARE(preselected, QStringLiteral("C Files (*.c *.h)"));
        // Both sides go through QDir::absolutePath(), so they are compared in the same form.
        QCOMPARE(startedIn, QDir(m_dir.path()).absolutePath());
        QCOMPARE(dialog->directory(), QDir(m_dir.path()).absolutePath());
        QCOMPARE(dialog->defaultFilterIndex(), 2);
    }

    // A filter that Qt reports but the list lacks is remembered by the
    // chosen file's suffix.
    void unknownSuffixAddsFilter_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<int>("defaultIndex");
        // The list starts with two filters, so the one made from the suffix becomes number 3 and
        // the default. README has no suffix to build a filter from, which leaves the default at 0.
        QTest::newRow("xyz") << "data.xyz" << QStringList{QStringLiteral("xyz Files (*.xyz)")} << 3;
        QTest::newRow("no suffix") << "README" << QStringList() << 0;
        QTest::newRow("known suffix") << "b.c" << QStringList() << 2;
    }
    void unknownSuffixAddsFilter()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, added);
        QFETCH(int, defaultIndex);
        QObject owner;
        FileDialog *dialog = withCFilter(&owner);
        const QStringList before = dialog->nameFilterTexts();
        FileDialogDriver driver([&](QFileDialog *shown) {
            // Only the Qt dialog gets this filter, the FileDialog list does not. It is selected
            // after the list is set, since it has to exist there first.
            shown->setNameFilters(shown->nameFilters() << QStringLiteral("Other (*)"));
            shown->selectNameFilter(QStringLiteral("Other (*)"));
            typeAndAccept(shown, file);
        });
        QCOMPARE(dialog->getFileName(true, m_dir.path(), QString(), QString(), QString()), fixture(file));
        QCOMPARE(driver.leftOpen(), QString());
        QCOMPARE(dialog->nameFilterTexts(), before + added);
        QCOMPARE(dialog->defaultFilterIndex(), defaultIndex);

        // The next question starts on the remembered filter.
        QString preselected;
        // The first driver may still be polling during this second dialog. As it has already run,
        // it only counts, and `again` ends the dialog long before 300 polls.
        FileDialogDriver again([&](QFileDialog *shown) {
            preselected = shown->selectedNameFilter();
            shown->reject();
        });
        dialog->getFileName(true, m_dir.path(), QString(), QString(), QString());
        QVERIFY(again.ran());
        if (!added.isEmpty())
            QCOMPARE(preselected, added.first());
    }

    // A file name preselects the filter of its suffix.
    void fileNamePreselects()
    {
        QObject owner;
        FileDialog *dialog = withCFilter(&owner);
        // With "*" as default, the C filter can be preselected only because of the suffix of
        // "new.h".
        dialog->setDefaultFilter(QStringLiteral("*"));
        QString preselected;
        FileDialogDriver driver([&](QFileDialog *shown) {
            preselected = shown->selectedNameFilter();
            shown->reject();
        });
        dialog->getFileName(false, m_dir.path(), QStringLiteral("new.h"), QString(), QString());
        QCOMPARE(preselected, QStringLiteral("C Files (*.c *.h)"));
    }

    void cancelChangesNothing()
    {
        QObject owner;
        FileDialog *dialog = withCFilter(&owner);
        dialog->setDirectory(m_dir.path() + QStringLiteral("/./"));
        // Reads the folder back instead of assuming how "/./" is stored; only a change caused by
        // the cancelled dialog matters here.
        const QString directory = dialog->directory();
        FileDialogDriver driver([](QFileDialog *shown) {
            // Switches to the filter at position 1 before cancelling, so the later check for 2
            // shows that the switch was dropped.
            shown->selectNameFilter(QStringLiteral("All Files (*)"));
            shown->reject();
        });
        QVERIFY(dialog->getFileName(true, QString(), QString(), QString(), QString()).isNull());
        QVERIFY(driver.ran());
        QCOMPARE(dialog->directory(), directory);
        QCOMPARE(dialog->defaultFilterIndex(), 2);
        QCOMPARE(dialog->filters().size(), 2);
        FileDialogDriver many([](QFileDialog *shown) { shown->reject(); });
        QVERIFY(dialog->getFileNames(true, QString(), QString(), QString(), QString()).isEmpty());
    }

    void severalFilesInOrder()
    {
        QObject owner;
        FileDialog *dialog = withCFilter(&owner);
        bool multiple = false;
        FileDialogDriver driver([&](QFileDialog *shown) {
            multiple = shown->fileMode() == QFileDialog::ExistingFiles;
            // Quotes separate several names in one field. They are typed against alphabetical
            // order, so the result shows that the typed order is kept.
            typeAndAccept(shown, QStringLiteral("\"b.c\" \"a.c\""));
        });
        const QStringList chosen = dialog->getFileNames(true, m_dir.path(), QString(), QString(), QString());
        QVERIFY(multiple);
        // The extra parentheses keep the preprocessor from splitting the macro argument at the
        // comma inside the braces.
        QCOMPARE(chosen, (QStringList{fixture(QStringLiteral("b.c")), fixture(QStringLiteral("a.c"))}));
        QCOMPARE(dialog->directory(), QDir(m_dir.path()).absolutePath());
    }

    void saveAcceptsNewName()
    {
        QObject owner;
        FileDialog *dialog = withCFilter(&owner);
        bool saving = false;
        FileDialogDriver driver([&](QFileDialog *shown) {
            saving = shown->acceptMode() == QFileDialog::AcceptSave;
            // No such file is in the fixture, so save mode must accept a name that does not exist
            // yet, and no overwrite question is expected.
            typeAndAccept(shown, QStringLiteral("fresh.c"));
        });
        QCOMPARE(dialog->getFileName(false, m_dir.path(), QString(), QString(), QString()),
                 fixture(QStringLiteral("fresh.c")));
        QVERIFY(saving);
    }

    void filterString_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QByteArray>("written");
        // The text takes 13 bytes and its zero makes 14, the pattern and its zero 16, and a
        // closing zero 17. The explicit length is needed because a plain literal would end at the
        // first zero.
        QTest::newRow("20 bytes") << 20 << QByteArray("All Files (*)\0*\0\0", 17);
        // A size of exactly 17 is not enough for the 17-byte string, so only a single zero is
        // written. At size 1 not even that is written.
        QTest::newRow("17 bytes") << 17 << QByteArray("\0", 1);
        QTest::newRow("2 bytes") << 2 << QByteArray("\0", 1);
        QTest::newRow("1 byte") << 1 << QByteArray();
    }
    void filterString()
    {
        QFETCH(int, size);
        QFETCH(QByteArray, written);
        FileDialog dialog;
        // The buffer is larger than any size passed, and its filler differs from every byte
        // expected in the output. Anything written past the reported length shows up in the last
        // comparison.
        QByteArray buffer(32, '\x7f');
        QCOMPARE(dialog.writeFilterString(buffer.data(), size), int(written.size()));
        QCOMPARE(buffer.left(written.size()), written);
        QCOMPARE(buffer.mid(written.size()), QByteArray(32 - written.size(), '\x7f'));
    }
};

TESSARY_GUI_TEST_MAIN(TestFileDialog)

#include "tst_filedialog.moc"
