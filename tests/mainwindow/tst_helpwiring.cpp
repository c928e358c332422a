// The help in the real product window: one help system and one contents
// window, found among the later objects under the names the window's links
// and browsing ask for; Help > Contents shows the index's entries, Help >
// Reload Help reads a rewritten index, and the studio search lists help
// titles.

#include "tests/guitest.h"
#include "tests/help/helpindexfiles.h"
#include "tests/mainwindow/producttest.h"

#include "help/help/contentslistview.h"
#include "help/help/helpcontentswindow.h"
#include "help/help/helpsystem.h"
#include "help/historylistview.h"
#include "framework/guibuilder/actions.h"
#include "framework/guibuilder/guibuilder.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiobrowsing.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiohelp.h"
#include "mainwindow/studiowindow/studiolinkservices.h"
#include "mainwindow/studiowindow/studiosettingservices.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

QAction *command(const char *name)
{
    return commandTable ? commandTable->findCommand(QLatin1String(name)) : nullptr;
}

QStringList titles(const ContentsListView *view)
{
    QList<ContentsListViewItem *> entries;
    view->collectItems(view->topLevelItemCount() ? view->topLevelItem(0) : nullptr, entries);
    QStringList out;
    for (const ContentsListViewItem *entry : entries)
        out.append(entry->title());
    return out;
}

} // namespace

class TestHelpWiring : public QObject
{
    Q_OBJECT

    std::unique_ptr<producttest::Product> m_product;
    QTemporaryDir m_help;

    LumoraWindow *window() const { return m_product->window(); }
    QString indexPath() const { return m_help.filePath(QStringLiteral("manual.bin")); }

private Q_SLOTS:
    void initTestCase()
    {
        m_product = std::make_unique<producttest::Product>();
        QVERIFY2(window(), qPrintable(m_product->error));
    }

    void cleanupTestCase() { m_product.reset(); }

    void oneHelpSystemUnderItsNames()
    {
        QCOMPARE(window()->findChildren<HelpSystem *>().size(), 1);
        QCOMPARE(window()->findChildren<HelpContentsWindow *>().size(), 1);
        QObject *contents = LaterObjects::instance().object(QStringLiteral("HelpContentsWindow"));
        QVERIFY(dynamic_cast<HelpContentsLookup *>(contents));
        QVERIFY(dynamic_cast<HelpContentsSelection *>(contents));
        QVERIFY(dynamic_cast<StudioHelpContents *>(contents));
        QVERIFY(dynamic_cast<HelpIndex *>(LaterObjects::instance().object(QStringLiteral("HelpSystem"))));
        QCOMPARE(HelpContentsWindow::instance()->objectName(), QStringLiteral("$ide_help_window"));
        // The installation's help folder is the first help directory.
        const QStringList directories = StudioHelp::of(window())->helpSystem()->helpDirectories();
        QVERIFY(!directories.isEmpty() && directories.first().endsWith(QLatin1String("/html")));
    }

    void contentsShownAndReloaded()
    {
        QVERIFY(helpindexfiles::write(indexPath(), R"({"root": {"title": "Manual", "url": "index.htm", "id": 1,
            "children": [{"title": "2.1 Setting up", "url": "setup.htm", "id": 2}]}})"));
        HelpSystem *system = StudioHelp::of(window())->helpSystem();
        system->addHelpDirectory(m_help.filePath(QStringLiteral("manual")));
        QAction *reload = command("HelpReload");
        QVERIFY(reload && reload->isEnabled());
        reload->trigger();
        QApplication::processEvents();

        HelpContentsWindow *contents = HelpContentsWindow::instance();
        contents->hide();
        QAction *show = command("ShowHelpContentsWindow");
        QVERIFY(show && show->isEnabled());
        show->trigger();
        QApplication::processEvents();
        QVERIFY(contents->isVisible());
        QCOMPARE(titles(contents->contentsView()), (QStringList{"Manual", "2.1 Setting up"}));
        // The window's links find the page's entry and its ancestors.
        auto *lookup = dynamic_cast<HelpContentsLookup *>(LaterObjects::instance().object(QStringLiteral("HelpContentsWindow")));
        const QList<HelpContentsEntry> trail = lookup->itemForUrl(m_help.filePath(QStringLiteral("setup.htm")));
        QCOMPARE(trail.size(), 2);
        QCOMPARE(trail.at(0).text, QStringLiteral("2.1 Setting up"));
        QCOMPARE(trail.at(1).text, QStringLiteral("Manual"));

        QVERIFY(helpindexfiles::write(indexPath(), R"({"root": {"title": "Guide", "url": "guide.htm", "id": 1}})"));
        reload->trigger();
        QApplication::processEvents();
        QCOMPARE(titles(contents->contentsView()), QStringList{QStringLiteral("Guide")});
        QCOMPARE(command("FocusHelpContentsWindow") != nullptr, true);
    }

    void studioSearchListsHelpTitles()
    {
        QVERIFY(helpindexfiles::write(indexPath(), R"({"root": {"title": "Manual", "url": "index.htm", "id": 1,
            "children": [{"title": "2.1 Setting up", "url": "setup.htm", "id": 2}]}})"));
        command("HelpReload")->trigger();
        auto *box = qobject_cast<QComboBox *>(GUIBuilder::lookupWidget(QStringLiteral("SearchStudio")));
        QVERIFY(box && box->lineEdit());
        box->setEditText(QStringLiteral("setting"));
        Q_EMIT box->textActivated(box->currentText());
        QApplication::processEvents();
        auto *results = window()->findChild<HistoryListView *>(QStringLiteral("Search"));
        QVERIFY(results);
        QStringList listed;
        for (int i = 0; i < results->topLevelItemCount(); ++i)
            listed.append(results->topLevelItem(i)->text(0));
        QVERIFY2(listed.join(QLatin1Char('|')).contains(QLatin1String("Setting up")), qPrintable(listed.join(QLatin1Char('|'))));
    }
};

TESSARY_GUI_TEST_MAIN(TestHelpWiring)
#include "tst_helpwiring.moc"
