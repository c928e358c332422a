// The package list over the fixture model: row titles with and without
// vendor groups, the version chooser, the type and status columns with their
// colours, the groups' order, logos, name badges and count badge, the
// "Show Logos" settings, filtering that hides groups, sorting that drops the
// groups, real clicks in the Status and Action cells, the context menu of a
// right click, the download failure box and the questions shown as plain
// text; and the time a large list takes to build and to filter.

#include "packages/manager/packagemanagercompanylogo.h"
#include "packages/manager/packagemanagertreewidget.h"
#include "packages/manager/packagemanagertreewidgetitem.h"
#include "packages/model/packagesystem.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/macros/macrotable.h"
#include "tests/guitest.h"
#include "tests/packages/listedrecord.h"
#include "tests/packages/markingfixture.h"
#include "tests/packages/packagesystemtest.h"
#include "tests/widgets/scratchenvironment.h"
#include "tests/worksizes.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/dialogs/studiomessagebox.h"
#include "widgets/inputs/pathlistedit.h"
#include "widgets/kernel/badge.h"
#include "widgets/kernel/studiolineargradient.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QTextDocument>

namespace {

// Records what the answered message box showed.
class BoxAnswer : public guitest::ModalAnswer
{
public:
    using ModalAnswer::ModalAnswer;
    // The box's text read as HTML and turned back into plain text. Escaped markup comes out as the
    // characters "<b>", while markup that took effect would be missing here, which is how the
    // tests tell the two apart.
    QString plainText;

protected:
    // A modal of any other type leaves plainText empty, so the text comparisons then fail.
    void record(QWidget *modal) override
    {
        if (auto *box = qobject_cast<StudioMessageBox *>(modal)) {
            QTextDocument document;
            document.setHtml(box->text());
            plainText = document.toPlainText();
        }
    }
};

// The entries of the next popup menu that opens, which it then closes.
class MenuReader : public QObject
{
public:
    // Polls every 10 ms, because the code that opens the menu does not return until the menu has
    // closed; the timer still fires inside the menu's own event loop.
    MenuReader()
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            // Stopped before reading, so that one reader takes the entries of one menu only.
            m_timer.stop();
            for (const QAction *action : menu->actions())
                entries.append(action->isSeparator() ? QStringLiteral("-") : action->text());
            // Closing triggers no entry and lets the call that opened the menu return.
            menu->close();
        });
        m_timer.start();
    }
    // Texts keep their "&", and a separator is written as "-".
    QStringList entries;

private:
    QTimer m_timer;
};

} // namespace

// The list holds a pointer to the system, and the system is built on the macros, so the members
// are declared in that order and are destroyed the other way round. Tests fill them through
// makeList() or showList(), and cleanup() empties them.
class TestPackageList : public QObject
{
    Q_OBJECT

private:
    ScratchEnvironment m_environment;
    MacroTable m_macros;
    std::unique_ptr<PackageSystem> m_system;
    std::unique_ptr<PackageManagerTreeWidget> m_list;

    // Needs the global settings to exist, so it is called only from within test functions, after
    // init() has run.
    void setShowLogos(const QString &value)
    {
        environmentSettings->setting(QStringLiteral("Environment/Package/Show Logos"))->setPropertyValue(value);
    }

    // The fixture with a few records of the list's own cases, listed under
    // the setting.
    PackageManagerTreeWidget &makeList(const QString &showLogos = QStringLiteral("Yes"))
    {
        // Set before the list is built, so that its first rows are already made under this
        // setting.
        setShowLogos(showLogos);
        m_system = std::make_unique<PackageSystem>(nullptr, m_macros);
        PackageTable &table = m_system->table();
        // Brings the records that the tests name but that are not added below, such as upd, plain,
        // dep1, core, board and orphan.
        markingfixture::loadFixture(table);
        // The title equals the vendor, so cutting the vendor from it leaves an empty title.
        addListedRecord(table, "cobalt", "Cobalt", "Cobalt", 0, "", {"1.0"});
        // Has no vendor: it belongs to the Generic group, and the word "Generic" is cut from its
        // title as a vendor's name would be.
        addListedRecord(table, "gentools", "Generic Tools", "", 2, "", {"1.0"});
        // Its vendor has a logo of its own, unlike Acme, which groups() needs for its badge
        // comparison.
        addListedRecord(table, "atmelkit", "Atmel Kit", "Atmel", 1, "", {"1.0"});
        // Installed as 0.9 while only 2.0 and 1.0 are offered, the case where the chooser has to
        // add an entry.
        addListedRecord(table, "oldinst", "Old Installed Kit", "Acme", 6, "0.9", {"2.0", "1.0"});
        addListedRecord(table, "markup", "<b>Bold</b> Kit", "", 2, "", {"1.0"});
        m_list = std::make_unique<PackageManagerTreeWidget>(nullptr, m_system.get());
        m_list->resize(900, 600);
        m_list->show();
        m_list->refresh();
        return *m_list;
    }

