#pragma once

// The shared fixed-pitch font (support/gui/studiofonts.h) of the binary
// editor, the list rows and dumps that ask for one: set when the window is
// made from "Environment/Application Monospace Font" (its change takes
// effect at the next start). No font named, or one that is not fixed-pitch
// here (its family missing, the font system substituting another), gives
// the default fixed-pitch font, so that columns laid out by the width of a
// space never overlap.
void applyDisplayFontSetting();
