#pragma once

// A host for the docking tests that answers the main window's state,
// perspective and debug queries as the test sets them and records what the
// docking areas and window commands ask of the main window. The window
// requests still act on the widget as the stand-in does.

#include "support/gui/guihost.h"

#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace frameworktest {

class RecordingHost : public WindowOnlyGuiHost
{
public:
    explicit RecordingHost(QWidget *window = nullptr) : WindowOnlyGuiHost(window) {}

    int mainWindowState() const override { return state; }
    bool isTargetConnected() const override { return targetConnected; }
    int debugStripKind() const override { return debugKind; }
    QString currentPerspective() const override { return perspective; }
    QStringList perspectiveNames() const override { return perspectives; }
    void updateGUI(QWidget *widget) override { record(QStringLiteral("updateGUI"), widget); }

    void showWindow(QWidget *window, bool focus) override
    {
        record(focus ? QStringLiteral("showWindow+focus") : QStringLiteral("showWindow"), window);
        GuiHost::showWindow(window, focus);
    }
    void hideWindow(QWidget *window) override
    {
        record(QStringLiteral("hideWindow"), window);
        GuiHost::hideWindow(window);
    }
    void toggleWindow(QWidget *window) override
    {
        record(QStringLiteral("toggleWindow"), window);
        GuiHost::toggleWindow(window);
    }
    void focusWindow(QWidget *window) override
    {
        record(QStringLiteral("focusWindow"), window);
        // The stand-in's own steps, without recording a second request.
        GuiHost::showWindow(window, true);
    }
    void openFile(const QString &path) override { calls.append(QStringLiteral("openFile ") + path); }
    void openSolution(const QString &path, bool load) override
    {
        calls.append(QStringLiteral("openSolution %1 %2").arg(path).arg(load ? 1 : 0));
        if (load)
            solution = path;
    }
    QString solutionFile() const override { return solution; }
    void showStatusText(const QString &text) override { calls.append(QStringLiteral("showStatusText ") + text); }
    void focusURL(const QString &url) override { calls.append(QStringLiteral("focusURL ") + url); }
    QList<QWidget *> documentOrder() const override { return documents; }
    QWidget *openTextFile(const QString &path, int state, const QString &codec, const QPixmap &pixmap,
                          QWidget *group) override
    {
        calls.append(QStringLiteral("openTextFile %1 %2 [%3] %4 %5")
                         .arg(path)
                         .arg(state)
                         .arg(codec)
                         .arg(pixmap.isNull() ? QStringLiteral("no-pixmap") : QStringLiteral("pixmap"))
                         .arg(group ? QStringLiteral("group") : QStringLiteral("no-group")));
        return nullptr;
    }

    int state = 0;
    bool targetConnected = false;
    int debugKind = 1;
    QString perspective = QStringLiteral("Standard");
    QStringList perspectives{QStringLiteral("Standard"), QStringLiteral("Debug")};
    // The document windows, most recently focused first.
    QList<QWidget *> documents;
    // The loaded solution's file (openSolution loads one).
    QString solution;
    // "request object-name" per call, in order.
    QStringList calls;

private:
    void record(const QString &request, QWidget *widget)
    {
        calls.append(request + QLatin1Char(' ') + (widget ? widget->objectName() : QString()));
    }
};

} // namespace frameworktest
