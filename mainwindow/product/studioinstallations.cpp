/*
 * Finds the installed versions of the IDE by the names of their folders and keeps them as one
 * sorted list. The constructor turns the product code into names, scans each root for folders with
 * such a name, thins the list if only the latest are wanted, and last adds the running IDE if the
 * scan did not meet it. Insertion keeps the order by name and falling version, and the thinning
 * depends on that order. The launcher's install roots are held in one process-wide list.
 */
#include "mainwindow/product/studioinstallations.h"

#include "settings/environment/environmentsettings.h"
#include "settings/macros/version.h"
#include "support/inputfile.h"
#include "support/installation.h"
#include "support/productidentity.h"
#include "support/xmldocument.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace {

// The product family's names by product code.
struct ProductCodeRow
{
    int code;
    const char *name;
};
// A code may have several rows: code 8 yields two names, in the order of the table.
constexpr ProductCodeRow productCodeTable[] = {
    {8, "Tessary for ARM"},
    {8, "Tessary for Cortex-M"},
    {16, "Tessary for Host"},
};

Version versionOf(const InstallationRecord &record)
{
    return Version(record.major, record.minor, record.revision, record.extra, record.buildId);
}

// Product name ascending, then the newer version first.
bool sortsBefore(const Installation &a, const Installation &b)
{
    if (a.name != b.name)
        return a.name < b.name;
    // A positive comparison means a is newer, which puts newer versions in front.
    return compareVersions(versionOf(a), versionOf(b)) > 0;
}

// The first line of a small file, read through the input gate: a pipe, a
// device (a line /dev/zero never ends) or a file past a few kilobytes in
// an installation's place gives nothing.
QString firstLine(const QString &path)
{
    QByteArray bytes;
    // The reader returns an empty text on success; any other text means the bytes are not to be
    // used.
    if (!readRegularFile(path, bytes, 4096).isEmpty())
        return QString();
    // Trimming also removes a carriage return left before the line end.
    return QString::fromUtf8(bytes.left(bytes.indexOf('\n'))).trimmed();
}

QStringList &launcherRoots()
{
    // Made on first use, so it does not depend on the order in which static objects are
    // initialized.
    static QStringList roots;
    return roots;
}

} // namespace

void Installation::setVersion(const QString &text)
{
    parseVersion(text, &major, &minor, &revision, &extra, &buildId);
}

QString Installation::versionText(bool withRevision) const
{
    // A negative number marks a missing part: major 5 with minor -1 gives "5.0", while a missing
    // revision is left out altogether.
    QString text = QStringLiteral("%1.%2").arg(major).arg(minor < 0 ? 0 : minor);
    if (withRevision && revision >= 0)
        text += QStringLiteral(".%1").arg(revision);
    return text;
}

bool Installation::launch(const QStringList &arguments) const
{
    // The started program is detached and goes on running after this process ends.
    return QProcess::startDetached(path, arguments);
}

QStringList productNamesOfCode(int code)
{
    QStringList names;
    for (const ProductCodeRow &row : productCodeTable) {
        // The test for a name already taken keeps the result distinct even if a name has rows
        // under several codes and code 0 asks for all.
        if ((code == 0 || row.code == code) && !names.contains(QLatin1String(row.name)))
            names << QLatin1String(row.name);
    }
    return names;
}

QString joinProductNames(const QStringList &names)
{
    QString text;
    for (int i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += i == names.size() - 1 ? QStringLiteral(" or ") : QStringLiteral(", ");
        text += names.at(i);
    }
    return text;
}

StudioInstallations::StudioInstallations(int code, bool latestOnly, const QStringList &roots,
                                         const QString &executableName)
{
    const QStringList names = productNamesOfCode(code);
    bool foundThis = false;
    // The flag is carried through all the roots, so a match below any one of them is enough.
    for (const QString &root : roots)
        scan(root, names, executableName, foundThis);
    // Done before the IDE's own record is added, so that record is not thinned out and may stand
    // beside a newer version of the same product.
    if (latestOnly)
        keepLatestOnly();
    // The running IDE is offered only when its own product code, or every code, was asked for.
    if (!foundThis && (code == 0 || code == productCode())) {
        auto own = std::make_unique<Installation>(
            QString::fromUtf8(productFullName()),
            QStringLiteral("%1.%2.%3.%4")
                .arg(QString::fromUtf8(productVersionText()))
                .arg(productPatchVersion())
                .arg(QString::fromUtf8(productBuildNumberText()), QString::fromUtf8(productBuildIdText())),
            executablePath());
        insertSorted(std::move(own));
    }
}

