// The help in the real product window: one help system and one contents
// window, found among the later objects under the names the window's links
// and browsing ask for; Help > Contents shows the index's entries, Help >
// Reload Help reads a rewritten index, and the studio search lists help
// titles. The help browser's pane is the "HelpView": the help commands, the
// browse commands, the topic commands and the text sizes act on it, links
// in its pages keep their page's origin, and the package-files list fills
// the contents a second after it changed.

#include "tests/codeeditinspector.h"
#include "tests/guitest.h"
#include "tests/help/helpindexfiles.h"
#include "tests/mainwindow/linktest.h"
#include "tests/mainwindow/producttest.h"
#include "tests/webtest.h"

#include "editor/core/codeedit.h"
#include "help/help/contentslistview.h"
#include "help/help/helpcontentswindow.h"
#include "help/help/helpsystem.h"
#include "help/historylistview.h"
#include "help/historymanager.h"
#include "help/web/helpbrowser.h"
#include "help/web/helpview.h"
#include "help/web/htmlview.h"
#include "mainwindow/studiowindow/studiolinks.h"
#include "widgets/actions/studioaction.h"
#include "widgets/controls/studiostatusbar.h"
#include "framework/guibuilder/actions.h"
#include "framework/guibuilder/guibuilder.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiobrowsing.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiohelp.h"
#include "mainwindow/studiowindow/studiolinkservices.h"
#include "mainwindow/studiowindow/studiosettingservices.h"
#include "framework/options/environmentoptionsdialog.h"
#include "mainwindow/product/productstartup.h"
#include "widgets/actions/commandaction.h"

#include <QActionGroup>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWebEnginePage>

