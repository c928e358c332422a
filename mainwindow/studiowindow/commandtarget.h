#pragma once

class Edit;
class StudioWindow;
class WindowGroup;

// Where the document commands (Close, Print Preview, Copy Full Path, Add to
// Favorites, ...) act: the window group that holds the keyboard focus.
// While nothing of the window has the focus (at start before a click, or
// while the menu bar holds it) that is the main editor area, whose page the
// save commands name then too. Null when the focus is in a pane of no group
// (a tool window).
WindowGroup *commandWindowGroup(const StudioWindow &window);
// That group's page when it is a document; null otherwise.
Edit *commandEditor(const StudioWindow &window);
