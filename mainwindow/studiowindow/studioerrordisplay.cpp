/*
 * Sends error texts to the main window's status bar or to a message box, and refreshes what
 * depends on the installed packages after they change. The StudioWindow slots at the end look up
 * the StudioErrorDisplay child at each call and do nothing while there is none, so they may be
 * called before it is made. The status bar, help contents, project system and setting reactions
 * are fetched afresh each time, and one that is null is skipped.
 */
#include "mainwindow/studiowindow/studioerrordisplay.h"

#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/offeredslot.h"
#include "mainwindow/studiowindow/studioscriptsystem.h"
#include "mainwindow/studiowindow/studiosettingreactions.h"
#include "mainwindow/studiowindow/studiosettingservices.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "project/projectsystem.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "widgets/controls/studiostatusbar.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QMetaObject>

namespace {

// The address the help browser shows, as the window's link handling offers
// it ("currentURL()"); empty until that exists.
QString browserAddress(StudioWindow *window)
{
    QObject *offering = objectOffering(window, "currentURL()");
    QString address;
    if (offering)
        QMetaObject::invokeMethod(offering, "currentURL", Qt::DirectConnection, Q_RETURN_ARG(QString, address));
    return address;
}

} // namespace

StudioErrorDisplay::StudioErrorDisplay(StudioWindow *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("StudioErrorDisplay"));
}

StudioErrorDisplay *StudioErrorDisplay::of(const QObject *window)
{
    // Only direct children count, so a display that belongs to a window nested in this one is not
    // taken for its own.
    return window ? window->findChild<StudioErrorDisplay *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void StudioErrorDisplay::displayError(const QString &text, bool modal)
{
    StudioStatusBar *bar = m_window->studioStatusBar();
    const EnvironmentPropertyValue *mode =
        environmentSetting(QStringLiteral("Environment/Error Display Mode"));
    // isVisibleTo() asks whether the bar would show if the window did, so a hidden window still
    // gets the text in its bar. A missing setting leads to the box, as mode 0 does.
    if (bar && bar->isVisibleTo(m_window) && !modal && mode && mode->intValue() != 0) {
        QString shown = text;
        bar->error(shown.replace(QLatin1String("<p>"), QLatin1String(" ")));
        return;
    }
    StudioMessageBox::message(StudioMessageBox::Critical, m_window, QString(), QStringLiteral("Error reported"), text,
                              int(StudioDialog::Ok));
}

void StudioErrorDisplay::showError(const QString &text)
{
    if (StudioStatusBar *bar = m_window->studioStatusBar())
        bar->error(text);
}

void StudioErrorDisplay::onInstalledPackagesChanged()
{
    // Another page stays as it is, so a package change does not take the reader away from it.
    if (browserAddress(m_window).startsWith(QLatin1String("dynamic://packages")))
        m_window->focusURL(QStringLiteral("dynamic://packages"));
    if (auto *contents =
            dynamic_cast<StudioHelpContents *>(LaterObjects::instance().object(QStringLiteral("HelpContentsWindow"))))
        contents->populatePackages();
    if (ProjectSystem *system = m_window->projectSystem())
        system->invalidatePackageLibraryGroups();
    if (StudioSettingReactions *reactions = StudioSettingReactions::of(m_window))
        reactions->updateClangdCompilationCommands();
}

// --- The window's slots.

void StudioWindow::displayError(const QString &text, bool modal)
{
    if (StudioErrorDisplay *display = StudioErrorDisplay::of(this))
        display->displayError(text, modal);
}

void StudioWindow::showError(const QString &text)
{
    if (StudioErrorDisplay *display = StudioErrorDisplay::of(this))
        display->showError(text);
}

void StudioWindow::onInstalledPackagesChanged()
{
    if (StudioErrorDisplay *display = StudioErrorDisplay::of(this))
        display->onInstalledPackagesChanged();
}

bool StudioWindow::runScriptText(const QString &text)
{
    StudioScriptRunner *runner = scriptRunner();
    if (!runner)
        return false;
    // The runner's outcome is not passed on: true says that a runner took the text, not that the
    // script worked.
    runner->evaluateText(text, 1, QString(), QString(), QString());
    return true;
}
