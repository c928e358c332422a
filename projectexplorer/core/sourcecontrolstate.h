#pragma once

// What a source-control state shows on a Project window row: the status
// text and the fill code of the status column. The icons are the record's
// roles (SourceControlStatus::pixmap and columnPixmap).

#include <QString>

// "Not Controllable", "Unknown at Present", "Not Controlled", or for a
// controlled file the first of "Modified", "Update Available", "Added",
// "Removed", "Clean" that its flags give. Locked and in-conflict change
// nothing here. An unknown state answers an empty text.
QString sourceControlStatusText(int state, int flags);

// The status column's StudioLinearGradient fill code: 1 (red) in conflict,
// else 2 (orange) modified, else 13 (gray) update available, else 0; every
// state but Controlled answers 0.
int sourceControlColumnFill(int state, int flags);
