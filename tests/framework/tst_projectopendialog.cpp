// The project-open dialog over fixture folders in a temporary home: which
// places it offers, how typed text narrows and selects the rows, entering
// folders and opening files through the main window, the OK button, the
// typed text carried to the next dialog, the history buttons and the size
// and date columns.

#include "framework/choosers/projectopendialog.h"
#include "project/propertyclass.h"
#include "settings/environment/environmentsettings.h"
#include "support/datetext.h"
#include "tests/framework/filetreefixture.h"
#include "tests/framework/quickopentesthost.h"
#include "tests/guitest.h"
#include "tests/project/solutiontreefixture.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistview.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace {

// Used both to register the setting and to give it a value, so the two cannot drift apart.
const char *const solutionDirectoryKey = "Environment/General/Solution Directory";

// Gives the names in the order shown. Tests that care only about which rows there are sort the
// result first.
QStringList rowNames(const ProjectOpenDialog &dialog)
{
    QStringList names;
    for (int row = 0; row < dialog.listView()->topLevelItemCount(); ++row)
        names.append(dialog.listView()->topLevelItem(row)->text(0));
    return names;
}

// An empty string stands for no selection; with several rows selected, the first one reported
// counts.
QString selectedName(const ProjectOpenDialog &dialog)
{
    const QList<QTreeWidgetItem *> selected = dialog.listView()->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text(0);
}

// Sets the state of every row, so the other rows are deselected and a name that is not listed
// clears the selection. The comparison is case-sensitive.
void selectRow(ProjectOpenDialog &dialog, const QString &name)
{
    for (int row = 0; row < dialog.listView()->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = dialog.listView()->topLevelItem(row);
        item->setSelected(item->text(0) == name);
    }
}

// Replaces the whole text in one change instead of sending key presses, so no partly typed text is
// filtered on the way.
void type(ProjectOpenDialog &dialog, const QString &text)
{
    dialog.searchBox()->lineEdit()->setText(text);
}

// The environment settings of the test, with the solution-directory setting
// the places bar reads.
struct Settings
{
    // Declared before the settings, hence destroyed after them: the folder is still there while
    // the settings object is taken down.
    QTemporaryDir root;
    std::unique_ptr<EnvironmentSettings> settings;

    Settings()
    {
        settings = std::make_unique<EnvironmentSettings>(false, root.filePath(QStringLiteral("shared")),
                                                         root.filePath(QStringLiteral("version")),
                                                         QStringList{QStringLiteral("UTF-8")});
        const QString key = QString::fromLatin1(solutionDirectoryKey);
        // Registers the setting only where the environment does not have it yet. The settings
        // object takes ownership of the new property.
        if (!settings->setting(key))
            settings->adoptSetting(std::make_unique<PropertyClass>(key, PropertyClass::String,
                                                                   QStringLiteral("General"), QStringLiteral("Test"),
                                                                   QStringLiteral("Test"), QStringLiteral("Test."),
                                                                   QString(), 0),
                                   EnvironmentSettings::VersionStore);
    }
};

} // namespace

// Each test declares its QuickOpenTestHost before the dialog, so the host exists when the dialog
// is built and is destroyed after it. Paths that the dialog opens are read from the host's list.
class TestProjectOpenDialog : public QObject
{
    Q_OBJECT

private:
    QString home() const { return QDir::homePath(); }

    // A fresh fixture folder below home, listed by a new dialog with an
    // empty search box.
    QString makeFixture(const QString &name)
    {
        const QString folder = home() + QLatin1Char('/') + name;
        // Data rows share one folder name, so whatever an earlier row left behind is removed
        // first.
        QDir(folder).removeRecursively();
        // The names are chosen for the filter: "main" in two spellings, "main" inside "domain",
        // different suffixes, and a file two folders down whose folders serve the navigation
        // tests.
        makeTree(folder, {"main.c", "Main.cpp", "mainframe.h", "domain.txt", "readme.md", "src/inner/deep.c"});
        return folder;
    }

