#pragma once

// Typing a line into a console as a user does, and what the console wrote
// from the prompt line on: the echoed input, the answer, the next prompt.

#include "console/consolewidget.h"

#include <QStringList>
#include <QTest>

namespace consoletest {

inline QStringList typeLine(ConsoleWidget *console, const QString &line)
{
    // The prompt line the input is typed on is the last one already.
    const int before = console->lineCount() - 1;
    QTest::keyClicks(console, line);
    QTest::keyClick(console, Qt::Key_Return);
    QStringList added;
    for (int i = before; i < console->lineCount(); ++i)
        added << console->lineText(i);
    return added;
}

} // namespace consoletest
