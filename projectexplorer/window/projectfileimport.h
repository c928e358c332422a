#pragma once

// Making files local: the file a file-valued property names, or the file of
// a file element, is copied into the element's directory and the solution
// re-pointed to the copy. The copy goes through a temporary beside the
// destination, every write and the close checked; a failed copy is
// reported, leaves no partial file and re-points nothing.

#include <QString>

class ProjectElement;
class PropertyClass;
class QWidget;

namespace projectfileimport {

// "$(ProjectDir)/<name>" set for the element and configuration once the
// property's file is copied (or the existing local file accepted); false
// when nothing changed.
bool importFileForProperty(QWidget *parent, ProjectElement *element, const PropertyClass *property,
                           const QString &configuration);

// The element's file copied into its base directory (or written there by an
// editor holding unsaved changes, when the user wants that) and the
// element's "file_name" made the bare file name; false when nothing changed.
bool importFileElement(QWidget *parent, ProjectElement *element, const QString &configuration);

} // namespace projectfileimport
