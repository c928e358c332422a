/*
 * Drives the keyboard shortcuts page as a user would: it selects a command, types chords, clicks
 * buttons, and then checks the widgets, the command table and the key map file. Every test gets a
 * fresh temporary directory and command table, and makes its page when it is ready, because the
 * page works on that table directly and may write the user's file when destroyed. KeySequenceEdit
 * is also tested alone, as it decides which presses become a key. Questions raised by the page are
 * met by a prepared answer object, set up before the action that raises them.
 */
#include "framework/options/keyboardshortcutswidget.h"

#include "framework/options/keysequenceedit.h"
#include "support/diagnosticlog.h"
#include "support/gui/guihost.h"
#include "tests/framework/optionstest.h"
#include "tests/guitest.h"

#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

using optionstest::native;

namespace {

// A key press: the key and the modifiers held with it.
struct Press
{
    // Kept as a plain number; press casts it back to Qt::Key.
    int key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// Answers an empty array for a file that cannot be opened, just as for an empty one.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces earlier content and answers true only if every byte was accepted. The directory must
// exist already.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Each line reads name, primary key, alternative key and description, parted by "|". The tests
// depend on details: the two keys of EditUncomment share their first chord with EditComment,
// AltOnly lacks a primary key, and a name may start with "(" or carry the prefix "plain:", which
// the page does not show.
const QStringList smallTable = {
    QStringLiteral("BuildBuildProject|F7||Builds the active project: and its dependencies"),
    QStringLiteral("BuildRebuildProject|Ctrl+Alt+F7||Rebuilds the active project"),
    QStringLiteral("ProjectBuildSettings|||Shows the build settings"),
    QStringLiteral("BuildSolution|F6||Builds the solution"),
    QStringLiteral("EditCopy|Ctrl+C|Ctrl+Ins|Copies the selection"),
    QStringLiteral("EditComment|Ctrl+K, Ctrl+C||Comments the lines"),
    QStringLiteral("EditUncomment|Ctrl+K, Ctrl+U|Ctrl+K, U|Uncomments the lines"),
    QStringLiteral("AltOnly||F8|Has an alternative key only"),
    QStringLiteral("(Hidden)|F9||Never listed"),
    QStringLiteral("plain:PlainCommand|F2||A plain command"),
};

// Records the status-bar texts.
class StatusHost : public WindowOnlyGuiHost
{
public:
    void showStatusText(const QString &text) override { shown.append(text); }
    QStringList shown;
};

} // namespace

// Lets the test data tables carry lists of presses. It specialises a template of the global
// namespace, so it has to stand outside the anonymous one.
Q_DECLARE_METATYPE(QList<Press>)

class TestKeyboardPage : public QObject
{
    Q_OBJECT

private:
    // The page uses the table and the table is independent of the page, so the members are
    // declared in the order directory, commands, page; destruction then runs the other way round.
    std::unique_ptr<QTemporaryDir> m_directory;
    std::unique_ptr<optionstest::CommandTable> m_commands;
    std::unique_ptr<KeyboardShortcutsWidget> m_page;

    QString path(const QString &name) const { return m_directory->filePath(name); }
    QString userFile() const { return path(QStringLiteral("user/keyboard.xml")); }
    QString installationFile() const { return path(QStringLiteral("bin/keyboard.xml")); }

    // Builds a page on the current command table, so a test wanting other commands must replace
    // m_commands first. The paths are set before initialize(). When a page exists already, the new
    // one is made before the old one is destroyed, hence the explicit reset where that matters.
    void makePage()
    {
        m_page = std::make_unique<KeyboardShortcutsWidget>(nullptr, m_commands->table());
        m_page->setKeySchemePaths(installationFile(), userFile());
        m_page->initialize();
    }

    void select(const QString &name)
    {
        const QList<QListWidgetItem *> rows = m_page->commandList()->findItems(name, Qt::MatchExactly);
        // A failed check returns from this helper only; the calling test is marked as failed but
        // goes on.
        QVERIFY2(rows.size() == 1, qPrintable(name));
        m_page->commandList()->setCurrentItem(rows.first());
    }

