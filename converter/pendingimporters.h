#pragma once

#include <QString>

class ProjectElement;
class ProjectSystem;

// The uVision and Eclipse importers are not part of this build yet. Until
// they are, their commands reach these, which end the conversion with an
// error (HException "<command>: importer not available in this build").
ProjectElement *importUvisionWorkspacePending(ProjectSystem *projectSystem, const QString &path);
ProjectElement *importEclipseWorkspacePending(ProjectSystem *projectSystem, const QString &path);