    std::unique_ptr<ProjectOpenDialog> dialogOn(const QString &folder)
    {
        auto dialog = std::make_unique<ProjectOpenDialog>(nullptr, int(VirtualStore::Home));
        // A new dialog starts with the text typed in the one before it. Clearing it here keeps one
        // test's text from narrowing the rows of the next.
        type(*dialog, QString());
        dialog->store()->setLocation(VirtualStore::Location(VirtualStore::Folder, folder));
        return dialog;
    }

private Q_SLOTS:
    void placesFollowTheirConditions_data()
    {
        QTest::addColumn<bool>("withProjectSystem");
        QTest::addColumn<bool>("withFolders");
        QTest::addColumn<QStringList>("expected");
        // These places need neither a project system nor existing folders, so they are part of
        // each expected list.
        const QStringList always{"Recent Projects", "Recent Files", "Computer", "Packages", "Samples", "Studio"};
        QTest::newRow("bare") << false << false << always;
        // A project system adds the two "Files in" places and nothing else. They stand between
        // "Recent Files" and "Computer", and the order is compared too.
        QTest::newRow("project system") << true << false
                                        << QStringList{"Recent Projects", "Recent Files", "Files in Project",
                                                       "Files in Solution", "Computer", "Packages", "Samples",
                                                       "Studio"};
        // Existing folders add My Projects, Home Folder, Desktop and Documents, spread over the
        // list rather than appended to it.
        QTest::newRow("folders exist") << false << true
                                       << QStringList{"Recent Projects", "My Projects", "Recent Files",
                                                      "Home Folder", "Desktop", "Computer", "Packages", "Samples",
                                                      "Documents", "Studio"};
    }

    void placesFollowTheirConditions()
    {
        QFETCH(bool, withProjectSystem);
        QFETCH(bool, withFolders);
        QFETCH(QStringList, expected);
        Settings settings;
        QTemporaryDir places;
        const QString fakeHome = places.filePath(QStringLiteral("home"));
        // Kept so that the real value can be put back; the variable belongs to the whole process
        // and the later tests need it.
        const QByteArray savedHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(fakeHome));
        // The folder is named in both cases but created only for the "folders exist" row, so the
        // setting alone must not bring up My Projects.
        settings.settings->setStoredValue(QString::fromLatin1(solutionDirectoryKey),
                                          fakeHome + QStringLiteral("/projects"));
        // Creates the folders below the fake home, and the home with them. In the other rows not
        // even the home folder exists.
        if (withFolders)
            makeTree(fakeHome, {"Desktop/", "Documents/", "projects/"});
        SolutionTree tree;
        QuickOpenTestHost host;
        host.system = withProjectSystem ? &tree.system : nullptr;

