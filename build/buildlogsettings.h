#pragma once

// The settings the build log reads, each looked up when it is needed (a
// change shows at the next repaint or step).
namespace buildlogsettings {

// "Environment/Build/Display Progress Bar"; on without settings.
bool showsProgressBar();
// "Environment/Build/Display ETA"; on without settings.
bool showsEstimate();
// The list view's reading of "Text Editor/Diagnostic Cycle Mode": its choice
// index 0 ("Cycle Through Diagnostics By Severity") steps by severity, any
// other index in list order.
bool listCyclesBySeverity();

} // namespace buildlogsettings
