// IDE links: how a link text and its origin are read, the origin of a page,
// what untrusted links may not do, and what the window does with each form:
// the browse lists and commands, help pages with and without a contents
// entry, pages the IDE builds, Markdown files, solution links whose load
// fails, redirects and mail.

#include "editor/core/codeedit.h"
#include "help/web/helpview.h"
#include "help/web/htmlview.h"
#include "help/historymanager.h"
#include "framework/guibuilder/actions.h"
#include "mainwindow/studiowindow/linkclassification.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiolinks.h"
#include "support/gui/guihost.h"
#include "support/productidentity.h"
#include "tests/mainwindow/recordingprogram.h"
#include "tests/mainwindow/linktest.h"
#include "tests/leavinglinks.h"
#include "tests/testrequire.h"
#include "tests/webtest.h"
#include "widgets/actions/studioaction.h"
#include "widgets/controls/studiostatusbar.h"

#include <QAction>
#include <QProcess>
#include <QTest>
#include <QWebEnginePage>

// Link handling is checked at two levels. Functions that need no window, such as classifyLink and
// pageLinkOrigin, are compared against tables of inputs; the other tests mostly build a Fixture,
// send a link through focusURL or a click, and read the effect from recorders, the help view, the
// browse lists and the status bar. Message boxes are answered from a DialogAnswers queue, which
// has to exist before the link is followed. Commands and the browser history are reached through
// globals, so a test sets the state it depends on first. The two declarations let Qt Test carry
// these types in its data tables.
Q_DECLARE_METATYPE(LinkAction::Kind)
Q_DECLARE_METATYPE(LinkOrigin)

namespace {

// Converted once here so that a queued answer can be written as {ok} in the tests below.
constexpr int ok = int(StudioDialog::Ok);

// Works on its own copy, since QString::replace changes the string in place. The marker is
// replaced as plain text, wherever it stands: with the installation at /x/inst,
// "@I2/html/home.htm" becomes /x/inst2/html/home.htm, which pageOrigin uses for a neighbouring
// directory. Without a directory argument "@D" is replaced by nothing.
QString filled(QString text, const QString &install, const QString &directory = QString())
{
    return text.replace(QLatin1String("@I"), install).replace(QLatin1String("@D"), directory);
}

// The list form also takes the packed "text|URL" entries of helpPages, because the markers are
// replaced anywhere in a string.
QStringList filled(QStringList texts, const QString &install, const QString &directory = QString())
{
    for (QString &text : texts)
        text = filled(text, install, directory);
    return texts;
}

// The help contents: entries (text, URL) and their ancestors for a page.
class RecordingContents : public QObject, public HelpContentsLookup
{
public:
    // Registering under this name is how the window comes to use these entries, so the object has
    // to be created before the link that needs them is followed.
    RecordingContents() { LaterObjects::instance().registerObject(QStringLiteral("HelpContentsWindow"), this); }
    // The address has to match the key exactly. An unknown address gives an empty list, which is
    // the case of a page without a contents entry.
    QList<HelpContentsEntry> itemForUrl(const QString &url) const override { return entries.value(url); }
    // Nothing to do, as a test fills the entries itself.
    void populatePackages() override {}
    QList<HelpContentsEntry> topics() const override { return topicList; }
    // Keyed by the page's address without its "#place"; the value holds the entry first and its
    // ancestors after it.
    QHash<QString, QList<HelpContentsEntry>> entries;
    // A flat list in display order. The last value of an entry is its depth, from which the
    // nesting is built.
    QList<HelpContentsEntry> topicList;
};

// Gives null while there is no command table, so tests call it after building their Fixture.
// Several of them verify the pointer before changing the command's state.
QAction *command(const char *name)
{
    return commandTable ? commandTable->findCommand(QLatin1String(name)) : nullptr;
}

} // namespace

// Qt Test pairs slots by name: x_data fills a table and x runs once for each row, with init() and
// cleanup() around every run. The Fixture is a local of the test, so a row starts with a new
// window, while m_installation is shared by all rows.
class TestLinks : public QObject
{
    Q_OBJECT

private:
    // The window with its links, a Project window, the package system and
    // its dialogs, and a browser that cannot start.
    struct Fixture
    {
        // The window is shown because the click tests wait for an exposed page. As the browser
        // cannot start, handing it an address ends in a message box, and browserBoxes counts these
        // to tell how often an address left the IDE. The history is a global that outlives the
        // window, so it is emptied here; helpPages compares the complete list of visits.
        Fixture()
        {
            fixture.window.show();
            useMissingBrowser(fixture.settings, files);
            if (browserHistory)
                browserHistory->clear();
        }
        StudioLinks &links() { return *studioLinks(&fixture.window); }
        // Null when the view held by the links is not a HelpView; helpPages verifies this before
        // using it.
        HelpView *browser() { return dynamic_cast<HelpView *>(links().helpView()); }
        // Returns the path of the written file, which tests use both as the link to follow and as
        // the address they expect back.
        QString page(const QString &name, const QByteArray &html = "<html><body>page</body></html>")
        {
            const Path path = writeTestFile(files, name, html);
            return path.toString();
        }

        // Members are built from top to bottom and destroyed in reverse. The directory therefore
        // outlives the window that shows its files, and the window exists before the project
        // window and the package recorders and goes after them.
        QTemporaryDir files;
        SolutionWindow fixture;
        LoadCountingProjectWindow projects;
        RecordingPackageSystem packages;
        RecordingPackageDialogs dialogs;
    };

    // One installation serves the whole run. Its root differs from the other directories used
    // here, and a page counts as the IDE's own by lying below it; clickedLinks writes its page
    // into the html directory there.
    TestInstallation m_installation;

private Q_SLOTS:
    void init()
    {
        // Each status message is a day after the last: no highlighted one
        // holds the bar against the next.
        StudioStatusBar::setClock([] {
            // The variable is static, so time keeps moving forward across tests: the third reading
            // is three days after the start, whichever tests made the first two. Every reading of
            // the clock advances it, not only those for a message.
            static QDateTime now = QDateTime::currentDateTime();
            now = now.addDays(1);
            return now;
        });
    }

    void cleanup()
    {
        // Qt Test calls cleanup() after a failed row too, so the test clock does not stay in place
        // once a test has ended.
        StudioStatusBar::setClock(nullptr);
    }

