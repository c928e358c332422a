// The launcher check: which installation a solution file needs, and
// whether it opens here or in another installation.

#include "mainwindow/product/studiochooserdialog.h"
#include "mainwindow/product/studioinstallations.h"

#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/xmldocument.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QFileInfo>
#include <QWidget>

namespace {

// The product code of the first solution file that names one ("target").
int solutionProductCode(const QStringList &paths)
{
    for (const QString &path : paths) {
        const QString suffix = QFileInfo(path).suffix();
        if (suffix.compare(QLatin1String("kwp"), Qt::CaseInsensitive) != 0
            && suffix.compare(QLatin1String("qxProject"), Qt::CaseInsensitive) != 0)
            continue;
        XMLDocument document;
        if (!document.loadFile(path) || !document.rootElement())
            continue;
        const char *target = nullptr;
        if (!document.rootElement()->findAttribute("target", target) || !target)
            continue;
        bool ok = false;
        const int code = QString::fromUtf8(target).toInt(&ok, 10);
        if (ok && code != 0)
            return code;
    }
    return 0;
}

// Later than 2.1: the installation knows "-disable-launcher".
bool knowsDisableLauncher(const Installation &installation)
{
    if (installation.major != 2)
        return installation.major > 2;
    if (installation.minor != 1)
        return installation.minor > 1;
    return installation.revision >= 0;
}

QWidget *launcherParent()
{
    return mainWindow;
}

} // namespace

int checkSolutionFiles(const QStringList &paths)
{
    const int code = solutionProductCode(paths);
    const bool latestOnly = environmentSettingOn(QStringLiteral("Environment/Launcher Use Latest Installations Only"));
    const StudioInstallations found(code, latestOnly, launcherInstallRoots());
    const auto &installations = found.installations();
    if (code != 0 && installations.empty()) {
        const QString names = joinProductNames(productNamesOfCode(code));
        if (!names.isEmpty()) {
            EnvironmentPropertyValue *confirm =
                environmentSetting(QStringLiteral("Environment/Launcher/Confirm Check Solution Target"));
            const int answer = StudioMessageBox::message(
                StudioMessageBox::Warning, launcherParent(), QStringLiteral("Launcher"),
                QStringLiteral("Can not find installation"),
                QStringLiteral("The solution being opened requires ") + names
                    + QStringLiteral(".\n\nDo you want to open the project anyway?"),
                int(StudioDialog::Yes) | int(StudioDialog::DefaultButton) | int(StudioMessageBox::SkipWhenFalse),
                int(StudioDialog::No) | int(StudioDialog::EscapeButton), 0, confirm);
            return answer == StudioDialog::Yes ? 0 : 1;
        }
    }
    if (installations.empty())
        return 0;
    Installation *chosen = installations.front().get();
    if (installations.size() > 1) {
        StudioChooserDialog chooser(installations, code, launcherParent());
        if (chooser.exec() != 1 || !chooser.selected())
            return 255;
        chosen = chooser.selected();
    }
    // Recognised by its executable: the running IDE's own record carries
    // a revision, which a version test would never match.
    if (StudioInstallations::isThisIde(*chosen))
        return 0;
    QStringList arguments = paths;
    if (knowsDisableLauncher(*chosen))
        arguments << QStringLiteral("-disable-launcher");
    // A launch that fails leaves the file to this IDE rather than to nobody.
    return chosen->launch(arguments) ? 1 : 0;
}

int checkSolutionFile(const QString &path)
{
    return checkSolutionFiles({path});
}
