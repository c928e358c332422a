/*
 * Turns a failed provider call into a message for the user. `detail` copies the provider's last
 * command and output under the lock and passes both through `withoutPasswords`; `show` then hands
 * the finished text to the user interface and takes no lock itself. The two steps are apart so
 * that a caller can collect the detail at once and open the box later.
 */
#include "projectexplorer/sourcecontrol/sourcecontrolfailurebox.h"

#include "projectexplorer/core/sourcecodecontrolsystem.h"
#include "projectexplorer/core/sourcecontrol.h"
#include "projectexplorer/core/sourcecontrolui.h"
#include "projectexplorer/window/projectwindow.h"

#include <QMutexLocker>

namespace {

constexpr int okButton = 1;
constexpr int cancelButton = 0x302;

QString copiedText(const char *text)
{
    return text ? QString::fromLatin1(text) : QString();
}

} // namespace

namespace sourcecontrolfailure {

QString withoutPasswords(QString text)
{
    // Every secret in one scan (longest first), so that none is cut apart.
    QStringList secrets;
    if (sourceCodeControlSystem)
        secrets = sourceCodeControlSystem->secrets();
    // The Project window's login is added separately, and either source may be absent.
    if (const ProjectWindow *window = ProjectWindow::instance())
        secrets.append(window->state().sourceControlLogin.password());
    return redactSecrets(text, secrets);
}

QString detail()
{
    QString command;
    QString output;
    {
        // The provider's texts are its own until its next call: copied at once.
        QMutexLocker locker(&SourceControl::instance().mutex());
        // Without a provider both texts stay empty, and the result still has its two headings.
        if (SourceCodeControlSystemInterface *provider = currentSourceControlInterface) {
            command = copiedText(provider->lastCommand());
            output = copiedText(provider->lastOutput());
        }
    }
    return QLatin1String("Command:\n\n") + withoutPasswords(command) + QLatin1String("\n\nReturned:\n\n")
           + withoutPasswords(output);
}

int show(const QString &text, const QString &detail)
{
    return SourceControl::instance().ui()->critical(
        QString(), text, detail, {{QStringLiteral("OK"), okButton}, {QStringLiteral("Cancel"), cancelButton}},
        cancelButton, cancelButton);
}

} // namespace sourcecontrolfailure
