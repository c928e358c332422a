#pragma once

#include "projectexplorer/core/runtimesettings.h"
#include "projectexplorer/core/sourcecontrolinterface.h"
#include "support/cancellation.h"
#include "support/dynamiclibrary.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class EnvironmentPropertyValue;
class MacroTable;
class SourceCodeControlSystemProcess;
class XMLElement;

// One provider listed in the installation's "bin/scproviders.xml".
struct SourceControlProvider
{
    QString name;
    QString dll;            // relative to the installation's bin folder; may hold $(macros)
    QString repositoryName; // kept, not used here
    QString browse;         // kept, not used here
    std::vector<EnvironmentPropertyValue *> properties; // its settings, in file order
    RuntimeSettings settings; // keeps them while no environment settings exist
    LibraryHandle library = nullptr;
    SourceCodeControlSystemInterface *interface = nullptr;
};

// How provider libraries are opened: the platform's loader by default; the
// fuzz build records the calls instead of loading anything.
class ProviderLibraryOpener
{
public:
    virtual ~ProviderLibraryOpener();
    virtual LibraryHandle open(const QString &path);
    virtual void *symbol(LibraryHandle library, const char *name);
    virtual void close(LibraryHandle library);
};

// The providers, the current one, and the command runner the providers run
// their tools through. One object per process (sourceCodeControlSystem);
// the main window makes it once the settings exist and reads and loads the
// providers before any solution opens.
//
// Commands run from an argument vector with a time limit of
// commandTimeLimit; the IDE's Stop token ends a command too. While a command
// waits, the calling thread's events run (user input excluded): a nested
// command keeps its own process, and lastProcess is that of the command
// that returned last. Every secret given to addSecret (the login's
// password) is removed from what the log and the failure boxes show; what
// the provider reads of its output is left as it is.
class SourceCodeControlSystem : public SourceCodeControlSystemProviderInterfaceHelpers
{
public:
    static constexpr int commandTimeLimit = 10000; // milliseconds
    static constexpr int terminationGrace = 500;   // from SIGTERM to SIGKILL

    // installation: the installation directory (its "bin" folder holds the
    // list and the libraries). macros expands the library names and
    // FileName settings; may be null.
    SourceCodeControlSystem(const QString &installation, const MacroTable *macros);
    ~SourceCodeControlSystem() override;
    SourceCodeControlSystem(const SourceCodeControlSystem &) = delete;
    SourceCodeControlSystem &operator=(const SourceCodeControlSystem &) = delete;

    // Replaces the library opener (owned); for the fuzz build.
    void setLibraryOpener(std::unique_ptr<ProviderLibraryOpener> opener);

    // ---- providers
    QString providerListPath() const;
    void readProviders();
    const std::vector<std::unique_ptr<SourceControlProvider>> &providers() const { return m_providers; }
    SourceControlProvider *findProvider(const QString &name) const;
    void loadProviders();
    void loadProvider(SourceControlProvider &provider);
    void unloadProvider(SourceControlProvider &provider);
    // The first provider with an interface that owns the directory; null
    // when none does.
    SourceControlProvider *findWorkingCopyProvider(const QString &directory, SourceControlConnectionInfo &info);
    SourceControlProvider *currentProvider() const { return m_currentProvider; }
    void setCurrentProvider(SourceControlProvider *provider);
    void settingChanged(const QString &key);
    QStringList extraCommands();
    bool runExtraCommand(const QString &name);
    // The current provider's last command line and output (Latin-1), with
    // the secrets removed; empty without a provider.
    QString lastCommand() const;
    QString lastOutput() const;

    // ---- the helpers the providers call
    int runCommand(const SourceControlTextList &arguments, const char *directory) override;
    const SourceControlTextList &outputLines() override;
    const SourceControlTextList &errorLines() override;
    void log(const char *text) override;

    const SourceCodeControlSystemProcess *lastProcess() const { return m_lastProcess.get(); }
    // Texts waiting for the "Version Control" log; taking empties the list.
    const QStringList &pendingLogLines() const { return m_pendingLogLines; }
    QStringList takePendingLogLines();

    // ---- secrets masked in shown texts (redactSecrets)
    void addSecret(const QString &secret);
    void removeSecret(const QString &secret);
    const QStringList &secrets() const { return m_secrets; }
    QString redact(QString text) const;

    // The token every wait polls; the IDE's Stop cancels it. A cancelled
    // token stays cancelled: its owner gives a fresh one for the next run.
    void setCancellation(const Cancellation &token) { m_stop = token; }
    Cancellation cancellation() const { return m_stop; }
    // A command's time limit: commandTimeLimit unless set (a test's short
    // limit ends its hanging command soon).
    int timeLimit() const { return m_timeLimit; }
    void setTimeLimit(int milliseconds) { m_timeLimit = milliseconds; }

private:
    std::unique_ptr<SourceControlProvider> readProvider(const XMLElement &element);
    QString settingText(const EnvironmentPropertyValue &value) const;
    void sendSetting(SourceControlProvider &provider, const EnvironmentPropertyValue &value);
    void queueCommandLine(const QStringList &arguments, const QString &directory);
    int waitForCommand(SourceCodeControlSystemProcess &process);

    QString m_installation;
    const MacroTable *m_macros;
    std::unique_ptr<ProviderLibraryOpener> m_opener;
    std::vector<std::unique_ptr<SourceControlProvider>> m_providers;
    SourceControlProvider *m_currentProvider = nullptr;
    std::unique_ptr<SourceCodeControlSystemProcess> m_lastProcess;
    QStringList m_pendingLogLines;
    QStringList m_secrets;
    Cancellation m_stop;
    int m_timeLimit = commandTimeLimit;
};

// The one system of the process, set by its owner (the main window).
extern SourceCodeControlSystem *sourceCodeControlSystem;
// The current provider's interface, or null.
extern SourceCodeControlSystemInterface *currentSourceControlInterface;

// The text with every occurrence of a secret replaced by redactionMask, in
// one scan from the left that tries the longest secret first: no part of a
// longer secret is left because a shorter one inside it went first, and the
// mask tells nothing of a secret's length. Empty secrets are passed over.
extern const QLatin1StringView redactionMask;
QString redactSecrets(const QString &text, QStringList secrets);
