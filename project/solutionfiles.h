#pragma once

#include <QList>
#include <QStringList>

#include <memory>
#include <vector>

class ProjectElement;
class SolutionLoadCommandHandler;
class XMLNode;

// What the project system keeps while solution files are read and projects
// are added: the absolute paths of the files being read (the chain that
// catches a solution linking itself), the handler asked before load
// commands run, the templated projects and dynamic folders met on the way
// (their users take them), the "import" placeholders taken out of the tree,
// and the open batches of project additions.
class SolutionFiles
{
public:
    QStringList &loadChain() { return m_loadChain; }
    const QStringList &loadChain() const { return m_loadChain; }
    SolutionLoadCommandHandler *loadCommandHandler() const { return m_loadCommandHandler; }
    void setLoadCommandHandler(SolutionLoadCommandHandler *handler) { m_loadCommandHandler = handler; }
    QList<ProjectElement *> &templatedProjects() { return m_templatedProjects; }
    QList<ProjectElement *> &dynamicFolders() { return m_dynamicFolders; }
    // Placeholders are kept until the read that replaced them ends.
    std::vector<std::unique_ptr<XMLNode>> &discardedElements() { return m_discardedElements; }
    // The lists point into the tree: they go with it.
    void forgetTree()
    {
        m_loadChain.clear();
        m_templatedProjects.clear();
        m_dynamicFolders.clear();
    }

    // Project additions: while a batch is open, an added project only
    // notes that the indexes are due; the last batch to end answers whether
    // they are.
    void beginAdditions() { ++m_additions; }
    bool endAdditions()
    {
        if (--m_additions > 0 || !m_refreshAfterAdditions)
            return false;
        m_refreshAfterAdditions = false;
        return true;
    }
    // Whether the indexes are to be made now for a project just added.
    bool projectAdded()
    {
        if (m_additions > 0) {
            m_refreshAfterAdditions = true;
            return false;
        }
        return true;
    }

private:
    QStringList m_loadChain;
    SolutionLoadCommandHandler *m_loadCommandHandler = nullptr; // not owned; null approves every command
    QList<ProjectElement *> m_templatedProjects;
    QList<ProjectElement *> m_dynamicFolders;
    std::vector<std::unique_ptr<XMLNode>> m_discardedElements;
    int m_additions = 0;
    bool m_refreshAfterAdditions = false;
};
