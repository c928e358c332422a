// Opening a file for writing asks before replacing a file or creating a
// missing directory; the boxes are answered from a timer.

#include "support/gui/checkedfile.h"
#include "support/gui/guihost.h"

#include "tests/guitest.h"

#include <QMainWindow>
#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// What one box showed.
struct SeenBox
{
    // The flags and enums are kept as int so that they compare directly with plain numbers such as
    // yesNo.
    QString title;
    QString text;
    int icon = 0;
    int buttons = 0;
    int defaultButton = 0;
    int escapeButton = 0;
    // Only compared by address after the box has closed, never followed.
    QWidget *parent = nullptr;
};

// Answers the message boxes that open, one after the other, with the given
// buttons, and remembers what each showed. Gives up after a few seconds so
// that a box that never comes cannot hang the test.
class BoxAnswers : public QObject
{
public:
    // The timer is already running when the constructor returns, so an instance has to exist
    // before the call that opens a box. The five seconds count from here, not from the first box.
    explicit BoxAnswers(QList<QMessageBox::StandardButton> answers)
        : m_answers(std::move(answers)), m_deadline(5000)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }

    // One entry per box in order of appearance, so its size also tells how many boxes the code
    // under test opened.
    QList<SeenBox> seen;

private:
    // Runs from the timer inside the box's own event loop, while the call under test is still
    // waiting for an answer. Each new box is recorded first and then answered.
    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // A box can still be the active modal widget on a later tick, after it was answered.
        // Skipping it keeps it from being recorded twice and from using up the answer meant for
        // the next box.
        if (!box || box == m_last) {
            // The deadline is looked at only when there is nothing new to answer, so a box found
            // on a late tick is still handled.
            if (m_deadline.hasExpired())
                m_timer.stop();
            return;
        }
        m_last = box;
        SeenBox shown;
        shown.title = box->windowTitle();
        shown.text = box->text();
        shown.icon = int(box->icon());
        shown.buttons = int(box->standardButtons());
        // A button that is not set gives NoButton, which is 0, so a missing default shows up as a
        // mismatch.
        shown.defaultButton = int(box->standardButton(box->defaultButton()));
        shown.escapeButton = int(box->standardButton(box->escapeButton()));
        shown.parent = box->parentWidget();
        seen.append(shown);
        // A box beyond the listed answers gets NoButton, finds no matching button and is rejected.
        // It still counts in seen, so an unexpected box fails the size check instead of blocking
        // the test.
        const QMessageBox::StandardButton answer =
            m_answers.isEmpty() ? QMessageBox::NoButton : m_answers.takeFirst();
        if (QAbstractButton *button = box->button(answer))
            button->click();
        else
            box->reject();
    }

    QList<QMessageBox::StandardButton> m_answers;
    QDeadlineTimer m_deadline;
    QTimer m_timer;
    // Turns null when the box is destroyed, so a later box allocated at the same address is still
    // taken as new.
    QPointer<QMessageBox> m_last;
};

// Gives an empty array for a file that cannot be opened as well as for an empty one; the callers
// therefore compare with text that is not empty.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file is closed when the local QFile goes out of scope, so the bytes are written out before
// the caller goes on.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

const int yesNo = int(QMessageBox::Yes | QMessageBox::No);

} // namespace

