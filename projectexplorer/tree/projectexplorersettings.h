#pragma once

// The Project window's settings ("Environment/Project Explorer/<name>")
// read null-tolerantly: without settings, or for a key no setting has,
// off, 0 and the empty list.

#include <QString>
#include <QStringList>

class EnvironmentPropertyValue;

namespace ProjectExplorerSettings {

QString key(const char *name);
EnvironmentPropertyValue *value(const QString &key);
bool flag(const char *name);
int number(const char *name);
QStringList list(const char *name);

} // namespace ProjectExplorerSettings
