#pragma once

#include "projectexplorer/core/sourcecontrolstatus.h"

class QPixmap;

// The picture of a source-control record's icon role, from the Project
// window's images; null for Icon::None.
const QPixmap *sourceControlIconPixmap(SourceControlStatus::Icon role);
