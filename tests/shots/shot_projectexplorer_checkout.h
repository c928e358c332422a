#pragma once

// The real Subversion checkout the source-control pictures show, read
// through the test-only provider: the solution "Checkout" over it with the
// project "Firmware", and the Project window connected to it.

#include "projectexplorer/window/projectwindow.h"
#include "tests/projectexplorer/projecttreefixture.h"
#include "tests/projectexplorer/solutionguihost.h"
#include "tests/projectexplorer/svnworkingcopy.h"

#include <QHash>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace checkoutshot {

class CheckoutScene
{
public:
    // Makes the checkout and loads its provider; false (with the probe
    // message) when svn or svnadmin failed.
    bool make()
    {
        // Keeps the client's configuration out of the home directory.
        qputenv("HOME", m_directory.path().toLocal8Bit());
        const QString installation =
            m_copy.make(m_directory.path()) ? m_copy.install(QStringLiteral(SVNPROVIDER_PATH)) : QString();
        if (installation.isEmpty()) {
            std::fprintf(stderr, "probe failed: no Subversion working copy (svn and svnadmin)\n");
            return false;
        }
        m_sourceControl = std::make_unique<svntest::ActiveSourceControl>(installation);
        m_tree = std::make_unique<SolutionTree>(m_copy.wc + QLatin1String("/s.kwp"));
        m_tree->solution->setDisplayName(QStringLiteral("Checkout"));
        m_tree->set(m_tree->solution, QStringLiteral("Common"), QStringLiteral("source_code_control_directory"),
                    m_copy.wc);
        m_host = std::make_unique<projectwindowtest::SolutionGuiHost>(&m_tree->system);
        m_project = m_tree->add(m_tree->solution, QStringLiteral("project"), QStringLiteral("Firmware"));
        return true;
    }

    SolutionTree &tree() { return *m_tree; }
    ProjectElement *project() const { return m_project; }

    // A file row below the parent for each file of the checkout but the
    // solution file, by its path in the checkout.
    QHash<QString, ProjectElement *> addFiles(ProjectElement *parent)
    {
        QHash<QString, ProjectElement *> files;
        for (const QString &file : m_copy.files) {
            if (file == QLatin1String("s.kwp"))
                continue;
            ProjectElement *element = m_tree->add(parent, QStringLiteral("file"));
            element->setFileName(m_copy.wc + QLatin1Char('/') + file);
            files.insert(file, element);
        }
        return files;
    }

    // Builds the window's rows, connects it and waits for every status.
    void connect(ProjectWindow &window)
    {
        int counter = 0;
        window.buildTree(m_tree->solution, nullptr, nullptr, 0, counter);
        window.connectSourceControl();
        svntest::awaitStatuses(window);
    }

    // Disconnects the window; false (with the probe message) when it had
    // not connected or a failure box came up.
    bool disconnect(ProjectWindow &window)
    {
        const bool connected = window.state().sourceControlConnected && m_sourceControl->ui.boxes.isEmpty();
        if (!connected)
            std::fprintf(stderr, "probe failed: not connected to the working copy\n");
        window.disconnectSourceControl();
        return connected;
    }

private:
    QTemporaryDir m_directory;
    svntest::WorkingCopy m_copy;
    std::unique_ptr<svntest::ActiveSourceControl> m_sourceControl;
    std::unique_ptr<SolutionTree> m_tree;
    std::unique_ptr<projectwindowtest::SolutionGuiHost> m_host;
    ProjectElement *m_project = nullptr;
};

} // namespace checkoutshot
