#pragma once

// The state of a page of a docking area. The values are stored: perspectives
// keep 0 to 2 ("Hide", "Show", "Active") per dock window.
enum PageState : int {
    PageHidden = 0,          // closed: no button, not among the open pages
    PageShown = 1,           // open with a button, not raised
    PageActive = 2,          // open and raised
    PageActiveWithFocus = 3, // raised and given the keyboard focus
};