    // Kind, target and packages are expected in full even where the link is refused. Refusal is a
    // flag beside the classification, not a kind of its own, so a caller has to look at the flag
    // before it acts on the kind.
    void classify_data()
    {
        // Names and types have to agree with the QFETCH lines of classify(), and each row has to
        // give its values in this order. A mismatch shows only when the test runs.
        QTest::addColumn<QString>("link");
        QTest::addColumn<LinkOrigin>("origin");
        QTest::addColumn<LinkAction::Kind>("kind");
        QTest::addColumn<QString>("target"); // @I: the installation directory
        QTest::addColumn<QStringList>("packages");
        QTest::addColumn<bool>("refused");
        const LinkOrigin T = LinkOrigin::Trusted, U = LinkOrigin::Untrusted, P = LinkOrigin::PackagePage;
        using K = LinkAction;
        // A typed empty list, since a row value must have exactly the type of its column.
        const QStringList none;
        // A package page's own links act; a command, a project link and an
        // "sw:" file never come from one.
        QTest::newRow("install, package page") << "sw://install-package/Kit" << P << K::InstallPackage << ""
                                               << QStringList{"Kit"} << false;
        QTest::newRow("update, package page") << "sw://update-package/Kit" << P << K::UpdatePackage << ""
                                              << QStringList{"Kit"} << false;
        QTest::newRow("manage, package page") << "sw://manage-packages" << P << K::ManagePackages << "" << none
                                              << false;
        // The query is taken off the target and the path is turned into a file URL. The same form
        // from an untrusted page is refused, as a later row shows.
        QTest::newRow("package's viewer file") << "external-file:/p/a.pdf?package_dependencies=X" << P
                                               << K::OpenExternalFile << "file:///p/a.pdf" << QStringList{"X"} << false;
        // For a package page the form of the link matters and not only its effect: a solution
        // given as a file URL loads, while the "project:" form of the same kind of file is refused
        // two rows further down.
        QTest::newRow("package's solution") << "file:///p/Blinky.kwp" << P << K::LoadSolution << "/p/Blinky.kwp"
                                            << none << false;
        QTest::newRow("package's file by type") << "file:///p/board.kwq" << P << K::OpenFileByType << "/p/board.kwq"
                                                << none << false;
        QTest::newRow("command, package page") << "action://ShowWindowsWindow" << P << K::ActivateCommand
                                               << "ShowWindowsWindow" << none << true;
        QTest::newRow("project, package page") << "project:///p/a.kwp" << P << K::LoadProject << "/p/a.kwp" << none
                                               << true;
        QTest::newRow("sw file, package page") << "sw:///tmp/board.kwq" << P << K::OpenFileByType
                                               << "/tmp/board.kwq" << none << true;
        // The package name is the path behind the host part. It goes into the package list, and
        // the target stays empty.
        QTest::newRow("install one package") << "sw://install-package/Zorvik_STM32F4" << T << K::InstallPackage << ""
                                             << QStringList{"Zorvik_STM32F4"} << false;
        QTest::newRow("install, untrusted") << "sw://install-package/Zorvik_STM32F4" << U << K::InstallPackage << ""
                                            << QStringList{"Zorvik_STM32F4"} << true;
        QTest::newRow("manage packages") << "sw://manage-packages" << T << K::ManagePackages << "" << none << false;
        QTest::newRow("manage, untrusted") << "sw://manage-packages" << U << K::ManagePackages << "" << none << true;
        QTest::newRow("update all") << "sw://update-packages" << T << K::UpdateAllPackages << "" << none << false;
        QTest::newRow("update all, untrusted") << "sw://update-packages" << U << K::UpdateAllPackages << "" << none
                                               << true;
        QTest::newRow("update one") << "sw://update-package/Zorvik_CMSIS" << T << K::UpdatePackage << ""
                                    << QStringList{"Zorvik_CMSIS"} << false;
        QTest::newRow("update one, untrusted") << "sw://update-package/Zorvik_CMSIS" << U << K::UpdatePackage << ""
                                               << QStringList{"Zorvik_CMSIS"} << true;
        // With three slashes the host part is empty, and that is what makes this a file to open
        // instead of one of the package requests.
        QTest::newRow("sw file by type") << "sw:///tmp/board.kwq" << T << K::OpenFileByType << "/tmp/board.kwq"
                                         << none << false;
        QTest::newRow("sw file, untrusted") << "sw:///tmp/board.kwq" << U << K::OpenFileByType << "/tmp/board.kwq"
                                            << none << true;
        // Separators are dropped and the parts joined, so "Build/Solution" names the command
        // BuildSolution.
        QTest::newRow("command with its slash") << "action://Build/Solution" << T << K::ActivateCommand
                                                << "BuildSolution" << none << false;
        // The literal holds a single backslash, which is dropped like a slash; the slash at the
        // end goes as well, leaving BuildAll.
        QTest::newRow("command with a backslash") << "action://Build\\All/" << T << K::ActivateCommand << "BuildAll"
                                                  << none << false;
        QTest::newRow("command, untrusted") << "action://RemoveAllUserData" << U << K::ActivateCommand
                                            << "RemoveAllUserData" << none << true;
        // The macro gives /opt/tools, so the path is already absolute and the installation
        // directory is not put in front of it.
        QTest::newRow("project with a system macro")
            << "project://$(Tools)/blinky.kwp" << T << K::LoadProject << "/opt/tools/blinky.kwp" << none << false;
        QTest::newRow("project below the installation")
            << "project://samples/blinky.kwp" << T << K::LoadProject << "@I/samples/blinky.kwp" << none << false;
        // A project link expands system macros only. $(Mine) is left as text, so the path counts
        // as relative and lands below the installation. A solution named without the "project:"
        // scheme does expand it, to /home/me/a.kwp, as the row "solution with a global macro"
        // shows.
        QTest::newRow("project: global macros stay")
            << "project://$(Mine)/a.kwp" << T << K::LoadProject << "@I/$(Mine)/a.kwp" << none << false;
        QTest::newRow("project, untrusted") << "project://samples/blinky.kwp" << U << K::LoadProject
                                            << "@I/samples/blinky.kwp" << none << true;
        QTest::newRow("redirect less its slash") << "external-redirect://support/" << T << K::ShowRedirect
                                                 << "support" << none << false;
        // A redirect is not refused to an untrusted page: the link carries only a name, from which
        // redirectURL makes the address.
        QTest::newRow("redirect, untrusted") << "external-redirect://faq" << U << K::ShowRedirect << "faq" << none
                                             << false;
        // The value ends at "&" and is split at ";", giving X and Y. The other parameter is
        // ignored, and no part of the query reaches the target.
        QTest::newRow("external file needing packages")
            << "external-file:/tmp/a.pdf?package_dependencies=X;Y&other=1" << T << K::OpenExternalFile
            << "file:///tmp/a.pdf" << QStringList{"X", "Y"} << false;
        // Splitting ";X;;" gives three empty names beside X, and they must not be taken for
        // packages. The parameter is found although it is not the first in the query.
        QTest::newRow("external file, empty names dropped")
            << "external-file:/tmp/a.pdf?other=1&package_dependencies=;X;;" << T << K::OpenExternalFile
            << "file:///tmp/a.pdf" << QStringList{"X"} << false;
        QTest::newRow("external file alone") << "external-file:/tmp/a.pdf" << T << K::OpenExternalFile
                                             << "file:///tmp/a.pdf" << none << false;
        QTest::newRow("external file, untrusted") << "external-file:/tmp/a.pdf" << U << K::OpenExternalFile
                                                  << "file:///tmp/a.pdf" << none << true;
        // The scheme is looked at before the suffix. Judged by ".html" alone, this address would
        // be taken for a page to show inside the IDE.
        QTest::newRow("web page before its suffix") << "https://example.org/page.html" << U << K::ExternalBrowser
                                                    << "https://example.org/page.html" << none << false;
        QTest::newRow("http PDF") << "http://example.org/a.pdf" << T << K::ExternalBrowser
                                  << "http://example.org/a.pdf" << none << false;
        // A plain path to a PDF is allowed from an untrusted page and keeps its form as a path,
        // while the "external-file:" form is refused there and gives a file URL.
        QTest::newRow("local PDF") << "/tmp/manual.pdf" << U << K::ExternalBrowser << "/tmp/manual.pdf" << none
                                   << false;
        // The suffix is all that follows the first dot of the name, here "v2.pdf", so the file
        // does not count as a PDF. The tar.gz row rests on the same rule.
        QTest::newRow("two suffixes are not pdf") << "/tmp/manual.v2.pdf" << T << K::OpenFileByType
                                                  << "/tmp/manual.v2.pdf" << none << false;
        // The place behind "#" stays in the target, as the help view needs it to scroll to. For a
        // file URL opened by type it is dropped, see "file URL decoded".
        QTest::newRow("absolute path with a place") << "/Users/me/doc/page.html#sec" << T << K::HelpPage
                                                    << "/Users/me/doc/page.html#sec" << none << false;
        QTest::newRow("page, untrusted") << "/Users/me/doc/page.html#sec" << U << K::HelpPage
                                         << "/Users/me/doc/page.html#sec" << none << false;
        QTest::newRow("text file as a page") << "/tmp/readme.txt" << T << K::HelpPage << "/tmp/readme.txt" << none
                                             << false;
        QTest::newRow("help scheme") << "help://index" << T << K::HelpPage << "help://index" << none << false;
        QTest::newRow("search scheme") << "search://gpio" << U << K::HelpPage << "search://gpio" << none << false;
        // Only the suffix makes this a page. Other than an http or https address it is not handed
        // to the external browser, and other than a path it is not a local help page.
        QTest::newRow("remote page by its suffix") << "ftp://example.org/page.html" << T << K::RemotePage
                                                   << "ftp://example.org/page.html" << none << false;
        // The target is the host part alone. The rest of the address does not appear in the
        // action, so whoever builds the page has to take it from the link itself.
        QTest::newRow("package page") << "dynamic://packages/docs/Zorvik_CMSIS" << U << K::DynamicPage << "packages"
                                      << none << false;
        QTest::newRow("other generated page") << "dynamic://other" << T << K::DynamicPage << "other" << none << false;
        QTest::newRow("Markdown") << "/tmp/notes.md" << U << K::MarkdownPage << "/tmp/notes.md" << none << false;
        // The Markdown suffix is compared with its case, while solution suffixes are not:
        // "/tmp/Blinky.KWP" still counts as a solution.
        QTest::newRow("MD is no Markdown") << "/tmp/notes.MD" << T << K::OpenFileByType << "/tmp/notes.MD" << none
                                           << false;
        // A Markdown page needs an absolute path. The relative name is passed on as it stands and,
        // unlike a relative solution, is not placed below the installation.
        QTest::newRow("relative Markdown is no local file") << "notes.md" << T << K::OpenFileByType << "notes.md"
                                                            << none << false;
        QTest::newRow("archive suffix tar.gz") << "/tmp/archive.tar.gz" << T << K::OpenFileByType
                                               << "/tmp/archive.tar.gz" << none << false;
        QTest::newRow("solution in capitals") << "/tmp/Blinky.KWP" << T << K::LoadSolution << "/tmp/Blinky.KWP"
                                              << none << false;
        QTest::newRow("solution, untrusted") << "/tmp/Blinky.KWP" << U << K::LoadSolution << "/tmp/Blinky.KWP"
                                             << none << true;
        QTest::newRow("solution file URL") << "file:///tmp/Blinky.qxProject" << T << K::LoadSolution
                                           << "/tmp/Blinky.qxProject" << none << false;
        QTest::newRow("relative solution below the installation")
            << "samples/blinky.kwp" << T << K::LoadSolution << "@I/samples/blinky.kwp" << none << false;
        QTest::newRow("solution with a global macro") << "$(Mine)/a.kwp" << T << K::LoadSolution << "/home/me/a.kwp"
                                                      << none << false;
        QTest::newRow("file with macros") << "$(Tools)/include/stdio.h" << T << K::OpenFileByType
                                          << "/opt/tools/include/stdio.h" << none << false;
        // "%20" becomes a space and "#x" is cut off, since the target is a file name here and no
        // longer an address.
        QTest::newRow("file URL decoded") << "file:///tmp/a%20b.c#x" << T << K::OpenFileByType << "/tmp/a b.c"
                                          << none << false;
        // Not refused but made harmless: the file opens as text or bytes, where a trusted link
        // would start whatever its type stands for. The "sw:" form of the same file is refused
        // outright.
        QTest::newRow("package file, untrusted: an editor") << "/tmp/board.kwq" << U << K::OpenInEditor
                                                            << "/tmp/board.kwq" << none << false;
        // An empty link is no refusal for either origin, so no warning is due for it.
        QTest::newRow("empty") << "" << T << K::Nothing << "" << none << false;
        QTest::newRow("empty, untrusted") << "" << U << K::Nothing << "" << none << false;
    }

