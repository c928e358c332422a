#pragma once

// The one object through which the IDE knows its packages: the main window
// and the package records reach it through a process-wide reference, null
// while none exists (headless tools, most tests).

#include <QObject>
#include <QString>

class MacroTable;
struct PackageSystemPackageInfo;

class PackageSystem : public QObject
{
    Q_OBJECT

public:
    // Becomes the process-wide package system and gives the table to the
    // package code's macro expansion.
    PackageSystem(QObject *parent, MacroTable &macros);
    ~PackageSystem() override;

    // The one package system, or none.
    static PackageSystem *instance();

    MacroTable &macros() const { return m_macros; }

Q_SIGNALS:
    void packageListChanged();
    void packageInstalled(PackageSystemPackageInfo *package);
    void packageRemoved(PackageSystemPackageInfo *package);
    // A documented file or page of a package: its link, title and section.
    void documentedFileInstalled(PackageSystemPackageInfo *package, const QString &link, const QString &title,
                                 const QString &section);
    void progress(int total, int done);

private:
    MacroTable &m_macros;
};