namespace {

QAction *command(const char *name)
{
    return commandTable ? commandTable->findCommand(QLatin1String(name)) : nullptr;
}

// Fires a command the way its menu entry does, without toggling it.
void fire(const char *name)
{
    QVERIFY2(command(name), name);
    commandTable->activateAction(QLatin1String(name));
    QApplication::processEvents();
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

// The help names the sources give objects: every string literal that is a
// "$" and a name, read as a reader of the code reads it (outside comments),
// in the sources of the programs (not their tests).
QSet<QString> sourceHelpNames()
{
    static const QRegularExpression helpName(QStringLiteral("^\\$[a-z][a-z0-9_-]*$"));
    QSet<QString> names;
    QDirIterator sources(QStringLiteral(TESSARY_SOURCE_DIR), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                         QDir::Files, QDirIterator::Subdirectories);
    while (sources.hasNext()) {
        const QString path = sources.next();
        const QString relative = QDir(QStringLiteral(TESSARY_SOURCE_DIR)).relativeFilePath(path);
        if (relative.startsWith(QLatin1String("tests/")) || relative.startsWith(QLatin1String("out"))
            || relative.startsWith(QLatin1String("fuzz/")) || relative.startsWith(QLatin1String("bench/")))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = file.readAll();
        // Comments are skipped; a string literal is read to its closing quote.
        for (qsizetype at = 0; at < text.size(); ++at) {
            if (text.at(at) == '/' && text.mid(at, 2) == "//") {
                at = text.indexOf('\n', at);
                if (at < 0)
                    break;
            } else if (text.at(at) == '/' && text.mid(at, 2) == "/*") {
                at = text.indexOf("*/", at + 2);
                if (at < 0)
                    break;
                ++at;
            } else if (text.at(at) == '\'') {
                at += text.mid(at, 2) == "'\\" ? 3 : 2;
            } else if (text.at(at) == '"') {
                qsizetype end = at + 1;
                while (end < text.size() && text.at(end) != '"' && text.at(end) != '\n')
                    end += text.at(end) == '\\' ? 2 : 1;
                const QString literal = QString::fromUtf8(text.mid(at + 1, end - at - 1));
                if (helpName.match(literal).hasMatch())
                    names.insert(literal.mid(1));
                at = end;
            }
        }
    }
    return names;
}

// What a program offers that its help pages may name: the rows of its
// menus as paths from the menu bar ("Tools > Options"), and its Options
// dialog: the pages, "page > group", "page > group > setting" and
// "page > setting", as the dialog shows them.
struct ProgramNames
{
    QSet<QString> menuPaths;
    QSet<QString> options;
};

// A menu row's text as a page names it: without its mnemonic mark, key and
// trailing "...", and a command's text without the name it fills in ("Save
// main.c As..." is "Save As").
QString menuRowText(const QAction *row)
{
    QString text = row->text();
    if (const auto *command = qobject_cast<const CommandAction *>(row); command && !command->menuTextTemplate().isEmpty())
        text = CommandAction::fillMenuTemplate(command->menuTextTemplate(), QString(), false);
    text = text.section(QLatin1Char('\t'), 0, 0);
    text.replace(QLatin1String("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&')).replace(QLatin1Char('\x01'), QLatin1Char('&'));
    if (text.endsWith(QLatin1String("...")))
        text.chop(3);
    return text.trimmed();
}

// Every row of the menu and of its submenus, as the user finds them on
// opening each.
void addMenuPaths(QMenu *menu, const QString &path, QSet<QString> &paths)
{
    Q_EMIT menu->aboutToShow();
    for (QAction *row : menu->actions()) {
        if (row->isSeparator())
            continue;
        const QString rowPath = path + QStringLiteral(" > ") + menuRowText(row);
        paths.insert(rowPath);
        if (row->menu())
            addMenuPaths(row->menu(), rowPath, paths);
    }
}

// The names of the window's menus and of its Options dialog (Tools >
// Options, read page by page while it is up, then closed).
ProgramNames programNames(QMainWindow *window)
{
    ProgramNames names;
    QMenuBar *bar = window->menuWidget() ? qobject_cast<QMenuBar *>(window->menuWidget()) : nullptr;
    if (!bar && window->menuWidget())
        bar = window->menuWidget()->findChild<QMenuBar *>();
    for (QAction *top : bar ? bar->actions() : QList<QAction *>()) {
        const QString title = menuRowText(top);
        names.menuPaths.insert(title);
        if (top->menu())
            addMenuPaths(top->menu(), title, names.menuPaths);
    }
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<EnvironmentOptionsDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        reader.stop();
        for (const QToolButton *button : dialog->findChildren<QToolButton *>()) {
            const QString page = QString(button->text()).remove(QLatin1Char('&')).trimmed();
            if (page.isEmpty() || !dialog->hasPage(page))
                continue;
            dialog->showPage(page);
            names.options.insert(page);
            for (const QTreeWidget *list : dialog->findChildren<QTreeWidget *>()) {
                if (!list->isVisibleTo(dialog))
                    continue;
                for (int g = 0; g < list->topLevelItemCount(); ++g) {
                    const QTreeWidgetItem *group = list->topLevelItem(g);
                    const QString groupPath = page + QStringLiteral(" > ") + group->text(0);
                    names.options.insert(groupPath);
                    for (int n = 0; n < group->childCount(); ++n) {
                        names.options.insert(groupPath + QStringLiteral(" > ") + group->child(n)->text(0));
                        names.options.insert(page + QStringLiteral(" > ") + group->child(n)->text(0));
                    }
                }
            }
        }
        dialog->reject();
    });
    reader.start(5);
    if (QAction *options = commandTable ? commandTable->findCommand(QStringLiteral("ToolOptions")) : nullptr)
        options->activate(QAction::Trigger);
    // The window active again, as after the user closed the dialog.
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window);
    return names;
}

// A piece of a page's markup as its reader sees it.
QString shownText(const QString &markup)
{
    return QTextDocumentFragment::fromHtml(markup).toPlainText().simplified();
}

// What a help page names of the program that shows it: each menu path in
// bold ("<b>Tools &gt; Options</b>"), its part past "Tools > Options" a
// path in the Options dialog, and each Options page it names in its text
// ("page <b>Debug</b>", with ", group <b>...</b>" and ", setting
// <b>...</b>" after it, or "the <b>Color Schemes</b> page"); each as
// "menu: <path>" or "options: <page> > ...".
QStringList namedByPage(const QString &markup)
{
    QStringList named;
    static const QRegularExpression path(QStringLiteral("<b>([^<]*&gt;[^<]*)</b>"));
    for (const QRegularExpressionMatch &match : path.globalMatch(markup)) {
        const QStringList parts = shownText(match.captured(1)).split(QLatin1Char('>'));
        QStringList segments;
        for (const QString &part : parts)
            segments.append(part.trimmed());
        const qsizetype options = segments.size() >= 2 && segments.at(0) == QLatin1String("Tools")
                                          && segments.at(1) == QLatin1String("Options")
                                      ? 2
                                      : segments.size();
        named.append(QStringLiteral("menu: ") + segments.mid(0, options).join(QStringLiteral(" > ")));
        if (options < segments.size())
            named.append(QStringLiteral("options: ") + segments.mid(options).join(QStringLiteral(" > ")));
    }
    static const QRegularExpression page(
        QStringLiteral("\\bpage <b>([^<]+)</b>(?:, group <b>([^<]+)</b>)?(?:, setting <b>([^<]+)</b>)?"));
    for (const QRegularExpressionMatch &match : page.globalMatch(markup)) {
        QStringList segments;
        for (int n = 1; n <= 3; ++n) {
            if (!match.captured(n).isEmpty())
                segments.append(shownText(match.captured(n)));
        }
        named.append(QStringLiteral("options: ") + segments.join(QStringLiteral(" > ")));
    }
    static const QRegularExpression pageAfter(QStringLiteral("<b>([^<]+)</b> page\\b"));
    for (const QRegularExpressionMatch &match : pageAfter.globalMatch(markup))
        named.append(QStringLiteral("options: ") + shownText(match.captured(1)));
    return named;
}

} // namespace

