// The address field: folder and solution matches with the "n of m" badge,
// walking the matches, Escape, Return through a fresh Forth interpreter
// (bounded in bytes and in running time, and never throwing out of the
// slot); and the configuration combo box's groups.

#include "forth/forthlocation.h"
#include "forth/forthscriptmessageinterface.h"
#include "icons/images.h"
#include "framework/documents/filetype.h"
#include "framework/documents/filetypes.h"
#include "project/projectelement.h"
#include "tests/framework/quickopentesthost.h"
#include "tests/guitest.h"
#include "tests/project/solutiontreefixture.h"
#include "widgets/inputs/addresscombobox.h"
#include "widgets/inputs/configurationcombobox.h"
#include "widgets/itemviews/matchlistboxitem.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTest>

#include <memory>

namespace {

// A folder at a lower-case path (the field lower-cases what it matches).
class LowerCaseFolder
{
public:
    // The folder name carries the process id, so test processes running at the same time keep
    // apart. Within one process every instance uses the same path, so two must not be alive at
    // once; each test creates its own and removes it on leaving.
    LowerCaseFolder()
        : m_path(QDir::tempPath() + QStringLiteral("/addresscombo-%1").arg(QCoreApplication::applicationPid()))
    {
        // Leftovers from an earlier run that had the same process id would add rows to exact
        // listings, so the folder starts empty.
        QDir(m_path).removeRecursively();
        QDir().mkpath(m_path + QStringLiteral("/sub"));
        // The names cover an extension in upper case (util.C), one that Registry does not register
        // (notes.txt) and two plain registered ones.
        for (const char *name : {"main.c", "util.C", "notes.txt", "header.h"}) {
            QFile file(m_path + QLatin1Char('/') + QLatin1String(name));
            // Opening for writing creates an empty file, and the QFile destructor closes it at the
            // end of each pass.
            file.open(QIODevice::WriteOnly);
        }
        // No expected list in folderMatches_data names link.c or subLink. The "/" row wants
        // exactly four names, so a field that listed links would fail there.
        QFile::link(m_path + QStringLiteral("/main.c"), m_path + QStringLiteral("/link.c"));
        QFile::link(m_path + QStringLiteral("/sub"), m_path + QStringLiteral("/subLink"));
    }
    ~LowerCaseFolder() { QDir(m_path).removeRecursively(); }
    QString path() const { return m_path; }

private:
    QString m_path;
};

// Installs its own set of file types as the global instance for the length of one test. The
// destructor body runs before the member is destroyed, so the instance is reset to null while
// types still exists. Two overlapping Registry objects would reset each other's instance.
class Registry
{
public:
    Registry()
    {
        for (const char *extension : {"c", "h"})
            types.registerExtension(QString::fromLatin1(extension),
                                    new FileType(QStringLiteral("T"), false, FileType::Edit, FileType::Edit, false,
                                                 nullptr, nullptr, 0, QStringLiteral("T")));
        FileTypes::setInstance(&types);
    }
    ~Registry() { FileTypes::setInstance(nullptr); }
    FileTypes types;
};

// Keeps printed text as one string, since output may arrive in pieces, and errors as a list so
// that a test can ask whether there were any. Warnings are dropped and so cannot affect a result.
class PrintRecorder : public ForthScriptMessageInterface
{
public:
    void print(const QString &text) override { printed += text; }
    void error(const QString &text) override { errors.append(text); }
    void warning(const ForthLocation &, const QString &) override {}
    QString printed;
    QStringList errors;
};

// Reads the text stored in each match. The static_cast has no check, so every row of the list has
// to be a MatchListBoxItem.
QStringList rowTexts(const AddressComboBox &field)
{
    QStringList texts;
    for (int i = 0; i < field.matchList()->count(); ++i)
        texts.append(static_cast<MatchListBoxItem *>(field.matchList()->item(i))->match().text);
    return texts;
}

QStringList comboTexts(const ConfigurationComboBox &combo)
{
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts.append(combo.itemText(i));
    return texts;
}

// QImage comparison also compares the pixel format, hence both sides are converted to ARGB32
// first. The icon is asked for the pixmap's own size so that scaling does not alter pixels. The
// pixmap is dereferenced and must not be null.
bool sameImage(const QIcon &icon, const QPixmap *pixmap)
{
    return icon.pixmap(pixmap->size()).toImage().convertToFormat(QImage::Format_ARGB32)
           == pixmap->toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Qt Test runs each slot once per row of its _data slot, and every run builds its own objects. The
// class has no fields, so nothing passes between runs except through the global file types and the
// temporary folder, which the helpers reset.
class TestAddressCombo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Typed is appended to the folder's path; names are the bare names expected, in list order.
    // The subfolder is sorted in among the files instead of being put first.
    void folderMatches_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("a folder: subfolders and registered files")
            << "/" << QStringList{"header.h", "main.c", "sub", "util.C"};
        // The part may stand anywhere in the name: "/U" finds the u inside "sub" as well as the
        // start of "util.C".
        QTest::newRow("a name part, ignoring case") << "/U" << QStringList{"sub", "util.C"};
        QTest::newRow("a name part inside names") << "/ai" << QStringList{"main.c"};
        QTest::newRow("unregistered types never") << "/notes" << QStringList{};
    }
    void folderMatches()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        LowerCaseFolder folder;
        Registry registry;
        QuickOpenTestHost host;
        AddressComboBox field;
        field.setMatchingEnabled(true);
        field.show();
        // isVisible() on the list is true only when its ancestors are shown too, so the field has
        // to be on screen before the checks below.
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        // Setting the inner line edit stands for typing. Calling setText on the field itself would
        // instead give the text that Escape goes back to, as escapeRestoresTheGivenText shows.
        field.lineEdit()->setText(folder.path() + typed);
        QStringList expected;
        for (const QString &name : names)
            expected.append(QDir::toNativeSeparators(folder.path() + QLatin1Char('/') + name));
        QCOMPARE(rowTexts(field), expected);
        if (names.isEmpty()) {
            QVERIFY(field.matchList()->isHidden());
            QCOMPARE(field.lineEdit()->badgeText(), QStringLiteral("No matches"));
            return;
        }
        QVERIFY(field.matchList()->isVisible());
        QCOMPARE(field.matchList()->currentItem(), 0);
        QCOMPARE(field.lineEdit()->badgeText(), QStringLiteral("1 of %1").arg(names.size()));
        const auto *first = static_cast<MatchListBoxItem *>(field.matchList()->item(0));
        // A match carries the full native path as its text and the bare name as its detail.
        QCOMPARE(first->match().detail, names.constFirst());
        QCOMPARE(first->match().index, 0);
    }

    // The same text lists four matches in walkingTheMatches, so the empty list here comes from
    // matching being off by default. The badge stays empty too, instead of saying "No matches".
    void nothingUntilMatchingIsEnabled()
    {
        LowerCaseFolder folder;
        Registry registry;
        QuickOpenTestHost host;
        AddressComboBox field;
        QVERIFY(!field.matchingEnabled());
        field.lineEdit()->setText(folder.path() + QLatin1Char('/'));
        QCOMPARE(field.matchList()->count(), 0);
        QCOMPARE(field.lineEdit()->badgeText(), QString());
    }

    void solutionMatches_data()
    {
        QTest::addColumn<bool>("withSystem");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("paths");
        // "MAIN" also hits domain.h, which contains "main", while other.c drops out. The files in
        // the src folder come before main.s, which is added directly to the project after that
        // folder.
        QTest::newRow("names containing the text, depth first")
            << true << "MAIN" << QStringList{"/w/src/main.c", "/w/src/domain.h", "/w/main.s"};
        // Two of the paths would match through their "/w/src/" part, so an empty result shows that
        // the file name alone is compared.
        QTest::newRow("folder names do not count") << true << "src" << QStringList{};
        QTest::newRow("no project system") << false << "main" << QStringList{};
    }
    void solutionMatches()
    {
        QFETCH(bool, withSystem);
        QFETCH(QString, typed);
        QFETCH(QStringList, paths);
        // Declared before the host and the field, so it is destroyed after them; the host holds a
        // pointer to its system.
        SolutionTree tree(QStringLiteral("/w/s.kwp"));
        ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
        ProjectElement *folder = tree.add(project, QStringLiteral("folder"), QStringLiteral("src"));
        for (const char *name : {"/w/src/main.c", "/w/src/domain.h", "/w/src/other.c"})
            tree.add(folder, QStringLiteral("file"))->setFileName(QString::fromLatin1(name));
        tree.add(project, QStringLiteral("file"))->setFileName(QStringLiteral("/w/main.s"));
        tree.system.refreshSolution();
        QuickOpenTestHost host;
        if (withSystem)
            host.system = &tree.system;

        AddressComboBox field;
        // The field is not shown in this test: rows and badge are filled in without a window.
        field.setMatchingEnabled(true);
        field.lineEdit()->setText(typed);
        QStringList expected;
        for (const QString &path : paths)
            expected.append(QDir::toNativeSeparators(path));
        QCOMPARE(rowTexts(field), expected);
        QCOMPARE(field.lineEdit()->badgeText(),
                 paths.isEmpty() ? QStringLiteral("No matches") : QStringLiteral("1 of %1").arg(paths.size()));
    }

    // Typing selects row 0 of four, and the keys are then sent in turn. Five Downs go 1, 2, 3, 3,
    // 3; four Tabs go 1, 2, 3, 0; one Shift+Tab goes from 0 to 3.
    void walkingTheMatches_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("row");
        const int tab = Qt::Key_Tab, backtab = Qt::Key_Backtab, down = Qt::Key_Down, up = Qt::Key_Up;
        QTest::newRow("Down") << QList<int>{down} << 1;
        QTest::newRow("Down on the last row keeps it") << QList<int>{down, down, down, down, down} << 3;
        QTest::newRow("Tab in the field wraps") << QList<int>{tab, tab, tab, tab} << 0;
        QTest::newRow("Shift+Tab in the field wraps") << QList<int>{backtab} << 3;
        // The row stays, yet the text changes: the field held the folder path and must afterwards
        // hold the path of row 0.
        QTest::newRow("Up on row 0 keeps it") << QList<int>{up} << 0;
    }
    void walkingTheMatches()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, row);
        LowerCaseFolder folder;
        Registry registry;
        QuickOpenTestHost host;
        AddressComboBox field;
        field.setMatchingEnabled(true);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        field.lineEdit()->setText(folder.path() + QLatin1Char('/'));
        const QStringList rows = rowTexts(field);
        // Stops the test before rows[row] could be read out of range, and fixes the "of 4" used in
        // the badge check.
        QCOMPARE(rows.size(), 4);
        // Backtab is sent with Shift held, as a keyboard delivers it.
        for (int key : keys)
            QTest::keyClick(field.lineEdit(), Qt::Key(key),
                            key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(field.matchList()->currentItem(), row);
        // Copied into the field without listing again.
        QCOMPARE(field.text(), rows[row]);
        // After one Down the field holds the path of main.c; listing again for that text would
        // leave one row instead of four.
        QCOMPARE(rowTexts(field), rows);
        // Rows count from 0 and the badge from 1, so row 3 reads "4 of 4".
        QCOMPARE(field.lineEdit()->badgeText(), QStringLiteral("%1 of 4").arg(row + 1));
    }

    void escapeRestoresTheGivenText()
    {
        LowerCaseFolder folder;
        Registry registry;
        QuickOpenTestHost host;
        AddressComboBox field;
        field.setMatchingEnabled(true);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        field.setText(QStringLiteral("0x2000"));
        QCOMPARE(field.matchList()->count(), 0);
        field.lineEdit()->setText(folder.path() + QLatin1Char('/'));
        QTest::keyClick(field.lineEdit(), Qt::Key_Down);
        // Makes sure that Down really replaced the text, since otherwise the check after Escape
        // would prove nothing.
        QVERIFY(field.text() != QStringLiteral("0x2000"));
        QTest::keyClick(field.lineEdit(), Qt::Key_Escape);
        QCOMPARE(field.text(), QStringLiteral("0x2000"));
        QVERIFY(field.matchList()->isHidden());
        // Neither typing nor walking the matches may overwrite the remembered text.
        QCOMPARE(field.rememberedText(), QStringLiteral("0x2000"));
    }

    // No message interface is attached here, so the key press has to be handled without one.
    void returnClosesTheList()
    {
        LowerCaseFolder folder;
        Registry registry;
        QuickOpenTestHost host;
        AddressComboBox field;
        field.setMatchingEnabled(true);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        field.lineEdit()->setText(folder.path() + QLatin1Char('/'));
        QVERIFY(field.matchList()->isVisible());
        QTest::keyClick(field.lineEdit(), Qt::Key_Return);
        QVERIFY(field.matchList()->isHidden());
    }

    // The limit is 255 bytes of UTF-8, not characters, and a character that does not fit whole is
    // left out.
    void lineBytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bytes");
        QTest::newRow("short") << "1 2 +" << 5;
        QTest::newRow("255 ASCII characters") << QString(255, QLatin1Char('a')) << 255;
        QTest::newRow("300 ASCII characters") << QString(300, QLatin1Char('a')) << 255;
        // 1 + 127 × 2 = 255, so the last letter that fits ends exactly on the limit.
        QTest::newRow("two-byte letters end on the limit") << QStringLiteral("a") + QString(200, QChar(0xE9)) << 255;
        // 127 letters take 254 bytes and one more would need 256, so the last byte stays unused.
        QTest::newRow("a two-byte letter across the limit") << QString(200, QChar(0xE9)) << 254;
        // 2 + 84 × 3 = 254; another letter would make 257.
        QTest::newRow("three-byte letters across the limit") << QStringLiteral("ab") + QString(100, QChar(0x20AC))
                                                             << 254;
        // 100 + 77 × 2 = 254, so the cut falls among the two-byte letters and the three-byte ones
        // are not reached.
        QTest::newRow("300 characters, mixed") << (QString(100, QLatin1Char('x')) + QString(100, QChar(0xE9))
                                                   + QString(100, QChar(0x20AC)))
                                               << 254;
    }
    void lineBytes()
    {
        QFETCH(QString, text);
        QFETCH(int, bytes);
        const QByteArray line = AddressComboBox::forthLine(text);
        QCOMPARE(line.size(), bytes);
        // The line must be an unchanged beginning of the text's UTF-8 form, with nothing replaced
        // or inserted.
        QVERIFY(text.toUtf8().startsWith(line));
        // Whole characters only.
        QCOMPARE(QString::fromUtf8(line).toUtf8(), line);
        QVERIFY(!QString::fromUtf8(line).contains(QChar::ReplacementCharacter));
    }

    void returnRunsTheLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<bool>("failed");
        QTest::newRow("a line that prints") << "1 2 + ." << "3 " << false;
        // Printing is expected to be empty because the error ends the line before "2 ." is
        // reached.
        QTest::newRow("an undefined word throws inside") << "1 nosuchword 2 ." << "" << true;
        QTest::newRow("a line that never ends is stopped") << ": spin begin again ; spin 5 ." << "" << true;
        // 251 spaces and "7 . " make exactly 255 bytes, so "8 ." lies beyond the cut and does not
        // run.
        QTest::newRow("the cut drops the rest of a long line")
            << QString(251, QLatin1Char(' ')) + QStringLiteral("7 . 8 .") << "7 " << false;
        // The text before the letters takes 6 bytes and 124 letters take 248, giving 254. The
        // backslash comments out the rest of the line, so losing part of it causes no error.
        QTest::newRow("a long line of letters beyond ASCII")
            << QStringLiteral("9 . \\ ") + QString(300, QChar(0xE9)) << "9 " << false;
        // The closing parenthesis lies behind the 300 letters and is cut off. The 9 is printed
        // before the open comment is met, the error follows, and "5 ." is gone with the cut.
        QTest::newRow("a comment left open by the cut")
            << QStringLiteral("9 . ( ") + QString(300, QChar(0xE9)) + QStringLiteral(" ) 5 .") << "9 " << true;
    }
    void returnRunsTheLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, printed);
        QFETCH(bool, failed);
        QuickOpenTestHost host;
        AddressComboBox field;
        PrintRecorder recorder;
        field.setForthMessages(&recorder);
        field.setText(text);
        QElapsedTimer timer;
        timer.start();
        // Called directly instead of through a key press, so the interpreter has finished, or been
        // stopped, by the time the next line runs.
        field.returnPressed();
        // A generous ceiling that tells a stopped loop from a hanging one; it does not pin down
        // the field's own time limit.
        QVERIFY(timer.elapsed() < 60000);
        QCOMPARE(recorder.printed, printed);
        // Passes when there are errors exactly where the row expects failure. On a mismatch the
        // collected error texts are shown.
        QVERIFY2(recorder.errors.isEmpty() != failed, qPrintable(recorder.errors.join(QLatin1Char('|'))));
        // Each Return starts afresh: nothing defined before is known.
        recorder.printed.clear();
        // After the row that defines spin, a definition kept from the first run would start the
        // endless loop again.
        field.setText(QStringLiteral("spin"));
        field.returnPressed();
        QCOMPARE(recorder.printed, QString());
    }

    void configurationGroups_data()
    {
        QTest::addColumn<bool>("loaders");
        QTest::newRow("without loader configurations") << false;
        QTest::newRow("with loader configurations") << true;
    }
    void configurationGroups()
    {
        QFETCH(bool, loaders);
        SolutionTree tree;
        for (const char *name : {"Debug", "Release"})
            tree.system.createConfiguration(tree.solution, QString::fromLatin1(name),
                                            ProjectSystem::PublicConfiguration);
        // The configurations above and this one belong to the solution, while the combo box is
        // filled for the project; the loader configuration is created on the project itself.
        tree.system.createConfiguration(tree.solution, QStringLiteral("Mine"), ProjectSystem::PrivateConfiguration);
        ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
        if (loaders)
            tree.system.createConfiguration(project, QStringLiteral("Flash"), ProjectSystem::PublicConfiguration)
                ->setAttribute(QStringLiteral("accepted"), QStringLiteral("1"));
        QuickOpenTestHost host;
        host.system = &tree.system;

        ConfigurationComboBox combo;
        combo.setElement(project);
        // Each group is a heading row followed by its names. The names come from the project
        // system, so the test follows that system's order instead of fixing one.
        QStringList expected{"Public Configurations"};
        expected += tree.system.configurationNames(project, 4);
        expected += QStringLiteral("Private Configurations");
        expected += tree.system.configurationNames(project, 3);
        if (loaders)
            expected += QStringList{"Loader Configurations", "Flash"};
        QCOMPARE(comboTexts(combo), expected);
        // Without this check a missing name would make indexOf return -1 further down, and the
        // icon test would ask for a row that does not exist.
        QVERIFY(expected.contains(QStringLiteral("Mine")));
        // With no text given, the first row is current even though it is a heading.
        QCOMPARE(combo.currentIndex(), 0);
        QCOMPARE(combo.element(), project);

        QListWidget *list = combo.listWidget();
        // A heading has no item flags, so it can be neither selected nor enabled.
        QCOMPARE(list->item(0)->flags(), Qt::NoItemFlags);
        QVERIFY(sameImage(list->item(1)->icon(), configurationsPixmap()));
        const int mine = expected.indexOf(QStringLiteral("Mine"));
        QVERIFY(sameImage(list->item(mine)->icon(), privateConfigurationPixmap()));
        // The loader configuration is the last row and carries the same picture as a private one.
        if (loaders)
            QVERIFY(sameImage(list->item(expected.size() - 1)->icon(), privateConfigurationPixmap()));
    }

    void configurationCurrentText()
    {
        SolutionTree tree;
        for (const char *name : {"Debug", "Release"})
            tree.system.createConfiguration(tree.solution, QString::fromLatin1(name),
                                            ProjectSystem::PublicConfiguration);
        QuickOpenTestHost host;
        host.system = &tree.system;
        ConfigurationComboBox combo;
        combo.setElement(tree.solution, QStringLiteral("Release"));
        QCOMPARE(combo.currentText(), QStringLiteral("Release"));
        // Refilled without a text: the previous current text again.
        combo.setElement(tree.solution);
        QCOMPARE(combo.currentText(), QStringLiteral("Release"));
        // Row 0 is the heading. Refilling has to keep that choice too, and not fall back to the
        // earlier "Release".
        combo.setCurrentIndex(0);
        combo.setElement(tree.solution);
        QCOMPARE(combo.currentIndex(), 0);
        // Both settings concern what a user enters into the combo box: such text is not added as a
        // row. Rows inserted by code are not limited by them.
        QVERIFY(!combo.duplicatesEnabled());
        QCOMPARE(combo.insertPolicy(), QComboBox::NoInsert);
    }
};

// The Q_OBJECT class is defined in this source file, so its moc output must be included after it
// for the test to link.
TESSARY_GUI_TEST_MAIN(TestAddressCombo)
#include "tst_addresscombo.moc"
