/*
 * Carries out the window's maintenance commands: the options dialogs, a file comparison, and
 * resets of settings or user data. Commands that end the session ask the user first, then close
 * the solution, and stop if either is declined; the resets change stored data only after both.
 * They finish in quitApplication, which records a wanted restart in a flag that
 * studioRestartRequested reads. The options command relies on StudioSettingReactions to collect
 * what changed while its dialog was open.
 */
#include "mainwindow/studiowindow/studiomaintenance.h"

#include "editor/companions/diffdocument.h"
#include "framework/guibuilder/actions.h"
#include "framework/options/environmentoptionsdialog.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiosettingreactions.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "settings/macros/studiomacros.h"
#include "support/filesystem.h"
#include "support/productidentity.h"
#include "support/settings.h"
#include "widgets/controls/studiostatusbar.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>

namespace {

// Used both to search the changed settings and to fetch the value, so it must match the setting's
// registered name exactly.
const QString packageDestinationKey = QStringLiteral("Environment/Package/Destination Directory");

QString productName()
{
    return QString::fromLatin1(ideProductName());
}

// The name and version part below the root: "/" + product name + "/v" + major.
QString versionedSuffix()
{
    // For the name "X" and major version 3 this gives "/X/v3", two levels below the root.
    // userDataRemovalRefusal accepts no other place.
    return QLatin1Char('/') + QString::fromLatin1(productFullName()) + QStringLiteral("/v")
           + QString::number(productMajorVersion());
}

} // namespace

StudioMaintenance::StudioMaintenance(StudioWindow *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("StudioMaintenance"));
}