void StudioInstallations::scan(const QString &root, const QStringList &names, const QString &executableName,
                               bool &foundThis)
{
    // The product name, a blank and the dotted version after the last blank.
    static const QRegularExpression pattern(QStringLiteral("^([\\w\\s-]*)\\s([\\d\\.]*)$"),
                                            QRegularExpression::InvertedGreedinessOption);
    // QDir takes an empty path as the current directory, which would then be scanned.
    if (root.isEmpty())
        return;
    for (const QFileInfo &directory : QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // A folder "Tessary for ARM 5.2" gives the product "Tessary for ARM" and the version
        // "5.2".
        const QRegularExpressionMatch match = pattern.match(directory.fileName());
        const QString product = match.captured(1);
        const QString versionText = match.captured(2);
        if (!match.hasMatch() || product.isEmpty() || versionText.isEmpty() || !names.contains(product))
            continue;
        const QString bin = directory.filePath() + QStringLiteral("/bin/");
        const QString executable = bin + executableName;
        if (!QFileInfo(executable).isFile())
            continue;
        auto installation = std::make_unique<Installation>(product, versionText, executable);
        const QString recorded = firstLine(bin + QStringLiteral("version.txt"));
        // A recorded version replaces the one from the folder's name; without one, the folder's
        // stays.
        if (!recorded.isEmpty())
            installation->setVersion(recorded);
        // Compares the folder's version text, not the recorded one, and compares it as text: "5.2"
        // and "5.20" are different here.
        if (product == QLatin1String(productFullName()) && versionText == QLatin1String(productVersionText()))
            foundThis = true;
        insertSorted(std::move(installation));
    }
}

void StudioInstallations::insertSorted(std::unique_ptr<Installation> installation)
{
    auto place = m_installations.begin();
    // Stops at the first entry that does not sort strictly before the new one, so an equal entry
    // goes in front of those already there.
    while (place != m_installations.end() && sortsBefore(**place, *installation))
        ++place;
    m_installations.insert(place, std::move(installation));
}

void StudioInstallations::keepLatestOnly()
{
    // Works only on the sorted list, where a product's entries are adjacent and the newest comes
    // first: A 5.2, A 5.1, B 1.0 becomes A 5.2, B 1.0.
    QString previous;
    for (auto it = m_installations.begin(); it != m_installations.end();) {
        if (it != m_installations.begin() && (*it)->name == previous) {
            // erase returns the entry after the removed one, so the iterator must not be advanced
            // as well.
            it = m_installations.erase(it);
            continue;
        }
        previous = (*it)->name;
        ++it;
    }
}

QStringList StudioInstallations::productNames() const
{
    QStringList names;
    for (const auto &installation : m_installations) {
        if (!names.contains(installation->name))
            names << installation->name;
    }
    names.sort();
    return names;
}

QStringList StudioInstallations::defaultRoots()
{
    const QString root = installDirectory().toString();
    // For an install directory "/opt/ide" this is "/opt", where versions installed side by side
    // are found.
    return {QFileInfo(root).absolutePath()};
}

bool StudioInstallations::isThisIde(const Installation &installation)
{
    const QString own = QFileInfo(executablePath()).canonicalFilePath();
    // The canonical path of a missing file is empty; without the first test, two missing files
    // would count as the same IDE.
    return !own.isEmpty() && QFileInfo(installation.path).canonicalFilePath() == own;
}

bool isLauncherEnabled()
{
    // The process-wide flag: on from its first use, and nothing turns it off.
    static const bool launcherFlag = true;
    return launcherFlag && environmentSettingOn(QStringLiteral("Environment/Launcher Enabled"));
}

void setLauncherInstallRoots(const QStringList &roots)
{
    launcherRoots() = roots;
}

QStringList launcherInstallRoots()
{
    return launcherRoots().isEmpty() ? StudioInstallations::defaultRoots() : launcherRoots();
}
