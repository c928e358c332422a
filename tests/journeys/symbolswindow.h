#pragma once

// The Symbols window of a debug session driven through X: a function's row
// found through the window's filter, and Go To Disassembly from its menu.

#include "tests/journeys/journey.h"

namespace journey {

// The command of the menu entry the IDE last highlighted, as its menu
// record says.
inline QString lastHoveredCommand(const QString &trace)
{
    QString command;
    for (const QString &line : QString::fromUtf8(readFile(trace)).split(u'\n')) {
        const QStringList fields = line.split(u'\t');
        if (fields.value(0) == QLatin1String("hover"))
            command = fields.value(2);
    }
    return command;
}

// The Symbols window shown (View > Tool Windows (L) > Symbols (Y), in the
// right column of the Debug layout) and filtered to `name`: a click in its
// list below its title, tool bar and header, Ctrl+F (its filter box), the
// name typed. The centre of the function icon of the one row left (the
// screen then in `shot`); a null point when none came within 20 s.
inline QPoint symbolsRowOf(Studio &studio, const QString &name, const QString &shot)
{
    const X &x = studio.x();
    // Which step found nothing: said, and the screen then kept.
    const auto none = [&](const char *why) {
        qInfo("Symbols window: %s", why);
        x.screenshot(screenshotPath(shot + QStringLiteral("-failed")));
        return QPoint();
    };
    const QImage before = x.stillScreen(20000);
    if (before.isNull())
        return none("the screen did not settle before the window was opened");
    if (!studio.menu(QStringLiteral("v"), {QStringLiteral("l")})
        || !waitFor([&] { return x.windows(studio.pid()).size() > 2; }, 5000))
        return none("no Tool Windows menu");
    x.key(QStringLiteral("y"));
    if (!studio.waitForNoPopup())
        return none("the menu stayed open");
    const QImage shown = x.stillScreen(20000);
    if (shown.isNull())
        return none("the screen did not settle after the window was opened");
    const QRect right(QPoint(screenWidth * 3 / 4, 0), QPoint(screenWidth - 1, screenHeight - 1));
    const QRect symbols = changedArea(before.copy(right), shown.copy(right)).translated(right.topLeft());
    if (symbols.width() <= 200 || symbols.height() <= 200)
        return none("no window in the right column");
    x.click(QPoint(symbols.left() + symbols.width() / 6, symbols.top() + 120));
    x.key(QStringLiteral("ctrl+f"));
    x.type(name);
    QPoint row;
    waitFor([&] {
        row = onlyFunctionRow(x.screenshot(), symbols);
        return !row.isNull();
    }, 20000);
    x.screenshot(screenshotPath(shot));
    if (row.isNull())
        qInfo("Symbols window: no one function row for '%s'", qPrintable(name));
    return row;
}

// Go To Disassembly from the context menu of a Symbols row (a right click
// on it, Up three times from the menu's top, checked in the menu trace,
// Return): whether it was chosen and the menu closed (the menu's screen in
// `shot`).
inline bool goToDisassemblyFrom(Studio &studio, const QPoint &row, const QString &trace, const QString &shot)
{
    const X &x = studio.x();
    x.click(row + QPoint(30, 0), 3);
    const bool open = studio.waitForPopup();
    x.screenshot(screenshotPath(shot));
    if (!open)
        return false;
    x.key({QStringLiteral("Up"), QStringLiteral("Up"), QStringLiteral("Up")});
    if (!waitFor([&] { return lastHoveredCommand(trace) == QLatin1String("DebugLocateDisassembly"); }, 5000))
        return false;
    x.key(QStringLiteral("Return"));
    return studio.waitForNoPopup();
}

} // namespace journey
