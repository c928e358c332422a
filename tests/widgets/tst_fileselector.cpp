// The file-name field with completion: Tab, Shift+Tab, Down and Up walk the
// candidates of a fixture folder through the text; Return, Escape, the
// modification mark and a cancelled or accepted browse dialog.

#include "framework/choosers/filematcher.h"
#include "tests/guitest.h"
#include "widgets/inputs/fileselectorcombobox.h"
#include "widgets/itemviews/matchlistboxitem.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistbox.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QObject>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace {

// A folder at a lower-case path: the field lower-cases what it completes,
// so the folder part of the typed text must survive that.
class LowerCaseFolder
{
public:
    // The process id keeps test programs running side by side apart. Within one process the path
    // is the same each time, so only one instance may exist at once.
    LowerCaseFolder()
        : m_path(QDir::tempPath() + QStringLiteral("/fileselector-%1").arg(QCoreApplication::applicationPid()))
    {
        // Clears what an earlier run with the same process id may have left, since an extra file
        // would change the candidate lists.
        QDir(m_path).removeRecursively();
        // mkpath() also creates the missing parents, so the folder itself and "dir" come into
        // being here.
        QDir().mkpath(m_path + QStringLiteral("/dir/sub"));
        QDir().mkpath(m_path + QStringLiteral("/dir/Map"));
        QDir().mkpath(m_path + QStringLiteral("/dir/.hold"));
        // Names in mixed case and with a leading dot, next to the folders "Map" and ".hold", let a
        // row tell apart the rules for case, hidden entries and folders.
        for (const char *name : {"main.c", "Main.h", "makefile", "notes.txt", ".hidden"}) {
            QFile file(m_path + QStringLiteral("/dir/") + QLatin1String(name));
            file.open(QIODevice::WriteOnly);
        }
    }
    ~LowerCaseFolder() { QDir(m_path).removeRecursively(); }
    // The trailing slash matters: with nothing typed after it the field lists the folder, and with
    // a name after it the text is a full path.
    QString dir() const { return m_path + QStringLiteral("/dir/"); }

private:
    QString m_path;
};

// Returns the candidates in list order. The static_cast relies on the list holding nothing but
// MatchListBoxItem entries.
QStringList candidateTexts(const FileSelectorComboBox &field)
{
    QStringList texts;
    for (int i = 0; i < field.candidateList()->count(); ++i)
        texts.append(static_cast<MatchListBoxItem *>(field.candidateList()->item(i))->match().text);
    return texts;
}

QStringList sorted(QStringList list)
{
    // QString compares by character code, so capitals come before small letters: "Main.h", "Map",
    // "main.c". Expected names in the table have to be written in that order.
    std::sort(list.begin(), list.end());
    return list;
}

// Records the keys that reach it.
class KeyRecorder : public QWidget
{
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // A key pressed in a child arrives here only if the child lets it pass, so an entry in
        // `keys` proves that the field did not keep it.
        keys.append(event->key());
        QWidget::keyPressEvent(event);
    }
};

} // namespace

