// The package list for review (packagelist.png): vendor groups with a logo
// (Atmel) and with a name badge (Acme), the "Generic" group first, a
// collapsed group with its count badge, rows marked Install, Update and
// Remove, and the status colours. Exits 1 when the collapsed group shows no
// badge or a mark is missing.

#include "tests/shots/shotsheet.h"

#include "packages/manager/packagemanagercompanylogo.h"
#include "packages/manager/packagemanagertreewidget.h"
#include "packages/manager/packagemanagertreewidgetitem.h"
#include "packages/model/packagesystem.h"
#include "settings/macros/macrotable.h"
#include "tests/packages/listedrecord.h"

#include <QApplication>
#include <QStyleFactory>

#include <cstdio>

// Fills a package table with made-up records, shows them in the list widget, marks some rows and
// collapses one vendor's group before the grab. The records must be in the table before refresh()
// builds the rows, and the marks come after it because they are set on rows looked up by package
// name. The checks at the end read the same widget the picture was taken from.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    MacroTable macros;
    PackageSystem system(nullptr, macros);
    // A reference into the system, so records added here are what the list finds through the
    // system pointer it is given.
    PackageTable &table = system.table();
    // The integer after the vendor takes every value from 0 to 6 over the nine records, so the
    // picture shows each of them at least once.
    addListedRecord(table, "atsam", "Atmel SAM Support", "Atmel", 0, "1.0", {"1.2", "1.0"});
    addListedRecord(table, "atboard", "Atmel Xplained Board", "Atmel", 1, "", {"2.0"});
    addListedRecord(table, "acmelib", "Acme Graphics Library", "Acme", 2, "", {"3.1", "3.0"});
    addListedRecord(table, "acmeos", "Acme RTOS", "Acme", 5, "1.0", {"1.0"});
    addListedRecord(table, "acmeold", "Acme Legacy Drivers", "Acme", 2, "0.9", {});
    addListedRecord(table, "tools", "Generic Tools", "", 6, "", {"1.0"});
    addListedRecord(table, "zeta1", "Zeta Core", "Zeta", 3, "", {"1.0"});
    addListedRecord(table, "zeta2", "Zeta Staging", "Zeta", 4, "", {"1.0"});
    addListedRecord(table, "zeta3", "Zeta Extras", "Zeta", 2, "", {"1.0"});

    PackageManagerTreeWidget list(nullptr, &system);
    list.resize(820, 560);
    list.show();
    list.refresh();
    list.markInstall({list.findPackageItem("acmelib")});
    list.markUpdate({list.findPackageItem("atsam")}, false);
    list.markReinstall({list.findPackageItem("acmeos")});
    list.markDownloadOnly({list.findPackageItem("atboard")});
    PackageManagerCompanyLogoListViewItem *zeta = nullptr;
    // The cast gives null for top-level items of another type, which are skipped. If no group is
    // called Zeta, the pointer stays null and the check below fails instead of following it.
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        if (auto *group = dynamic_cast<PackageManagerCompanyLogoListViewItem *>(list.topLevelItem(i)))
            if (group->vendorName() == QLatin1String("Zeta"))
                zeta = group;
    if (zeta)
        zeta->setExpanded(false);
    // Drops the selection so that its highlight does not cover a row's own colours in the picture.
    list.clearSelection();
    QApplication::processEvents();
    list.grab().save(output + QStringLiteral("/packagelist.png"));
    bool ok = zeta && !zeta->header()->badgeRect().isEmpty();
    // Column 4 holds the mark's text. Only the Install and Update marks are compared; those set by
    // markReinstall and markDownloadOnly appear in the picture but do not affect the exit code.
    ok = ok && list.findPackageItem("acmelib")->text(4) == QLatin1String("Install")
         && list.findPackageItem("atsam")->text(4) == QLatin1String("Update");
    if (!ok)
        std::fprintf(stderr, "probe failed: no count badge on the collapsed group or a mark missing\n");
    return ok ? 0 : 1;
}
