/*
 * Runs a callback and ends two kinds of exception here; an exception of another type still reaches
 * the caller.
 */
#include "mainwindow/studiowindow/guardedcommand.h"

#include "support/hexception.h"
#include "target/studiocancelexception.h"

#include <QMessageBox>
#include <QWidget>

void runGuardedCommand(QWidget *parent, const std::function<void()> &command)
{
    try {
        command();
    } catch (const StudioCancelException &) {
        // The user stopped it; nothing to report.
    } catch (const HException &error) {
        // A null parent is allowed: the box then has an empty title.
        QMessageBox::critical(parent, parent ? parent->windowTitle() : QString(), QString::fromUtf8(error.what()));
    }
}