class TestFileSelector : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void candidateLists_data()
    {
        // In these rows mode 0 offers files and folders and mode 1 folders only. Mode 2 is tried
        // with one name and lists the files that fit it.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("a folder lists it")
            << 0 << "" << QStringList{"Main.h", "Map", "main.c", "makefile", "notes.txt", "sub"};
        QTest::newRow("ma in any case") << 0 << "ma" << QStringList{"Main.h", "Map", "main.c", "makefile"};
        QTest::newRow("typed in capitals") << 0 << "MAK" << QStringList{"makefile"};
        // The suffix does not narrow the list: "main.c" is matched as "main", so "Main.h" is
        // offered as well.
        QTest::newRow("main.c completes like main") << 0 << "main.c" << QStringList{"Main.h", "main.c"};
        QTest::newRow("main") << 2 << "main" << QStringList{"Main.h", "main.c"};
        QTest::newRow("folders only") << 1 << "" << QStringList{"Map", "sub"};
        QTest::newRow("folders only, by name") << 1 << "m" << QStringList{"Map"};
        QTest::newRow("nothing fits") << 0 << "zz" << QStringList{};
        // Hidden entries only when the typed name asks for them.
        QTest::newRow("a dot offers the hidden entries") << 0 << "." << QStringList{".hidden", ".hold"};
        QTest::newRow("hidden, by name") << 0 << ".hi" << QStringList{".hidden"};
        QTest::newRow("hidden folders only") << 1 << "." << QStringList{".hold"};
        // Only a leading dot asks for hidden entries. This one ends a visible name and so offers
        // "notes.txt" alone.
        QTest::newRow("a dot inside a name hides them") << 0 << "notes." << QStringList{"notes.txt"};
    }
    void candidateLists()
    {
        QFETCH(int, mode);
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        LowerCaseFolder folder;
        FileSelectorComboBox field(mode);
        // Setting the text on the inner line edit acts like typing: it fills the list and marks
        // the field as modified. setFileName() does neither.
        field.lineEdit()->setText(folder.dir() + typed);
        QStringList expected;
        for (const QString &name : names)
            expected.append(folder.dir() + name);
        // Only the found texts are sorted, so the list's own order is not tested here; walking()
        // depends on it instead.
        QCOMPARE(sorted(candidateTexts(field)), expected);
        // Filling the list makes no candidate current and does not open the list. The first key
        // does the choosing.
        QCOMPARE(field.candidateList()->currentItem(), -1);
        QVERIFY(field.candidateList()->isHidden());
        QVERIFY(field.isModified());
    }

    void missingFolderGivesNothing()
    {
        // Uses the matcher without a field, so an empty result comes from the lookup itself. The
        // three inputs are a missing folder, a name inside one, and a null string.
        FileMatcher matcher(0);
        QVERIFY(matcher.matches(QStringLiteral("/no/such/folder/")).isEmpty());
        QVERIFY(matcher.matches(QStringLiteral("/no/such/folder/x")).isEmpty());
        QVERIFY(matcher.matches(QString()).isEmpty());
    }

    void walking_data()
    {
        QTest::addColumn<QList<int>>("keys");
        // Expected row after each key; negative values count from the end, so the table does not
        // depend on the number of candidates.
        QTest::addColumn<QList<int>>("rows");
        const int tab = Qt::Key_Tab, backtab = Qt::Key_Backtab, down = Qt::Key_Down, up = Qt::Key_Up;
        QTest::newRow("Tab, Tab") << QList<int>{tab, tab} << QList<int>{0, 1};
        QTest::newRow("Shift+Tab from none goes to the last") << QList<int>{backtab} << QList<int>{-1};
        QTest::newRow("Shift+Tab from the first goes to the last") << QList<int>{tab, backtab} << QList<int>{0, -1};
        // Tab and Shift+Tab wrap around at the ends, whereas Up on the first row stays there, as
        // the last row of this table shows.
        QTest::newRow("Tab from the last wraps") << QList<int>{backtab, tab} << QList<int>{-1, 0};
        QTest::newRow("Down, Down, Up") << QList<int>{down, down, up} << QList<int>{0, 1, 0};
        QTest::newRow("Up on the first stays") << QList<int>{down, up} << QList<int>{0, 0};
    }
    void walking()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QList<int>, rows);
        LowerCaseFolder folder;
        FileSelectorComboBox field(0);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        field.lineEdit()->setFocus();
        field.lineEdit()->setText(folder.dir());
        // Taken before the first key and in list order, because the walk follows that order and is
        // later checked against it.
        const QStringList listed = candidateTexts(field);
        QCOMPARE(listed.size(), 6);
        for (int i = 0; i < keys.size(); ++i) {
            // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so the simulated key
            // carries both.
            QTest::keyClick(field.lineEdit(), Qt::Key(keys[i]),
                            keys[i] == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            // With six candidates, -1 becomes 6 - 1 = 5, the last row.
            const int row = rows[i] < 0 ? listed.size() + rows[i] : rows[i];
            QCOMPARE(field.lineEdit()->text(), listed[row]);
            QCOMPARE(field.candidateList()->currentItem(), row);
        }
        // The walk replaced the text without listing again.
        QCOMPARE(candidateTexts(field), listed);
    }

    void tabWithoutCandidatesKeepsTheText()
    {
        LowerCaseFolder folder;
        FileSelectorComboBox field(0);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        // No entry starts with "zz", so the list is empty and Tab has nothing to put in place of
        // the text.
        field.lineEdit()->setText(folder.dir() + QStringLiteral("zz"));
        QTest::keyClick(field.lineEdit(), Qt::Key_Tab);
        QCOMPARE(field.lineEdit()->text(), folder.dir() + QStringLiteral("zz"));
    }

    void returnSelects_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("walk");
        QTest::newRow("without candidates the text stays") << "zz" << false;
        QTest::newRow("the current candidate is taken") << "no" << true;
    }
    void returnSelects()
    {
        QFETCH(QString, typed);
        QFETCH(bool, walk);
        LowerCaseFolder folder;
        FileSelectorComboBox field(0);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        // The spy exists before any text is set, so the count of 1 also shows that typing and Down
        // do not emit the signal; only Return does.
        QSignalSpy selected(&field, &FileSelectorComboBox::fileSelected);
        field.lineEdit()->setText(folder.dir() + typed);
        if (walk)
            QTest::keyClick(field.lineEdit(), Qt::Key_Down);
        QTest::keyClick(field.lineEdit(), Qt::Key_Return);
        QCOMPARE(selected.count(), 1);
        // After "no" and Down, "notes.txt" is current and Return takes it. Without a candidate the
        // typed path is returned as it stands, though no such file exists.
        QCOMPARE(field.fileName(), walk ? folder.dir() + QStringLiteral("notes.txt") : folder.dir() + typed);
    }

    void escapeHidesTheListAndTravelsOn()
    {
        LowerCaseFolder folder;
        KeyRecorder window;
        auto *field = new FileSelectorComboBox(0, &window);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        field->lineEdit()->setText(folder.dir());
        // The list is opened by hand, so the later check shows that Escape closed it and not that
        // it was never open.
        field->candidateList()->show();
        QTest::keyClick(field->lineEdit(), Qt::Key_Escape);
        QVERIFY(field->candidateList()->isHidden());
        // Escape does both jobs at once: it hides the list and still reaches the parent window,
        // exactly one time.
        QCOMPARE(window.keys, QList<int>{Qt::Key_Escape});
    }

    void setFileNameMarksNothing()
    {
        LowerCaseFolder folder;
        FileSelectorComboBox field(0);
        field.setFileName(folder.dir());
        QCOMPARE(field.fileName(), folder.dir());
        QVERIFY(!field.isModified());
        // A name set by the program starts no completion, so the list stays empty even though the
        // text names a folder with entries.
        QCOMPARE(field.candidateList()->count(), 0);
        QCOMPARE(field.lineEdit()->badgeText(), QStringLiteral("Browse"));
        QVERIFY(field.lineEdit()->isBadgeClickable());
        // No caption is passed here, so the badge and the dialog caption both fall back to
        // "Browse". browse() passes "Pick" instead.
        QCOMPARE(field.browseCaption(), QStringLiteral("Browse"));
    }

    void browse_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("answer");
        QTest::newRow("a file, cancelled") << 0 << int(QDialog::Rejected);
        QTest::newRow("a folder, cancelled") << 1 << int(QDialog::Rejected);
        QTest::newRow("any name, cancelled") << 2 << int(QDialog::Rejected);
        QTest::newRow("any name, accepted") << 2 << int(QDialog::Accepted);
    }
    void browse()
    {
        QFETCH(int, mode);
        QFETCH(int, answer);
        LowerCaseFolder folder;
        FileSelectorComboBox field(mode, nullptr, nullptr, {}, QStringLiteral("Pick"));
        // This file is not in the fixture, so the accepted row also covers a name that does not
        // exist yet.
        const QString start = folder.dir() + QStringLiteral("new.txt");
        field.setFileName(start);
        QSignalSpy selected(&field, &FileSelectorComboBox::fileSelected);
        // Has to be in place before browse(), because the dialog is answered while that call is
        // still running.
        guitest::ModalAnswer modal(answer);
        field.browse();
        QVERIFY(modal.answered());
        QCOMPARE(modal.title(), QStringLiteral("Pick"));
        // Accepting marks the field as modified even though the name comes back unchanged;
        // cancelling does not.
        QCOMPARE(field.isModified(), answer == QDialog::Accepted);
        QCOMPARE(field.fileName(), start);
        // Not even an accepted dialog emits fileSelected.
        QCOMPARE(selected.count(), 0);
    }

    void hidingHidesTheList()
    {
        FileSelectorComboBox field(0);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        field.candidateList()->show();
        field.hide();
        // Hiding a parent does not set the explicit hidden flag of its children, which is what
        // isHidden() reads. So the field has to hide the list itself.
        QVERIFY(field.candidateList()->isHidden());
    }
};

TESSARY_GUI_TEST_MAIN(TestFileSelector)
#include "tst_fileselector.moc"
