// The repository explorer over a provider that serves a small repository
// from maps: lazy listing of directories as rows open, the files of a
// directory asked for once, "New" and "Refresh" from the row menu, and the
// failure box of every failed call shown once.

#include "tests/guitest.h"
#include "tests/projectexplorer/modalkeys.h"
#include "tests/projectexplorer/projectwindowfixture.h"

#include "projectexplorer/core/sourcecodecontrolsystem.h"
#include "projectexplorer/core/sourcecontrol.h"
#include "projectexplorer/core/sourcecontrolnullprovider.h"
#include "projectexplorer/core/sourcecontrolui.h"
#include "projectexplorer/sourcecontrol/sourcecodecontrolexplorer.h"
#include "widgets/dialogs/messageboxtitlelabel.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <string>

namespace {

// A repository of directories and files by path; calls are recorded and
// those named in `failing` ("listDirectory <path> <kind>",
// "makeDirectory <path>", "refreshDirectory <path>") answer false.
class RepositoryProvider : public NullSourceControlProvider
{
public:
    // Held as a std::string member, so the pointer explorerRoot() returns stays valid as long as
    // the provider lives and this text is unchanged.
    std::string root = "file:///repo";
    QMap<QString, QStringList> directories;
    QMap<QString, QStringList> files;
    QStringList failing;
    QStringList calls;

    const char *explorerRoot() override { return root.c_str(); }
    // Starts a listing that nextEntry() then hands out name by name. Kind 1 takes the
    // subdirectories, any other kind the files. A failing call reports a count of 0.
    bool listDirectory(const char *directory, int kind, int &count) override
    {
        const QString path = QString::fromLatin1(directory);
        const QString call = QStringLiteral("listDirectory %1 %2").arg(path).arg(kind);
        calls.append(call);
        m_listed = kind == 1 ? directories.value(path) : files.value(path);
        // The read position is shared by all listings, so each one must start it over; otherwise a
        // second listing would go on where the last one stopped.
        m_next = 0;
        // Stored for failing calls too, since lastCommand() is what the failure box is expected to
        // quote.
        m_command = call.toStdString();
        count = failing.contains(call) ? 0 : int(m_listed.size());
        return !failing.contains(call);
    }
    // The text is kept in a member because the caller gets a bare pointer; that pointer holds only
    // until the next call replaces the text. Reading past the end gives an empty string.
    const char *nextEntry() override
    {
        m_entry = m_listed.value(m_next++).toStdString();
        return m_entry.c_str();
    }
    bool makeDirectory(const char *directory, const char *name) override
    {
        const QString path = QString::fromLatin1(directory);
        const QString call = QStringLiteral("makeDirectory %1").arg(path);
        calls.append(call + QLatin1Char(' ') + QString::fromLatin1(name));
        m_command = call.toStdString();
        // Leaves before the map is touched, so a listing after a failed call still shows the old
        // children.
        if (failing.contains(call))
            return false;
        // Appends at the end and creates the entry if the path had none. An empty name is stored
        // like any other, which the "empty" row of newDirectory relies on.
        directories[path].append(QString::fromLatin1(name));
        return true;
    }
    bool refreshDirectory(const char *directory) override
    {
        const QString call = QStringLiteral("refreshDirectory %1").arg(QString::fromLatin1(directory));
        calls.append(call);
        m_command = call.toStdString();
        return !failing.contains(call);
    }
    const char *lastCommand() override { return m_command.c_str(); }
    // A fixed text; failuresShownOnce looks for its "E170000" in the details of the box.
    const char *lastOutput() override { return "svn: E170000: refused"; }

    // Counts whole equal entries, not parts of them, so the file and subdirectory listings of one
    // path are counted apart.
    int count(const QString &call) const { return int(calls.count(call)); }

private:
    QStringList m_listed;
    qsizetype m_next = 0;
    std::string m_entry;
    std::string m_command;
};

// The provider as the current one, boxes recorded, and the Project window
// whose failure box the dialog shows.
struct ExplorerFixture {
    // Declared first, so by member order it would be destroyed last, after the provider and the
    // box recorder. The destructor therefore resets the window by hand.
    projectwindowtest::WindowFixture window;
    RepositoryProvider provider;
    RecordingSourceControlUi ui;