    static void press(QWidget *edit, const QList<Press> &presses)
    {
        for (const Press &keyPress : presses)
            QTest::keyClick(edit, Qt::Key(keyPress.key), keyPress.modifiers);
    }

    // Splits a sequence into its chords: "Ctrl+K, Ctrl+C" gives the presses {K, Ctrl} and {C,
    // Ctrl}. Modifier keys get no press of their own.
    static QList<Press> chord(const QString &portable)
    {
        QList<Press> presses;
        const QKeySequence sequence = optionstest::key(portable);
        for (int i = 0; i < sequence.count(); ++i)
            presses.append({sequence[i].key(), sequence[i].keyboardModifiers()});
        return presses;
    }

    // Needs a selected command, because the key edit is disabled until there is one.
    void type(const QString &portable) { press(m_page->keyEdit(), chord(portable)); }

    // Filtering hides rows instead of removing them, so the caller chooses between all rows and
    // those still visible.
    QStringList rowTexts(bool visibleOnly) const
    {
        QStringList texts;
        for (int i = 0; i < m_page->commandList()->count(); ++i) {
            const QListWidgetItem *row = m_page->commandList()->item(i);
            if (!visibleOnly || !row->isHidden())
                texts.append(row->text());
        }
        return texts;
    }

private Q_SLOTS:
    void init()
    {
        m_directory = std::make_unique<QTemporaryDir>();
        QVERIFY(m_directory->isValid());
        // Both directories are made up front, since opening a file for writing does not create its
        // parents.
        QVERIFY(QDir(m_directory->path()).mkpath(QStringLiteral("user")));
        QVERIFY(QDir(m_directory->path()).mkpath(QStringLiteral("bin")));
        m_commands = std::make_unique<optionstest::CommandTable>(smallTable);
    }

    void cleanup()
    {
        // The page goes first: its destructor may still read the command table and write into the
        // directory.
        m_page.reset();
        m_commands.reset();
        m_directory.reset();
    }

