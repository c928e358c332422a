// The product window on the converted sample with hostile files where they
// travel with a project or arrive as installed packages: a session file
// nested 100,000 levels deep beside the solution, and an installed package
// description as deep. The solution opens at once all the same, the window
// answers its menus, and the Output window names each file it could not
// read, with the line.

#include "tests/deepxml.h"
#include "tests/guitest.h"
#include "tests/mainwindow/producttest.h"

#include "mainwindow/studiowindow/studiobuildlogs.h"
#include "project/buildlogmodel.h"
#include "project/projectsystem.h"
#include "settings/macros/macrotable.h"
#include "support/domreader.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

namespace {

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestHostileFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deepSessionAndPackage()
    {
        QString session;
        QString description;
        producttest::Product product(
            [&session](const QTemporaryDir &work) {
                const QString solution = producttest::convertSample(work);
                if (solution.isEmpty())
                    return solution;
                // Where the window looks for the solution's session.
                session = solution.chopped(4) + QStringLiteral(".kws");
                const bool written = writeBytes(
                    session, deepXml("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                          "<!DOCTYPE Lumora_Session_File>\n<session>\n",
                                          "</session>\n", 100000));
                return written ? solution : QString();
            },
            [&description](ProductStartup &startup) {
                // The default packages directory of the settings.
                description = startup.macroTable()->expandMacros(QStringLiteral("$(StudioUserDir)/packages"))
                              + QStringLiteral("/packages/deep_package.xml");
                writeBytes(description,
                           deepXml("<package name=\"Deep\" version=\"1.0\">\n", "</package>\n", 100000));
            });
        QVERIFY2(product.started, qPrintable(product.error));
        LumoraWindow *window = product.window();
        QVERIFY(window->projectSystem() && !window->projectSystem()->projectNames().isEmpty());
        // Qt's parser alone spent more than a minute on such a session.
        QVERIFY2(product.openMilliseconds < 2000, qPrintable(QStringLiteral("%1 ms").arg(product.openMilliseconds)));

        // The window answers: its first menu opens at once. (The menu bar
        // sits in the window's menu widget with the navigation strip.)
        const auto *bar = window->findChild<QMenuBar *>();
        QVERIFY(bar && !bar->actions().isEmpty());
        QMenu *menu = bar->actions().front()->menu();
        QVERIFY(menu);
        menu->popup(window->mapToGlobal(QPoint(10, 10)));
        QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), 2000);
        QVERIFY(!menu->actions().isEmpty());
        menu->close();

        // The Output window's build log names both files and the line of
        // the first element too deep.
        const BuildLogModel *log = registeredBuildLogModel();
        QVERIFY(log);
        const QString text = log->copyAllText();
        // session on line 3, the first e (level 2) on line 4: level 257 on
        // line 259.
        // Each named relative to the folder the user knows it by.
        QVERIFY2(text.contains(QStringLiteral("Cannot restore the previous session: %1: %2 line: 259 column: ")
                                   .arg(QFileInfo(session).fileName(), xmlNestingMessage())),
                 qPrintable(text));
        // package on line 1, the first e (level 2) on line 2: level 257 on
        // line 257.
        QVERIFY2(text.contains(QStringLiteral("Installed package description not read: %1: %2 line: 257 column: ")
                                   .arg(QStringLiteral("packages/deep_package.xml"), xmlNestingMessage())),
                 qPrintable(text));
    }
};

TESSARY_GUI_TEST_MAIN(TestHostileFiles)
#include "tst_hostilefiles.moc"