    explicit ExplorerFixture(projecttreetest::EnvironmentFixture *environment) : window(environment)
    {
        provider.directories[QStringLiteral("file:///repo")] = {QStringLiteral("trunk"), QStringLiteral("tags")};
        provider.directories[QStringLiteral("file:///repo/trunk")] = {QStringLiteral("src")};
        provider.files[QStringLiteral("file:///repo")] = {QStringLiteral("README")};
        provider.files[QStringLiteral("file:///repo/trunk")] = {QStringLiteral("main.c"), QStringLiteral("a.h")};
        // The provider and the box recorder are in place before the window is made, so whatever it
        // asks for while it is built already reaches them.
        currentSourceControlInterface = &provider;
        SourceControl::instance().setUi(&ui);
        window.make();
    }
    ProjectWindow *w() const { return window.window.get(); }
    ~ExplorerFixture()
    {
        // The window goes while the provider and the recorder still exist and are installed. Only
        // then are the two global pointers cleared, so that neither is left pointing into a
        // destroyed fixture.
        window.window.reset();
        SourceControl::instance().setUi(nullptr);
        currentSourceControlInterface = nullptr;
    }
};

QStringList childNames(const QTreeWidgetItem *item)
{
    QStringList names;
    for (int i = 0; i < item->childCount(); ++i)
        names.append(item->child(i)->text(0));
    return names;
}

QStringList fileRows(const SourceCodeControlExplorer &explorer)
{
    QStringList names;
    for (int i = 0; i < explorer.fileView()->topLevelItemCount(); ++i)
        names.append(explorer.fileView()->topLevelItem(i)->text(0));
    return names;
}

// Gives null for a null item and for a row of another type, so callers can check the result with
// QVERIFY.
SourceCodeControlExplorerDirectoryItem *row(QTreeWidgetItem *item)
{
    return dynamic_cast<SourceCodeControlExplorerDirectoryItem *>(item);
}

// An empty tree has no item 0; the null then passes through row() to the caller.
SourceCodeControlExplorerDirectoryItem *rootRow(const SourceCodeControlExplorer &explorer)
{
    return row(explorer.directoryView()->topLevelItem(0));
}

// The child of the row with that text, or null.
SourceCodeControlExplorerDirectoryItem *child(QTreeWidgetItem *item, const QString &name)
{
    // The check of `item` in the loop condition lets calls be chained: with a null parent the loop
    // does not run and the result is null. Of several rows with the same text the first is
    // returned.
    for (int i = 0; item && i < item->childCount(); ++i)
        if (item->child(i)->text(0) == name)
            return row(item->child(i));
    return nullptr;
}

// Types the name into the input dialog and confirms it, or cancels it.
modalkeys::ModalKeys::Answer typeName(const QString &name, bool confirm = true)
{
    // Captures by value, because the answer runs later, when the dialog is up and this function
    // has long returned.
    return [name, confirm](QWidget *modal) {
        auto *edit = modal->findChild<QLineEdit *>();
        if (edit)
            edit->setText(name);
        // The key goes to the line edit if there is one, otherwise to the dialog itself, so a
        // dialog without an edit still gets its Return or Escape.
        QTest::keyClick(edit ? static_cast<QWidget *>(edit) : modal, confirm ? Qt::Key_Return : Qt::Key_Escape);
    };
}

} // namespace