    // Never returns null: a missing row ends the whole test program, since QVERIFY cannot be used
    // in a function that returns a value. Fetch the row again after a step that may rebuild the
    // list instead of keeping the pointer.
    PackageManagerTreeWidgetItem *row(const QString &name)
    {
        PackageManagerTreeWidgetItem *item = m_list->findPackageItem(name);
        if (!item)
            qFatal("no row %s", qPrintable(name));
        return item;
    }

    // Looks at top-level items only, and the cast skips package rows. Null therefore means that
    // there is no such group, which the tests of the flat list check for.
    PackageManagerCompanyLogoListViewItem *group(const QString &vendor)
    {
        for (int i = 0; i < m_list->topLevelItemCount(); ++i)
            if (auto *item = dynamic_cast<PackageManagerCompanyLogoListViewItem *>(m_list->topLevelItem(i)))
                if (item->vendorName() == vendor)
                    return item;
        return nullptr;
    }

    // Goes through a real mouse click, so the list's own hit testing decides which cell was meant.
    void clickCell(const QString &name, int column)
    {
        QTreeWidgetItem *item = row(name);
        // Mouse positions are relative to the viewport, so the row has to be scrolled into view
        // before its rectangle is taken.
        m_list->scrollToItem(item);
        // The index is built with the row's parent, so the same code reaches a package inside a
        // group and one at the top level of a flat list, where the parent index is invalid.
        const QRect cell = m_list->visualRect(m_list->model()->index(m_list->indexFromItem(item).row(), column,
                                                                     m_list->indexFromItem(item).parent()));
        QTest::mouseClick(m_list->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }

    // A right click on the row of the name, as the user gives it.
    QStringList contextMenuOver(QTreeWidgetItem *item)
    {
        m_list->scrollToItem(item);
        const QPoint pos = m_list->visualItemRect(item).center();
        // Has to exist before the event is sent, because sendEvent() returns only after the menu
        // has closed.
        MenuReader reader;
        // No button press goes with the event, so the selection or current item set by the test is
        // still in place when the menu is built.
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, m_list->viewport()->mapToGlobal(pos));
        QApplication::sendEvent(m_list->viewport(), &event);
        return reader.entries;
    }

    // A list of `count` packages, shown.
    void showList(int count)
    {
        // The old list points to the old system, so it goes first. This matters because
        // largeList() calls this function twice in one test.
        m_list.reset();
        m_system = std::make_unique<PackageSystem>(nullptr, m_macros);
        // Names are padded to four digits, so they stay unique and in number order. Record 42 is
        // p0042 of Vendor 2 with type 0, and as a multiple of 3 it has 1.0 installed while 2.0 is
        // offered. There are 40 vendors at either size, so it is the groups that grow, from about
        // 31 rows to 125.
        for (int i = 0; i < count; ++i)
            addListedRecord(m_system->table(), QString("p%1").arg(i, 4, 10, QChar('0')), QString("Kit %1").arg(i),
                      QString("Vendor %1").arg(i % 40), i % 7, i % 3 ? QString() : QStringLiteral("1.0"),
                      {"2.0", "1.0"});
        // Not refreshed here, because largeList() times the refresh itself.
        m_list = std::make_unique<PackageManagerTreeWidget>(nullptr, m_system.get());
        m_list->resize(900, 600);
        m_list->show();
    }

private Q_SLOTS:
    // Runs before each test function and before each of its data rows, so no setting or queued
    // answer carries over.
    void init()
    {
        QVERIFY(m_environment.make());
        MessageBoxAnswerQueue::clear();
    }