    void classify()
    {
        QFETCH(QString, link);
        QFETCH(LinkOrigin, origin);
        QFETCH(LinkAction::Kind, kind);
        QFETCH(QString, target);
        QFETCH(QStringList, packages);
        QFETCH(bool, refused);
        MacroTable macros;
        // One macro of each sort, because link forms differ in which sort they expand. The table
        // belongs to the test and is passed in by pointer, so no window is needed.
        macros.setSystemMacro(QStringLiteral("Tools"), QStringLiteral("/opt/tools"));
        macros.setGlobalMacro(QStringLiteral("Mine"), QStringLiteral("/home/me"));

        const LinkAction action = classifyLink(link, origin, &macros);

        QCOMPARE(action.kind, kind);
        // The expected target is completed here because the installation's directory is known only
        // at run time.
        QCOMPARE(action.target, filled(target, m_installation.root()));
        QCOMPARE(action.packages, packages);
        QCOMPARE(action.refused, refused);
    }

    void pageOrigin_data()
    {
        QTest::addColumn<QString>("address"); // @I: the installation, @D: a directory outside
        QTest::addColumn<LinkOrigin>("origin");
        QTest::newRow("page the IDE builds") << "dynamic://other/page" << LinkOrigin::Trusted;
        // The host "packages" decides, whatever the path behind it. Another "dynamic:" host gives
        // a trusted page, since the IDE writes its content itself, whereas package pages show text
        // that comes from packages.
        QTest::newRow("package page") << "dynamic://packages/all" << LinkOrigin::PackagePage;
        QTest::newRow("package documentation") << "dynamic://packages/docs/Kit/history" << LinkOrigin::PackagePage;
        QTest::newRow("installation page") << "@I/html/home.htm" << LinkOrigin::Trusted;
        QTest::newRow("installation page with a place") << "@I/html/home.htm#top" << LinkOrigin::Trusted;
        // The root begins with a slash, so the filled text has the three slashes of a local file
        // URL.
        QTest::newRow("installation file URL") << "file://@I/html/home.htm" << LinkOrigin::Trusted;
        QTest::newRow("page beside a solution") << "@D/project/README.html" << LinkOrigin::Untrusted;
        // Compared by whole directory names and not by leading text. With the root /x/inst this is
        // /x/inst2/html/home.htm, which begins alike but lies outside.
        QTest::newRow("only the text begins alike") << "@I2/html/home.htm" << LinkOrigin::Untrusted;
        // The ".." parts are resolved before comparing: /x/inst/html/../../elsewhere/x.htm is
        // /x/elsewhere/x.htm. A mere test of the beginning would take it for a page of the
        // installation.
        QTest::newRow("out of the installation again") << "@I/html/../../elsewhere/x.htm" << LinkOrigin::Untrusted;
        QTest::newRow("web page") << "http://example.org/index.html" << LinkOrigin::Untrusted;
        QTest::newRow("secure web page") << "https://example.org/index.html" << LinkOrigin::Untrusted;
        QTest::newRow("help scheme") << "help://index" << LinkOrigin::Untrusted;
        QTest::newRow("relative page") << "home.htm" << LinkOrigin::Untrusted;
        // Without a page there is nothing to vouch for a link, so the result is the stricter
        // origin.
        QTest::newRow("no page") << "" << LinkOrigin::Untrusted;
    }

