#pragma once

// What a configuration element or name is, answered without a project
// system (configurations.cpp).

#include <QChar>

class ProjectElement;
class QString;

// True for the solution itself; else only for a configuration element
// without (public) or with (private) a "hidden" attribute, whatever its value.
bool isPublicConfiguration(const ProjectElement *element);
bool isPrivateConfiguration(const ProjectElement *element);
// The first character that a configuration name may not hold, or a null
// character when the name is fine. ";" is among them: the inherited and
// batch-build lists join names with it.
QChar forbiddenConfigurationCharacter(const QString &name);
