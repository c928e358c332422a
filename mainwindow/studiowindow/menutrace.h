#pragma once

// A record of what the menus show, for programs that drive the IDE from
// outside (the journeys): with TESSARY_MENU_TRACE naming a file, every
// menu that opens, every entry it highlights (by mouse or keyboard) and
// every entry triggered adds a line to it, flushed at once:
//   show\t<menu title>
//   painted\t<menu title>   (the menu's first paint since it showed is done)
//   hide\t<menu title>
//   row\t<menu title>\t<command name>\t<x> <y> <width> <height>\t<1 when enabled>\t<submenu title>\t<status tip>\t<reason>
//       (one per row of the menu just shown, in screen coordinates; the
//       submenu title is empty for a command; the reason is why a disabled
//       command is off, as setCommandAvailable gave it, empty when none was)
//   hover\t<menu title>\t<command name>\t<text>\t<1 when it opens a submenu>
//   trigger\t<command name>
//   settled\t<command name>   (the event loop made ten passes since)
//   status\t<text>   (a main window's status bar shows the text; empty: none)
//   statussettled\t<text>   (the event loop made ten passes since that status)
// Without the variable nothing is installed.

class QObject;

// Installs the record on the application when the variable is set.
void installMenuTrace(QObject *application);
