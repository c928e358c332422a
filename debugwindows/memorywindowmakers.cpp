// The Memory and frame-buffer windows' makers, registered with the window
// set under their window names.

#include "debugwindows/debugwindowset.h"
#include "debugwindows/framebufferwindow.h"
#include "debugwindows/memorywindow.h"
#include "debugwindows/memorywindowcommon.h"

#include <QIcon>

namespace {

} // namespace

void registerMemoryWindowMakers()
{
    for (int i = 1; i <= 4; ++i)
        DebugWindowSet::registerDockWindow<MemoryWindow>(QStringLiteral("Memory%1Window").arg(i),
                                      [](QWidget *parent, const QString &title, const char *windowName) -> QWidget * {
                                          return new MemoryWindow(title, debugWindowIcon("ViewBase16"), windowName, parent,
                                                                  windowName);
                                      });
    for (int i = 1; i <= 2; ++i)
        DebugWindowSet::registerDockWindow<FrameBufferWindow>(QStringLiteral("FrameBuffer%1Window").arg(i),
                                      [](QWidget *parent, const QString &title, const char *windowName) -> QWidget * {
                                          return new FrameBufferWindow(title, debugWindowIcon("FrameBuffer"), windowName,
                                                                       parent, windowName);
                                      });
}
