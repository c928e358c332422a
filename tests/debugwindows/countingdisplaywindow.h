#pragma once

// A display window for the tests: it counts its fills, records every
// status text it is asked to show, and offers its own context-menu entries
// and text lines as the test sets them.

#include "debugwindows/displaywindow.h"
#include "support/hexception.h"

#include <QMenu>
#include <QStringList>

class CountingDisplayWindow : public DisplayWindow
{
public:
    explicit CountingDisplayWindow(bool followInvalidate = true, const QString &title = QStringLiteral("Locals"),
                                   const char *windowName = "LocalsWindow", QWidget *parent = nullptr)
        : DisplayWindow(title, QIcon(), windowName, parent, windowName, {}, followInvalidate)
    {
    }

    int updates = 0;
    QStringList statusTexts;
    bool saveable = false;
    QStringList lines;
    QStringList ownEntries;
    // A fill that throws, as a failed debugger read would.
    bool failingFill = false;

    using DisplayWindow::setEmptyText;

    QString dockSite(const QString &) const override { return QStringLiteral("DockRightMiddle"); }
    void updateDisplay() override
    {
        ++updates;
        showDebugStatus();
        if (failingFill)
            throw HException("target memory unreadable");
    }
    bool canSaveToFile() override { return saveable; }
    QStringList textLines() override { return lines; }
    void addContextMenuItems(QMenu *menu) override
    {
        for (const QString &entry : std::as_const(ownEntries))
            menu->addAction(entry);
    }
    void showStatusText(const QString &text) override { statusTexts << text; }
};
