// The package manager for review: the four wizard pages of one run (a
// local install of "Kit Pack" beside the removal of "Old Pack"), the two
// update badges in a status bar and a package question with all nine
// buttons in the IDE's message box. Exits 1 when a picture cannot be written.

#include "tests/shots/shotsheet.h"

#include "help/web/webschemes.h"
#include "packages/archive/packagearchive.h"
#include "packages/manager/packagemanagerdialog.h"
#include "packages/manager/packagemanagergroupedlist.h"
#include "packages/manager/packagemanagertreewidget.h"
#include "packages/manager/packagemanagertreewidgetitem.h"
#include "packages/manager/packagemanagerprogresswidget.h"
#include "packages/manager/packageuidialogs.h"
#include "packages/manager/studioupdateicon.h"
#include "packages/model/packagesystem.h"
#include "settings/macros/macrotable.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QThread>

namespace {

// Builds a small package world in a temporary directory, with one package installed and another
// offered by a local repository, and walks the update badges, the wizard and the question box
// through it. One PackageSystem is shared by the badges and the wizard, so the installation and
// the package list must be in place before either is shown. Each picture goes through save, which
// first lets the event loop run for a fixed time by way of settle. The wizard pictures must keep
// their order, since each next() builds on the marks and pages before it.
void settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    // processEvents returns as soon as nothing is pending, so the loop keeps asking until the full
    // time is over. The short sleep keeps it from using a whole processor core meanwhile.
    while (timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

// The wait is fixed and does not end early when the widget is ready. With six pictures the program
// spends at least 9 seconds here. The result is false when the file cannot be written.
bool save(QWidget *widget, const QString &path)
{
    settle(1500);
    return widget->grab().save(path, "PNG");
}

// Writes an archive with two entries, a package description and one header. For "Kit" and "1.0"
// these are kit_package.xml and kit/x.h: the entry names are in lower case, while the name
// attribute keeps its capital.
void writeArchive(const QString &path, const QString &name, const QString &version)
{
    PackageArchive archive;
    // A fixed time gives the entries the same date in every run.
    const QDateTime time = QDateTime::fromSecsSinceEpoch(1600000000, Qt::UTC);
    // The two-argument arg() fills both markers in one pass, so a name that itself held "%2" would
    // stay as it is. The mode 0100644 is octal: a regular file, writable by its owner and readable
    // by all.
    archive.addData(QStringLiteral("<package name=\"%1\" title=\"%1 Pack\" type=\"library\" version=\"%2\"/>").arg(name, version).toUtf8(), time,
                    0100644, name.toLower() + QStringLiteral("_package.xml"));
    archive.addData("int x;\n", time, 0100644, name.toLower() + QStringLiteral("/x.h"));
    archive.write(path);
}

} // namespace

int main(int argc, char *argv[])
{
    // Both steps must come before the QApplication: Chromium reads its flags when the engine
    // starts, and custom URL schemes have to be registered before the application object exists.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    prepareWebEngine();
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    bool ok = true;

    // Declared before the package system, so the directory is removed only after the system is
    // gone.
    QTemporaryDir root;
    MacroTable macros;
    PackageSystem system(nullptr, macros);
    QDir().mkpath(root.filePath(QStringLiteral("packages")));
    system.setDestinationDirectory(root.filePath(QStringLiteral("packages")), true);
    const QString repository = root.filePath(QStringLiteral("repository"));
    QDir().mkpath(repository);
    // The file name must equal the path attribute in the package list below, which is given
    // relative to this repository.
    writeArchive(repository + QStringLiteral("/kit-1.0.kwq"), QStringLiteral("Kit"), QStringLiteral("1.0"));
    // This archive lies outside the repository and is installed straight from its file name.
    writeArchive(root.filePath(QStringLiteral("old-0.9.kwq")), QStringLiteral("Old"), QStringLiteral("0.9"));
    PackageInstallOptions old;
    old.fileName = root.filePath(QStringLiteral("old-0.9.kwq"));
    old.packageName = QStringLiteral("Old");
    // Old has to be installed at 0.9 before the list offers 1.1: that gives the package badge an
    // update to report and the wizard something to remove.
    system.install(old);
    QDomDocument list;
    // The description's markup is escaped as &lt;b&gt;, since a raw < is not allowed in an
    // attribute value; after parsing it reads as <b>. Only Kit's archive is written to the
    // repository. Old's 1.1 entry serves as a newer version on offer, and this run removes Old.
    list.setContent(QStringLiteral(
        "<packages><pkg name=\"Kit\" title=\"Kit Pack\" author=\"The Kit Makers\" description=\"Headers and "
        "examples for the &lt;b&gt;Kit&lt;/b&gt; board.\"><vers><ver name=\"1.0\" date=\"2024-05-01T00:00:00\" "
        "path=\"kit-1.0.kwq\"><note>First release.</note></ver></vers></pkg>"
        "<pkg name=\"Old\" title=\"Old Pack\" type=\"library\"><vers><ver name=\"1.1\" path=\"old-1.1.kwq\"/></vers></pkg>"
        "</packages>"));
    system.addPackageList(QUrl::fromLocalFile(repository), list.documentElement(), false, false);
    system.chooseVersions(true);

    QDir().mkpath(userDownloadsDirectory());
    QFile releases(userDownloadsDirectory() + QLatin1Char('/') + ReleaseUpdateIcon::releaseListFile());
    // Version 99.0.0 lies far above the 5.3.0 handed to the release badge below, so there is a
    // newer release to show. The write count is tested because an empty file would leave the badge
    // without data.
    ok = releases.open(QIODevice::WriteOnly)
        && releases.write("<r><download version=\"99.0.0\" url=\"https://get.example/99\"/></r>") > 0 && ok;
    // Closing flushes QFile's buffer, so the text is on disk before the badge's refresh().
    releases.close();
    QWidget window;
    window.resize(420, 60);
    auto *bar = new QStatusBar(&window);
    bar->setGeometry(0, 20, 420, 30);
    bar->showMessage(QStringLiteral("Ready"));
    auto *release = new ReleaseUpdateIcon(nullptr, nullptr, QString(), Version(5, 3, 0), bar);
    // The lambda hands out the address of the local system, which is declared before the window
    // and so outlives the badge in its status bar.
    auto *packages = new PackageUpdateIcon([&system] { return &system; }, nullptr, bar);
    bar->addPermanentWidget(release);
    bar->addPermanentWidget(packages);
    window.show();
    release->refresh();
    packages->refresh();
    ok = save(&window, output + QStringLiteral("/packagemanager-badges.png")) && ok;
    window.hide();

    // The wizard's first page is the grouped package list; a rebuild of the
    // list clears its marks, so the marks come after it.
    auto *grouped = new PackageManagerGroupedList(system);
    PackageManagerDialog dialog(nullptr, system, grouped, nullptr);
    dialog.resize(900, 560);
    dialog.show();
    grouped->refresh(true);
    grouped->selectPackage(QStringLiteral("Kit"));
    grouped->markInstall(QStringLiteral("Kit"));
    // Inside this branch old is the tree row and hides the install options of the same name above.
    if (PackageManagerTreeWidgetItem *old = grouped->tree()->findPackageItem(QStringLiteral("Old")))
        grouped->tree()->markRemove({old});
    ok = save(&dialog, output + QStringLiteral("/packagemanager-select.png")) && ok;
    dialog.next();
    ok = save(&dialog, output + QStringLiteral("/packagemanager-summary.png")) && ok;
    // Leaves the summary and starts the run. Whatever the run leaves to the event loop has the
    // wait in save to finish before the picture is taken.
    dialog.next();
    // The run ends on the Finished page.
    ok = save(&dialog, output + QStringLiteral("/packagemanager-finished.png")) && ok;
    // The Progress page as the run left it (showing it again would run
    // again): the page itself.
    dialog.progressPage()->resize(dialog.pageStack()->size());
    // grab() can draw a hidden widget, so the page need not become current. It was given the
    // stack's size because a page that is not on show may not have been laid out to it.
    ok = save(dialog.progressPage(), output + QStringLiteral("/packagemanager-progress.png")) && ok;
    dialog.hide();

    // The overwrite question's box with every button a package question
    // can carry, as PackageUiDialogs builds it.
    const int everyButton = PackageUi::Yes | PackageUi::YesToAll | PackageUi::Ok | PackageUi::Retry | PackageUi::No
                          | PackageUi::NoToAll | PackageUi::Ignore | PackageUi::IgnoreAll | PackageUi::Cancel;
    StudioMessageBox box(QStringLiteral("Install Package"), QStringLiteral("Install Package"),
                         QStringLiteral("<p>The file <i>/home/user/packages/kit/x.h</i> exists and is dated later "
                                        "than package file.</p><p>Do you want to overwrite this file?</p>"),
                         StudioMessageBox::Warning,
                         {PackageUiDialogs::boxAnswers(everyButton), PackageUiDialogs::boxAnswers(PackageUi::Yes)});
    // show() returns at once, whereas exec() would block until somebody pressed a button.
    box.show();
    ok = save(&box, output + QStringLiteral("/packagemanager-question.png")) && ok;
    box.hide();

    return ok ? 0 : 1;
}