    // Runs after a failed test too. The list goes before the system it points to, and the
    // environment is dropped only when nothing built under its settings is left.
    void cleanup()
    {
        m_list.reset();
        m_system.reset();
        m_environment.drop();
        MessageBoxAnswerQueue::clear();
    }

    // The same record is listed under both settings where the title depends on it: "Acme Updatable
    // Kit" loses "Acme" under a vendor header but keeps it in the flat list, where no header names
    // the vendor.
    void titles_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::newRow("vendor prefix cut") << "Yes" << "upd" << "Updatable Kit";
        QTest::newRow("vendor prefix kept flat") << "No" << "upd" << "Acme Updatable Kit";
        QTest::newRow("title equal to vendor") << "Yes" << "cobalt" << "";
        QTest::newRow("generic prefix cut") << "Yes" << "gentools" << "Tools";
        QTest::newRow("generic prefix kept flat") << "No" << "gentools" << "Generic Tools";
        QTest::newRow("markup as written") << "Yes" << "markup" << "<b>Bold</b> Kit";
    }

    void titles()
    {
        QFETCH(QString, setting);
        QFETCH(QString, name);
        QFETCH(QString, title);
        makeList(setting);
        QCOMPARE(row(name)->text(0), title);
    }

    void chooser()
    {
        makeList();
        ComboBox *chooser = row("oldinst")->chooser();
        QVERIFY(chooser);
        QStringList entries;
        for (int i = 0; i < chooser->count(); ++i)
            entries.append(chooser->itemText(i));
        // The installed version no longer offered is the last entry and
        // current.
        QCOMPARE(entries, QStringList({"2.0", "1.0", "0.9"}));
        QCOMPARE(row("oldinst")->selectedVersionText(), QStringLiteral("0.9"));
        // StrongFocus takes focus by Tab and by click but not by the wheel, so scrolling over the
        // list does not move the focus into a chooser.
        QCOMPARE(chooser->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(row("oldinst")->text(2), QStringLiteral("Package")); // type 6
        QCOMPARE(row("orphan")->text(2), QStringLiteral("CPU Support"));
    }

    void statusColours()
    {
        makeList();
        QCOMPARE(row("upd")->text(3), QStringLiteral("Update Available"));
        QCOMPARE(row("upd")->foreground(3).color(), QColor(244, 151, 88));
        QCOMPARE(row("plain")->text(3), QStringLiteral("Installed"));
        QCOMPARE(row("plain")->foreground(3).color(), QColor(134, 210, 126));
        QCOMPARE(row("dep1")->text(3), QStringLiteral("Not Installed"));
        // No brush means that the cell sets no colour of its own and is drawn in the list's normal
        // text colour.
        QCOMPARE(row("dep1")->foreground(3).style(), Qt::NoBrush);
    }

    void groups()
    {
        makeList();
        QVERIFY(m_list->isGrouped());
        QStringList vendors;
        for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
            auto *item = dynamic_cast<PackageManagerCompanyLogoListViewItem *>(m_list->topLevelItem(i));
            // With grouping on, each top-level item has to be a vendor's header; a package row
            // there fails the cast.
            QVERIFY(item);
            vendors.append(item->vendorName());
        }
        // Generic comes first although it would sort after Cobalt; the named vendors follow in
        // alphabetical order.
        QCOMPARE(vendors, QStringList({"Generic", "Acme", "Atmel", "Borealis", "Cobalt"}));
        // A vendor without logo gets a badge with its name; one with a logo
        // does not.
        const QPixmap badge = badgePixmap(StudioLinearGradient(3875), "Acme", m_list->font(), 20, 15, 7);
        // The badge is drawn here with the list's font and compared pixel by pixel, so a change to
        // its gradient, margins or radius in the list has to be made here as well.
        QCOMPARE(group("Acme")->header()->logo().toImage(), badge.toImage());
        const QPixmap atmelBadge = badgePixmap(StudioLinearGradient(3875), "Atmel", m_list->font(), 20, 15, 7);
        QVERIFY(group("Atmel")->header()->logo().toImage() != atmelBadge.toImage());
        QCOMPARE(group("Acme")->header()->minimumHeight(), badge.height() + 25);
        // The sub-package whose title sorts before its parent's is an
        // ordinary row of its own vendor.
        QCOMPARE(row("boardx")->QTreeWidgetItem::parent(), group("Generic"));
        QCOMPARE(row("board")->QTreeWidgetItem::parent(), group("Borealis"));
    }

    void flatWithNo()
    {
        makeList("No");
        QVERIFY(!m_list->isGrouped());
        QVERIFY(!group("Generic"));
        // Equal counts mean that each package sits at the top level with no header among them.
        QCOMPARE(m_list->topLevelItemCount(), m_list->packageItems().size());
    }

    // "Smart" groups the list only while there is no filter text. Going from empty to "K" and back
    // to empty rebuilds the rows and loses the marked actions; going from "K" to "Ki" stays flat
    // and only hides rows.
    void smartSwitch()
    {
        makeList("Smart");
        QVERIFY(m_list->isGrouped());
        clickCell("upd", 4);
        QCOMPARE(row("upd")->text(4), QStringLiteral("Update"));
        m_list->filterStringChanged("K");
        QVERIFY(!m_list->isGrouped());
        QCOMPARE(row("upd")->text(4), QStringLiteral("No Action")); // the rebuild cleared it
        // After the switch exactly one row is selected, the first that the filter leaves visible.
        QCOMPARE(m_list->selectedPackageItems().size(), 1);
        QCOMPARE(m_list->selectedPackageItems().first(), m_list->visiblePackageItems().first());
        // Marked again, because the switch cleared the first mark and the next step has to show
        // that a mark is kept.
        clickCell("upd", 4);
        m_list->filterStringChanged("Ki");
        QCOMPARE(row("upd")->text(4), QStringLiteral("Update")); // only filtered
        m_list->filterStringChanged("");
        QVERIFY(m_list->isGrouped());
        QCOMPARE(row("upd")->text(4), QStringLiteral("No Action"));
    }

    // A group hides when none of its rows match and comes back when one does. The rows of a hidden
    // group are hidden themselves, not just out of sight under their header.
    void filteredGroupHides()
    {
        makeList();
        m_list->filterStringChanged("Orphan");
        QVERIFY(!group("Cobalt")->isHidden());
        QVERIFY(group("Acme")->isHidden());
        QVERIFY(row("upd")->isHidden());
        m_list->filterStringChanged("Updatable");
        QVERIFY(!group("Acme")->isHidden());
        QVERIFY(group("Cobalt")->isHidden());
    }

    void sortByTypeDropsGroups()
    {
        makeList();
        clickCell("upd", 4);
        // 3 is the action shown as "Update". It is read from the record, because the sort has to
        // reset the record and not only the cell's text.
        QCOMPARE(row("upd")->package()->action(), 3);
        QHeaderView *header = m_list->header();
        // The middle of the type column's header. The section's position in the viewport is used,
        // so the point stays right when the columns are scrolled sideways.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(header->sectionViewportPosition(2) + header->sectionSize(2) / 2, header->height() / 2));
        QCOMPARE(m_list->sortColumn(), 2);
        QVERIFY(!m_list->isGrouped());
        QVERIFY(!group("Acme"));
        QCOMPARE(row("upd")->package()->action(), 0);
        // Titles keep losing their vendor while grouping is on.
        QCOMPARE(row("upd")->text(0), QStringLiteral("Updatable Kit"));
    }

    // Each list is one full round of clicks that ends where it began, so its length is also the
    // number of clicks. What the round holds depends on the package: "Update" only where an update
    // is available, and "Install" alone where nothing is installed.
    void clicks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("actions");
        QTest::newRow("update cycle") << "upd" << 4
                                      << QStringList({"Update", "Remove", "Reinstall", "No Action"});
        QTest::newRow("status cell") << "dep1" << 3 << QStringList({"Install", "No Action"});
        QTest::newRow("without update") << "plain" << 3 << QStringList({"Remove", "Reinstall", "No Action"});
    }

    void clicks()
    {
        QFETCH(QString, name);
        QFETCH(int, column);
        QFETCH(QStringList, actions);
        makeList();
        QSignalSpy changed(m_list.get(), &PackageManagerTreeWidget::actionsChanged);
        QStringList seen;
        for (int i = 0; i < actions.size(); ++i) {
            // The action is read after each click, so a wrong order shows as well as a wrong end.
            clickCell(name, column);
            seen.append(row(name)->text(4));
        }
        QCOMPARE(seen, actions);
        // One signal per click: the four clicks on upd must give four, with none missing and none
        // doubled.
        QCOMPARE(changed.count(), actions.size());
    }

    void clickTitleDoesNothing()
    {
        makeList();
        clickCell("upd", 0);
        QCOMPARE(row("upd")->text(4), QStringLiteral("No Action"));
    }

    void removalQuestion()
    {
        makeList();
        // Titles come from downloaded lists: the box shows markup as written.
        row("core")->package()->title = "<i>Core</i>";
        // Made before the click, because the click does not return until the box has been
        // answered.
        BoxAnswer answer(0x204);
        clickCell("core", 4);
        QVERIFY(answer.answered());
        // The tags being readable in the plain text shows that the title was escaped before it
        // went into the box.
        QVERIFY2(answer.plainText.startsWith("You are removing the package \"<i>Core</i>\".\n"),
                 qPrintable(answer.plainText));
        QVERIFY(answer.plainText.contains("\"User A\"\n"));
        // With this answer neither the package nor the one that needs it is marked.
        QCOMPARE(row("core")->text(4), QStringLiteral("No Action"));
        QCOMPARE(row("usera")->text(4), QStringLiteral("No Action"));
    }

    void removalYes()
    {
        makeList();
        // Queued before the click that asks the question. The log afterwards holds the titles of
        // the boxes answered this way.
        MessageBoxAnswerQueue::push({3});
        clickCell("core", 4);
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList {"Removing required package"});
        QCOMPARE(row("core")->text(4), QStringLiteral("Remove"));
        // Agreeing also marks both packages that need core, not only the row that was clicked.
        QCOMPARE(row("usera")->text(4), QStringLiteral("Remove"));
        QCOMPARE(row("userb")->text(4), QStringLiteral("Remove"));
    }

    void presetShownRaw()
    {
        makeList();
        // 1 is the action shown as "Install". A name that is not in the list, such as "nosuch", is
        // accepted and has no effect on the rows.
        m_list->setPresetAction(1, {"plain", "nosuch"});
        m_list->refresh();
        // Installed, and yet the preset's Install is shown.
        QCOMPARE(row("plain")->text(4), QStringLiteral("Install"));
        // The second refresh has no new preset to apply, so the action must have been kept;
        // switching between groups and the flat list would clear it.
        m_list->refresh();
        QCOMPARE(row("plain")->text(4), QStringLiteral("Install"));
    }

    void versionChoice()
    {
        makeList();
        ComboBox *chooser = row("board")->chooser();
        const int index = chooser->findText("2.0");
        QVERIFY(index >= 0);
        QSignalSpy changed(row("board"), &PackageManagerTreeWidgetItem::selectedVersionChanged);
        chooser->setCurrentIndex(index);
        // QComboBox emits textActivated only when a user picks an entry, not on setCurrentIndex(),
        // so the test sends the signal itself after setting the index.
        Q_EMIT chooser->textActivated("2.0");
        QCOMPARE(changed.count(), 1);
        QCOMPARE(row("board")->text(4), QStringLiteral("Update"));
        // The same entry again emits nothing; "3" matches nothing.
        Q_EMIT chooser->textActivated("2.0");
        Q_EMIT chooser->textActivated("3");
        QCOMPARE(changed.count(), 1);
    }

    void contextMenu_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("entries");
        // The entries that do not depend on which packages are selected; both cases below expect
        // them after their own.
        const QStringList tail {"-", "Collapse All Package Groups", "Expand All Package Groups", "-",
                                "Copy Package &URL", "-", "Select &All Packages", "Re&fresh Package List"};
        // One package that is not offered is enough to leave only the removal, although upd and
        // dep1 alone would allow all four actions, as the next case shows.
        QTest::newRow("not offered in the selection")
            << QStringList({"orphan", "upd", "dep1"}) << QStringList({"&Remove Selected Packages"}) + tail;
        QTest::newRow("update and install") << QStringList({"upd", "dep1"})
                                            << QStringList({"&Install Selected Packages", "&Update Selected Packages",
                                                            "&Remove Selected Packages",
                                                            "Re&install Selected Packages"})
                + tail;
    }

    void contextMenu()
    {
        QFETCH(QStringList, selected);
        QFETCH(QStringList, entries);
        makeList("No");
        // Drops whatever the list selected by itself, so that the menu sees only the rows named by
        // the case.
        m_list->clearSelection();
        for (const QString &name : selected)
            row(name)->setSelected(true);
        // upd is part of both selections, so the right click always lands on a selected row.
        QCOMPARE(contextMenuOver(row("upd")), entries);
    }

    void groupMenuAndBadge()
    {
        makeList();
        PackageManagerCompanyLogoListViewItem *borealis = group("Borealis");
        // collapseGroup() is called without naming a group, so the one that is meant has to be the
        // current item.
        m_list->setCurrentItem(borealis);
        QStringList entries = contextMenuOver(borealis);
        QVERIFY(entries.contains("Collapse Package Group"));
        m_list->collapseGroup();
        QVERIFY(!borealis->isExpanded());
        entries = contextMenuOver(borealis);
        QVERIFY(entries.contains("Expand Package Group"));
        QVERIFY(!entries.contains("Copy Package &URL"));

        PackageManagerCompanyLogoWidget *header = borealis->header();
        // Grabbing paints the header in its collapsed state, before its badge rectangle is read
        // below.
        const QImage image = header->grab().toImage();
        QCOMPARE(borealis->childCount(), 3);
        const QString text = PackageManagerCompanyLogoWidget::countText(3);
        QCOMPARE(text, QStringLiteral("3 Packages"));
        const QFontMetrics metrics(header->font());
        const QRect bounds = metrics.boundingRect(text);
        const int w = header->width();
        const int h = header->height();
        // Both corners belong to the rectangle, so it is the text's width plus 16 and its height
        // plus 8: a text of 70 by 14 gives a badge of 86 by 22. The right edge is fixed at w - 13,
        // and a longer text grows to the left.
        const QRect expected(QPoint(w - 28 - bounds.width(), h - 24 - metrics.ascent()),
                             QPoint(w - 13, h - 17 - metrics.ascent() + bounds.height()));
        QCOMPARE(header->badgeRect(), expected);
        // One point just inside the left edge and one just outside it, so that the colours show
        // where the badge really begins and not only what badgeRect() reports.
        const QPoint inside(expected.left() + 5, expected.center().y());
        const QPoint outside(expected.left() - 4, expected.center().y());
        GUITEST_VERIFY_COLOR(image, inside, header->palette().color(QPalette::Window), 8);
        GUITEST_VERIFY_COLOR(image, outside, header->palette().color(QPalette::Base), 8);

        QTest::mouseClick(header, Qt::LeftButton, Qt::NoModifier, expected.center());
        QVERIFY(borealis->isExpanded());
        // Painted again first, so that the rectangle read next belongs to the expanded header,
        // which shows no count badge.
        header->grab();
        QVERIFY(header->badgeRect().isEmpty());
    }

    void copyUrl()
    {
        makeList();
        // A known text, so that a copy that does nothing can be told from one that empties the
        // clipboard.
        QApplication::clipboard()->setText("before");
        m_list->setCurrentItem(row("orphan")); // nothing offered: no address
        m_list->copyPackageURL();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
        m_list->setCurrentItem(row("upd"));
        m_list->copyPackageURL();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("https://packages.example.org/repo/upd-1.0.kwq"));
    }

    void allGroups()
    {
        makeList();
        m_list->collapseAllGroups();
        for (int i = 0; i < m_list->topLevelItemCount(); ++i)
            QVERIFY(!m_list->topLevelItem(i)->isExpanded());
        m_list->expandAllGroups();
        for (int i = 0; i < m_list->topLevelItemCount(); ++i)
            QVERIFY(m_list->topLevelItem(i)->isExpanded());
        QVERIFY(!row("board")->isExpanded()); // package rows are not touched
    }

    void legacyHidden()
    {
        makeList();
        row("dep1")->package()->deprecated = true;
        // The flag was set on the record directly, which the list does not notice, so the filter
        // has to be run by hand.
        m_list->applyFilter(true);
        QVERIFY(row("dep1")->isHidden());
        // Needs no filter call after it: changing the switch brings the row back by itself.
        m_list->setShowLegacyPackages(true);
        QVERIFY(!row("dep1")->isHidden());
    }

    // Only one takes the singular; zero is written as a plural.
    void countTexts()
    {
        QCOMPARE(PackageManagerCompanyLogoWidget::countText(0), QStringLiteral("0 Packages"));
        QCOMPARE(PackageManagerCompanyLogoWidget::countText(1), QStringLiteral("1 Package"));
    }

    void downloadFailureBox()
    {
        makeList();
        // Made before the call, which shows the box and waits for its answer. The error text has
        // markup in it to show that it, too, appears as written.
        BoxAnswer answer(1);
        m_list->packageListRefreshDownloadError({QUrl("https://remote.example.org/p/package.lst"), QString(),
                                                 "<b>timed out</b>"});
        QVERIFY(answer.answered());
        QCOMPARE(answer.plainText, QStringLiteral("Cannot download package list (<b>timed out</b>)"));
    }

    void refreshPackageList()
    {
        makeList();
        QTemporaryDir directory;
        packagesystemtest::RecordingDownloader downloader;
        m_system->setDestinationDirectory(directory.path(), true);
        m_system->setDownloader(&downloader);
        // The part after the bar is not in the requested address, which is the part before it with
        // "/package.lst" added.
        m_system->addRepositories({"https://remote.example.org/p|one"});
        m_list->refreshPackageList();
        // The old rows go as soon as the refresh starts, before any answer has come from the
        // repository.
        QCOMPARE(m_list->topLevelItemCount(), 0);
        QCOMPARE(downloader.requests.size(), 1);
        QCOMPARE(downloader.requests[0].url.toString(), QStringLiteral("https://remote.example.org/p/package.lst"));
        // Queued before the failure is reported, because the report opens the box at once.
        MessageBoxAnswerQueue::push({1});
        downloader.requests[0].failed({downloader.requests[0].url, QString(), "timed out"});
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList {"Package List Download Failed"});
        // A failed download does not bring the old rows back.
        QCOMPARE(m_list->topLevelItemCount(), 0);
    }

    // Refreshing costs what the list's size asks: at four times the
    // packages no more than twice four times as much (a refresh that grew
    // with the square would take sixteen times). Each run costs a few hundred
    // milliseconds, so that the machine's load cannot decide it; how a filter
    // pass grows, a short piece of work that grows
    // faster than the list, is bench_packagefilter's figure.
    void largeList()
    {
        // Set before the first list is made, so that both sizes are measured with vendor groups.
        setShowLogos("Yes");
        qint64 refresh[2] = {};
        const int counts[2] = {1250, 5000};
        for (int size = 0; size < 2; ++size) {
            showList(counts[size]);
            // Only the refresh is timed; adding the records and building the widget is done in
            // showList().
            refresh[size] = worksizes::fastestRun([this] { m_list->refresh(); });
            // Makes sure that the time is that of a filled list, since a refresh that made no rows
            // would pass as fast.
            QCOMPARE(m_list->packageItems().size(), counts[size]);
        }
        qInfo("refresh: %s", qPrintable(worksizes::describe(refresh[0], refresh[1])));
        // 4 is the ratio of the sizes, 5000 / 1250. If the small list took 100 ms, the large one
        // may take up to 800 ms, while quadratic growth would need about 1600.
        QVERIFY2(worksizes::withinLinearShare(refresh[0], refresh[1], 4),
                 qPrintable(worksizes::describe(refresh[0], refresh[1])));
    }
};

TESSARY_GUI_TEST_MAIN(TestPackageList)
#include "tst_packagelist.moc"
