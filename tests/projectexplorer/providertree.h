#pragma once

// An installation tree for the provider tests: a temporary directory whose
// "bin" folder holds the test provider libraries and the given
// "scproviders.xml". The providers append their calls to a log file in the
// tree (see provider/testscprovider.cpp).

#include "projectexplorer/core/sourcecodecontrolsystem.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

class ProviderTree
{
public:
    // The provider libraries by their file names in the bin folder.
    static QStringList libraries()
    {
        return {QStringLiteral("libtestscprovider.so"), QStringLiteral("libtestscprovidernull.so"),
                QStringLiteral("libtestscprovidernoalloc.so")};
    }

    // Writes the list and copies the libraries; false when that failed.
    bool make(const QByteArray &providerList)
    {
        if (!m_dir.isValid() || !QDir(m_dir.path()).mkpath(QStringLiteral("bin")))
            return false;
        for (const QString &library : libraries())
            if (!QFile::copy(QStringLiteral(TESTSCPROVIDER_DIR "/") + library, binPath(library)))
                return false;
        qputenv("TESTSCPROVIDER_LOG", QFile::encodeName(logPath()));
        QFile list(binPath(QStringLiteral("scproviders.xml")));
        return list.open(QIODevice::WriteOnly) && list.write(providerList) == providerList.size();
    }

    // A list of one full provider, "Alpha".
    static QByteArray oneProvider() { return "<list><p name='Alpha' dll='libtestscprovider.so'/></list>"; }

    // Reads and loads the providers, lets the first one own every working
    // copy and connects it: the system becomes the process's one system
    // with a current provider. False when no provider became current.
    static bool connectFirst(SourceCodeControlSystem &system)
    {
        qputenv("TESTSCPROVIDER_OWNERS", ",1,");
        sourceCodeControlSystem = &system;
        system.readProviders();
        system.loadProviders();
        SourceControlConnectionInfo info;
        system.setCurrentProvider(system.findWorkingCopyProvider(QStringLiteral("/srv/wc"), info));
        return system.currentProvider() != nullptr;
    }

    QString installation() const { return m_dir.path(); }
    QString binPath(const QString &name) const { return m_dir.path() + QLatin1String("/bin/") + name; }
    QString logPath() const { return m_dir.path() + QLatin1String("/calls.log"); }

    // The providers' calls so far, one per line: "<serial> <call> <arguments>".
    QStringList calls() const
    {
        QFile log(logPath());
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir m_dir;
};
