#pragma once

// The window's help browser: made on first use, closed at its dock site
// until a page is shown, its pane registered as the later object "HelpView". Links
// clicked in the pane reach the window's links with the origin of the page
// they were clicked in; the header's highlighted parts reach the status
// bar, the page's context menu is the window's browser menu.

class HelpPane;
class StudioLinks;
class StudioWindow;

HelpPane *createHelpBrowser(StudioWindow *window, StudioLinks *links);
