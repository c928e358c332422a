#pragma once

// The Project window's answer to the spotlight search: the files of the
// solution whose file name (the last component of the path, in any letter
// case) contains the text, as places of the channel "Projects". Folder and
// project names never match; nothing below a configuration is searched.

#include "support/bookmark.h"

#include <QList>

class ProjectElement;

// From `element` and its later siblings, depth first; paths resolved for
// `configuration`. A file found twice is two places of one URL.
QList<Bookmark> spotlightFiles(ProjectElement *element, const QString &text, const QString &configuration);
