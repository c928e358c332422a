/*
 * Drives a DiskExplorerWindow and the helpers it shares its subject with, populateFileSystemItems,
 * FileSystemItem and formatFileSize, against a small folder tree on disk. Before a test function
 * runs, init builds that tree afresh, makes it the current directory and installs a host that
 * records opened files; cleanup takes it all down again. Tests of the helpers fill a bare
 * StudioListView, while tests of the window call makeWindow and compare path, histories, combo
 * box, list and tree after each step. Size texts and folder listings are also checked against
 * short python3 scripts that work out the same results on their own.
 */
#include "framework/documents/diskexplorerwindow.h"

#include "framework/guibuilder/dropdownaction.h"
#include "framework/documents/filesystemitem.h"
#include "framework/docking/widgetstrip.h"
#include "framework/docking/widgetstripseparator.h"
#include "settings/environment/environmentsettings.h"
#include "support/filedialogfilters.h"
#include "support/gui/guihost.h"
#include "tests/guitest.h"
#include "tests/permissionbound.h"
#include "widgets/actions/studioaction.h"
#include "widgets/inputs/studiocombobox.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/menus/studiopopupmenu.h"
#include "widgets/controls/studiosplitter.h"

#include <QAction>
#include <QBoxLayout>
#include <QDateTime>
#include <QFontMetrics>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QPair>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidgetItem>

#include <cstdint>
#include <memory>

namespace {

// Records the files the explorer asks the host to open.
class OpeningHost : public WindowOnlyGuiHost
{
public:
    using WindowOnlyGuiHost::WindowOnlyGuiHost;
    // Only notes the path, so a test can tell which file was asked for without any editor window
    // coming up.
    void openFile(const QString &path) override { opened.append(path); }
    // Paths in the order they were requested; init makes a new host, so the list starts empty for
    // each run of a test.
    QStringList opened;
};

// Fills the file with size copies of 'x', replacing what was there. A failed QVERIFY leaves only
// this helper: the failure is recorded, but the caller carries on with its next statement. The
// file is closed when the function returns, which sortOrder relies on before it sets file times.
void writeFile(const QString &path, int size)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(QByteArray(size, 'x')) == size);
}

// Reads the children of parent, or the top-level rows of view when parent is null; view is not
// touched otherwise. Texts come in display order, so callers that care only about the set have to
// sort them.
QStringList rowTexts(const QTreeWidgetItem *parent, const StudioListView *view, int column = 0)
{
    QStringList texts;
    const int count = parent ? parent->childCount() : view->topLevelItemCount();
    for (int i = 0; i < count; ++i)
        texts.append((parent ? parent->child(i) : view->topLevelItem(i))->text(column));
    return texts;
}

// Looks among top-level rows only and matches the name exactly, case included, so "A" does not
// find "a.c". The result is null both when no row has the name and when the row is not a
// FileSystemItem, hence the QVERIFY on it in most callers.
FileSystemItem *rowNamed(const StudioListView *view, const QString &name)
{
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        if (view->topLevelItem(i)->text(0) == name)
            return dynamic_cast<FileSystemItem *>(view->topLevelItem(i));
    }
    return nullptr;
}

// The python3 size text: the count in units plus one, grouped by ",".
const char *pythonSizes = R"PY(
import sys
units = {0: ("k", 1000), 1: ("K", 1024), 2: ("ki", 1024)}
for line in sys.stdin.read().split("\n"):
    if not line:
        continue
    size, style, spaced = (int(part) for part in line.split())
    prefix, divisor = units[style]
    number = "0" if size == 0 else format(size // divisor + 1, ",")
    print(number + (" " if spaced else "") + prefix + "B")
)PY";

// The entries of a folder as the explorer lists them: no hidden names,
// lower-cased name order; the tree keeps only folders (links followed).
const char *pythonListing = R"PY(
import os, sys
folders_only = sys.argv[2] == "tree"
entries = [e for e in os.scandir(sys.argv[1]) if not e.name.startswith(".")]
if folders_only:
    entries = [e for e in entries if e.is_dir()]
for entry in sorted(entries, key=lambda e: e.name.lower()):
    print(entry.name)
)PY";

} // namespace

// Qt Test runs initTestCase once, and init and cleanup around each test function, again for every
// row of a function with a _data partner. The expectations lean on the exact fixture: a file or
// folder added in init changes the count of 14 rows in construction and may change the lists in
// filterRestrictsFiles.
class TestDiskExplorer : public QObject
{
    Q_OBJECT

private:
    // Holds the two paths handed to EnvironmentSettings, so it has to outlive m_settings.
    std::unique_ptr<QTemporaryDir> m_settingsDir;
    std::unique_ptr<EnvironmentSettings> m_settings;
    // Handed to the explorer as its last constructor argument, and parent of the explorer's
    // actions. It is never shown, so visibility checks on a window inside it have to use isHidden
    // rather than isVisible.
    std::unique_ptr<QWidget> m_mainWindow;
    std::unique_ptr<OpeningHost> m_host;
    // The folder tree the explorer browses; also the current directory while a test runs.
    std::unique_ptr<QTemporaryDir> m_root;
    // The directory the process started in. cleanup goes back to it, because m_root is deleted
    // while the process lives on.
    QString m_startDirectory;