    void capture_data()
    {
        QTest::addColumn<QList<Press>>("presses");
        QTest::addColumn<QString>("captured"); // portable text; empty: nothing

        QTest::newRow("function key alone") << QList<Press>{{Qt::Key_F5}} << QStringLiteral("F5");
        // A first chord needs a modifier or a function key, so a bare letter captures nothing. The
        // rows with a second chord show that the demand is dropped once a chord is there.
        QTest::newRow("letter alone") << QList<Press>{{Qt::Key_Q}} << QString();
        QTest::newRow("Ctrl+Q") << QList<Press>{{Qt::Key_Q, Qt::ControlModifier}} << QStringLiteral("Ctrl+Q");
        QTest::newRow("Shift+F3") << QList<Press>{{Qt::Key_F3, Qt::ShiftModifier}} << QStringLiteral("Shift+F3");
        QTest::newRow("Alt+Shift+A") << QList<Press>{{Qt::Key_A, Qt::AltModifier | Qt::ShiftModifier}}
                                     << QStringLiteral("Shift+Alt+A");
        QTest::newRow("Meta is not taken") << QList<Press>{{Qt::Key_Q, Qt::MetaModifier}} << QString();
        // Meta is left out of the captured key instead of spoiling it: with Ctrl beside it the
        // result is "Ctrl+Q". Alone with a letter it counts as no modifier, so nothing is
        // captured.
        QTest::newRow("Meta beside Ctrl") << QList<Press>{{Qt::Key_Q, Qt::MetaModifier | Qt::ControlModifier}}
                                         << QStringLiteral("Ctrl+Q");
        QTest::newRow("Meta with a function key") << QList<Press>{{Qt::Key_F5, Qt::MetaModifier}}
                                                  << QStringLiteral("F5");
        QTest::newRow("modifier keys alone") << QList<Press>{{Qt::Key_Control, Qt::ControlModifier},
                                                             {Qt::Key_Meta, Qt::MetaModifier},
                                                             {Qt::Key_Shift, Qt::ShiftModifier}}
                                             << QString();
        // A refused press leaves no trace, so the function key after it is still the first chord.
        QTest::newRow("a letter, then a function key") << QList<Press>{{Qt::Key_Q}, {Qt::Key_F5}}
                                                       << QStringLiteral("F5");
        QTest::newRow("Backspace on one chord") << QList<Press>{{Qt::Key_F5}, {Qt::Key_Backspace}} << QString();
        QTest::newRow("Escape on one chord") << QList<Press>{{Qt::Key_Q, Qt::ControlModifier}, {Qt::Key_Escape}}
                                             << QString();
        QTest::newRow("Backspace on an empty edit") << QList<Press>{{Qt::Key_Backspace}} << QString();
        QTest::newRow("second chord without modifier")
            << QList<Press>{{Qt::Key_K, Qt::ControlModifier}, {Qt::Key_C}} << QStringLiteral("Ctrl+K, C");
        QTest::newRow("second chord with modifier")
            << QList<Press>{{Qt::Key_K, Qt::ControlModifier}, {Qt::Key_C, Qt::ControlModifier}}
            << QStringLiteral("Ctrl+K, Ctrl+C");
        // Backspace removes one chord, so "Ctrl+K, C" becomes "Ctrl+K", whereas Escape in the next
        // row clears both. Neither can be captured as a key here.
        QTest::newRow("Backspace drops the last chord")
            << QList<Press>{{Qt::Key_K, Qt::ControlModifier}, {Qt::Key_C}, {Qt::Key_Backspace}}
            << QStringLiteral("Ctrl+K");
        QTest::newRow("Escape drops every chord")
            << QList<Press>{{Qt::Key_K, Qt::ControlModifier}, {Qt::Key_C}, {Qt::Key_Escape}} << QString();
        QTest::newRow("four chords")
            << QList<Press>{{Qt::Key_K, Qt::ControlModifier}, {Qt::Key_A}, {Qt::Key_B}, {Qt::Key_F4}}
            << QStringLiteral("Ctrl+K, A, B, F4");
        // A QKeySequence holds at most four chords. The fifth press changes nothing; it neither
        // replaces the last chord nor starts a new sequence.
        QTest::newRow("a fifth chord is refused")
            << QList<Press>{{Qt::Key_K, Qt::ControlModifier}, {Qt::Key_A}, {Qt::Key_B}, {Qt::Key_C}, {Qt::Key_D}}
            << QStringLiteral("Ctrl+K, A, B, C");
    }

    void capture()
    {
        QFETCH(QList<Press>, presses);
        QFETCH(QString, captured);
        // The edit works without a page and without being shown.
        KeySequenceEdit edit;
        press(&edit, presses);
        QCOMPARE(edit.text(), native(captured));
    }

    void inputMethodIgnored()
    {
        // Text from an input method does not come as key presses, so it could get past the capture
        // rules. The same event is sent to an empty edit and to one holding F5, and must change
        // neither.
        KeySequenceEdit edit;
        QInputMethodEvent event;
        event.setCommitString(QStringLiteral("q"));
        QApplication::sendEvent(&edit, &event);
        QCOMPARE(edit.text(), QString());
        QTest::keyClick(&edit, Qt::Key_F5);
        QApplication::sendEvent(&edit, &event);
        QCOMPARE(edit.text(), native(QStringLiteral("F5")));
    }

