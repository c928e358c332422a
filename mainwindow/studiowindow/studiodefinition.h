#pragma once

#include <QString>

// The IDE's GUI definition: the installation's "bin/studio.xml" (the
// repository keeps it as mainwindow/app/studio.xml; the build copies it into
// the build tree's bin folder, beside the studio program).
QString studioDefinitionPath();