    void pageOrigin()
    {
        QFETCH(QString, address);
        QFETCH(LinkOrigin, origin);
        // Supplies a directory that is not below the installation. No page is written into it, so
        // the origin is found from the address without the file being there.
        QTemporaryDir outside;
        QCOMPARE(pageLinkOrigin(filled(address, m_installation.root(), outside.path())), origin);
    }

    void untrustedLinksRunNothing_data()
    {
        QTest::addColumn<QString>("link"); // @D: the test's directory
        // Names what the same link does when trusted. Without that second half a mistyped link
        // would pass, because it too does nothing.
        QTest::addColumn<QString>("trustedEffect");
        QTest::newRow("command") << "action://RemoveAllUserData" << "command";
        QTest::newRow("install package") << "sw://install-package/Zorvik_CMSIS" << "dialog";
        QTest::newRow("manage packages") << "sw://manage-packages" << "dialog";
        QTest::newRow("update packages") << "sw://update-packages" << "dialog";
        QTest::newRow("update package") << "sw://update-package/Zorvik_CMSIS" << "dialog";
        QTest::newRow("sw file by type") << "sw://@D/board.kwq" << "opened by type";
        QTest::newRow("project link") << "project://@D/app.kwp" << "load";
        QTest::newRow("solution file") << "@D/app.kwp" << "load";
        QTest::newRow("external file with packages")
            << "external-file:@D/a.pdf?package_dependencies=Zorvik_CMSIS" << "dialog";
        QTest::newRow("external file") << "external-file:@D/a.pdf" << "browser";
    }

    // Follows one link twice in the same window. From an untrusted page no recorder may have noted
    // anything and the status bar has to name the refused link; from a trusted page exactly the
    // effect named in the row has to appear.
    void untrustedLinksRunNothing()
    {
        QFETCH(QString, link);
        QFETCH(QString, trustedEffect);
        Fixture f;
        link = filled(link, m_installation.root(), f.files.path());
        // The solution has to exist for the trusted half, where it is really loaded.
        QVERIFY(writeSolutionFile(f.files.filePath(QStringLiteral("app.kwp")), "<solution Name=\"App\" />\n"));
        // Listed but not installed, so the file that depends on it leads to the package dialog in
        // the trusted half. A package missing from the list would be passed over, as externalFiles
        // shows.
        f.packages.list.insert(QStringLiteral("Zorvik_CMSIS"), {false, QStringLiteral("CMSIS")});
        QAction *removeAll = command("RemoveAllUserData");
        QVERIFY(removeAll);
        // A disabled command would not run in any case, and the count of zero would then prove
        // nothing about the link.
        removeAll->setEnabled(true);
        int removals = 0;
        connect(qobject_cast<StudioAction *>(removeAll), &StudioAction::activated, this, [&removals] { ++removals; });
        {
            // With no answers queued, a box that opens is unexpected and shows up in the record.
            // The block ends this recorder before the next one is set up for the trusted half.
            DialogAnswers untrustedAnswers({});
            f.links().focusURL(link, LinkOrigin::Untrusted);
            QCOMPARE(untrustedAnswers.answered.size(), 0);
        }
        QCOMPARE(removals, 0);
        QCOMPARE(f.dialogs.made, 0);
        QCOMPARE(f.projects.loads, QStringList());
        QCOMPARE(f.fixture.window.openedFiles, QStringList());
        QCOMPARE(f.fixture.window.studioStatusBar()->messageText(), StudioLinks::refusedLinkNote(link));
        QCOMPARE(f.fixture.window.studioStatusBar()->messageKind(), int(StudioStatusBar::Warning));

        // The same link from a trusted page does act.
        DialogAnswers trustedAnswers(QList<DialogAnswer>(trustedEffect == QLatin1String("browser") ? 1 : 0, {ok}));
        // Declining ends the package dialogs without installing anything. For the file with
        // packages it also means that the file is not opened, so no browser box is due there.
        f.dialogs.result = QDialog::Rejected;
        // No origin is passed: the default is the trusted one, so code that hands on text from
        // elsewhere has to name the origin itself.
        f.links().focusURL(link);
        QCOMPARE(trustedAnswers.unexpected, 0);
        if (trustedEffect == QLatin1String("command"))
            QCOMPARE(removals, 1);
        else if (trustedEffect == QLatin1String("dialog"))
            QCOMPARE(f.dialogs.made, 1);
        else if (trustedEffect == QLatin1String("load"))
            QCOMPARE(f.projects.loads.size(), 1);
        else if (trustedEffect == QLatin1String("opened by type"))
            QCOMPARE(f.fixture.window.openedFiles, QStringList{f.files.filePath(QStringLiteral("board.kwq"))});
        else
            QCOMPARE(browserBoxes(trustedAnswers), 1);
    }

    // Text from outside (a tool tip, a message box) reaches the window
    // through the host's openLink, its own callers through focusURL.
    void hostLinks()
    {
        Fixture f;
        QAction *removeAll = command("RemoveAllUserData");
        QVERIFY(removeAll);
        removeAll->setEnabled(true);
        int removals = 0;
        connect(qobject_cast<StudioAction *>(removeAll), &StudioAction::activated, this, [&removals] { ++removals; });

        // openLink has no parameter for an origin; the link is judged as untrusted and refused
        // with the usual note.
        guiHost()->openLink(QStringLiteral("action://RemoveAllUserData"));
        QCOMPARE(removals, 0);
        QCOMPARE(f.fixture.window.studioStatusBar()->messageText(),
                 StudioLinks::refusedLinkNote(QStringLiteral("action://RemoveAllUserData")));

        // The same text acts through focusURL. The count going from 0 to exactly 1 also shows that
        // the earlier call did not run the command late.
        guiHost()->focusURL(QStringLiteral("action://RemoveAllUserData"));
        QCOMPARE(removals, 1);
    }

