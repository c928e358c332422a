#include "mainwindow/studiowindow/studiofind.h"

#include "icons/images.h"
#include "mainwindow/studiowindow/dockplacement.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiowindow.h"

#include <QIcon>

StudioFindWindow::StudioFindWindow(QWidget *parent)
    : FindWindow(QStringLiteral("Find"), QIcon(*findInFilesPixmap()), "FindWindow", parent, "FindWindow")
{
}

void StudioFindWindow::search(const FindParameters &parameters, bool replace)
{
    FindWindow::search(parameters, replace);
}

void StudioFindWindow::clearFindText()
{
    setFindText(QString());
}

void StudioFindWindow::setScope(int context)
{
    setContext(context);
}

StudioFindFilesDialog::StudioFindFilesDialog(QWidget *parent) : FindFilesDialog(parent) {}

void StudioFindFilesDialog::setFindText(const QString &text)
{
    FindFilesDialog::setFindText(text);
}

int StudioFindFilesDialog::runFocused()
{
    // Modal before it is shown: exec() on a dialog that is already visible
    // would not enter it among the application's modal windows, so the
    // other windows would stay usable while it runs (and nothing looking
    // for the active modal window would find it).
    setWindowModality(Qt::ApplicationModal);
    show();
    focusFindText();
    return exec();
}

StudioFind::StudioFind(StudioWindow *window) : QObject(window)
{
    setObjectName(QStringLiteral("StudioFind"));
    m_findWindow = new StudioFindWindow(window);
    // Closed at its site until a search shows it.
    placeDockWindowClosed(m_findWindow, window->perspective(), QStringLiteral("FindWindow"));
    m_dialog = new StudioFindFilesDialog(window);
    m_dialog->setFindWindow(m_findWindow);
    LaterObjects::instance().registerObject(QStringLiteral("FindFilesDialog"), m_dialog);
}

StudioFind::~StudioFind() = default;