class TestHelpWiring : public QObject
{
    Q_OBJECT

    std::unique_ptr<producttest::Product> m_product;
    QTemporaryDir m_help;
    // The names each program's menus and Options dialog offer.
    QHash<QString, ProgramNames> m_names;

    LumoraWindow *window() const { return m_product->window(); }
    QString indexPath() const { return m_help.filePath(QStringLiteral("manual.bin")); }

private Q_SLOTS:
    void initTestCase()
    {
        // The host IDE's window as hoststudio starts it, before the product's.
        {
            ProductStartup host(ProductVariant::Host);
            host.createWindow();
            host.finishStartup();
            QVERIFY(host.studioWindow());
            m_names.insert(QStringLiteral("hoststudio"), programNames(host.studioWindow()));
        }
        m_product = std::make_unique<producttest::Product>();
        QVERIFY2(window(), qPrintable(m_product->error));
        m_names.insert(QStringLiteral("studio"), programNames(window()));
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

    // F1 opens html/<name>.htm for the help name of the window it is
    // pressed in: every name the sources give and the real window's objects
    // carry has its page installed beside the programs.
    void everyHelpNameHasAnInstalledPage()
    {
        const QSet<QString> inSources = sourceHelpNames();
        QVERIFY(!inSources.isEmpty());
        QSet<QString> names = inSources;
        for (const QObject *object : window()->findChildren<QObject *>()) {
            const QString name = object->objectName();
            if (name.startsWith(QLatin1Char('$'))) {
                QVERIFY2(inSources.contains(name.mid(1)), qPrintable(name + QStringLiteral(" not found in the sources")));
                names.insert(name.mid(1));
            }
        }
        QStringList missing;
        for (const QString &name : names) {
            if (!QFileInfo(QStringLiteral(TESSARY_BINARY_DIR "/html/") + name + QStringLiteral(".htm")).isFile())
                missing.append(name);
        }
        missing.sort();
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no installed page for ") + missing.join(QStringLiteral(", "))));
    }

    // Every menu row and Options page, group and setting the installed help
    // pages name is one that the programs showing them have: studio and
    // hoststudio show the same pages.
    void helpPagesNameWhatTheProgramsHave_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("named"); // "menu: <path>" or "options: <page> > ..."
        const QDir html(QStringLiteral(TESSARY_BINARY_DIR "/html"));
        int rows = 0;
        for (const QString &file : html.entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name)) {
            QFile page(html.filePath(file));
            if (!page.open(QIODevice::ReadOnly))
                continue;
            const QStringList named = namedByPage(QString::fromUtf8(page.readAll()));
            for (const char *program : {"studio", "hoststudio"}) {
                for (const QString &name : named) {
                    QTest::newRow(qPrintable(QStringLiteral("%1: %2: %3").arg(QLatin1String(program), file, name)))
                        << program << name;
                    ++rows;
                }
            }
        }
        if (rows == 0)
            QTest::newRow("no page names anything") << QString() << QString();
    }
    void helpPagesNameWhatTheProgramsHave()
    {
        QFETCH(QString, program);
        QFETCH(QString, named);
        QVERIFY2(m_names.contains(program), "no help page names a menu row or an Options page");
        const ProgramNames &names = m_names[program];
        QVERIFY2(!names.menuPaths.isEmpty() && !names.options.isEmpty(), "the program's menus or Options were not read");
        if (named.startsWith(QLatin1String("menu: ")))
            QVERIFY2(names.menuPaths.contains(named.mid(6)), qPrintable(named + QStringLiteral(" is no menu row")));
        else
            QVERIFY2(names.options.contains(named.mid(9)), qPrintable(named + QStringLiteral(" is not in the Options")));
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
        // The installation's own help first, then the added manual.
        const QStringList shown = titles(contents->contentsView());
        QCOMPARE(shown.value(0), QStringLiteral("IDE Help"));
        QCOMPARE(shown.mid(shown.size() - 2), (QStringList{"Manual", "2.1 Setting up"}));
        // The window's links find the page's entry and its ancestors.
        auto *lookup = dynamic_cast<HelpContentsLookup *>(LaterObjects::instance().object(QStringLiteral("HelpContentsWindow")));
        const QList<HelpContentsEntry> trail = lookup->itemForUrl(m_help.filePath(QStringLiteral("setup.htm")));
        QCOMPARE(trail.size(), 2);
        QCOMPARE(trail.at(0).text, QStringLiteral("2.1 Setting up"));
        QCOMPARE(trail.at(1).text, QStringLiteral("Manual"));

        QVERIFY(helpindexfiles::write(indexPath(), R"({"root": {"title": "Guide", "url": "guide.htm", "id": 1}})"));
        reload->trigger();
        QApplication::processEvents();
        const QStringList reloaded = titles(contents->contentsView());
        QCOMPARE(reloaded.value(reloaded.size() - 1), QStringLiteral("Guide"));
        QVERIFY(!reloaded.contains(QStringLiteral("Manual")));
        QCOMPARE(command("FocusHelpContentsWindow") != nullptr, true);
    }

    // The window's help pane, made when the first page is shown (here at
    // the latest) and registered as the "HelpView".
    HelpView *helpView() const
    {
        studioLinks(window())->helpView();
        return dynamic_cast<HelpView *>(LaterObjects::instance().object(QStringLiteral("HelpView")));
    }

    // Waits for the page of the address (a local file) to be shown.
    bool showsPage(const QString &path) const
    {
        return QTest::qWaitFor([this, path] { return helpView()->page()->url() == QUrl::fromLocalFile(path); },
                               20000);
    }

    void helpBrowserIsTheHelpView()
    {
        HelpView *view = helpView();
        QVERIFY(view);
        auto *browser = qobject_cast<HelpBrowser *>(view->parentWidget());
        QVERIFY(browser);
        QCOMPARE(window()->findChildren<HelpBrowser *>().size(), 1);
        QCOMPARE(browser->dockSite(QStringLiteral("Standard")), QStringLiteral("DockEditLeft"));
        QCOMPARE(dynamic_cast<HelpPageView *>(view), studioLinks(window())->helpView());
    }

    // Help and browse commands, topics, sync and text sizes on the browser.
    void commandsActOnTheBrowser()
    {
        TestInstallation installation;
        const QString html = installation.root() + QStringLiteral("/html/");
        for (const char *name : {"home", "ide_help_window", "one", "two"})
            QVERIFY(webtest::writeFile(html + QLatin1String(name) + QStringLiteral(".htm"),
                                       QByteArray("<html><head><title>") + name + "</title></head><body>"
                                           + name + "</body></html>"));
        // The contents of the installation's help folder ("html.bin" beside it).
        QVERIFY(helpindexfiles::write(installation.root() + QStringLiteral("/html.bin"),
                                      R"({"root": {"title": "Manual", "url": "html/one.htm", "id": 1,
            "children": [{"title": "Two", "url": "html/two.htm", "id": 2}]}})"));
        HelpSystem *system = StudioHelp::of(window())->helpSystem();
        system->addHelpDirectory(installation.root() + QStringLiteral("/html"));
        fire("HelpReload");
        HelpView *view = helpView();

        // F1 in the contents window opens its help page; Home the home page.
        HelpContentsWindow *contents = HelpContentsWindow::instance();
        fire("ShowHelpContentsWindow");
        contents->contentsView()->setFocus();
        QApplication::processEvents();
        fire("HelpF1Help");
        QVERIFY(showsPage(html + QStringLiteral("ide_help_window.htm")));
        fire("Browser.Home");
        QVERIFY(showsPage(html + QStringLiteral("home.htm")));
        QVERIFY(view->isVisible());
        fire("ShowWebBrowser");
        QTRY_VERIFY(view->isAncestorOf(QApplication::focusWidget()) || view->page()->hasFocus());

        // Two pages, back and forward.
        studioLinks(window())->focusURL(html + QStringLiteral("one.htm"));
        QVERIFY(showsPage(html + QStringLiteral("one.htm")));
        studioLinks(window())->focusURL(html + QStringLiteral("two.htm"));
        QVERIFY(showsPage(html + QStringLiteral("two.htm")));
        fire("Browser.Back");
        QVERIFY(showsPage(html + QStringLiteral("one.htm")));
        fire("Browser.Forward");
        QVERIFY(showsPage(html + QStringLiteral("two.htm")));

        // Sync selects the shown page's entry; the topic commands step.
        fire("HelpSyncContents");
        QCOMPARE(contents->contentsView()->currentItem()->text(0), QStringLiteral("Two"));
        fire("HelpPrevTopic");
        QCOMPARE(contents->contentsView()->currentItem()->text(0), QStringLiteral("Manual"));
        QVERIFY(showsPage(html + QStringLiteral("one.htm")));
        fire("HelpNextTopic");
        QCOMPARE(contents->contentsView()->currentItem()->text(0), QStringLiteral("Two"));
        QVERIFY(showsPage(html + QStringLiteral("two.htm")));
        QVERIFY(!command("HelpNextTopic")->isEnabled());

        // The text sizes are the members of the table's group, chosen as a
        // menu entry chooses them.
        const auto chooseTextSize = [](const QString &name) {
            for (QAction *size : commandTable->textSizeGroup()->actions())
                if (size->objectName() == name)
                    size->trigger();
            QApplication::processEvents();
        };
        chooseTextSize(QStringLiteral("BrowserLargestTextSize"));
        QCOMPARE(view->page()->zoomFactor(), 2.0);
        chooseTextSize(QStringLiteral("BrowserMediumTextSize"));
        QCOMPARE(view->page()->zoomFactor(), 1.0);
        system->clearContents();
    }

    // F1 in the code editor on no word, or on one the help does not know,
    // shows the editor's own page.
    void editorHelpWithoutAHitShowsTheEditorsPage_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("no word at the caret") << QString();
        QTest::newRow("a word the help does not know") << QStringLiteral("qzxwvunknown");
    }
    void editorHelpWithoutAHitShowsTheEditorsPage()
    {
        QFETCH(QString, line);
        TestInstallation installation;
        const QString page = installation.root() + QStringLiteral("/html/code-edit.htm");
        QVERIFY(webtest::writeFile(page, "<html><head><title>The code editor</title></head><body>editor</body></html>"));
        CodeEdit *editor = window()->editor();
        QVERIFY(editor);
        editor->setCaretPosition({1, 0});
        editor->insertText(line + QStringLiteral("\n"));
        editor->setCaretPosition({1, 0});
        // The editor's page forward again (a page shown before took its
        // place and may take the focus as it loads).
        QVERIFY(QTest::qWaitFor([this, editor] {
            window()->focusWindow(editor);
            QWidget *focus = QApplication::focusWidget();
            return focus && (focus == editor || editor->isAncestorOf(focus));
        }));
        fire("HelpF1Help");
        QVERIFY(showsPage(page));
        editor->undo();
    }

    // An IDE link in an installation page runs its command; the same link
    // in a page of a local web server is refused with the note.
    void linksKeepTheirPagesOrigin()
    {
        TestInstallation installation;
        const QByteArray page = "<html><body><a id='go' href='action://ShowHelpContentsWindow'>go</a></body></html>";
        const QString local = installation.root() + QStringLiteral("/html/act.htm");
        QVERIFY(webtest::writeFile(local, page));
        QTemporaryDir served;
        QVERIFY(webtest::writeFile(served.filePath(QStringLiteral("act.htm")), page));
        webtest::LocalWebServer server;
        QVERIFY(server.start(served.path()));
        auto *shown = qobject_cast<StudioAction *>(command("ShowHelpContentsWindow"));
        QVERIFY(shown && shown->isEnabled());
        QSignalSpy ran(shown, &StudioAction::activated);
        const auto clickIn = [this](const QUrl &url) {
            HelpView *view = helpView();
            QSignalSpy loaded(view->page(), &QWebEngineView::loadFinished);
            // A web address the window would hand to the external browser:
            // the pane is told to show it, as a page that moved there would.
            if (url.isLocalFile())
                studioLinks(window())->focusURL(url.toLocalFile());
            else
                view->showUrl(url.toString(), QString());
            if (!loaded.wait(20000))
                return false;
            // An installation page after a web page loads once more, then
            // with its studio object.
            if (url.isLocalFile() && !QTest::qWaitFor([view] {
                    return webtest::evaluate(*view->page(), QStringLiteral("typeof studio")).toString()
                           == QLatin1String("object");
                }, 20000))
                return false;
            // The user's click on the link.
            return QTest::qWaitForWindowExposed(view->page()) && webtest::userClick(*view->page(), QStringLiteral("go"));
        };
        QVERIFY(clickIn(server.url(QStringLiteral("act.htm"))));
        QTRY_COMPARE(window()->studioStatusBar()->messageText(),
                     StudioLinks::refusedLinkNote(QStringLiteral("action://ShowHelpContentsWindow")));
        QCOMPARE(ran.size(), 0);
        QVERIFY(clickIn(QUrl::fromLocalFile(local)));
        QTRY_COMPARE(ran.size(), 1);
    }

    // A record added to the window's package-files list appears under its
    // heading a second later.
    void packageRecordsAppear()
    {
        QVERIFY(packageDocuments);
        HelpContentsWindow *contents = HelpContentsWindow::instance();
        QCOMPARE(contents->packageFiles(), packageDocuments);
        packageDocuments->addPackageFile(QStringLiteral("Board guide"), QStringLiteral("/p/board.htm"),
                                         QStringLiteral("Package Documentation"), 0, true,
                                         QStringLiteral("acme-board;Acme Board Support Package"));
        QVERIFY(contents->packagesPending());
        QVERIFY(QTest::qWaitFor([contents] { return contents->packageGroup(QStringLiteral("Board Support")); }, 5000));
        ContentsListViewItem *board = contents->packageGroup(QStringLiteral("Board Support"));
        QVERIFY(!board->isHidden());
        QCOMPARE(board->child(0)->text(0), QStringLiteral("Acme Board Support Package"));
        packageDocuments->removePackage(QStringLiteral("acme-board"));
        contents->populatePackages();
        QVERIFY(!contents->packageGroup(QStringLiteral("Board Support")));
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