        ProjectOpenDialog dialog(nullptr, int(VirtualStore::Computer));
        QStringList offered;
        for (QToolButton *button : dialog.findChildren<QToolButton *>()) {
            // Tool buttons without text are not counted as places.
            if (!button->text().isEmpty())
                offered.append(button->text());
        }
        // Put back before the first check, because a failing QCOMPARE returns at once and would
        // leave the fake home in force for the following tests.
        qputenv("HOME", savedHome);
        QCOMPARE(offered, expected);
        for (const QString &text : expected)
            QVERIFY(dialog.placeButton(text));
    }

    void typedTextNarrowsAndSelects_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("rows");
        // The name part may stand anywhere in a file name, so domain.txt is found as well, and
        // case is ignored.
        QTest::newRow("Main in any case")
            << "Main" << QStringList{"domain.txt", "main.c", "Main.cpp", "mainframe.h"};
        QTest::newRow("folder part dropped")
            << "src/main" << QStringList{"domain.txt", "main.c", "Main.cpp", "mainframe.h"};
        QTest::newRow("backslash folder part dropped")
            << "x\\MAINF" << QStringList{"mainframe.h"};
        // Splits into the name part "main" and the extension part "c". The suffixes "c" and "cpp"
        // begin with it; "h" and "txt" do not, so mainframe.h and domain.txt drop out.
        QTest::newRow("suffix beginning with the extension part")
            << "main.c" << QStringList{"main.c", "Main.cpp"};
        QTest::newRow("extension part alone") << ".md" << QStringList{"readme.md"};
        // The extension part is "cp" and the rest from the second dot on is ignored. The suffix
        // "cpp" begins with "cp" but "c" does not, so main.c is not listed.
        QTest::newRow("only the second dot ends it") << "main.cp.x" << QStringList{"Main.cpp"};
        QTest::newRow("a folder without suffix") << "sr" << QStringList{"src"};
        QTest::newRow("blanks simplified") << "  read  " << QStringList{"readme.md"};
        QTest::newRow("no match") << "zzz" << QStringList{};
    }

    void typedTextNarrowsAndSelects()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, rows);
        QuickOpenTestHost host;
        auto dialog = dialogOn(makeFixture(QStringLiteral("narrow")));
        type(*dialog, typed);
        QStringList shown = rowNames(*dialog);
        // This test is about which rows are left, not about their order, so they are sorted
        // without regard to case, as the expected lists are.
        std::sort(shown.begin(), shown.end(),
                  [](const QString &a, const QString &b) { return a.toLower() < b.toLower(); });
        QCOMPARE(shown, rows);
        // Among rows beginning with the name part, the first shown wins.
        QString expectedSelection;
        // Walks the rows as shown, not the sorted copy, since the selection depends on the display
        // order. For "Main" it passes over domain.txt, which only contains the name part.
        for (const QString &name : rowNames(*dialog)) {
            if (name.startsWith(dialog->filter().namePart, Qt::CaseInsensitive)) {
                expectedSelection = name;
                break;
            }
        }
        // When no row begins with the name part, as if domain.txt alone were left for "main", the
        // first row is expected instead.
        if (expectedSelection.isEmpty() && !rows.isEmpty())
            expectedSelection = rowNames(*dialog).constFirst();
        QCOMPARE(selectedName(*dialog), expectedSelection);
        QCOMPARE(dialog->okButton()->isEnabled(), !rows.isEmpty());
    }

    void emptySearchListsEverythingAndSelectsTheFirstRow()
    {
        QuickOpenTestHost host;
        auto dialog = dialogOn(makeFixture(QStringLiteral("everything")));
        QStringList shown = rowNames(*dialog);
        // A plain sort puts capitals first, so Main.cpp leads the expected list here, unlike in
        // the test above.
        std::sort(shown.begin(), shown.end());
        QCOMPARE(shown, (QStringList{"Main.cpp", "domain.txt", "main.c", "mainframe.h", "readme.md", "src"}));
        QCOMPARE(selectedName(*dialog), dialog->listView()->topLevelItem(0)->text(0));
    }

    void enterOpensFilesAndEntersFolders()
    {
        QuickOpenTestHost host;
        const QString folder = makeFixture(QStringLiteral("enter"));
        auto dialog = dialogOn(folder);
        // Shown so that the visibility check below can tell a dialog that stayed open from one
        // that was closed.
        dialog->show();
        type(*dialog, QStringLiteral("src"));
        QCOMPARE(selectedName(*dialog), QStringLiteral("src"));
        QTest::keyClick(dialog->searchBox()->lineEdit(), Qt::Key_Return);
        // Canonical paths are compared because the temporary home may be reached through a
        // symbolic link.
        QCOMPARE(QFileInfo(dialog->store()->location().directoryPath).canonicalFilePath(),
                 QFileInfo(folder + QStringLiteral("/src")).canonicalFilePath());
        QVERIFY(dialog->isVisible());
        // Entering a folder must neither finish the dialog nor reach the host: the result is still
        // 0 and nothing was opened.
        QCOMPARE(dialog->result(), 0);
        QVERIFY(host.opened.isEmpty());

        // The text "src" must not narrow the rows of the folder just entered, where the row wanted
        // is "inner".
        type(*dialog, QString());
        selectRow(*dialog, QStringLiteral("inner"));
        dialog->openFile();
        type(*dialog, QStringLiteral("deep"));
        // Return is sent to the list this time, not to the search box; both must open the selected
        // row.
        QTest::keyClick(dialog->listView(), Qt::Key_Return);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(host.opened, QStringList{QFileInfo(folder + QStringLiteral("/src/inner/deep.c")).absoluteFilePath()});
    }

    void aVanishedFileDoesNothing()
    {
        QuickOpenTestHost host;
        const QString folder = makeFixture(QStringLiteral("vanish"));
        auto dialog = dialogOn(folder);
        dialog->show();
        type(*dialog, QStringLiteral("readme"));
        // The file goes after its row was listed and selected, so the dialog tries to open a path
        // that no longer exists.
        QVERIFY(QFile::remove(folder + QStringLiteral("/readme.md")));
        dialog->openFile();
        QVERIFY(host.opened.isEmpty());
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->result(), 0);
    }

    void okNeedsASelectedRow()
    {
        QuickOpenTestHost host;
        auto dialog = dialogOn(makeFixture(QStringLiteral("ok")));
        QVERIFY(dialog->okButton()->isEnabled());
        dialog->listView()->clearSelection();
        QVERIFY(!dialog->okButton()->isEnabled());
        // A folder is enough to enable OK, since OK can enter it.
        selectRow(*dialog, QStringLiteral("src"));
        QVERIFY(dialog->okButton()->isEnabled());
        // OK with nothing selected neither opens nor closes.
        dialog->listView()->clearSelection();
        dialog->show();
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        QVERIFY(host.opened.isEmpty());
    }

    void typedTextGoesToTheNextDialogOnly()
    {
        Settings settings;
        QuickOpenTestHost host;
        {
            // The inner scope destroys the first dialog before the second is built, so the text
            // has to survive outside both of them.
            auto first = dialogOn(makeFixture(QStringLiteral("carry")));
            type(*first, QStringLiteral("  mainframe "));
        }
        ProjectOpenDialog second(nullptr, int(VirtualStore::Home));
        // The surrounding blanks are gone: "  mainframe " arrives as "mainframe".
        QCOMPARE(second.searchBox()->lineEdit()->text(), QStringLiteral("mainframe"));
        QVERIFY(settings.settings->saveSettings());
        // Searches every file below the settings folder after saving. The carried text is meant
        // for this session only, so its key must not turn up on disk.
        QDirIterator files(settings.root.path(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains("File Name Match"), qPrintable(file.fileName()));
        }
    }

    void backAndForwardFollowTheHistory()
    {
        QuickOpenTestHost host;
        const QString folder = makeFixture(QStringLiteral("history"));
        auto dialog = dialogOn(folder);
        // The location set by dialogOn() counts as the start of the history, not as a step that
        // can be undone.
        QVERIFY(!dialog->backButton()->isEnabled());
        QVERIFY(!dialog->forwardButton()->isEnabled());
        selectRow(*dialog, QStringLiteral("src"));
        dialog->openFile();
        selectRow(*dialog, QStringLiteral("inner"));
        dialog->openFile();
        QCOMPARE(rowNames(*dialog), QStringList{"deep.c"});
        QVERIFY(dialog->backButton()->isEnabled());
        QVERIFY(!dialog->forwardButton()->isEnabled());

        // The history is fixture folder, src, inner, with the position at inner. One step back
        // shows src, whose only row is "inner".
        dialog->backButton()->click();
        QCOMPARE(rowNames(*dialog), QStringList{"inner"});
        QVERIFY(dialog->forwardButton()->isEnabled());
        dialog->backButton()->click();
        QVERIFY(rowNames(*dialog).contains(QStringLiteral("src")));
        // Two steps back reach the start, where Back has nothing left and is disabled.
        QVERIFY(!dialog->backButton()->isEnabled());
        dialog->forwardButton()->click();
        dialog->forwardButton()->click();
        QCOMPARE(rowNames(*dialog), QStringList{"deep.c"});
        QVERIFY(!dialog->forwardButton()->isEnabled());
    }

    void sizeAndModifiedColumns()
    {
        QuickOpenTestHost host;
        const QString folder = makeFixture(QStringLiteral("columns"));
        const QDateTime stamp(QDate(2024, 3, 5), QTime(14, 7));
        QFile file(folder + QStringLiteral("/Main.cpp"));
        // ReadWrite does not truncate an existing file; the 1500 bytes are written from its
        // beginning.
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.write(QByteArray(1500, 'x'));
        // Written out first: a later flush would stamp the file again.
        QVERIFY(file.flush());
        // setFileTime() works only on an open file, so it comes before close().
        QVERIFY(file.setFileTime(stamp, QFileDevice::FileModificationTime));
        file.close();
        // Built after the file has its final size and time, because the columns are read from the
        // listing.
        auto dialog = dialogOn(folder);
        type(*dialog, QStringLiteral("Main.cpp"));
        QCOMPARE(rowNames(*dialog), QStringList{"Main.cpp"});
        const QTreeWidgetItem *row = dialog->listView()->topLevelItem(0);
        // 1500 bytes in units of 1000, rounded up.
        QCOMPARE(row->text(1), QStringLiteral("2 kB "));
        QCOMPARE(row->text(2), QLatin1Char(' ') + dateTimeText(stamp));
        // Masked because the alignment may carry vertical flags as well.
        QCOMPARE(dialog->listView()->columnAlignment(1) & Qt::AlignRight, int(Qt::AlignRight));
        type(*dialog, QStringLiteral("src"));
        // A folder shows an empty size, not "0 kB".
        QCOMPARE(dialog->listView()->topLevelItem(0)->text(1), QString());
    }
};

TESSARY_GUI_TEST_MAIN(TestProjectOpenDialog)
#include "tst_projectopendialog.moc"