    // The page builds its widgets on first show, sorts the rows, leaves out
    // the names beginning with "(" and cuts the tool tip at the first ':'.
    void rows()
    {
        // Made without makePage, so that the page can be looked at before initialize() has run.
        m_page = std::make_unique<KeyboardShortcutsWidget>(nullptr, m_commands->table());
        QVERIFY(m_page->findChildren<QObject *>().isEmpty());
        m_page->initialize();
        // Nine of the ten commands are listed, in alphabetical order instead of table order.
        // PlainCommand appears without its prefix.
        QCOMPARE(rowTexts(false), (QStringList{QStringLiteral("AltOnly"), QStringLiteral("BuildBuildProject"),
                                               QStringLiteral("BuildRebuildProject"), QStringLiteral("BuildSolution"),
                                               QStringLiteral("EditComment"), QStringLiteral("EditCopy"),
                                               QStringLiteral("EditUncomment"), QStringLiteral("PlainCommand"),
                                               QStringLiteral("ProjectBuildSettings")}));
        const QListWidgetItem *build =
            m_page->commandList()->findItems(QStringLiteral("BuildBuildProject"), Qt::MatchExactly).first();
        QCOMPARE(build->toolTip(), QStringLiteral("Builds the active project"));
        // With no row selected there is no command a key could be given to.
        QVERIFY(!m_page->keyEdit()->isEnabled());
        QVERIFY(!m_page->assignButton()->isEnabled());
    }

    void shortcutDisplay_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("shown"); // native text
        QTest::newRow("both keys") << QStringLiteral("EditCopy")
                                   << native(QStringLiteral("Ctrl+C")) + QStringLiteral(" or ")
                + native(QStringLiteral("Ctrl+Ins"));
        QTest::newRow("primary only") << QStringLiteral("BuildRebuildProject") << native(QStringLiteral("Ctrl+Alt+F7"));
        QTest::newRow("alternative only") << QStringLiteral("AltOnly") << native(QStringLiteral("F8"));
        QTest::newRow("two chords") << QStringLiteral("EditComment") << native(QStringLiteral("Ctrl+K, Ctrl+C"));
        QTest::newRow("no key") << QStringLiteral("ProjectBuildSettings") << QString();
        QTest::newRow("plain command") << QStringLiteral("PlainCommand") << native(QStringLiteral("F2"));
    }

    void shortcutDisplay()
    {
        QFETCH(QString, command);
        QFETCH(QString, shown);
        makePage();
        select(command);
        QCOMPARE(m_page->currentShortcutEdit()->text(), shown);
        // An alternative key alone is enough to enable the button: AltOnly shows F8 and has no
        // primary key.
        QCOMPARE(m_page->removeButton()->isEnabled(), !shown.isEmpty());
        QVERIFY(m_page->keyEdit()->isEnabled());
    }

    // A typed key is taken as used when it begins a command's key or a command's key begins it.
    // Primary and alternative keys are tested separately, so one command can be named twice.
    void usedBy_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("typed"); // portable text
        QTest::addColumn<QString>("users");
        QTest::addColumn<bool>("assignable");

