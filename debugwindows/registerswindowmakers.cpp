// The Registers windows' makers, registered with the window set under their
// window names.

#include "debugwindows/debugwindowset.h"
#include "debugwindows/registerswindow.h"
#include "debugwindows/registerswindowicons.h"

// Registers1Window to Registers4Window all get the same maker. It captures nothing, so the loop
// counter shapes only the registered name; the window learns its own from windowName, passed both
// as window name and as object name.
void registerRegistersWindowMakers()
{
    for (int i = 1; i <= 4; ++i)
        DebugWindowSet::registerDockWindow<RegistersWindow>(QStringLiteral("Registers%1Window").arg(i),
                                      [](QWidget *parent, const QString &title, const char *windowName) -> QWidget * {
                                          return new RegistersWindow(title, registersWindowIcon("cpuRegisters"),
                                                                     windowName, parent, windowName);
                                      });
}
