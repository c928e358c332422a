#pragma once

// The layout rules of the page windows, apart from any widget or engine: the
// geometry a page dialog takes from its style once its page is laid out, and
// the dock site a page dock window names for a perspective.

#include "support/gui/stylemap.h"

#include <QRect>
#include <QSize>
#include <QString>

// What the dialog's geometry is computed from.
struct WebDialogMetrics
{
    int averageCharWidth = 0; // of the dialog's font
    int fontHeight = 0;
    QRect available;          // the available area of the dialog's screen
    QRect screens;            // the union of every screen's geometry
    QSize contents;           // the size of the page's contents
    QRect stored;             // the remembered geometry; null when none
};

// The geometry a dialog takes from its style.
struct WebDialogGeometry
{
    QRect rect;               // where the dialog goes and its size
    bool resizable = true;
    int minimumWidth = -1;    // -1: not set
    int maximumWidth = -1;
    int minimumHeight = -1;
    int maximumHeight = -1;
    double opacity = -1;      // below 0: not given
    bool debugEnabled = false;
    bool remembers = false;   // "resize: saved" or "position: saved"
    bool usedStored = false;  // the stored rectangle was taken
};

// Width and height kinds of the length names.
enum class WebLengthKind { Exact, Minimum, Maximum };

// A length of the style as a width (`horizontal`) or a height: em by the
// font, percent of the available area, auto from the contents; a text that
// is no whole number, and a negative length, read 0 (not given).
int webStyleLength(const StyleValue &value, bool horizontal, const WebDialogMetrics &metrics);

// The dialog's geometry from its style. The corners are placed in the
// available area (its left and top added), "top", "bottom", "left" and
// "right" centred along that edge of it, the centre in its middle; a
// stored rectangle that meets some screen is used when the style asks to
// remember the size or the position.
WebDialogGeometry webDialogGeometry(const StyleMap &style, const WebDialogMetrics &metrics);

// The dock site of a page dock window for `perspective`: the style's
// "<perspective>-dock-site" or "dock-site" mapped to the docking's site
// name, marked "*" (visible) or "^" (in front) by the matching
// "-dock-visibility"; a null text without a site name. Unknown values are
// logged as errors (when errors are logged) and give no site or no mark.
QString webDockSite(const StyleMap &style, const QString &perspective);