    // Call this only after init has changed the current directory, since the window takes its
    // start folder from there. The caller owns the window, and as a local variable it is gone
    // before cleanup removes the host and the main window.
    std::unique_ptr<DiskExplorerWindow> makeWindow()
    {
        return std::make_unique<DiskExplorerWindow>(QStringLiteral("Disk Explorer"), QIcon(), "DiskExplorer",
                                                    m_mainWindow.get());
    }
    // Joins by plain text with a single slash, which gives the same spelling as the paths the
    // window reports; the tests compare them as strings.
    QString fixture(const QString &relative) const { return m_root->path() + QLatin1Char('/') + relative; }

private Q_SLOTS:
    void initTestCase() { m_startDirectory = QDir::currentPath(); }

    void init()
    {
        m_settingsDir = std::make_unique<QTemporaryDir>();
        m_settings = std::make_unique<EnvironmentSettings>(false, m_settingsDir->filePath(QStringLiteral("shared")),
                                                           m_settingsDir->filePath(QStringLiteral("version")),
                                                           QStringList{QStringLiteral("UTF-8")});
        m_mainWindow = std::make_unique<QWidget>();
        m_host = std::make_unique<OpeningHost>(m_mainWindow.get());
        // Installed before any window is made, so that a double click on a file ends in
        // m_host->opened.
        setGuiHost(m_host.get());
        m_root = std::make_unique<QTemporaryDir>();
        QDir root(m_root->path());
        for (const char *folder : {"A", "B", "C", "D", "Alpha", "beta", "empty", ".hiddenFolder"})
            QVERIFY(root.mkpath(QString::fromLatin1(folder)));
        // Three bytes each, which itemTexts sees as "1 kB ". The names mix upper and lower case,
        // in stem and extension, so that both sorting and filtering have to ignore case to pass.
        for (const char *file : {"a.c", "B.h", "notes.TXT", "e.C", ".hidden", "README"})
            writeFile(fixture(QString::fromLatin1(file)), 3);
        // The first argument is the target and the second the link. One link leads to a folder and
        // one to a file, because the folder tree has to keep the former and leave out the latter.
        QVERIFY(QFile::link(fixture(QStringLiteral("Alpha")), fixture(QStringLiteral("linkToFolder"))));
        QVERIFY(QFile::link(fixture(QStringLiteral("a.c")), fixture(QStringLiteral("linkToFile"))));
        QVERIFY(QDir::setCurrent(m_root->path()));
    }

    void cleanup()
    {
        // Leaves the temporary folder before m_root.reset() deletes it; otherwise the process
        // would stand in a directory that no longer exists.
        QDir::setCurrent(m_startDirectory);
        // Unregisters the host before it is destroyed, so the global pointer never refers to a
        // deleted object. The main window, whose pointer the host was given, goes after it.
        setGuiHost(nullptr);
        m_host.reset();
        m_mainWindow.reset();
        m_settings.reset();
        m_settingsDir.reset();
        m_root.reset();
    }

