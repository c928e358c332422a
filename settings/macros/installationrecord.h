#pragma once

#include <QString>

// One installed version of the IDE as the list of installations keeps it:
// its name, its version split into numbers (as parseVersion splits it:
// absent parts are -1, an absent extra part a null text) and its path.
struct InstallationRecord
{
    InstallationRecord(const QString &name, const QString &version, const QString &path);

    QString name;
    int major = -1;
    int minor = -1;
    int revision = -1;
    QString extra;   // the fourth part, kept as text
    int buildId = -1; // the fifth part
    QString path;
};