// A slot with a matching _data function runs once per row, and each run builds its own temporary
// directory, so no files carry over.
class TestCheckedFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void existingFile_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("opened");
        QTest::newRow("No keeps the file") << int(QMessageBox::No) << false;
        QTest::newRow("Yes replaces it") << int(QMessageBox::Yes) << true;
    }
    void existingFile()
    {
        QFETCH(int, answer);
        QFETCH(bool, opened);
        QTemporaryDir directory;
        QVERIFY(directory.isValid());
        const QString path = directory.filePath(QStringLiteral("kept.txt"));
        QVERIFY(writeFile(path, "old contents\n"));

        QTx::QCheckedFile file(path);
        // Must come before open(), which returns only once the box has been answered.
        BoxAnswers answers({QMessageBox::StandardButton(answer)});
        QCOMPARE(file.open(QIODevice::WriteOnly), opened);
        QCOMPARE(file.isOpen(), opened);
        QCOMPARE(answers.seen.size(), 1);
        const SeenBox &box = answers.seen.first();
        QCOMPARE(box.title, QStringLiteral("Warning"));
        QCOMPARE(box.text, QStringLiteral("The file '") + path
                               + QStringLiteral("' already exists.\n\nDo you want to replace it?"));
        QCOMPARE(box.icon, int(QMessageBox::Warning));
        QCOMPARE(box.buttons, yesNo);
        QCOMPARE(box.defaultButton, int(QMessageBox::No));
        QCOMPARE(box.escapeButton, int(QMessageBox::No));
        // No host window has been set up here, so the box has no parent;
        // boxesBelongToTheMainWindow covers the other case.
        QCOMPARE(box.parent, nullptr);
        if (opened) {
            QVERIFY(file.write("new\n") == 4);
            file.close();
            // The exact match also proves truncation: writing 4 bytes over the old text without it
            // would leave "new\ncontents\n".
            QCOMPARE(contents(path), QByteArray("new\n"));
        } else {
            QCOMPARE(contents(path), QByteArray("old contents\n"));
        }
    }

    void missingDirectory_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("created");
        QTest::newRow("Yes creates and opens") << int(QMessageBox::Yes) << true;
        QTest::newRow("No leaves it") << int(QMessageBox::No) << false;
    }
    void missingDirectory()
    {
        QFETCH(int, answer);
        QFETCH(bool, created);
        QTemporaryDir directory;
        QVERIFY(directory.isValid());
        // Two levels are missing, "new" and "deeper" below it, so a Yes has to create the parents
        // too.
        const QString folder = directory.filePath(QStringLiteral("new/deeper"));
        const QString path = folder + QStringLiteral("/made.txt");

        QTx::QCheckedFile file(path);
        BoxAnswers answers({QMessageBox::StandardButton(answer)});
        QCOMPARE(file.open(QIODevice::WriteOnly | QIODevice::Text), created);
        QCOMPARE(answers.seen.size(), 1);
        const SeenBox &box = answers.seen.first();
        QCOMPARE(box.title, QStringLiteral("Warning"));
        QCOMPARE(box.text, QStringLiteral("The directory '") + folder
                               + QStringLiteral("' does not exist.\n\nDo you want to create it?"));
        QCOMPARE(box.buttons, yesNo);
        // Enter creates the directory here, while in the replace box it keeps the existing file.
        QCOMPARE(box.defaultButton, int(QMessageBox::Yes));
        QCOMPARE(box.escapeButton, int(QMessageBox::No));
        // Checked for both rows: after No the folder must still be absent.
        QCOMPARE(QFileInfo(folder).isDir(), created);
        if (created) {
            QVERIFY(file.write("made\n") == 5);
            file.close();
            QCOMPARE(contents(path), QByteArray("made\n"));
        }
    }

    // Below a regular file no directory can be made: the user is told, and
    // nothing is opened.
    void directoryThatCannotBeMade()
    {
        QTemporaryDir directory;
        QVERIFY(directory.isValid());
        const QString blocker = directory.filePath(QStringLiteral("plain"));
        QVERIFY(writeFile(blocker, "a file, not a directory\n"));
        const QString folder = blocker + QStringLiteral("/sub");
        QTx::QCheckedFile file(folder + QStringLiteral("/out.txt"));
        // Yes accepts the offer to create the directory; Ok then dismisses the error box that
        // follows the failed attempt.
        BoxAnswers answers({QMessageBox::Yes, QMessageBox::Ok});
        QVERIFY(!file.open(QIODevice::ReadWrite));
        QVERIFY(!file.isOpen());
        QCOMPARE(answers.seen.size(), 2);
        // Entry 0 is the question about creating the directory, entry 1 the error.
        const SeenBox &error = answers.seen.at(1);
        QCOMPARE(error.title, QStringLiteral("Error"));
        QCOMPARE(error.text, QStringLiteral("Cannot create directory '") + folder + QStringLiteral("'."));
        QCOMPARE(error.icon, int(QMessageBox::Critical));
        QCOMPARE(error.buttons, int(QMessageBox::Ok));
        QCOMPARE(contents(blocker), QByteArray("a file, not a directory\n"));
    }

    void readingNeverAsks_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<bool>("opened");
        QTest::newRow("missing directory") << QStringLiteral("absent/file.txt") << false;
        QTest::newRow("existing file") << QStringLiteral("there.txt") << true;
    }
    void readingNeverAsks()
    {
        QFETCH(QString, relative);
        QFETCH(bool, opened);
        QTemporaryDir directory;
        QVERIFY(directory.isValid());
        QVERIFY(writeFile(directory.filePath(QStringLiteral("there.txt")), "x"));
        QTx::QCheckedFile file(directory.filePath(relative));
        // Yes is queued although no box is expected: if one did open, it would be accepted and
        // recorded, and the check on seen would fail.
        BoxAnswers answers({QMessageBox::Yes});
        QCOMPARE(file.open(QIODevice::ReadOnly), opened);
        QVERIFY(answers.seen.isEmpty());
        // Holds for both rows, since the setup makes only "there.txt"; a failed read must not
        // leave a directory behind.
        QVERIFY(!QFileInfo::exists(directory.filePath(QStringLiteral("absent"))));
    }

    void boxesBelongToTheMainWindow()
    {
        QMainWindow window;
        // Declared after the window so that it is destroyed first and detaches itself; the window
        // would otherwise try to delete a child that lives on the stack.
        QWidget inner(&window);
        // The host is given the inner widget, yet the box is expected to have the enclosing main
        // window as its parent.
        WindowOnlyGuiHost host(&inner);
        setGuiHost(&host);
        QTemporaryDir directory;
        QVERIFY(directory.isValid());
        const QString path = directory.filePath(QStringLiteral("owned.txt"));
        QVERIFY(writeFile(path, "x"));
        QTx::QCheckedFile file(path);
        BoxAnswers answers({QMessageBox::No});
        QVERIFY(!file.open(QIODevice::WriteOnly));
        // The host is a local object, so it is unregistered before it goes out of scope, and ahead
        // of the comparisons below, which return early when they fail.
        setGuiHost(nullptr);
        QCOMPARE(answers.seen.size(), 1);
        QCOMPARE(answers.seen.first().parent, static_cast<QWidget *>(&window));
    }
};

TESSARY_GUI_TEST_MAIN(TestCheckedFile)

#include "tst_checkedfile.moc"