    void untrustedFilesOpenInEditors_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("binary");
        QTest::newRow("package file") << "Board_Support.kwq" << false;
        QTest::newRow("binary file") << "image.bin" << true;
    }

    // Both files get the same four bytes, so the choice between text editor and binary editor
    // follows from the name. Neither may be installed as a package or opened by type, whatever the
    // suffix suggests.
    void untrustedFilesOpenInEditors()
    {
        QFETCH(QString, name);
        QFETCH(bool, binary);
        Fixture f;
        // The window obtains its binary editor through this name, so the factory has to be in
        // place before the link is followed.
        LaterObjects::instance().registerFactory(QStringLiteral("BinaryEdit"), [](QObject *parent) -> QObject * {
            return new TestBinaryEdit(Path(), qobject_cast<QWidget *>(parent));
        });
        const Path file = writeTestFile(f.files, name, "PK\x03\x04");

        f.links().focusURL(file.toString(), LinkOrigin::Untrusted);

        // Taken out before the first check, because a failing QVERIFY leaves the function at once
        // and would leave the factory registered for later tests.
        LaterObjects::instance().unregisterFactory(QStringLiteral("BinaryEdit"));
        Edit *editor = f.fixture.window.findEditor(file);
        QVERIFY(editor);
        // The cast gives null for an editor that is not a CodeEdit, which is expected for the
        // binary file only.
        QCOMPARE(dynamic_cast<CodeEdit *>(editor) == nullptr, binary);
        QCOMPARE(f.packages.installedFiles, QStringList());
        QCOMPARE(f.fixture.window.openedFiles, QStringList());
    }

    void browseLists()
    {
        Fixture f;
        const QString a = f.page(QStringLiteral("a.htm"));
        const QString b = f.page(QStringLiteral("b.htm"));
        struct Step
        {
            QString link;
            QStringList back;
            QStringList forward;
        };
        // Each step's lists afterwards, most recent first ("z": an entry
        // left by going back).
        const Step steps[] = {
            {a, {}, {}},                                  // nothing was shown before
            {a, {}, {}},                                  // the same address again
            {QStringLiteral("@forward"), {}, {"z"}},      // the lists as going back leaves them
            {b, {a}, {}},                                 // a new page clears the forward list
            {QStringLiteral("help://index"), {a}, {}},    // a help protocol adds no entry
            {QStringLiteral("dynamic://other"), {QStringLiteral("help://index"), a}, {}},
            {b + QStringLiteral("#part"), {QStringLiteral("dynamic://other"), QStringLiteral("help://index"), a}, {}},
        };
        for (const Step &step : steps) {
            if (step.link == QLatin1String("@forward"))
                f.links().setBrowseLists(f.links().backURLs(), {QStringLiteral("z")});
            else
                f.links().focusURL(step.link);
            QCOMPARE(f.links().backURLs(), step.back);
            QCOMPARE(f.links().forwardURLs(), step.forward);
            // "@forward" is a marker of this test and no address, so the current page cannot be
            // compared with it.
            if (step.link != QLatin1String("@forward"))
                QCOMPARE(f.links().currentPage(), step.link);
        }
    }

    void browseCommandsAfterEveryLink_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<LinkOrigin>("origin");
        // The number of boxes about the browser that cannot start, that is, how often the link is
        // handed to it.
        QTest::addColumn<int>("boxes");
        QTest::newRow("empty text") << "" << LinkOrigin::Trusted << 0;
        QTest::newRow("unknown command") << "action://NoSuchCommand" << LinkOrigin::Trusted << 0;
        QTest::newRow("refused") << "sw://manage-packages" << LinkOrigin::Untrusted << 0;
        QTest::newRow("web address") << "https://example.org/" << LinkOrigin::Trusted << 1;
        QTest::newRow("external file whose packages are declined")
            << "external-file:/tmp/a.pdf?package_dependencies=Zorvik_CMSIS" << LinkOrigin::Trusted << 0;
    }

    void browseCommandsAfterEveryLink()
    {
        QFETCH(QString, link);
        QFETCH(LinkOrigin, origin);
        QFETCH(int, boxes);
        Fixture f;
        f.packages.list.insert(QStringLiteral("Zorvik_CMSIS"), {false, QStringLiteral("CMSIS")});
        // Declining the missing package keeps the file from the browser, which is why that row
        // expects no box.
        f.dialogs.result = QDialog::Rejected;
        // One entry to go back to and none to go forward to. Both commands are then set the wrong
        // way round, so they can be right at the end only if following the link has refreshed
        // them, even where it was refused or did nothing.
        f.links().setBrowseLists({QStringLiteral("/earlier.htm")}, {});
        QAction *back = command("Browser.Back");
        QAction *forward = command("Browser.Forward");
        QAction *sync = command("HelpSyncContents");
        QVERIFY(back && forward && sync);
        back->setEnabled(false);
        forward->setEnabled(true);
        sync->setEnabled(true);
        DialogAnswers answers(QList<DialogAnswer>(boxes, {ok}));

        f.links().focusURL(link, origin);

        QCOMPARE(answers.unexpected, 0);
        QCOMPARE(browserBoxes(answers), boxes);
        QVERIFY(back->isEnabled());
        QVERIFY(!forward->isEnabled());
        // Nothing else changes for a link that shows no page.
        QVERIFY(sync->isEnabled());
        QCOMPARE(f.links().currentPage(), QString());
        QCOMPARE(f.links().backURLs(), QStringList{"/earlier.htm"});
    }

    void helpPages_data()
    {
        QTest::addColumn<QString>("link"); // @D: the pages' directory
        QTest::addColumn<QStringList>("entries"); // text|URL, the entry first, then its ancestors
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("sync");
        QTest::addColumn<QString>("visited");
        // Without an entry the page keeps its own title, cannot be found in the contents, and is
        // not recorded as a visit.
        QTest::newRow("no contents entry") << "@D/guide.htm#intro" << QStringList() << "@D/guide.htm#intro"
                                           << "Own Title" << false << "";
        QTest::newRow("entry of the page") << "@D/guide.htm#intro" << QStringList{"User Guide|@D/guide.htm"}
                                           << "@D/guide.htm#intro" << "User Guide" << true << "@D/guide.htm";
        // The first two entries point to places within the page. "User Guide" is the first whose
        // address has no "#", so it supplies the title and the visited address, and "Manuals" is
        // not reached. The page shown is still the link with its place.
        QTest::newRow("nearest ancestor without a place")
            << "@D/guide.htm#intro"
            << QStringList{"Introduction|@D/guide.htm#intro", "Basics|@D/guide.htm#basics", "User Guide|@D/guide.htm",
                           "Manuals|@D/index.htm"}
            << "@D/guide.htm#intro" << "User Guide" << true << "@D/guide.htm";
        // The entry's address replaces the link in the view and in the history. The current page
        // of the browse lists remains the link as it was followed.
        QTest::newRow("entry under another address")
            << "@D/guide.htm" << QStringList{"Guide|@D/guide.htm?v=2"} << "@D/guide.htm?v=2" << "Guide" << true
            << "@D/guide.htm?v=2";
    }

    void helpPages()
    {
        QFETCH(QString, link);
        QFETCH(QStringList, entries);
        QFETCH(QString, shown);
        QFETCH(QString, title);
        QFETCH(bool, sync);
        QFETCH(QString, visited);
        Fixture f;
        f.page(QStringLiteral("guide.htm"), "<html><head><title>Own Title</title></head><body>Guide</body></html>");
        const QString directory = f.files.path();
        link = filled(link, QString(), directory);
        RecordingContents contents;
        QList<HelpContentsEntry> chain;
        // Split at the first "|" only: the part before it is the text, and everything after it is
        // the address. The depth is left out, as it plays no part for a single page.
        for (const QString &entry : filled(entries, QString(), directory))
            chain.append({entry.section(QLatin1Char('|'), 0, 0), entry.section(QLatin1Char('|'), 1)});
        // The window asks for the page without its place, so the key has to be cut at "#" too.
        contents.entries.insert(link.section(QLatin1Char('#'), 0, 0), chain);
        QAction *syncContents = command("HelpSyncContents");
        QVERIFY(syncContents);
        // Starts as the opposite of what is expected, so both rows with and rows without an entry
        // show that the link sets the command.
        syncContents->setEnabled(!sync);

        f.links().focusURL(link);

        HelpView *browser = f.browser();
        QVERIFY(browser);
        QCOMPARE(browser->url(), filled(shown, QString(), directory));
        // A page's own title arrives when the engine has read it.
        QTRY_COMPARE(browser->title(), title);
        QCOMPARE(syncContents->isEnabled(), sync);
        QStringList visits;
        for (const Bookmark &record : browserHistory->items({}, 0))
            visits.append(record.url());
        QCOMPARE(visits, visited.isEmpty() ? QStringList() : QStringList{filled(visited, QString(), directory)});
        QCOMPARE(f.links().currentPage(), link);
    }

    // The title is plain text (a package's, a file heading's): escaped.
    void helpPageFrame()
    {
        // Compared as one exact text, because the order of the style sheets counts: with rules of
        // equal weight a later sheet wins, so theme.css has to stay last. The title is escaped and
        // cannot end its own element, while the body is inserted as the HTML it is.
        const QString d = m_installation.root();
        const QString expected =
            "<html><head><title>Release &amp; notes &lt;/title&gt;&lt;script&gt;</title>"
            "<link rel=\"STYLESHEET\" type=\"text/css\" href=\"file://" + d + "/html/pqd/styles/default.css\"/>"
            "<link rel=\"STYLESHEET\" type=\"text/css\" href=\"file://" + d + "/html/pqd/styles/pqd.css\"/>"
            "<link rel=\"STYLESHEET\" type=\"text/css\" href=\"file://" + d + "/html/pqd/styles/pqd-doc-page.css\"/>"
            "<link rel=\"STYLESHEET\" type=\"text/css\" href=\"file://" + d + "/html/pqd/styles/theme.css\"/>"
            "</head><body><div id=\"pqd-content\"><p>Body</p></div></body></html>";
        QCOMPARE(StudioLinks::makeHelpPage(QStringLiteral("<p>Body</p>"), QStringLiteral("Release & notes </title><script>")),
                 expected);
    }

    void helpPageFrameIsHtml()
    {
        const QString xmllint = testrequire::requireProgram(QStringLiteral("xmllint"), QStringLiteral("libxml2-utils"));
        // Without the program there is nothing to run, so the test ends here.
        if (xmllint.isEmpty())
            return;
        QTemporaryDir directory;
        const Path page = writeTestFile(directory, QStringLiteral("page.html"),
                                        StudioLinks::makeHelpPage(QStringLiteral("<h1>Packages</h1><p>None.</p>"),
                                                                  QStringLiteral("Packages"))
                                            .toUtf8());
        QVERIFY(!page.isEmpty());
        QProcess check;
        check.start(xmllint, {QStringLiteral("--html"), QStringLiteral("--noout"), page.toString()});
        QVERIFY(check.waitForFinished(30000));
        // The parser's messages are checked before the exit code, so a failure prints what it
        // objects to. With --noout it writes no copy of the document.
        QCOMPARE(QString::fromLocal8Bit(check.readAllStandardError()), QString());
        QCOMPARE(check.exitCode(), 0);
    }

    void generatedPages_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("title");
        // The addresses the package system has to be asked for. It gets the full link, while a
        // host that nobody provides a page for asks nothing and shows an empty frame.
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("package page") << "dynamic://packages/all" << "<p>Installed packages</p>" << "Packages"
                                      << QStringList{"dynamic://packages/all"};
        QTest::newRow("another host: an empty page") << "dynamic://other" << "" << "" << QStringList();
    }

    void generatedPages()
    {
        QFETCH(QString, link);
        QFETCH(QString, body);
        QFETCH(QString, title);
        QFETCH(QStringList, asked);
        Fixture f;
        // Shown first so that the generated page has a page to leave; it has to turn up in the
        // back list like any other.
        const QString before = f.page(QStringLiteral("before.htm"));
        f.links().focusURL(before);

        f.links().focusURL(link);

        QCOMPARE(f.packages.pages, asked);
        HelpView *browser = f.browser();
        QCOMPARE(browser->html(), StudioLinks::makeHelpPage(body, title));
        QCOMPARE(browser->url(), link);
        QCOMPARE(browser->title(), title);
        QCOMPARE(f.links().currentPage(), link);
        QCOMPARE(f.links().backURLs(), QStringList{before});
        QVERIFY(command("HelpSyncContents")->isEnabled());
    }

    // The help contents page F1 falls back to: the help name asked for
    // (escaped), then every entry of the contents as a link to its page, an
    // entry below another in a list inside it.
    void helpContentsPage_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("notShown");
        // The inner list stands inside the item it belongs to, before that item is closed. Paths
        // become file URLs, an address with a scheme stays as it is, and "Section", which has no
        // address, appears as text without a link.
        const QString list = QStringLiteral("<ul><li><a href=\"file:///help/home.htm\">IDE Help</a><ul><li>"
                                            "<a href=\"file:///help/a.htm#part\">Alpha &amp; more</a></li><li>"
                                            "Section</li></ul></li><li><a href=\"help://index\">Index</a></li></ul>");
        QTest::newRow("a name without a page")
            << "dynamic://helpcontents/ide_no_window"
            << QStringList{"There is no help page for <b>ide_no_window</b> (<code>html/ide_no_window.htm</code>", list}
            << QStringList();
        // The name is decoded to "<b>" and then escaped. Inserted unescaped it would stand right
        // behind the page's own "<b>", giving the "<b><b>" that must not appear.
        QTest::newRow("a name of markup") << "dynamic://helpcontents/%3Cb%3E"
                                          << QStringList{"There is no help page for <b>&lt;b&gt;</b>"} << QStringList{"<b><b>"};
        QTest::newRow("no name") << "dynamic://helpcontents/" << QStringList{"These are the help topics:", list}
                                 << QStringList{"There is no help page"};
    }
    void helpContentsPage()
    {
        QFETCH(QString, link);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, notShown);
        Fixture f;
        RecordingContents contents;
        // The depths run 0, 1, 1, 0: an inner list opens after "IDE Help", takes two entries, and
        // closes before "Index".
        contents.topicList = {{QStringLiteral("IDE Help"), QStringLiteral("/help/home.htm"), 0},
                              {QStringLiteral("Alpha & more"), QStringLiteral("/help/a.htm#part"), 1},
                              {QStringLiteral("Section"), QString(), 1},
                              {QStringLiteral("Index"), QStringLiteral("help://index"), 0}};
        f.links().focusURL(link);
        HelpView *browser = f.browser();
        QCOMPARE(browser->url(), link);
        // Every form of the page has this same title, whichever name was asked for.
        QCOMPARE(browser->title(), QStringLiteral("Help Contents"));
        for (const QString &text : shown)
            QVERIFY2(browser->html().contains(text), qPrintable(browser->html()));
        for (const QString &text : notShown)
            QVERIFY2(!browser->html().contains(text), qPrintable(browser->html()));
    }

    void markdownPages()
    {
        Fixture f;
        const QString notes = f.page(QStringLiteral("notes.md"), "# Release Notes\n\nThe *first* release.\n");

        f.links().focusURL(notes);

        HelpView *browser = f.browser();
        QCOMPARE(browser->url(), notes);
        QCOMPARE(browser->title(), QStringLiteral("Release Notes"));
        QVERIFY(browser->html().contains(QLatin1String("<title>Release Notes</title>")));
        QVERIFY(browser->html().contains(QLatin1String("<em>first</em>")));
        // The first heading has become the title of the page, so it must not appear in the body a
        // second time.
        QVERIFY(!browser->html().contains(QLatin1String("<h1>")));
        QCOMPARE(f.links().currentPage(), notes);

        // A file that cannot be read leaves page and lists alone.
        f.links().focusURL(f.files.filePath(QStringLiteral("missing.md")));
        // The view keeps the earlier page, and the back list stays empty: a page that could not be
        // read must not count as one that was opened.
        QCOMPARE(browser->url(), notes);
        QCOMPARE(f.links().currentPage(), notes);
        QCOMPARE(f.links().backURLs(), QStringList());

        // A heading with markup and an entity: its text, once escaped.
        const QString marked = f.page(QStringLiteral("marked.md"), "# Notes & *new* <b>x</b>\n\nText.\n");
        f.links().focusURL(marked);
        // The heading is reduced to plain text before the frame escapes it. Escaping it twice
        // would put "&amp;amp;" into the title, while title() returns the text with a bare "&".
        QVERIFY2(browser->html().contains(QLatin1String("<title>Notes &amp; new x</title>")), qPrintable(browser->html()));
        QCOMPARE(browser->title(), QStringLiteral("Notes & new x"));
    }

    // A link a page hands on: resolved against the page, judged by the page.
    void clickedLinks_data()
    {
        QTest::addColumn<QString>("pageDirectory"); // "install" or "outside"
        QTest::addColumn<int>("removals");
        QTest::newRow("installation page") << "install" << 1;
        QTest::newRow("page outside") << "outside" << 0;
    }

    void clickedLinks()
    {
        QFETCH(QString, pageDirectory);
        QFETCH(int, removals);
        Fixture f;
        const QString directory =
            pageDirectory == QLatin1String("install") ? m_installation.root() + QStringLiteral("/html") : f.files.path();
        // The same content is written to either place, so only the location of the page can
        // explain a different outcome.
        QFile page(directory + QStringLiteral("/links.htm"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><body><a id=\"x\" href=\"action://RemoveAllUserData\">x</a> "
                   "<a href=\"next.htm#b\">n</a></body></html>");
        page.close();
        QAction *removeAll = command("RemoveAllUserData");
        // Enabled for both rows, so that the missing removal outside the installation is due to
        // the link's origin and not to the command's state.
        removeAll->setEnabled(true);
        int seen = 0;
        connect(qobject_cast<StudioAction *>(removeAll), &StudioAction::activated, this, [&seen] { ++seen; });
        f.links().focusURL(page.fileName());
        HelpView *browser = f.browser();

        // A real click in the shown page: the link leaves with the page's origin.
        QVERIFY(QTest::qWaitForWindowExposed(browser->page()));
        // The page loads in the background, so the link may not exist yet when focusURL returns.
        // The "!!" turns the found element into a plain true or false that can be passed back.
        QVERIFY(QTest::qWaitFor(
            [browser] {
                return webtest::evaluate(*browser->page(), QStringLiteral("!!document.getElementById('x')")).toBool();
            },
            20000));
        QVERIFY(webtest::userClick(*browser->page(), QStringLiteral("x")));
        // With no removal to come, the wait only gives a wrong one time to show.
        (void)QTest::qWaitFor([&seen] { return seen > 0; }, removals ? 20000 : 3000);
        QCOMPARE(seen, removals);
        // Resolves the relative link against the page as the engine does. linkText has to turn the
        // file URL back into a path and keep the place, since that is the form the browse lists
        // and the help view use.
        const QUrl next = QUrl::fromLocalFile(page.fileName()).resolved(QUrl(QStringLiteral("next.htm#b")));
        QCOMPARE(HTMLView::linkText(next), directory + QStringLiteral("/next.htm#b"));
    }

    // A link that leaves the IDE, clicked in a page of the window's HTML
    // Viewer that is not the IDE's own, asks first, naming the address, and
    // No hands nothing on; agreed, it is handed on once and is no page of
    // the browse lists: Refresh, Back and Forward never hand it out again.
    void leavingLinksAskAndStayOutOfTheBrowseLists_data()
    {
        leavinglinks::addRows();
    }

    void leavingLinksAskAndStayOutOfTheBrowseLists()
    {
        QFETCH(QString, link);
        QFETCH(QString, swap);
        QFETCH(QString, question);
        Fixture f;
        // The window's commands, Browser.Refresh, Back and Forward among them.
        f.fixture.window.createGUI();
        const QString first = f.page(QStringLiteral("first.htm"));
        const QString notes = f.page(QStringLiteral("notes.htm"), leavinglinks::page(link, swap));
        // Two pages give a history of one entry, so Back and Forward have somewhere to go once the
        // link has been handed on.
        f.links().focusURL(first);
        f.links().focusURL(notes);
        HTMLView *page = f.browser()->page();
        QVERIFY(QTest::qWaitForWindowExposed(page));
        // The click needs its element, and the page is loaded in the background.
        QVERIFY(QTest::qWaitFor(
            [page] { return webtest::evaluate(*page, QStringLiteral("!!document.getElementById('cover')")).toBool(); },
            20000));
        const auto browse = [](const char *name) { commandTable->activateAction(QLatin1String(name)); };
        {
            // Only the answer No is queued. If the link were handed on, or Refresh asked again,
            // the further box would have no answer and count as unexpected.
            DialogAnswers answers({{int(StudioDialog::No)}});
            QVERIFY(webtest::userClick(*page, QStringLiteral("cover")));
            QTRY_VERIFY_WITH_TIMEOUT(!answers.answered.isEmpty(), 20000);
            QCOMPARE(answers.answered.first().heading, question);
            QCOMPARE(answers.answered.first().detail, leavinglinks::address(link, swap));
            browse("Browser.Refresh");
            QCOMPARE(answers.unexpected, 0);
            QCOMPARE(browserBoxes(answers), 0);
        }
        // An agreed click opens two boxes in this order: the question, then the one about the
        // browser that cannot start.
        DialogAnswers answers({{int(StudioDialog::Yes)}, {ok}});
        QVERIFY(webtest::userClick(*page, QStringLiteral("cover")));
        QTRY_COMPARE_WITH_TIMEOUT(browserBoxes(answers), 1, 20000);
        QCOMPARE(answers.answered.first().heading, question);
        // The page with the link is still the current one, and the list holds only the page before
        // it: the address handed on has left no entry.
        QCOMPARE(f.links().currentPage(), notes);
        QCOMPARE(f.links().backURLs(), QStringList{first});
        browse("Browser.Refresh");
        browse("Browser.Back");
        QCOMPARE(f.links().currentPage(), first);
        browse("Browser.Forward");
        QCOMPARE(f.links().currentPage(), notes);
        QCOMPARE(answers.unexpected, 0);
        // Still one after Refresh, Back and Forward, so moving through the lists did not hand the
        // address out a second time.
        QCOMPARE(browserBoxes(answers), 1);
    }

    void solutionLoadFailures_data()
    {
        QTest::addColumn<QString>("link"); // @D: the directory of app.kwp
        QTest::addColumn<QString>("failure"); // "read" or "after the read"
        QTest::addColumn<QString>("heading");
        QTest::newRow("project link, unreadable") << "project://@D/app.kwp" << "read" << "Cannot load solution";
        QTest::newRow("solution file, unreadable") << "@D/app.kwp" << "read" << "Cannot load solution";
        // An empty heading tells the test to compare the text of the box instead, since the
        // message then comes from the exception.
        QTest::newRow("solution file, failing after the read") << "@D/app.kwp" << "after the read" << "";
    }

    void solutionLoadFailures()
    {
        QFETCH(QString, link);
        QFETCH(QString, failure);
        QFETCH(QString, heading);
        Fixture f;
        QVERIFY(writeSolutionFile(f.files.filePath(QStringLiteral("app.kwp")), "<solution Name=\"App\" />\n"));
        link = filled(link, QString(), f.files.path());
        // The two switches fail the load at different points: one while the solution is read, the
        // other by an exception once reading is done. The window has to recover from both.
        f.projects.failLoads = failure == QLatin1String("read");
        f.projects.throwOnPerspective = failure == QLatin1String("after the read");
        // There is an entry to go back to, but the command is off. It has to be on at the end,
        // which shows that the commands are refreshed although the load failed.
        f.links().setBrowseLists({QStringLiteral("/earlier.htm")}, {});
        command("Browser.Back")->setEnabled(false);
        DialogAnswers answers({{ok}});

        f.links().focusURL(link);

        QCOMPARE(answers.unexpected, 0);
        QCOMPARE(answers.answered.size(), 1);
        if (!heading.isEmpty())
            QCOMPARE(answers.answered.first().heading, heading);
        else
            QCOMPARE(answers.answered.first().text, QStringLiteral("perspective refused"));
        // The mark that a load is running has to be cleared on the failing path too; left set, it
        // would stand in the way of the next solution.
        QVERIFY(!f.fixture.solution().isLoadingSolution());
        QVERIFY(command("Browser.Back")->isEnabled());

        // The guard is free again: the next link loads.
        f.projects.failLoads = f.projects.throwOnPerspective = false;
        f.links().focusURL(link);
        // The recorder also counts the attempt that failed, so two entries mean one failure and
        // one further load.
        QCOMPARE(f.projects.loads.size(), 2);
    }

    void solutionOpenedMessage()
    {
        Fixture f;
        const QString path = f.files.filePath(QStringLiteral("Blinky.KWP"));
        QVERIFY(writeSolutionFile(path, "<solution Name=\"Blinky\" />\n"));

        f.links().focusURL(path);

        QCOMPARE(f.projects.loads, QStringList{path});
        // The message takes its name from the file, with its capitals and suffix, and not from the
        // Name attribute inside the solution.
        QVERIFY(f.fixture.window.messages.contains(QStringLiteral("Solution \"Blinky.KWP\" opened")));
    }

    void externalFiles_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("dialogResult");
        QTest::addColumn<QStringList>("dialogCalls");
        QTest::addColumn<int>("opened");
        QTest::newRow("nothing needed") << "" << 0 << QStringList() << 1;
        // Neither name leads to a question: one package is there already, and the other is not in
        // the list, so it could not be offered. The dialog result of 0 goes unused.
        QTest::newRow("installed and unknown names") << "?package_dependencies=Installed;Unknown" << 0 << QStringList()
                                                     << 1;
        // Only the missing packages reach the dialog, in the order of the link: X and Y, without
        // "Installed". Once they are accepted, the file opens.
        QTest::newRow("missing ones installed") << "?package_dependencies=X;Installed;Y&other=1"
                                                << int(QDialog::Accepted)
                                                << QStringList{"selectPackageInfos X,Y", "run"} << 1;
        QTest::newRow("missing ones declined") << "?package_dependencies=X;Y" << int(QDialog::Rejected)
                                               << QStringList{"selectPackageInfos X,Y", "run"} << 0;
    }

    void externalFiles()
    {
        QFETCH(QString, query);
        QFETCH(int, dialogResult);
        QFETCH(QStringList, dialogCalls);
        QFETCH(int, opened);
        Fixture f;
        // The first value says whether the package is installed. "Unknown" is left out of the list
        // on purpose.
        f.packages.list.insert(QStringLiteral("X"), {false, QStringLiteral("Package X")});
        f.packages.list.insert(QStringLiteral("Y"), {false, QStringLiteral("Package Y")});
        f.packages.list.insert(QStringLiteral("Installed"), {true, QStringLiteral("Installed")});
        f.dialogs.result = dialogResult;
        // Each opening of the file ends in one box about the browser, so the number of answers
        // equals the number of openings expected.
        DialogAnswers answers(QList<DialogAnswer>(opened, {ok}));

        f.links().focusURL(QStringLiteral("external-file:") + f.files.filePath(QStringLiteral("a.pdf")) + query);

        QCOMPARE(answers.unexpected, 0);
        QCOMPARE(f.dialogs.calls, dialogCalls);
        QCOMPARE(browserBoxes(answers), opened);
    }

    void redirects_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        const QString host = QStringLiteral("redirect.example.test");
        QTest::newRow("support") << host << "support" << "http://redirect.example.test/redirect.php?support";
        QTest::newRow("unknown name") << host << "nosuchpage" << "http://redirect.example.test/redirect.php?nosuchpage";
        // This name leads to the survey address, and the redirect host plays no part in it.
        QTest::newRow("questionnaire") << host << "questionnaire" << "https://survey.example.test/form?id=7";
        // "&", "=" and "#" are percent-encoded, so the text stays a single name and can neither
        // add a parameter nor begin a fragment.
        QTest::newRow("name is the whole query") << host << "faq&x=1#y" << "http://redirect.example.test/redirect.php?faq%26x%3D1%23y";
        // Without a host there is no address to build: the result is empty and the browser is not
        // tried.
        QTest::newRow("no redirect host") << "" << "support" << "";
    }

    void redirects()
    {
        QFETCH(QString, host);
        QFETCH(QString, name);
        QFETCH(QString, address);
        Fixture f;
        // Host and survey address are global settings, so they have to be set before the address
        // is built.
        setProductRedirectHost(host);
        setProductSurveyAddress(QStringLiteral("https://survey.example.test/form?id=7"));
        const int boxes = address.isEmpty() ? 0 : 1;
        DialogAnswers answers(QList<DialogAnswer>(boxes, {ok}));

        const QString got = f.links().redirectURL(name);
        f.links().externalBrowserShowRedirect(name);

        // Reset before the comparisons, since a failing QCOMPARE returns at once and later tests
        // would then find these settings still in place.
        setProductRedirectHost(QString());
        setProductSurveyAddress(QString());
        QCOMPARE(got, address);
        QCOMPARE(answers.unexpected, 0);
        QCOMPARE(browserBoxes(answers), boxes);
    }

    void sendMail()
    {
        QTemporaryDir directory;
        const QString log = directory.filePath(QStringLiteral("mail.log"));
        // Each call appends its argument: one line per start.
        QFile opener(directory.filePath(QStringLiteral("xdg-open")));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        // The script writes only its first argument, so an address that was split would be missing
        // its rest in the log. The log's path stands in single quotes and must not contain one.
        opener.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + QFile::encodeName(log) + "'\n");
        opener.close();
        // The file has to be executable, or the search through the path would pass over it.
        QVERIFY(opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        // Puts the directory with the script at the front of the search path, so it is found
        // before a program of the same name on the system. It has to come before the mail is sent,
        // and it lasts until the test ends.
        PathFirst path(directory.path());
        Fixture f;

        f.links().sendMail(QStringLiteral("support@example.test"), QStringLiteral("Board question"),
                           QStringLiteral("Hello"));

        // Reads the log anew at each call. The script runs as a separate process, so the file may
        // not exist yet; an empty list lets the comparison below try again.
        const auto lines = [&log] {
            QFile file(log);
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'),
                                                                                         Qt::SkipEmptyParts)
                                                  : QStringList();
        };
        // The space in the subject has to be written as "%20"; a "+" would be shown as a plus sign
        // by mail programs.
        QTRY_COMPARE(lines(), QStringList{"mailto:support@example.test?subject=Board%20question&body=Hello"});
    }
};

// The test class is declared in a source file, so the code that moc generates for it has to be
// included after the class.
TESSARY_GUI_TEST_MAIN(TestLinks)
#include "tst_links.moc"