// One environment serves all the tests, while each test builds its own ExplorerFixture and
// explorer, so recorded calls and boxes start empty every time.
class TestRepoExplorer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_environment = std::make_unique<projecttreetest::EnvironmentFixture>(); }
    void cleanupTestCase() { m_environment.reset(); }

    // The frame: caption, title band, the two views side by side, the
    // buttons of each form; the root opened and selected at once.
    void frame_data()
    {
        QTest::addColumn<bool>("browse");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("command") << false << "Repository Explorer" << QStringList{"OK"};
        // An empty title stands for a dialog without the title band; the window caption is
        // expected to be the same in both rows.
        QTest::newRow("browse form") << true << "" << QStringList{"OK", "Cancel"};
    }
    void frame()
    {
        QFETCH(bool, browse);
        QFETCH(QString, title);
        QFETCH(QStringList, buttons);
        // Must be declared before the explorer: locals are destroyed in reverse order, so the
        // dialog goes before the window and provider it was given.
        ExplorerFixture f(m_environment.get());
        SourceCodeControlExplorer explorer(f.w(), title, &f.provider, browse);
        QCOMPARE(explorer.windowTitle(), QStringLiteral("Repository Explorer"));
        QCOMPARE(explorer.isModal(), false);
        QCOMPARE(explorer.geometryValue(), nullptr);
        QCOMPARE(explorer.titleLabel() != nullptr, !title.isEmpty());
        QStringList texts;
        // Button texts can carry '&' as the mnemonic mark; it is removed so that the plain words
        // can be compared.
        for (int i = 0; i < explorer.buttonCount(); ++i)
            texts.append(explorer.buttonAt(i)->text().remove(QLatin1Char('&')));
        QCOMPARE(texts, buttons);
        QCOMPARE(explorer.directoryView()->headerItem()->text(0), QStringLiteral("Options"));
        QCOMPARE(explorer.fileView()->headerItem()->text(0), QStringLiteral("Filename"));
        QVERIFY(explorer.directoryView()->header()->isHidden());
        QCOMPARE(explorer.directoryView()->minimumSize(), QSize(200, 400));
        SourceCodeControlExplorerDirectoryItem *root = rootRow(explorer);
        QVERIFY(root);
        QCOMPARE(root->text(0), QStringLiteral("file:///repo"));
        QCOMPARE(root->path, QStringLiteral("file:///repo"));
        QVERIFY(root->isOpen());
        // Nothing has been expanded by the test up to here; the constructor alone has listed and
        // opened the root.
        QCOMPARE(childNames(root), (QStringList{"trunk", "tags"}));
        QCOMPARE(child(root, QStringLiteral("trunk"))->path, QStringLiteral("file:///repo/trunk"));
        QCOMPARE(explorer.selectedDirectory(), QStringLiteral("file:///repo"));
        QCOMPARE(fileRows(explorer), QStringList{"README"});
        // Made current once: the files were asked for once.
        QCOMPARE(f.provider.count(QStringLiteral("listDirectory file:///repo 0")), 1);
        // Showing the files of a directory selects none of them; the name is empty until a file
        // row is made current.
        QCOMPARE(explorer.selectedFile(), QString());
        explorer.fileView()->setCurrentItem(explorer.fileView()->topLevelItem(0));
        QCOMPARE(explorer.selectedFile(), QStringLiteral("README"));
    }

    // A directory without subdirectories cannot be opened, the root as
    // well as a row the user opens; a row with some opens.
    void rowsWithoutSubdirectories_data()
    {
        QTest::addColumn<QStringList>("rootDirectories");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<bool>("expandable");
        QTest::addColumn<QStringList>("children");
        // An empty `opened` means the root itself, which the constructor opens without the test
        // doing anything.
        QTest::newRow("empty root") << QStringList() << "" << false << QStringList();
        QTest::newRow("leaf opened by the user") << QStringList{"trunk", "tags"} << "tags" << false << QStringList();
        QTest::newRow("directory opened by the user") << QStringList{"trunk", "tags"} << "trunk" << true
                                                      << QStringList{"src"};
    }
    void rowsWithoutSubdirectories()
    {
        QFETCH(QStringList, rootDirectories);
        QFETCH(QString, opened);
        QFETCH(bool, expandable);
        QFETCH(QStringList, children);
        ExplorerFixture f(m_environment.get());
        // Replaced before the explorer is built, since its constructor already lists the root.
        f.provider.directories[QStringLiteral("file:///repo")] = rootDirectories;
        SourceCodeControlExplorer explorer(f.w(), QString(), &f.provider, false);
        QCOMPARE(explorer.directoryView()->topLevelItemCount(), 1);
        QTreeWidgetItem *target = opened.isEmpty() ? rootRow(explorer) : child(rootRow(explorer), opened);
        QVERIFY(target);
        if (!opened.isEmpty()) {
            // Before its first listing a row claims to be expandable, as nobody has asked yet
            // whether it has subdirectories. Only opening it settles that: "tags" loses the mark,
            // "trunk" keeps it.
            QVERIFY(row(target)->isExpandable());
            explorer.directoryView()->expandItem(target);
        }
        QCOMPARE(row(target)->isExpandable(), expandable);
        QCOMPARE(target->isExpanded(), expandable);
        QCOMPARE(childNames(target), children);
        // Opening again lists nothing more.
        explorer.directoryView()->collapseItem(target);
        explorer.directoryView()->expandItem(target);
        // The count stays 1 for the leaf as well, so an empty result must be remembered as
        // "listed" and not be taken for "not yet asked".
        QCOMPARE(f.provider.count(QStringLiteral("listDirectory %1 1").arg(row(target)->path)), 1);
    }

    // Selecting directories back and forth asks for each one's files once
    // and shows them in the order listed.
    void filesAskedForOnce()
    {
        ExplorerFixture f(m_environment.get());
        SourceCodeControlExplorer explorer(f.w(), QString(), &f.provider, false);
        QTreeWidgetItem *trunk = child(rootRow(explorer), QStringLiteral("trunk"));
        // The cast gives the three elements one type, which the braced list needs. The root was
        // already selected by the constructor, so both directories are visited twice in all.
        for (QTreeWidgetItem *next : {trunk, static_cast<QTreeWidgetItem *>(rootRow(explorer)), trunk}) {
            explorer.directoryView()->setCurrentItem(next);
            // The view must match the names kept on the row, which is where a second visit gets
            // them from without a call.
            QCOMPARE(fileRows(explorer), row(next)->fileNames);
        }
        QCOMPARE(fileRows(explorer), (QStringList{"main.c", "a.h"}));
        QCOMPARE(explorer.selectedDirectory(), QStringLiteral("file:///repo/trunk"));
        QCOMPARE(f.provider.count(QStringLiteral("listDirectory file:///repo/trunk 0")), 1);
        QCOMPARE(f.provider.count(QStringLiteral("listDirectory file:///repo 0")), 1);
    }

    // "New": the typed name (an empty one too) goes to makeDirectory, the
    // row's children are listed again and the open rows below it are gone;
    // a cancelled name calls nothing.
    void newDirectory_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("children");
        QTest::newRow("typed") << "branches" << true << QStringList{"makeDirectory file:///repo branches"}
                               << QStringList{"trunk", "tags", "branches"};
        // The recorded call ends in a space, because the provider joins path and name with one
        // even when the name is empty.
        QTest::newRow("empty") << "" << true << QStringList{"makeDirectory file:///repo "}
                               << QStringList{"trunk", "tags", ""};
        QTest::newRow("cancelled") << "branches" << false << QStringList() << QStringList{"trunk", "tags"};
    }
    void newDirectory()
    {
        QFETCH(QString, name);
        QFETCH(bool, confirm);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, children);
        ExplorerFixture f(m_environment.get());
        SourceCodeControlExplorer explorer(f.w(), QString(), &f.provider, false);
        explorer.show();
        SourceCodeControlExplorerDirectoryItem *root = rootRow(explorer);
        // Opens trunk so that there is something to lose: it now has the one child "src".
        explorer.directoryView()->expandItem(child(root, QStringLiteral("trunk")));
        QVERIFY(child(root, QStringLiteral("trunk"))->isExpanded());
        // Drops the listings made while the explorer was built and trunk was opened; only the
        // calls of the menu choice are left to compare.
        f.provider.calls.clear();
        // Must exist before the menu choice runs, because runMenuChoice() does not return until
        // the name dialog has been answered.
        modalkeys::ModalKeys keys({typeName(name, confirm)});
        explorer.runMenuChoice(root, SourceCodeControlExplorer::NewChoice);
        QCOMPARE(keys.answered(), 1);
        QStringList made = f.provider.calls.filter(QStringLiteral("makeDirectory"));
        QCOMPARE(made, calls);
        QCOMPARE(childNames(root), children);
        // Looked up again instead of kept in a variable, since listing the root again replaces its
        // child rows. After a confirmed name trunk is a fresh, closed row without children; after
        // a cancelled one it is still open with "src".
        QCOMPARE(child(root, QStringLiteral("trunk"))->isExpanded(), !confirm);
        QCOMPARE(child(root, QStringLiteral("trunk"))->childCount(), confirm ? 0 : 1);
        QVERIFY(f.ui.boxes.isEmpty());
    }

    // The row menu offers "New" then "Refresh"; "Refresh" asks the
    // provider for the row's directory.
    void rowMenu()
    {
        ExplorerFixture f(m_environment.get());
        SourceCodeControlExplorer explorer(f.w(), QString(), &f.provider, false);
        explorer.show();
        QStringList texts;
        // contextMenuRequested() blocks while the menu is open, so the menu is examined from a
        // timer that fires meanwhile. Capturing by reference works because the locals outlive that
        // blocking call.
        QTimer::singleShot(50, &explorer, [&] {
            StudioPopupMenu *menu = explorer.contextMenu();
            if (!menu)
                return;
            for (QAction *action : menu->actions())
                texts.append(action->text());
            // Index 1 is the second entry, "Refresh"; Return triggers the active action and closes
            // the menu.
            menu->setActiveAction(menu->actions().value(1));
            QTest::keyClick(menu, Qt::Key_Return);
        });
        // A fallback: should the key not have closed the menu, this closes it after three seconds,
        // so the test fails on its comparisons instead of hanging.
        QTimer::singleShot(3000, &explorer, [&] {
            if (explorer.contextMenu())
                explorer.contextMenu()->close();
        });
        explorer.contextMenuRequested(child(rootRow(explorer), QStringLiteral("tags")), explorer.mapToGlobal(QPoint()),
                                      0);
        QCOMPARE(texts, (QStringList{"New", "Refresh"}));
        QCOMPARE(f.provider.calls.filter(QStringLiteral("refreshDirectory")),
                 QStringList{"refreshDirectory file:///repo/tags"});
        // Off a row there is no menu.
        explorer.contextMenuRequested(nullptr, QPoint(), 0);
        QCOMPARE(explorer.contextMenu(), nullptr);
    }

    // Each failed call shows the failure box once, with the provider's
    // command, and changes nothing in the tree.
    void failuresShownOnce_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QStringList>("rootChildren");
        QTest::addColumn<QStringList>("trunkFiles");
        // The files of trunk stay empty to the end, as a failed listing is not asked for again.
        QTest::newRow("files of a directory") << "listDirectory file:///repo/trunk 0" << "select twice"
                                              << QStringList{"trunk", "tags"} << QStringList();
        // Only kind 1 fails here, so the files of trunk, kind 0, are still shown.
        QTest::newRow("subdirectories") << "listDirectory file:///repo/trunk 1" << "open"
                                        << QStringList{"trunk", "tags"} << QStringList{"main.c", "a.h"};
        QTest::newRow("new") << "makeDirectory file:///repo" << "new" << QStringList{"trunk", "tags"}
                             << QStringList{"main.c", "a.h"};
        QTest::newRow("refresh") << "refreshDirectory file:///repo" << "refresh" << QStringList{"trunk", "tags"}
                                 << QStringList{"main.c", "a.h"};
    }
    void failuresShownOnce()
    {
        QFETCH(QString, failing);
        QFETCH(QString, step);
        QFETCH(QStringList, rootChildren);
        QFETCH(QStringList, trunkFiles);
        ExplorerFixture f(m_environment.get());
        // Set before the explorer is built. No row names a listing of the root, so construction
        // itself causes no box.
        f.provider.failing = {failing};
        SourceCodeControlExplorer explorer(f.w(), QString(), &f.provider, false);
        explorer.show();
        SourceCodeControlExplorerDirectoryItem *root = rootRow(explorer);
        SourceCodeControlExplorerDirectoryItem *trunk = child(root, QStringLiteral("trunk"));
        // Leaving trunk and coming back would ask again if a failed listing did not count as done;
        // the single box shows that it does.
        if (step == QLatin1String("select twice")) {
            explorer.directoryView()->setCurrentItem(trunk);
            explorer.directoryView()->setCurrentItem(root);
            explorer.directoryView()->setCurrentItem(trunk);
        } else if (step == QLatin1String("open")) {
            explorer.directoryView()->expandItem(trunk);
            // After a failed listing the row is treated like one without subdirectories: it closes
            // and loses its expand mark.
            QVERIFY(!trunk->isExpandable());
            QVERIFY(!trunk->isExpanded());
        } else {
            // The queued name is needed only by "new"; "refresh" asks for none, which is why the
            // number of answers is not compared here.
            modalkeys::ModalKeys keys({typeName(QStringLiteral("x"))});
            explorer.runMenuChoice(root, step == QLatin1String("new") ? SourceCodeControlExplorer::NewChoice
                                                                      : SourceCodeControlExplorer::RefreshChoice);
        }
        QCOMPARE(f.ui.boxes.size(), 1);
        QCOMPARE(f.ui.boxes.front().text, QStringLiteral("Source control operation failed"));
        // The provider's last command has the same text as the entry in `failing`, so this shows
        // that the box quotes the call that failed.
        QVERIFY2(f.ui.boxes.front().detail.contains(failing), qPrintable(f.ui.boxes.front().detail));
        QVERIFY(f.ui.boxes.front().detail.contains(QStringLiteral("E170000")));
        QCOMPARE(childNames(root), rootChildren);
        // Selecting trunk once more proves both that its files are as expected and, with the count
        // below, that no second box comes up.
        explorer.directoryView()->setCurrentItem(trunk);
        QCOMPARE(fileRows(explorer), trunkFiles);
        QCOMPARE(f.ui.boxes.size(), 1);
    }

    // The Project window's command runs the dialog modally over the
    // window, with its title band, while it holds the source-control lock;
    // the lock goes with the dialog. Without a provider nothing opens.
    void commandRunsUnderTheLock()
    {
        ExplorerFixture f(m_environment.get());
        bool held = false;
        QString title;
        QStringList roots;
        // Runs while the command is blocked in the dialog. The findings are stored in locals and
        // compared after the command returns, because a failing check inside the lambda would
        // leave only the lambda.
        modalkeys::ModalKeys keys({[&](QWidget *modal) {
            auto *explorer = qobject_cast<SourceCodeControlExplorer *>(modal);
            held = f.w()->sourceControl().sourceControlLockHeld();
            if (explorer) {
                title = explorer->titleLabel() ? explorer->titleLabel()->text() : QString();
                roots.append(rootRow(*explorer)->path);
                QCOMPARE(explorer->parentWidget(), static_cast<QWidget *>(f.w()));
                // Ends the dialog, without which vcsShowSourceControlExplorer() would not return.
                explorer->accept();
            }
        }});
        f.w()->vcsShowSourceControlExplorer();
        QCOMPARE(keys.answered(), 1);
        QVERIFY(held);
        QCOMPARE(title, QStringLiteral("Repository Explorer"));
        QCOMPARE(roots, QStringList{"file:///repo"});
        QVERIFY(!f.w()->sourceControl().sourceControlLockHeld());
        currentSourceControlInterface = nullptr;
        // An empty list of answers turns the helper into a watcher: a dialog that appears would
        // count as unexpected.
        modalkeys::ModalKeys none({});
        f.w()->vcsShowSourceControlExplorer();
        QCOMPARE(none.unexpected(), 0);
    }

private:
    // Owned here for the whole run; the fixtures receive only the bare pointer.
    std::unique_ptr<projecttreetest::EnvironmentFixture> m_environment;
};

TESSARY_GUI_TEST_MAIN(TestRepoExplorer)
#include "tst_repoexplorer.moc"