    // Sizes of 5 and 6 GiB keep their high bits.
    void fileSizeAgainstPython()
    {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        REQUIRE_TOOL(python, "python3", "python3");
        // The values sit on both sides of each unit: 999 gives 1 and 1000 gives 2 with divisor
        // 1000, while 1023 gives 1 and 1024 gives 2 with divisor 1024. The shifts are done on
        // uint64_t, as 5 << 30 does not fit a 32-bit int.
        const QList<uint64_t> sizes = {0, 1, 999, 1000, 1023, 1024, 1500, 2000000,
                                       uint64_t(5) << 30, uint64_t(6) << 30, (uint64_t(6) << 30) + 1};
        QByteArray input;
        QStringList texts;
        for (uint64_t size : sizes) {
            for (int style = 0; style <= 2; ++style) {
                for (int spaced = 0; spaced <= 1; ++spaced) {
                    // One input line and one text are added per turn, in the same order, so the
                    // nth line printed by the script belongs to the nth text. Eleven sizes, three
                    // styles and two spacings make 66 of each.
                    input += QByteArray::number(quint64(size)) + ' ' + QByteArray::number(style) + ' '
                        + QByteArray::number(spaced) + '\n';
                    texts.append(formatFileSize(size, style, QStringLiteral("B"), spaced));
                }
            }
        }
        QProcess process;
        process.start(python, {QStringLiteral("-c"), QString::fromLatin1(pythonSizes)});
        QVERIFY(process.waitForStarted());
        process.write(input);
        // The script reads its input to the end before it prints anything. Without closing the
        // channel it would keep waiting, and waitForFinished would run into its 20-second limit.
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitCode(), 0);
        // The output ends in a newline, so a plain split would add an empty last text and the
        // lists would differ in length.
        const QStringList expected =
            QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(texts, expected);
    }

    // Fixed expectations that need no python3. The count is the whole units plus one, except that
    // zero stays 0: 2000000 / 1000 + 1 gives 2,001, and 5 GiB / 1024 + 1 gives 5,242,881. Had the
    // size been cut to 32 bits, 5 GiB would leave 1 GiB and the text would read 1,048,577.
    void fileSizeTexts_data()
    {
        QTest::addColumn<quint64>("size");
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("spaced");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << quint64(0) << 0 << true << "0 kB";
        QTest::newRow("one byte") << quint64(1) << 0 << true << "1 kB";
        QTest::newRow("1000 shows 2") << quint64(1000) << 0 << true << "2 kB";
        QTest::newRow("1024 binary") << quint64(1024) << 1 << true << "2 KB";
        QTest::newRow("ki unspaced") << quint64(1500) << 2 << false << "2kiB";
        QTest::newRow("2,000,000") << quint64(2000000) << 0 << true << "2,001 kB";
        QTest::newRow("5 GiB") << (quint64(5) << 30) << 2 << true << "5,242,881 kiB";
        QTest::newRow("6 GiB decimal") << (quint64(6) << 30) << 0 << true << "6,442,451 kB";
    }
    void fileSizeTexts()
    {
        QFETCH(quint64, size);
        QFETCH(int, style);
        QFETCH(bool, spaced);
        QFETCH(QString, text);
        QCOMPARE(formatFileSize(size, style, QStringLiteral("B"), spaced), text);
    }

    // Checks what one file row and one folder row show. The view has a single column, but the
    // texts belong to the item, so columns 1 and 2 can be read all the same.
    void itemTexts()
    {
        StudioListView view;
        view.addColumn(QStringLiteral("Name"));
        populateFileSystemItems(&view, nullptr, m_root->path(), false);
        const FileSystemItem *file = rowNamed(&view, QStringLiteral("a.c"));
        const FileSystemItem *folder = rowNamed(&view, QStringLiteral("A"));
        QVERIFY(file && folder);
        // Three bytes make 3 / 1000 + 1 = 1 unit. The trailing space is part of the text, as is
        // the leading one of the date below.
        QCOMPARE(file->text(1), QStringLiteral("1 kB "));
        QVERIFY(folder->text(1).isEmpty());
        QVERIFY(file->text(2).startsWith(QLatin1Char(' ')));
        // More than one character, so a text holding nothing but the leading space would not pass.
        QVERIFY(folder->text(2).size() > 1);
        QVERIFY(!file->pixmap(0).isNull());
        QVERIFY(file->pixmap(1).isNull());
        QVERIFY(file->isFile() && !file->isDir() && !file->hasNoFileInfo());
    }

    // The list and the tree against python3's os.scandir.
    void fillingsAgainstPython_data()
    {
        QTest::addColumn<bool>("tree");
        QTest::newRow("file list") << false;
        QTest::newRow("folder tree") << true;
    }
    void fillingsAgainstPython()
    {
        QFETCH(bool, tree);
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        REQUIRE_TOOL(python, "python3", "python3");
        StudioListView view;
        view.addColumn(QStringLiteral("Name"));
        populateFileSystemItems(&view, nullptr, m_root->path(), tree);
        QProcess process;
        // With -c, python3 puts "-c" into sys.argv[0], so the folder arrives as argv[1] and the
        // mode as argv[2]. The script reads no standard input, so there is no channel to close
        // here.
        process.start(python, {QStringLiteral("-c"), QString::fromLatin1(pythonListing), m_root->path(),
                               tree ? QStringLiteral("tree") : QStringLiteral("list")});
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitCode(), 0);
        const QStringList expected =
            QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QStringList listed = rowTexts(nullptr, &view);
        // Compares order as well as content: the rows have to come sorted by lower-cased name,
        // folders and files mixed.
        QCOMPARE(listed, expected);
        QVERIFY(listed.contains(QStringLiteral("linkToFolder")));
        // The link to a file belongs in the list but not in the tree, so its presence must be the
        // opposite of the tree flag.
        QCOMPARE(listed.contains(QStringLiteral("linkToFile")), !tree);
        QVERIFY(!listed.contains(QStringLiteral(".hidden")));
    }

    void sortOrder_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("expected");
        // A folder comes before a file whatever the column, so both directions are tried for
        // columns 0 to 3, including column 3, which has no order of its own for two files.
        for (int column = 0; column <= 3; ++column) {
            const QByteArray tag = QByteArray::number(column);
            QTest::newRow(QByteArray("folder before file " + tag).constData()) << column << "Dir1" << "big.txt" << -1;
            QTest::newRow(QByteArray("file after folder " + tag).constData()) << column << "big.txt" << "Dir1" << 1;
        }
        QTest::newRow("names ignore case") << 0 << "a.txt" << "B.txt" << -1;
        QTest::newRow("B after a") << 0 << "B.txt" << "a.txt" << 1;
        // Names that differ only in case compare as equal, so compare returning 0 does not mean
        // the same file.
        QTest::newRow("only case differs") << 0 << "same.c" << "SAME.c" << 0;
        QTest::newRow("folders by name") << 0 << "Dir1" << "dir2" << -1;
        QTest::newRow("size smaller") << 1 << "B.txt" << "big.txt" << -1;
        QTest::newRow("size larger") << 1 << "big.txt" << "a.txt" << 1;
        QTest::newRow("size equal") << 1 << "a.txt" << "same.c" << 0;
        // Folders have no size to compare, so in the size column they fall back to their names:
        // "dir2" comes after "Dir1" and the result is 1.
        QTest::newRow("folders by name in size") << 1 << "dir2" << "Dir1" << 1;
        QTest::newRow("earlier") << 2 << "a.txt" << "B.txt" << -1;
        QTest::newRow("later") << 2 << "B.txt" << "a.txt" << 1;
        QTest::newRow("same time") << 2 << "a.txt" << "same.c" << 0;
        QTest::newRow("other column") << 3 << "a.txt" << "B.txt" << 0;
    }
    // Builds its own folder instead of using the fixture, since it needs chosen sizes and times.
    // The file system has to tell "same.c" from "SAME.c"; otherwise the second would replace the
    // first and a row would be missing.
    void sortOrder()
    {
        QFETCH(int, column);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(int, expected);
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("Dir1"));
        QDir(dir.path()).mkpath(QStringLiteral("dir2"));
        const QDateTime early(QDate(2020, 1, 1), QTime(10, 0));
        const QDateTime late(QDate(2021, 6, 1), QTime(10, 0));
        const struct
        {
            const char *name;
            int size;
            QDateTime time;
        } files[] = {{"a.txt", 10, early}, {"B.txt", 5, late}, {"same.c", 10, early},
                     {"SAME.c", 10, early}, {"big.txt", 100, late}};
        for (const auto &file : files) {
            const QString path = dir.path() + QLatin1Char('/') + QString::fromLatin1(file.name);
            writeFile(path, file.size);
            QFile handle(path);
            QVERIFY(handle.open(QIODevice::ReadWrite));
            // Set after writeFile has written and closed the file, because writing would move the
            // modification time to now. The file is opened ReadWrite, which keeps its content,
            // whereas WriteOnly alone would truncate it and spoil the sizes.
            QVERIFY(handle.setFileTime(file.time, QFileDevice::FileModificationTime));
        }
        StudioListView view;
        view.addColumn(QStringLiteral("Name"));
        populateFileSystemItems(&view, nullptr, dir.path(), false);
        const FileSystemItem *a = rowNamed(&view, first);
        const FileSystemItem *b = rowNamed(&view, second);
        QVERIFY(a && b);
        // The result must not depend on the last argument: compare gives the same sign for true
        // and for false.
        QCOMPARE(a->compare(b, column, true), expected);
        QCOMPARE(a->compare(b, column, false), expected);
    }

    void emptyFolderLosesExpansionMark()
    {
        StudioListView view;
        view.addColumn(QStringLiteral("Folders"));
        populateFileSystemItems(&view, nullptr, m_root->path(), true);
        FileSystemItem *empty = rowNamed(&view, QStringLiteral("empty"));
        FileSystemItem *alpha = rowNamed(&view, QStringLiteral("Alpha"));
        QVERIFY(empty && alpha);
        // An unread folder carries the mark before anyone knows whether it has sub-folders; the
        // first setOpen(true) reads it and settles the question.
        QVERIFY(empty->isExpandable());
        empty->setOpen(true);
        QVERIFY(!empty->isExpandable());
        QVERIFY(!empty->isExpanded());
        QCOMPARE(empty->childCount(), 0);
        // A folder made inside later is not listed by opening again.
        QVERIFY(QDir(fixture(QStringLiteral("empty"))).mkpath(QStringLiteral("late")));
        empty->setOpen(true);
        QCOMPARE(empty->childCount(), 0);
        // A folder with sub-folders opens with them.
        QVERIFY(QDir(fixture(QStringLiteral("Alpha"))).mkpath(QStringLiteral("inner")));
        // Alpha has not been opened before, so "inner" exists by the time its one reading takes
        // place. That is the difference from "empty", which was read before "late" was made.
        alpha->setOpen(true);
        QVERIFY(alpha->isExpanded());
        QCOMPARE(rowTexts(alpha, &view), QStringList{QStringLiteral("inner")});
    }

    // A folder that cannot be read lists nothing and stays closed, though
    // it holds a folder; it becomes readable too late to be listed.
    void unreadableFolderStaysClosed()
    {
        // Needs a process that permission bits really bind. They do not stop root, who could read
        // the folder anyway; the isReadable check below confirms the lock took effect.
        RUN_BOUND_BY_PERMISSIONS();
        const QString locked = fixture(QStringLiteral("locked"));
        // Gives the folder a child, so that an empty result can only come from the failed reading
        // and not from an empty folder.
        QVERIFY(QDir(locked).mkpath(QStringLiteral("inside")));
        const auto openAgain = [&locked] {
            return QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                     | QFileDevice::ExeOwner);
        };
        // The temporary directory can go, whatever this test ends with.
        const auto reopen = qScopeGuard(openAgain);
        QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
        QVERIFY(!QFileInfo(locked).isReadable());
        StudioListView list;
        list.addColumn(QStringLiteral("Name"));
        populateFileSystemItems(&list, nullptr, locked, false);
        StudioListView tree;
        tree.addColumn(QStringLiteral("Folders"));
        populateFileSystemItems(&tree, nullptr, m_root->path(), true);
        FileSystemItem *item = rowNamed(&tree, QStringLiteral("locked"));
        QVERIFY(item);
        QVERIFY(item->isExpandable());
        item->setOpen(true);
        // Both states are copied while the folder is still locked. The comparisons wait until it
        // is readable again, and the second setOpen then shows that the failed reading is not
        // repeated.
        const bool expandable = item->isExpandable();
        const bool expanded = item->isExpanded();
        QVERIFY(openAgain());
        QCOMPARE(list.topLevelItemCount(), 0);
        QVERIFY(!expandable);
        QVERIFY(!expanded);
        QCOMPARE(item->childCount(), 0);
        item->setOpen(true);
        QCOMPARE(item->childCount(), 0);
    }

    void construction()
    {
        // Registered before the window is made, so its filter menu has the row as last entry. The
        // empty extension list is an edge case of its own: it shows as "(*.)".
        addFileDialogFilter(fileDialogFilters(), QStringLiteral("Bare Files|"));
        auto window = makeWindow();
        QCOMPARE(window->currentPath(), m_root->path());
        QVERIFY(window->backHistory().isEmpty());
        QVERIFY(window->forwardHistory().isEmpty());
        QCOMPARE(window->dockSite(QString()), QStringLiteral("DockBottom"));

        // The tool bar in order: Back, Forward, Up, |, Filter, |, Folders.
        QStringList order;
        QBoxLayout *row = window->toolBar()->rowLayout();
        for (int i = 0; i < row->count(); ++i) {
            QWidget *widget = row->itemAt(i)->widget();
            // Layout items such as spacers carry no widget and are passed over.
            if (!widget)
                continue;
            if (qobject_cast<WidgetStripSeparator *>(widget))
                order.append(QStringLiteral("|"));
            const QList<QPair<StudioAction *, QString>> actions = {
                {window->backAction(), QStringLiteral("Back")},
                {window->forwardAction(), QStringLiteral("Forward")},
                {window->upAction(), QStringLiteral("Up")},
                {window->filterAction(), QStringLiteral("Filter")},
                {window->foldersAction(), QStringLiteral("Folders")}};
            for (const auto &[action, label] : actions) {
                // The buttons have no label to read, so each is identified by the action that
                // lists it among its buttons. A widget that belongs to none of the five actions
                // and is no separator adds nothing to order.
                if (action->buttons().contains(widget))
                    order.append(label);
            }
        }
        QCOMPARE(order, (QStringList{"Back", "Forward", "Up", "|", "Filter", "|", "Folders"}));

        QCOMPARE(window->backAction()->objectName(), QStringLiteral("DiskExplorerBack"));
        QCOMPARE(window->forwardAction()->objectName(), QStringLiteral("DiskExplorerForward"));
        QCOMPARE(window->upAction()->objectName(), QStringLiteral("DiskExplorerUp"));
        QCOMPARE(window->foldersAction()->objectName(), QStringLiteral("DiskExplorerFolders"));
        // The actions belong to the main window, not to the explorer.
        QCOMPARE(window->backAction()->parent(), m_mainWindow.get());
        QVERIFY(!window->backAction()->isEnabled());
        QVERIFY(!window->forwardAction()->isEnabled());
        QVERIFY(window->upAction()->isEnabled());
        QVERIFY(window->foldersAction()->isChecked());
        QCOMPARE(window->backAction()->dropdownMenu(), window->backMenu());
        QCOMPARE(window->filterAction()->dropdownMenu(), window->filterMenu());
        QVERIFY(window->filterAction()->clickPopsUp());
        QCOMPARE(window->filterAction()->popupDelay(), 0);
        QCOMPARE(window->filterAction()->statusTip(), QStringLiteral("Filters the files in the disk explorer"));

        const QList<QAction *> entries = window->filterMenu()->actions();
        const QStringList rows = fileDialogFilters().rows;
        QCOMPARE(entries.size(), rows.size());
        QVERIFY(entries.first()->isCheckable() && entries.first()->isChecked());
        // Menu entries run parallel to the filter rows, so the index of a row is also the index of
        // its entry. filterSelected takes that same index.
        QCOMPARE(entries.at(rows.indexOf(QStringLiteral("C Files|c;h")))->text(),
                 QStringLiteral("C Files\t(*.c *.h)"));
        QCOMPARE(entries.last()->text(), QStringLiteral("Bare Files\t(*.)"));

        QCOMPARE(window->volumeCombo()->objectName(), QStringLiteral("disk-explorer-combo:flat"));
        QCOMPARE(window->volumeCombo()->insertPolicy(), QComboBox::NoInsert);
        QCOMPARE(window->splitter()->objectName(), QStringLiteral("Disk Explorer Main Splitter"));
        QCOMPARE(window->fileList()->columns(), 3);
        QCOMPARE(window->fileList()->headerItem()->text(1), QStringLiteral("Size"));
        // The alignment is a set of flags, so only the right-aligned bit is compared and a
        // vertical flag may be present too.
        QCOMPARE(window->fileList()->columnAlignment(1) & Qt::AlignRight, int(Qt::AlignRight));
        QCOMPARE(window->focusProxy(), window->fileList());

        // The tree: the computer with its volumes, the start folder selected.
        QCOMPARE(window->rootItem()->text(0), QStringLiteral("Computer"));
        QCOMPARE(window->rootItem()->childCount(), int(QDir::drives().size()));
        QVERIFY(window->rootItem()->isExpanded());
        // The tree has been opened down to the start folder, and selecting it there must not count
        // as a visit: the back history stays empty.
        QTreeWidgetItem *current = window->folderTree()->currentItem();
        QVERIFY(current);
        QCOMPARE(current->text(0), QFileInfo(m_root->path()).fileName());
        QVERIFY(window->backHistory().isEmpty());
        // The combo box names the start folder instead of standing empty.
        QCOMPARE(window->volumeCombo()->count(), 1);
        QVERIFY2(window->volumeCombo()->currentText().endsWith(QFileInfo(m_root->path()).fileName()),
                 qPrintable(window->volumeCombo()->currentText()));
        QCOMPARE(window->volumePaths(), QStringList{window->currentPath()});

        // Seven visible folders, five visible files and the two links make 14; ".hidden" and
        // ".hiddenFolder" are left out.
        QCOMPARE(rowTexts(nullptr, window->fileList()).size(), 14);
    }

    // Shown at a tool window's size, every date of the list fits its column.
    void readableAtToolWindowSize()
    {
        auto window = makeWindow();
        // Made a top-level window, because as a child of the main window, which is never shown, it
        // would not appear and be laid out at this size.
        window->setParent(nullptr);
        window->resize(760, 300);
        window->show();
        QCoreApplication::processEvents();
        const QFontMetrics metrics(window->fileList()->font());
        const int column = window->fileList()->columnWidth(2);
        for (int i = 0; i < window->fileList()->topLevelItemCount(); ++i) {
            const QString date = window->fileList()->topLevelItem(i)->text(2);
            // Asks for 8 pixels beyond the bare text width, so a date that only just fits still
            // fails.
            QVERIFY2(metrics.horizontalAdvance(date) + 8 <= column, qPrintable(date));
        }
        // The combo box of visited folders spans the window, naming the
        // folder, also once a new folder's entry has settled in it.
        const QComboBox *combo = window->volumeCombo();
        // The first folder is the one already shown, the second adds a new combo entry. The short
        // wait lets delayed layout work finish, after which the combo may be at most 4 pixels
        // narrower than the window.
        for (const QString &folder : {m_root->path(), fixture(QStringLiteral("A"))}) {
            window->navigateTo(folder);
            QTest::qWait(80);
            QVERIFY2(combo->width() >= window->width() - 4, qPrintable(QString::number(combo->width())));
            QVERIFY(combo->currentText().endsWith(QFileInfo(folder).fileName()));
        }
    }

    void navigation()
    {
        auto window = makeWindow();
        const QString root = m_root->path();
        // The folder shown already records nothing.
        window->navigateTo(root);
        QVERIFY(window->backHistory().isEmpty());

        window->navigateTo(fixture(QStringLiteral("A")));
        window->navigateTo(fixture(QStringLiteral("B")));
        // The back history has the newest folder first: visiting A and then B from the root leaves
        // A, root.
        QCOMPARE(window->backHistory(), (QStringList{fixture(QStringLiteral("A")), root}));
        QVERIFY(window->backAction()->isEnabled());
        window->back();
        QCOMPARE(window->currentPath(), fixture(QStringLiteral("A")));
        QCOMPARE(window->forwardHistory(), QStringList{fixture(QStringLiteral("B"))});
        QVERIFY(window->forwardAction()->isEnabled());
        window->forward();
        QCOMPARE(window->currentPath(), fixture(QStringLiteral("B")));
        QVERIFY(window->forwardHistory().isEmpty());
        window->back();
        // At this point the window shows A with B ahead of it. Going to a new folder drops what
        // lies ahead, so the forward history empties and its action is disabled.
        window->navigateTo(fixture(QStringLiteral("C")));
        QVERIFY(window->forwardHistory().isEmpty());
        QVERIFY(!window->forwardAction()->isEnabled());
        // The list and the tree follow.
        QTreeWidgetItem *current = window->folderTree()->currentItem();
        QVERIFY(current);
        QCOMPARE(current->text(0), QStringLiteral("C"));
    }

    void backMenuGoesSeveralSteps()
    {
        auto window = makeWindow();
        for (const char *folder : {"A", "B", "C", "D"})
            window->navigateTo(fixture(QString::fromLatin1(folder)));
        // Called by hand, since the menu is never popped up here and its entries are read right
        // after.
        window->backMenuAboutToShow();
        const QList<QAction *> entries = window->backMenu()->actions();
        QCOMPARE(entries.size(), 4);
        QVERIFY(entries.at(0)->text().endsWith(QStringLiteral("C")));
        // Emits the signal a click would cause. From D the entries are C, B, A and the root, so
        // index 2 means three steps back, to A.
        window->backMenu()->triggered(entries.at(2));
        QCOMPARE(window->currentPath(), fixture(QStringLiteral("A")));
        QCOMPARE(window->backHistory(), QStringList{m_root->path()});
        // The forward history is kept the other way round from the back history: the nearest
        // folder is last, so D, C, B means B comes next. The menu turns this round and shows B
        // first.
        QCOMPARE(window->forwardHistory(),
                 (QStringList{fixture(QStringLiteral("D")), fixture(QStringLiteral("C")), fixture(QStringLiteral("B"))}));
        window->forwardMenuAboutToShow();
        QVERIFY(window->forwardMenu()->actions().at(0)->text().endsWith(QStringLiteral("B")));
        window->forward();
        QCOMPARE(window->currentPath(), fixture(QStringLiteral("B")));
        // The index counts from zero in menu order. After forward() the window shows B with C and
        // D ahead, so 1 skips C and lands on D.
        window->forwardMultiple(1);
        QCOMPARE(window->currentPath(), fixture(QStringLiteral("D")));
        QVERIFY(window->forwardHistory().isEmpty());
    }

    void upToComputer()
    {
        auto window = makeWindow();
        window->up();
        QCOMPARE(window->currentPath(), QFileInfo(m_root->path()).absolutePath());
        window->navigateTo(QStringLiteral("/"));
        QVERIFY(window->upAction()->isEnabled());
        window->up();
        // "//" is the path the window uses for the computer level above "/". It is a place like
        // any other for the history, so back() returns to "/", but nothing lies above it and Up is
        // disabled.
        QCOMPARE(window->currentPath(), QStringLiteral("//"));
        QVERIFY(!window->upAction()->isEnabled());
        QCOMPARE(window->volumeCombo()->currentText(), QStringLiteral("Computer"));
        QCOMPARE(window->fileList()->topLevelItemCount(), int(QDir::drives().size()));
        QCOMPARE(window->folderTree()->currentItem(), window->rootItem());
        window->back();
        QCOMPARE(window->currentPath(), QStringLiteral("/"));
    }

    void comboKeepsOneEntryPerFolder()
    {
        auto window = makeWindow();
        window->navigateTo(fixture(QStringLiteral("A")));
        window->navigateTo(fixture(QStringLiteral("B")));
        window->navigateTo(fixture(QStringLiteral("A")));
        // The start folder first, then each visited folder once.
        QCOMPARE(window->volumeCombo()->count(), 3);
        QCOMPARE(window->volumePaths(), (QStringList{m_root->path(), fixture(QStringLiteral("A")),
                                                     fixture(QStringLiteral("B"))}));
        QCOMPARE(window->volumeCombo()->currentIndex(), 1);
        // A folder chosen in the combo is recorded too.
        window->volumeActivated(2);
        QCOMPARE(window->currentPath(), fixture(QStringLiteral("B")));
        QCOMPARE(window->backHistory().first(), fixture(QStringLiteral("A")));
        // So is one chosen in the tree.
        QTreeWidgetItem *parent = window->folderTree()->currentItem()->parent();
        QTreeWidgetItem *d = nullptr;
        for (int i = 0; i < parent->childCount(); ++i) {
            if (parent->child(i)->text(0) == QLatin1String("D"))
                d = parent->child(i);
        }
        QVERIFY(d);
        window->folderTree()->setCurrentItem(d);
        QCOMPARE(window->currentPath(), fixture(QStringLiteral("D")));
        QCOMPARE(window->backHistory().first(), fixture(QStringLiteral("B")));
    }

    // An empty expected list means "the same as without a filter", not "no rows". Folders, and the
    // link to one, stay listed under any filter. "linkToFile" drops out under "C Files" because
    // its own name has no extension, although it points to a.c.
    void filterRestrictsFiles_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QStringList>("listed");
        const QStringList folders{"A", "Alpha", "B", "beta", "C", "D", "empty", "linkToFolder"};
        QTest::newRow("C Files") << "C Files|c;h"
                                 << QStringList{"a.c", "A", "Alpha", "B", "B.h", "beta", "C", "D", "e.C", "empty",
                                                "linkToFolder"};
        QTest::newRow("Text Files") << "Text Files|txt;log" << (folders + QStringList{"notes.TXT"});
        QTest::newRow("All Files") << "All Files|*" << QStringList();
        QTest::newRow("first entry") << "" << QStringList();
    }
    void filterRestrictsFiles()
    {
        QFETCH(QString, row);
        QFETCH(QStringList, listed);
        auto window = makeWindow();
        const QStringList everything = rowTexts(nullptr, window->fileList());
        // An empty row text picks entry 0, the one checked at start. A row missing from the table
        // gives -1, which the next check catches.
        const int id = row.isEmpty() ? 0 : int(fileDialogFilters().rows.indexOf(row));
        QVERIFY(id >= 0);
        window->filterSelected(id);
        QStringList shown = rowTexts(nullptr, window->fileList());
        if (listed.isEmpty()) {
            QCOMPARE(shown, everything);
            QVERIFY(window->chosenExtensions().isEmpty());
        } else {
            // Only the set of names matters here, so both sides are sorted the same way before
            // they are compared.
            shown.sort(Qt::CaseInsensitive);
            listed.sort(Qt::CaseInsensitive);
            QCOMPARE(shown, listed);
        }
        const QList<QAction *> entries = window->filterMenu()->actions();
        for (int i = 0; i < entries.size(); ++i) {
            QVERIFY(entries.at(i)->isCheckable());
            // Holds for every entry, so exactly the chosen one is checked and the previous choice
            // has been cleared.
            QCOMPARE(entries.at(i)->isChecked(), i == id);
        }
        // The choice holds while browsing.
        window->navigateTo(fixture(QStringLiteral("A")));
        window->back();
        QCOMPARE(rowTexts(nullptr, window->fileList()).size(), listed.isEmpty() ? everything.size() : listed.size());
    }

    void doubleClickOpensOrEnters()
    {
        auto window = makeWindow();
        window->doubleClicked(rowNamed(window->fileList(), QStringLiteral("a.c")));
        QCOMPARE(m_host->opened, QStringList{fixture(QStringLiteral("a.c"))});
        window->doubleClicked(nullptr);
        // Sent through the list's own signal rather than by calling doubleClicked, so the
        // connection is tested as well. Entering a folder must not reach the host, so opened still
        // has one path afterwards.
        Q_EMIT window->fileList()->itemDoubleClicked(rowNamed(window->fileList(), QStringLiteral("beta")), 0);
        QCOMPARE(window->currentPath(), fixture(QStringLiteral("beta")));
        QCOMPARE(m_host->opened.size(), 1);
    }

    void foldersToggleHidesTree()
    {
        auto window = makeWindow();
        window->show();
        window->foldersAction()->setOn(false);
        // isHidden reads the tree's own flag, so it answers correctly even though the main window
        // is not on screen.
        QVERIFY(window->folderTree()->isHidden());
        window->foldersAction()->setOn(true);
        QVERIFY(!window->folderTree()->isHidden());
    }
};

// The test class with its Q_OBJECT is declared in this .cpp and not in a header, so the moc output
// has to be included here.
TESSARY_GUI_TEST_MAIN(TestDiskExplorer)

#include "tst_diskexplorer.moc"
