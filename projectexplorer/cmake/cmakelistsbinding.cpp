/*
 * Keeps a CMakeLists file's generated section in memory and writes changes to it back to disk.
 * load() takes the file name, the section markers and the target's tree item from the solution
 * root. A change then runs in a fixed order: prepareChange() refreshes the section from disk, the
 * caller edits the lists in section(), and write() replaces the file and remembers the bytes
 * written. sourceEntry() and entryPath() convert between file paths and the entries kept in the
 * section's source list.
 */
#include "projectexplorer/cmake/cmakelistsbinding.h"

#include "project/projectelement.h"
#include "projectexplorer/tree/projectitem.h"
#include "projectexplorer/tree/projectlistview.h"
#include "projectexplorer/window/projectexplorerhost.h"
#include "projectexplorer/window/projectwindow.h"
#include "support/atomicfile.h"
#include "support/inputfile.h"
#include "support/path.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

const CMakeListsCommand cmakeListsCommands[5] = {
    {"Open CMakeLists.txt in Editor", "editCMakeLists"},
    {"Add New File To CMakeLists.txt", "addNewFileToCMakeLists"},
    {"Add Existing File To CMakeLists.txt", "addExistingFileToCMakeLists"},
    {"Edit Compile Options In CMakeLists.txt", "editCMakeListsOptions"},
    {"Remove File From CMakeLists.txt", "removeFileFromCMakeLists"},
};

CMakeListsBinding::CMakeListsBinding(ProjectWindow *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("CMakeListsBinding"));
}

// The binding is found by its type among the window's direct children and made on the first call,
// so callers share one object that lives as long as the window. A null window gives null.
CMakeListsBinding *CMakeListsBinding::of(ProjectWindow *window)
{
    if (!window)
        return nullptr;
    if (auto *binding = window->findChild<CMakeListsBinding *>(QString(), Qt::FindDirectChildrenOnly))
        return binding;
    return new CMakeListsBinding(window);
}

void CMakeListsBinding::load(ProjectElement *root)
{
    // File name and section are reset before the early return, so a null root or one without the
    // attribute leaves nothing of the previously loaded solution behind.
    m_bound = root && root->hasAttribute(QStringLiteral("cmakelists_file_name"));
    m_fileName.clear();
    m_section = CMakeListsSection();
    if (!m_bound)
        return;
    m_fileName = root->attribute(QStringLiteral("cmakelists_file_name"));
    m_section = CMakeListsSection(root->attribute(QStringLiteral("cmakelists_start_section")),
                                  root->attribute(QStringLiteral("cmakelists_end_section")));
    // The attribute holds the item's place in the tree as names split at ';': "apps;demo" is
    // searched as "apps", then "demo". The item found gets the CMakeLists file as its path, which
    // is what the window's open command uses.
    const QStringList names =
        root->attribute(QStringLiteral("cmakelists_project")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    auto *first = dynamic_cast<ProjectItem *>(m_window->listView()->topLevelItem(0));
    if (ProjectItem *target = names.isEmpty() ? nullptr : findItemByNames(first, names, 0))
        target->setPath(m_fileName);
    m_window->state().cmakeListsFiles = QStringList{m_fileName};
    m_section.readFile(m_fileName);
}

void CMakeListsBinding::refuse(const QString &text) const
{
    StudioMessageBox::message(StudioMessageBox::Warning, m_window, QStringLiteral("CMakeLists.txt"),
                              QStringLiteral("CMakeLists.txt not changed"), text, StudioDialog::Ok);
}

bool CMakeListsBinding::prepareChange()
{
    if (!m_bound)
        return false;
    // Through the input gate: never a pipe or a device.
    QByteArray bytes;
    // An empty answer means the file was read. Unchanged bytes keep the parsed section, while a
    // section that is not writable is parsed again even then, since its state may come from an
    // earlier failed read.
    if (readRegularFile(m_fileName, bytes).isEmpty()) {
        if (bytes != m_section.lastBytes() || !m_section.isWritable())
            m_section.read(bytes);
    } else {
        m_section.readFile(m_fileName);
    }
    if (m_section.isWritable())
        return true;
    refuse(m_section.refusal(m_fileName));
    return false;
}

bool CMakeListsBinding::write()
{
    if (!m_section.isWritable()) {
        refuse(m_section.refusal(m_fileName));
        return false;
    }
    const QByteArray bytes = m_section.text();
    // Empty text is the section's sign that a generated line contains the end marker. Stopping
    // here keeps the file from being replaced by nothing.
    if (bytes.isEmpty()) {
        refuse(QStringLiteral("The generated lines would hold the end marker \"%1\"; %2 is left as it is.")
                   .arg(m_section.endMarker(), m_fileName));
        return false;
    }
    QString error;
    if (!writeFileAtomically(m_fileName, bytes, &error)) {
        StudioMessageBox::message(StudioMessageBox::Critical, m_window, QStringLiteral("CMakeLists.txt"),
                                  QStringLiteral("Cannot write CMakeLists.txt"),
                                  QStringLiteral("The file %1 could not be written: %2").arg(m_fileName, error),
                                  StudioDialog::Ok);
        return false;
    }
    // Remembering the written bytes lets the next prepareChange() see its own output as unchanged.
    // The editors are reloaded before the CMake command starts.
    m_section.setLastBytes(bytes);
    projectExplorerHost()->reloadEditor(m_fileName);
    projectExplorerHost()->activateCommand(QStringLiteral("RunCMakeDialog"));
    return true;
}

QString CMakeListsBinding::sourceEntry(const QString &path) const
{
    const QString directory = QFileInfo(m_fileName).absolutePath();
    QString entry = relativeOrAbsolutePath(directory, path);
    static const QString special = QStringLiteral(" \t\n\"#();\\$");
    bool quote = false;
    for (QChar c : entry)
        quote = quote || special.contains(c);
    if (!quote)
        return entry;
    // Backslashes are doubled first; done later, this would also double the ones added for quotes,
    // '$' and ';'. A file "a;b.c" ends up as "a\;b.c" inside quotes.
    entry.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    entry.replace(QLatin1Char('$'), QStringLiteral("\\$"));
    // Quoted, a ';' still splits the list target_sources makes of its
    // arguments; escaped, it stays part of the name.
    entry.replace(QLatin1Char(';'), QStringLiteral("\\;"));
    return QLatin1Char('"') + entry + QLatin1Char('"');
}

QString CMakeListsBinding::entryPath(const QString &entry) const
{
    QString path = entry;
    // Undoes sourceEntry(): the outer quotes go, and a backslash yields the character after it, so
    // "a\;b.c" in quotes becomes a;b.c. A backslash at the very end stays. Unquoted entries are
    // taken literally.
    if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"'))) {
        path = path.mid(1, path.size() - 2);
        QString plain;
        for (qsizetype i = 0; i < path.size(); ++i) {
            if (path.at(i) == QLatin1Char('\\') && i + 1 < path.size())
                ++i;
            plain += path.at(i);
        }
        path = plain;
    }
    // With the CMakeLists file in /work/app, the entry ../lib/x.c becomes /work/lib/x.c.
    if (QFileInfo(path).isRelative())
        path = QFileInfo(m_fileName).absolutePath() + QLatin1Char('/') + path;
    return QDir::cleanPath(path);
}
