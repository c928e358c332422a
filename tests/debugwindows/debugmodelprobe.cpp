// A program that links only the debug windows' headless library, for the
// check that the library loads no GUI module. It prints the window names
// and the status texts it is asked for.

#include "debugwindows/model/debugstatus.h"
#include "debugwindows/model/debugwindownames.h"

#include <QTextStream>

int main()
{
    QTextStream out(stdout);
    for (const DebugWindowName &name : debugWindowNames())
        out << name.windowName << '\n';
    out << DebugStatus::forState(true, DebugStatus::Stopped, QStringLiteral("No locals")) << '\n';
    return 0;
}
