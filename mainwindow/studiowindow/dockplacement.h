#pragma once

#include <QString>

class StudioDockWindow;
class StudioWindow;

// Makes a new dock window closed at its site: hidden, and a closed page of
// the docking area that its site names in `perspective` (left where it is
// when no area has that name), so that the docking areas stay hidden until
// a window is shown and the perspectives show it where its site marks it
// shown. With a name it is also registered among the later objects under
// that name, where commands and later libraries find it.
void placeDockWindowClosed(StudioDockWindow *window, const QString &perspective,
                           const QString &registeredName = QString());
// The same at the window's current perspective, registered under the dock
// window's name: closed until a command shows it.
void placeDockWindowClosed(StudioWindow *window, StudioDockWindow *dock);
