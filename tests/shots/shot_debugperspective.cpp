// The product window as studio starts it on the converted sample, 1600 by
// 1000 pixels, debugging it as a user does with F5: the build question
// answered, gdb starts the emulated board of the template, downloads the
// program and stops at main; the Debug perspective then shows the
// Disassembly, the Locals, Registers 1, the Output window after the build
// and the Call Stack (debugperspective-stopped.png). Probes: every column of
// the Locals header is as wide as its title needs, the Output window's tool
// strip shows each of its boxes and buttons (the Tasks box among them)
// whole, and the Disassembly is shown. Exits 1 when the session did not
// stop at main or a probe failed.

#include "tests/shots/shotsheet.h"

#include "console/outputwindow.h"
#include "debugwindows/debugwindowset.h"
#include "debugwindows/disassemblycodeedit.h"
#include "debugwindows/disassemblywindow.h"
#include "debugwindows/variablewindow.h"
#include "editor/core/codeedit.h"
#include "framework/guibuilder/actions.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "tests/mainwindow/producttest.h"
#include "widgets/actions/commandaction.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/dialogs/studiodialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QThread>
#include <QTreeWidget>

#include <cstdio>
#include <functional>

namespace {

bool waitFor(const std::function<bool()> &condition, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.hasExpired(ms))
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    return true;
}

bool save(QWidget *widget, const QString &path)
{
    QApplication::processEvents();
    QThread::msleep(300);
    QApplication::processEvents();
    return widget->grab().save(path);
}

// Whether the widget lies whole in the visible part of `frame`.
bool shownWhole(const QWidget *widget, const QWidget *frame)
{
    if (!widget || !widget->isVisible())
        return false;
    const QRect shown(widget->mapTo(frame, QPoint(0, 0)), widget->size());
    return frame->rect().contains(shown);
}

// Every shown column of the header as wide as its title and sort indicator
// need; a text naming the first that is not, else empty.
QString narrowColumn(const QTreeWidget *list)
{
    const QHeaderView *header = list->header();
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column) || header->sectionSize(column) == 0)
            continue;
        if (header->sectionSize(column) < header->sectionSizeHint(column))
            return QStringLiteral("%1: %2 of %3 pixels")
                .arg(list->headerItem()->text(column))
                .arg(header->sectionSize(column))
                .arg(header->sectionSizeHint(column));
    }
    return QString();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    producttest::Product product;
    LumoraWindow *window = product.windowOrReport();
    if (!window)
        return 1;
    window->setGeometry(0, 0, 1600, 1000);
    window->show();
    QApplication::processEvents();

    // F5 asks whether to build the out-of-date program first: Yes.
    MessageBoxAnswerQueue::push({StudioDialog::Yes});
    if (auto *go = qobject_cast<CommandAction *>(commandTable->findCommand(QStringLiteral("Debug.Go"))))
        go->activate();
    const bool stopped = waitFor([&] { return window->state() == StudioWindow::DebugStopped; }, 180000);
    if (!stopped)
        std::fprintf(stderr, "probe failed: the session did not stop (state %d)\n", window->state());
    auto *views = qobject_cast<OutputWindow *>(LaterObjects::instance().object(QStringLiteral("OutputWindow")));
    if (views)
        window->showWindow(views, false);
    DebugWindowSet *set = DebugWindowSet::instance();
    auto *locals = set ? qobject_cast<VariableWindow *>(set->window(QStringLiteral("LocalsWindow"))) : nullptr;
    auto *disassembly = set ? qobject_cast<DisassemblyWindow *>(set->disassemblyWindow()) : nullptr;
    bool ok = save(window, output + QStringLiteral("/debugperspective-stopped.png"));

    if (!locals || !locals->isVisible()) {
        std::fprintf(stderr, "probe failed: the Locals window is not shown\n");
        ok = false;
    } else if (const QString narrow = narrowColumn(locals->findChild<QTreeWidget *>()); !narrow.isEmpty()) {
        std::fprintf(stderr, "probe failed: a Locals column is narrower than its title: %s\n", qPrintable(narrow));
        ok = false;
    }
    // The tool strip's boxes and buttons (the Tasks box among them).
    int controls = 0;
    for (const char *group : {"output-log-tools", "output-locate-tools", "output-page-tools"}) {
        QWidget *tools = views ? views->findChild<QWidget *>(QLatin1String(group)) : nullptr;
        for (QWidget *control : tools ? tools->findChildren<QWidget *>() : QList<QWidget *>()) {
            if (!qobject_cast<QComboBox *>(control) && !qobject_cast<QAbstractButton *>(control))
                continue;
            ++controls;
            if (!shownWhole(control, views)) {
                std::fprintf(stderr, "probe failed: the Output window's %s is not shown whole\n",
                             qPrintable(control->objectName().isEmpty() ? QString::fromLatin1(group)
                                                                        : control->objectName()));
                ok = false;
            }
        }
    }
    if (controls < 5) {
        std::fprintf(stderr, "probe failed: the Output window's tool strip has %d controls\n", controls);
        ok = false;
    }
    CodeEdit *code = disassembly ? disassembly->codeEdit() : nullptr;
    if (!code || !code->isVisible()) {
        std::fprintf(stderr, "probe failed: the Disassembly window is not shown\n");
        ok = false;
    }
    if (auto *stop = qobject_cast<CommandAction *>(commandTable->findCommand(QStringLiteral("Debug.Stop"))))
        stop->activate();
    waitFor([&] { return window->state() == StudioWindow::Idle; }, 20000);
    return ok && stopped ? 0 : 1;
}