        // Ctrl+K begins the one key of EditComment and both keys of EditUncomment, which makes
        // three entries.
        QTest::newRow("a prefix of both keys lists the command twice")
            << QStringLiteral("EditComment") << QStringLiteral("Ctrl+K")
            << QStringLiteral("EditComment, EditUncomment, EditUncomment") << true;
        // EditCopy shows "Ctrl+C or Ctrl+Ins", and Ctrl+C may be assigned again. In the last row
        // F6 is all that BuildSolution shows, and the button stays disabled.
        QTest::newRow("the selected command's own key") << QStringLiteral("EditCopy") << QStringLiteral("Ctrl+C")
                                                        << QStringLiteral("EditCopy") << true;
        QTest::newRow("an alternative key") << QStringLiteral("BuildSolution") << QStringLiteral("Ctrl+Ins")
                                            << QStringLiteral("EditCopy") << true;
        // The first two chords are EditComment's whole key, so it is reported. EditUncomment parts
        // from the typed key at the second chord and is not.
        QTest::newRow("a longer key") << QStringLiteral("BuildSolution") << QStringLiteral("Ctrl+K, Ctrl+C, X")
                                      << QStringLiteral("EditComment") << true;
        QTest::newRow("a free key") << QStringLiteral("BuildSolution") << QStringLiteral("Ctrl+Q") << QString()
                                    << true;
        QTest::newRow("the key shown already") << QStringLiteral("BuildSolution") << QStringLiteral("F6")
                                               << QStringLiteral("BuildSolution") << false;
    }

    void usedBy()
    {
        QFETCH(QString, selected);
        QFETCH(QString, typed);
        QFETCH(QString, users);
        QFETCH(bool, assignable);
        makePage();
        select(selected);
        type(typed);
        QCOMPARE(m_page->keyEdit()->text(), native(typed));
        QCOMPARE(m_page->usedByEdit()->text(), users);
        QCOMPARE(m_page->usedByEdit()->isEnabled(), !users.isEmpty());
        QCOMPARE(m_page->assignButton()->isEnabled(), assignable);
    }

    // Expected lines read name=primary|alternative. The new key becomes the primary key of the
    // selected command, and every key in conflict with it is taken from its owner.
    void assign_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("changed"); // the lines of the key table that differ afterwards

        // EditUncomment loses its primary and its alternative key, because both begin with Ctrl+K.
        QTest::newRow("a prefix takes every chord starting with it")
            << QStringLiteral("BuildSolution") << QStringLiteral("Ctrl+K")
            << QStringList{QStringLiteral("BuildSolution=Ctrl+K|"), QStringLiteral("EditComment=|"),
                           QStringLiteral("EditUncomment=|")};
        // Only the key in conflict moves: EditCopy keeps Ctrl+C, and the alternative F8 of AltOnly
        // is untouched.
        QTest::newRow("an alternative key moves") << QStringLiteral("AltOnly") << QStringLiteral("Ctrl+Ins")
                                                  << QStringList{QStringLiteral("EditCopy=Ctrl+C|"),
                                                                 QStringLiteral("AltOnly=Ctrl+Ins|F8")};
        QTest::newRow("from a plain command") << QStringLiteral("EditCopy") << QStringLiteral("F2")
                                              << QStringList{QStringLiteral("EditCopy=F2|Ctrl+Ins"),
                                                             QStringLiteral("PlainCommand=|")};
        // F7 would fire before "F7, A" could be completed, so its owner loses it. Ctrl+Alt+F7 is a
        // different chord and stays.
        QTest::newRow("a longer key takes the shorter one")
            << QStringLiteral("BuildSolution") << QStringLiteral("F7, A")
            << QStringList{QStringLiteral("BuildBuildProject=|"), QStringLiteral("BuildSolution=F7, A|")};
    }

    void assign()
    {
        QFETCH(QString, selected);
        QFETCH(QString, typed);
        QFETCH(QStringList, changed);
        makePage();
        // Taken before the assignment. The lines come in table order both times, so the loop below
        // can compare them index by index.
        const QStringList before = m_commands->keyLines();
        select(selected);
        type(typed);
        QVERIFY(m_page->assignButton()->isEnabled());
        QTest::mouseClick(m_page->assignButton(), Qt::LeftButton);

        QStringList differing;
        const QStringList after = m_commands->keyLines();
        for (int i = 0; i < after.size(); ++i) {
            if (after.at(i) != before.at(i))
                differing.append(after.at(i));
        }
        // Sorting both lists lets a data row name its changes in any order.
        std::sort(differing.begin(), differing.end());
        std::sort(changed.begin(), changed.end());
        QCOMPARE(differing, changed);
        QCOMPARE(m_page->keyEdit()->text(), QString());
        // Compares the beginning only, because an alternative key may follow: after F2 goes to
        // EditCopy the text is "F2 or Ctrl+Ins".
        QVERIFY(m_page->currentShortcutEdit()->text().startsWith(native(typed)));
        QVERIFY(m_page->isModified());
    }

    // Remove takes the primary key only.
    void remove()
    {
        makePage();
        select(QStringLiteral("EditCopy"));
        // EditCopy has both keys, so the test can see Ctrl+C go while Ctrl+Ins stays where it is
        // and is not moved up to primary.
        QTest::mouseClick(m_page->removeButton(), Qt::LeftButton);
        QCOMPARE(m_commands->command(QStringLiteral("EditCopy"))->shortcut(), QKeySequence());
        QCOMPARE(Actions::alternateKey(m_commands->command(QStringLiteral("EditCopy"))),
                 optionstest::key(QStringLiteral("Ctrl+Ins")));
        QCOMPARE(m_page->currentShortcutEdit()->text(), native(QStringLiteral("Ctrl+Ins")));
        QVERIFY(m_page->isModified());
    }

    // The defaults are applied only if the user agrees and the installation's key map exists. The
    // middle row agrees without such a file, and nothing may change.
    void reset_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("applied");
        QTest::newRow("answered No") << int(StudioDialog::No) << true << false;
        QTest::newRow("no installation copy") << int(StudioDialog::Yes) << false << false;
        QTest::newRow("answered Yes") << int(StudioDialog::Yes) << true << true;
    }

    void reset()
    {
        QFETCH(int, answer);
        QFETCH(bool, installed);
        QFETCH(bool, applied);
        if (installed) {
            QVERIFY(writeFile(installationFile(),
                              "<keyboard><keyscheme name=\"Default\">"
                              "<item name=\"EditCopy\"><key>Ctrl+Shift+C</key></item>"
                              "<item name=\"AltOnly\"><alt>F12</alt></item>"
                              "</keyscheme></keyboard>"));
        }
        // Gives the reset a user file to delete, so that its absence afterwards proves something.
        QVERIFY(writeFile(userFile(), "<keyboard/>"));
        makePage();
        select(QStringLiteral("BuildSolution"));
        // Leaves an unsaved assignment behind, so that a refused reset can be seen to keep it and
        // an accepted one to drop it.
        type(QStringLiteral("Ctrl+Q"));
        QTest::mouseClick(m_page->assignButton(), Qt::LeftButton);
        const QStringList before = m_commands->keyLines();

        // Set up before the click, since the question comes up while the click is still being
        // handled.
        optionstest::MessageBoxAnswer box(answer);
        QTest::mouseClick(m_page->resetButton(), Qt::LeftButton);
        QVERIFY(box.answered());
        QCOMPARE(box.caption(), QStringLiteral("Warning"));
        QCOMPARE(box.text(), QStringLiteral("Keyboard mappings will reset to their default values.\n\n"
                                            "Do you want to continue?"));
        if (!applied) {
            QCOMPARE(m_commands->keyLines(), before);
            QVERIFY(QFile::exists(userFile()));
            QVERIFY(m_page->isModified());
            return;
        }
        // Commands the scheme does not mention lose their keys. For those it does mention, a
        // missing element empties that key: EditCopy gets Ctrl+Shift+C and loses Ctrl+Ins, and
        // AltOnly gets F12 as its alternative.
        QCOMPARE(m_commands->keyLines(),
                 (QStringList{QStringLiteral("BuildBuildProject=|"), QStringLiteral("BuildRebuildProject=|"),
                              QStringLiteral("ProjectBuildSettings=|"), QStringLiteral("BuildSolution=|"),
                              QStringLiteral("EditCopy=Ctrl+Shift+C|"), QStringLiteral("EditComment=|"),
                              QStringLiteral("EditUncomment=|"), QStringLiteral("AltOnly=|F12"),
                              QStringLiteral("(Hidden)=|"), QStringLiteral("PlainCommand=|")}));
        QVERIFY(!QFile::exists(userFile()));
        QVERIFY(!m_page->isModified());
        // The page counts as unmodified after the reset, so its destruction must not bring the
        // deleted file back.
        m_page.reset();
        QVERIFY(!QFile::exists(userFile()));
    }

    // After a change, the page writes the user's file when it goes; a
    // well-formed file another reader understands.
    void destructionWritesUserFile()
    {
        const QString xmllint = testrequire::requireProgram(QStringLiteral("xmllint"), QStringLiteral("libxml2-utils"));
        const QString python = testrequire::requireProgram(QStringLiteral("python3"), QStringLiteral("python3"));
        makePage();
        select(QStringLiteral("BuildSolution"));
        type(QStringLiteral("Ctrl+Alt+B"));
        QTest::mouseClick(m_page->assignButton(), Qt::LeftButton);
        // Assigning changes the commands in memory; the file is written when the page is
        // destroyed.
        QVERIFY(!QFile::exists(userFile()));
        m_page.reset();
        QVERIFY(QFile::exists(userFile()));
        // That the file appears is checked in any case; its content needs both programs.
        if (xmllint.isEmpty() || python.isEmpty())
            return;

        QProcess lint;
        lint.start(xmllint, {QStringLiteral("--noout"), userFile()});
        QVERIFY(lint.waitForFinished(30000));
        QVERIFY2(lint.exitCode() == 0, lint.readAllStandardError().constData());

        QProcess reader;
        // Prints one line "name|key|alt" per item. findtext answers None for a missing element, so
        // "or ''" turns it into an empty field.
        reader.start(python, {QStringLiteral("-c"),
                              QStringLiteral("import sys, xml.etree.ElementTree as t\n"
                                             "for item in t.parse(sys.argv[1]).iter('item'):\n"
                                             "    print(item.get('name'), item.findtext('key') or '', "
                                             "item.findtext('alt') or '', sep='|')\n"),
                              userFile()});
        QVERIFY(reader.waitForFinished(30000));
        QCOMPARE(reader.exitCode(), 0);
        const QStringList lines = QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\n'),
                                                                                           Qt::SkipEmptyParts);
        // The changed command and, in the next check, an untouched one are both looked for,
        // because the file holds more than the changes.
        QVERIFY2(lines.contains(QStringLiteral("BuildSolution|Ctrl+Alt+B|")), qPrintable(lines.join(u';')));
        QVERIFY2(lines.contains(QStringLiteral("EditCopy|Ctrl+C|Ctrl+Ins")), qPrintable(lines.join(u';')));
    }

    // A key map that cannot be written is reported in the status bar and
    // the log, naming the file; nothing is written without a change.
    void failedWriteReported()
    {
        StatusHost host;
        setGuiHost(&host);
        // A directory in the place of the user's file makes opening it for writing fail, whatever
        // rights the test runs with.
        QVERIFY(QDir().mkpath(userFile()));
        const QString logPath = path(QStringLiteral("log.txt"));
        setLogFile(logPath.toLocal8Bit().constData());
        setLogMask(LogErrors | LogWarnings);
        logWrite("");

        makePage();
        // This page was never changed, so it does not try to write, and the blocked path goes
        // unreported.
        m_page.reset();
        QVERIFY(host.shown.isEmpty());

        makePage();
        select(QStringLiteral("BuildSolution"));
        type(QStringLiteral("Ctrl+Alt+B"));
        QTest::mouseClick(m_page->assignButton(), Qt::LeftButton);
        m_page.reset();
        // The log is flushed before it is read, and log and host are put back before the checks: a
        // failing check returns at once and would leave the global pointer on a host that no
        // longer exists.
        logFlush();
        resetLog();
        setGuiHost(nullptr);

        QVERIFY(!host.shown.isEmpty());
        QVERIFY2(host.shown.first().contains(userFile()), qPrintable(host.shown.first()));
        const QString log = QString::fromUtf8(readFile(logPath));
        QVERIFY2(log.contains(QStringLiteral("error")) && log.contains(userFile()), qPrintable(log));
        QVERIFY(QFileInfo(userFile()).isDir());
    }

    void leaveCheck_data()
    {
        QTest::addColumn<bool>("captured");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("leaves");
        // The answer 0 is a filler, since no question is expected in this row.
        QTest::newRow("nothing captured") << false << 0 << true;
        QTest::newRow("answered Yes") << true << int(StudioDialog::Yes) << true;
        QTest::newRow("answered No") << true << int(StudioDialog::No) << false;
    }

    void leaveCheck()
    {
        QFETCH(bool, captured);
        QFETCH(int, answer);
        QFETCH(bool, leaves);
        makePage();
        select(QStringLiteral("BuildSolution"));
        if (captured)
            type(QStringLiteral("Ctrl+Q"));
        // Also made when nothing was captured, so that answered() can show that no question came
        // up.
        optionstest::MessageBoxAnswer box(answer, captured ? 5000 : 0);
        QCOMPARE(m_page->canLeave(), leaves);
        QCOMPARE(box.answered(), captured);
        if (captured) {
            QCOMPARE(box.caption(), QStringLiteral("Warning"));
            QCOMPARE(box.text(), QStringLiteral("Keyboard shortcut has not been assigned.\n\n"
                                                "Do you want to discard shortcut and continue?"));
        }
        // Yes discards the captured key; No keeps it.
        QCOMPARE(m_page->keyEdit()->text().isEmpty(), leaves);
    }

    // Every word has to occur somewhere in the name, regardless of case, order and extra blanks.
    void filter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("shown");
        // ProjectBuildSettings matches although its words stand the other way round; BuildSolution
        // lacks "project" and drops out.
        QTest::newRow("two words in any case")
            << QStringLiteral("build project")
            << QStringList{QStringLiteral("BuildBuildProject"), QStringLiteral("BuildRebuildProject"),
                           QStringLiteral("ProjectBuildSettings")};
        // "com" is found inside EditUncomment as well, but not in EditCopy.
        QTest::newRow("upper case and extra blanks")
            << QStringLiteral("  EDIT   com ")
            << QStringList{QStringLiteral("EditComment"), QStringLiteral("EditUncomment")};
        QTest::newRow("one word") << QStringLiteral("altonly") << QStringList{QStringLiteral("AltOnly")};
        QTest::newRow("nothing matches") << QStringLiteral("build zebra") << QStringList();
    }

    void filter()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, shown);
        makePage();
        const QStringList all = rowTexts(false);
        m_page->applyFilter(filter);
        QCOMPARE(rowTexts(true), shown);
        // An empty filter must bring back every row in the original order.
        m_page->applyFilter(QString());
        QCOMPARE(rowTexts(true), all);
    }

    void conflictCheck_data()
    {
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QString>("report"); // a line the report holds; empty: no conflicts
        // Ctrl+X is complete before the D of "Ctrl+X, D" can be typed, so the two keys cannot both
        // work.
        QTest::newRow("a key that begins another")
            << QStringList{QStringLiteral("EditCut|Ctrl+X"), QStringLiteral("EditDelete|Ctrl+X, D")}
            << QStringLiteral("EditDelete conflicts with EditCut (Ctrl+X, D and Ctrl+X)");
        // EditComment and EditUncomment share Ctrl+K, but neither whole key begins the other, so
        // this is no conflict.
        QTest::newRow("chords that part after the first") << smallTable << QString();
    }

    void conflictCheck()
    {
        QFETCH(QStringList, commands);
        QFETCH(QString, report);
        const bool conflicting = !report.isEmpty();
        // Replaces the table from init() while no page exists; a page made earlier would be left
        // working on the destroyed one.
        m_commands = std::make_unique<optionstest::CommandTable>(commands);
        makePage();
        optionstest::MessageBoxAnswer box(StudioDialog::Ok);
        m_page->checkClicked();
        QVERIFY(box.answered());
        QCOMPARE(box.caption(), QStringLiteral("Keymap Check"));
        if (conflicting) {
            QVERIFY2(box.text().contains(report), qPrintable(box.text()));
            // The box must show the table's complete report, not just hold the expected line.
            QCOMPARE(box.text(), m_commands->table()->keyConflicts());
        }
        else
            QCOMPARE(box.text(), QStringLiteral("No conflicts found"));
    }
};

TESSARY_GUI_TEST_MAIN(TestKeyboardPage)
#include "tst_keyboardpage.moc"
