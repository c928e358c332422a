#pragma once

// A record of what the menus show, for programs that drive the IDE from
// outside (the journeys): with TESSARY_MENU_TRACE naming a file, every
// menu that opens, every entry it highlights (by mouse or keyboard) and
// every entry triggered adds a line to it, flushed at once:
//   show\t<menu title>
//   hover\t<menu title>\t<command name>\t<text>\t<1 when it opens a submenu>
//   trigger\t<command name>
//   settled\t<command name>   (the event loop made ten passes since)
// Without the variable nothing is installed.

class QObject;

// Installs the record on the application when the variable is set.
void installMenuTrace(QObject *application);