StudioMaintenance *StudioMaintenance::of(const QObject *window)
{
    // Only direct children count, so a maintenance object belonging to a nested window is not
    // returned.
    return window ? window->findChild<StudioMaintenance *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool studioRestartRequested(const StudioWindow *window)
{
    const StudioMaintenance *maintenance = StudioMaintenance::of(window);
    return maintenance && maintenance->restartRequested();
}

QString StudioMaintenance::versionedUserDataDirectory() const
{
    // A directory set on this object takes precedence over the general one.
    return m_userDataDirectory.isEmpty() ? userDataDirectory() : m_userDataDirectory;
}

QString StudioMaintenance::userDataRemovalRefusal(const QString &directory, const QString &root)
{
    const QString refusal =
        QStringLiteral("The user data directory \"%1\" was not removed: it is not the directory \"%2\" that "
                       "holds this version's user data.");
    // Both sides are made absolute and cleaned before the comparison, so a trailing slash or a
    // ".." makes no difference: with root "/data", "/data/X/v3/" and "/data/X/tmp/../v3" both
    // match "/data/X/v3". Cleaning works on the text alone and does not resolve links, which is
    // why they are tested separately below.
    const QString cleanRoot = QDir::cleanPath(QDir(root).absolutePath());
    const QString expected = cleanRoot + versionedSuffix();
    // An empty root is refused explicitly, because QDir would take it for the current directory.
    if (root.isEmpty() || QDir::cleanPath(QDir(directory).absolutePath()) != expected)
        return refusal.arg(directory, expected);
    // Neither the versioned directory nor the product's directory above it
    // may lead elsewhere.
    const QFileInfo versioned(expected);
    const QFileInfo product(versioned.absolutePath());
    if (versioned.isSymLink() || product.isSymLink())
        return refusal.arg(directory, expected);
    // An empty text means that the directory may be removed.
    return QString();
}

std::unique_ptr<QDialog> StudioMaintenance::newOptionsDialog()
{
    // A factory set on this object takes precedence over the window's. Either way the caller owns
    // the dialog.
    if (m_optionsDialogFactory)
        return m_optionsDialogFactory(m_window);
    // The window's factory: a product window shows its own dialog.
    return std::unique_ptr<QDialog>(m_window->newEnvironmentOptionsDialog());
}

void StudioMaintenance::viewEditorProperties()
{
    std::unique_ptr<QDialog> dialog = newOptionsDialog();
    dialog->setWindowIcon(QIcon());
    // A factory may supply another kind of dialog, which is then shown without choosing a page.
    if (auto *options = qobject_cast<EnvironmentOptionsDialog *>(dialog.get()))
        options->showPage(QStringLiteral("Text Editor"));
    dialog->exec();
}

void StudioMaintenance::toolOptionsClicked()
{
    StudioSettingReactions *reactions = StudioSettingReactions::of(m_window);
    if (reactions) {
        // Cleared before the dialog opens; otherwise changes left from an earlier visit would be
        // acted on again and could ask for a restart.
        reactions->setRestartRequired(false);
        reactions->clearChangedSettings();
    }
    {
        // The inner scope destroys the dialog before the collected changes are read below.
        std::unique_ptr<QDialog> dialog = newOptionsDialog();
        dialog->setWindowIcon(QIcon());
        if (auto *options = qobject_cast<EnvironmentOptionsDialog *>(dialog.get()))
            options->showPage(QString());
        dialog->exec();
    }
    if (!reactions)
        return;
    // A new package destination is passed on at once, before the restart question, so it also
    // applies when no restart is needed or the user declines one.
    if (reactions->changedSettings().contains(packageDestinationKey)) {
        QObject *packages = LaterObjects::instance().object(QStringLiteral("PackageSystem"));
        const EnvironmentPropertyValue *value =
            environmentSetting(packageDestinationKey);
        // The package system is known here only as a QObject and is called by method name. Testing
        // the signature first avoids Qt's runtime warning when it has no such method, so both
        // spellings must stay in step with the slot.
        if (packages && value
            && packages->metaObject()->indexOfMethod("setDestinationDirectory(QString)") >= 0)
            QMetaObject::invokeMethod(packages, "setDestinationDirectory", Q_ARG(QString, value->propertyValue()));
    }
    if (!reactions->restartRequired())
        return;
    if (!confirm(QStringLiteral("Restart Required"),
                 QStringLiteral("<p>") + productName()
                     + QStringLiteral(" needs to be restarted in order for the setting changes to take effect."
                                      "</p><p>Do you want to restart now?</p>")))
        return;
    if (!m_window->tryCloseSolution(QStringLiteral("Restarting")))
        return;
    // Saved before quitting, so that the restarted program reads the new values, and after the
    // solution has closed, so that settings changed by the closing are included.
    if (environmentSettings)
        environmentSettings->saveSettings();
    quitApplication(true);
}

void StudioMaintenance::toolDiffClicked()
{
    auto *document = new DiffDocument(m_window);
    if (commandTable) {
        if (QAction *command = commandTable->findCommand(QStringLiteral("NewFileComparison")))
            document->setWindowIcon(command->icon());
    }
    document->setWindowTitle(QStringLiteral("File Comparison"));
    m_window->addEditor(document, nullptr);
    if (StudioStatusBar *bar = m_window->studioStatusBar()) {
        // With the bar as context object, the connection ends when either the document or the bar
        // is destroyed.
        connect(document, &DiffDocument::message, bar, [bar](const QString &text) { bar->showMessage(text); });
        connect(document, &DiffDocument::note, bar, &StudioStatusBar::note);
    }
}

void StudioMaintenance::restoreDefaultEnvironmentSettingsClicked()
{
    const QString heading = QStringLiteral("Restoring Default Environment Options");
    if (!confirm(heading, QStringLiteral("<p>All environment options will be reset to their default value.</p>"
                                         "<p>This operation cannot be undone, are you certain you want to "
                                         "continue?</p>")))
        return;
    // The solution closes before anything is reset, so a user who cancels here keeps all options.
    if (!m_window->tryCloseSolution(heading))
        return;
    // Each store's file survives as its backup; nothing is written again, so
    // the next start finds the defaults.
    if (environmentSettings)
        environmentSettings->restoreDefaults();
    tell(QStringLiteral("Restarting ") + productName(), productName() + QStringLiteral(" will now restart"));
    quitApplication(true);
}

void StudioMaintenance::restoreDefaultWindowSettingsClicked()
{
    const QString heading = QStringLiteral("Restoring Default Window Settings");
    if (!confirm(heading, QStringLiteral("<p>All window settings will be reset to their default value.</p>"
                                         "<p>This operation cannot be undone, are you certain you want to "
                                         "continue?</p>")))
        return;
    if (!m_window->tryCloseSolution(heading))
        return;
    if (environmentSettings) {
        // Only settings matching these patterns are removed; the other environment options stay.
        // Unlike the full reset above, the remaining settings are then saved explicitly.
        for (const char *pattern : {"Environment/Main Window/*", "Environment/HUD *", "Environment/*/Perspectives/*"})
            environmentSettings->removeSettings(QLatin1String(pattern));
        environmentSettings->saveSettings();
    }
    tell(QStringLiteral("Restarting ") + productName(), productName() + QStringLiteral(" will now restart"));
    quitApplication(true);
}

void StudioMaintenance::removeAllUserDataClicked()
{
    const QString heading = QStringLiteral("Removing All User Data");
    const QString text =
        QStringLiteral("<p>All user data will be removed, this includes:  <ul>    <li>Support package files.</li>"
                       "    <li>Environment options.</li>    <li>Downloaded files.</li>  </ul></p>"
                       "<p>Please note that the data being removed is shared by all ")
        + QString::number(productMajorVersion()) + QStringLiteral(".x releases of ") + productName()
        + QStringLiteral(".</p><p>This operation cannot be undone, are you certain you want to continue?</p>");
    if (!confirm(heading, text))
        return;
    const QString directory = versionedUserDataDirectory();
    // Checked before the solution is closed, so a refusal leaves the user's work open and no data
    // touched.
    const QString refusal = userDataRemovalRefusal(directory, rootUserDirectory());
    if (!refusal.isEmpty()) {
        tell(heading, refusal);
        return;
    }
    if (!m_window->tryCloseSolution(heading))
        return;
    // Runs once the solution is closed. The program then shuts down without a restart.
    removeUserData(directory);
    tell(QStringLiteral("Shutting down ") + productName(), productName() + QStringLiteral(" will now shut down"));
    quitApplication(false);
}

// Empties the directory (links removed, never followed), removes it, then
// each parent left empty up to, not including, the root user data
// directory, which holds the settings shared by every version.
void StudioMaintenance::removeUserData(const QString &directory)
{
    // The versioned store would write its entries back into the directory
    // when it goes, at shutdown: it forgets its file first.
    if (Settings *store = environmentSettings ? environmentSettings->settingsStore(1) : nullptr) {
        // A store whose file lies in another directory keeps it, since its saving cannot bring the
        // removed directory back.
        if (QDir::cleanPath(store->file().dirPath(true)) == QDir::cleanPath(directory))
            store->setFile(Path());
    }
    removeDirectoryContents(directory);
    const QString root = QDir::cleanPath(QDir(rootUserDirectory()).absolutePath());
    QString current = QDir::cleanPath(QDir(directory).absolutePath());
    // With root "/data" and directory "/data/X/v3", the loop removes "/data/X/v3", then "/data/X",
    // and ends at "/data", which does not start with "/data/". The added slash also keeps a
    // sibling such as "/database" from counting as below the root.
    while (current.startsWith(root + QLatin1Char('/')) && current != root) {
        // A directory that stays makes its parents non-empty, so the climb ends at the first
        // failure.
        if (!removeDirectory(current))
            break;
        current = QFileInfo(current).absolutePath();
    }
}

void StudioMaintenance::showWarning(const QString &text)
{
    if (StudioStatusBar *bar = m_window->studioStatusBar())
        bar->warning(text);
}

void StudioMaintenance::showNote(const QString &text)
{
    if (StudioStatusBar *bar = m_window->studioStatusBar())
        bar->showMessage(text);
}

bool StudioMaintenance::confirm(const QString &heading, const QString &text)
{
    // No is both the default and the escape button, so pressing Enter or Escape declines.
    const int answer = StudioMessageBox::message(
        StudioMessageBox::Warning, m_window, QString(), heading, text, StudioDialog::Yes,
        StudioDialog::No | StudioDialog::DefaultButton | StudioDialog::EscapeButton);
    // Button values can carry flags such as DefaultButton, so the answer is masked down to its
    // code before the comparison.
    return (answer & StudioDialog::CodeMask) == StudioDialog::Yes;
}

void StudioMaintenance::tell(const QString &heading, const QString &text)
{
    StudioMessageBox::message(StudioMessageBox::Warning, m_window, QString(), heading, text,
                              StudioDialog::Ok | StudioDialog::DefaultButton | StudioDialog::EscapeButton);
}

void StudioMaintenance::quitApplication(bool restart)
{
    // Set before the signal and the quit, so that receivers of quitRequested already see it. A
    // call with false leaves an earlier request standing.
    if (restart)
        m_restartRequested = true;
    Q_EMIT quitRequested(restart);
    // This asks the event loop to end and returns, so callers make it their last step.
    QCoreApplication::quit();
}
