#pragma once

// The pictures of the source-control icon roles of a row's record.

#include "projectexplorer/core/sourcecontrolstatus.h"

#include <QPixmap>

// A null pixmap for Icon::None.
QPixmap sourceControlIconPixmap(SourceControlStatus::Icon icon);
