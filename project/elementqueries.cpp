/*
 * Answers questions about elements of the solution tree and makes small edits to them. The class
 * holds no data: what it reads and changes lives in the elements, which callers pass as raw
 * pointers. Methods that look at the element themselves accept null and answer with null, zero,
 * false or an empty value, or do nothing. Most lookups share one pre-order walk, findInTree(), and
 * differ only in the test they hand it. Path questions run in two steps, first resolving the
 * element's paths for a configuration and then reading the result from the element, so even a
 * question can change what the element stores.
 */
#include "project/elementqueries.h"

#include "project/elementindex.h"
#include "project/projectelement.h"

#include <QFileInfo>

namespace {

// The attribute text of a true Boolean property.
const QString hiddenYesText = QStringLiteral("Yes");

// Pre-order from the element itself; the first element the test accepts.
template<typename Test>
ProjectElement *findInTree(ProjectElement *element, const Test &test)
{
    // Covers a null start for the searches built on this, so they need no check of their own and
    // their tests never receive null.
    if (!element)
        return nullptr;
    if (test(element))
        return element;
    // The walk stops at the first match, so a test with side effects touches only the elements
    // visited up to there.
    for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement()) {
        if (ProjectElement *found = findInTree(child, test))
            return found;
    }
    return nullptr;
}

// Needs a non-null element, which fileElements() ensures. Children are visited before the element
// is appended, so a file element with files below it comes after them in the list.
void collectFiles(ProjectElement *element, QList<ProjectElement *> &files)
{
    for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement())
        collectFiles(child, files);
    if (element->kind() == ProjectElement::File)
        files.append(element);
}

} // namespace

QString ElementQueries::elementDirectory(ProjectElement *element)
{
    return element ? element->directory() : QString();
}

bool ElementQueries::isModified(const ProjectElement *element, bool withNestedSolutions) const
{
    if (!element)
        return false;
    if (element->isModified())
        return true;
    for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement()) {
        // Only children are skipped this way, with their whole subtree. A solution passed in as
        // the starting element is still examined, whatever the flag says.
        if (!withNestedSolutions && child->kind() == ProjectElement::Solution)
            continue;
        if (isModified(child, withNestedSolutions))
            return true;
    }
    return false;
}

bool ElementQueries::isEditable(const ProjectElement *element) const
{
    if (!element || !element->canModify())
        return false;
    // The walk starts at the element itself, so a solution is its own nearest solution. The first
    // one met decides: for a file in a locked solution nested in a writable one the answer is
    // false, and a locked outer solution does not matter to a writable inner one.
    for (const ProjectElement *up = element; up; up = up->parentElement()) {
        if (up->kind() == ProjectElement::Solution)
            return up->canModify();
    }
    return false;
}

ProjectElement *ElementQueries::parentElement(const ProjectElement *element) const
{
    return element ? element->parentElement() : nullptr;
}

// Looks at the direct parent only: a file placed directly in a project gets null even when that
// project lies in a folder.
ProjectElement *ElementQueries::parentFolder(const ProjectElement *element) const
{
    ProjectElement *parent = parentElement(element);
    return parent && parent->kind() == ProjectElement::Folder ? parent : nullptr;
}

// The file itself, or the files below in document order, depth first.
QList<ProjectElement *> ElementQueries::fileElements(ProjectElement *element) const
{
    QList<ProjectElement *> files;
    if (element)
        collectFiles(element, files);
    return files;
}

// The comparison is exact and ignores the kind, so a folder and a file of the same name compete
// and the one earlier in pre-order wins.
ProjectElement *ElementQueries::findElementByName(ProjectElement *element, const QString &name) const
{
    return findInTree(element, [&](ProjectElement *e) { return e->displayName() == name; });
}

ProjectElement *ElementQueries::findFileByName(ProjectElement *element, const QString &fileName) const
{
    return findInTree(element, [&](ProjectElement *e) {
        // The attribute is required first, so a file element without it never matches, not even
        // when an empty name is searched for.
        return e->kind() == ProjectElement::File && e->hasAttribute(QStringLiteral("file_name"))
            && e->fileName() == fileName;
    });
}

ProjectElement *ElementQueries::findElementForFile(ProjectElement *element, const QString &configuration,
                                                   const Path &path)
{
    return findInTree(element, [&](ProjectElement *e) { return e->refersTo(path, configuration); });
}

// Only the element's descendants are compared.
bool ElementQueries::containsFile(ProjectElement *element, const QString &configuration, const Path &path)
{
    if (!element)
        return false;
    for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement()) {
        // A file child is settled by its path alone and not searched further; a child of another
        // kind is never compared itself, only searched.
        if (child->kind() == ProjectElement::File) {
            child->resolvePaths(configuration);
            if (child->resolvedPath() == path)
                return true;
        } else if (containsFile(child, configuration, path)) {
            return true;
        }
    }
    return false;
}

// Tests this one element without descending, unlike findElementForFile(), which applies the same
// test to the whole subtree.
bool ElementQueries::elementRefersTo(ProjectElement *element, const QString &configuration, const Path &path)
{
    return element && element->refersTo(path, configuration);
}

ProjectElement *ElementQueries::findFileIgnoringCase(ProjectElement *element, const QString &configuration,
                                                     const QString &fileName)
{
    // Both sides are converted to upper case, the wanted name just once: "Main.cpp" and "MAIN.CPP"
    // both become "MAIN.CPP" and match.
    const QString wanted = fileName.toUpper();
    return findInTree(element, [&](ProjectElement *e) {
        if (e->kind() != ProjectElement::File)
            return false;
        // Must precede the comparison, which reads the name resolved for this configuration. File
        // elements visited before the match are left resolved for it too.
        e->resolvePaths(configuration);
        return e->resolvedFileName().toUpper() == wanted;
    });
}

bool ElementQueries::isConfiguration(const ProjectElement *element) const
{
    return element && element->kind() == ProjectElement::Configuration;
}

bool ElementQueries::isProject(const ProjectElement *element) const
{
    return element && element->kind() == ProjectElement::Project;
}

bool ElementQueries::isFile(const ProjectElement *element) const
{
    return element && element->kind() == ProjectElement::File;
}

QString ElementQueries::elementKindName(const ProjectElement *element) const
{
    return element ? element->kindTitle() : QString();
}

QString ElementQueries::elementFileName(const ProjectElement *element) const
{
    return element ? element->fileName() : QString();
}

void *ElementQueries::elementUserData(const ProjectElement *element) const
{
    return element ? element->userData() : nullptr;
}

void ElementQueries::setElementUserData(ProjectElement *element, void *data)
{
    if (element)
        element->setUserData(data);
}

QString ElementQueries::elementScratchText(ProjectElement *element, const QString &configuration)
{
    if (!element)
        return QString();
    // Resolving comes before reading, so text stored ahead of a fresh resolution is dropped here
    // instead of being returned.
    element->resolvePaths(configuration);
    return element->scratchText();
}

// Stores without resolving. Text meant to be read back for a configuration has to be set after the
// paths were resolved for it.
void ElementQueries::setElementScratchText(ProjectElement *element, const QString &text)
{
    if (element)
        element->setScratchText(text);
}

void ElementQueries::deleteElement(ProjectElement *element)
{
    if (!element)
        return;
    // A linked element belongs to its parent, which would free it again.
    if (XMLNode *parent = element->parent()) {
        // The returned pointer takes over ownership, so the element is destroyed when this scope
        // ends. The plain delete below is reached only by an element without a parent. Either way,
        // pointers to it that callers still hold are invalid afterwards.
        std::unique_ptr<XMLNode> owned = parent->removeChild(element);
        return;
    }
    delete element;
}

bool ElementQueries::isHidden(const ProjectElement *element) const
{
    // Only the exact text counts: "yes" in lower case reads as not hidden.
    return element && element->attribute(QStringLiteral("hidden")) == hiddenYesText;
}

void ElementQueries::setHidden(ProjectElement *element, bool hidden)
{
    if (element)
        element->setAttribute(QStringLiteral("hidden"), hidden ? hiddenYesText : QStringLiteral("No"));
}

QStringList ElementQueries::attributeNames(const ProjectElement *element) const
{
    QStringList names;
    if (!element)
        return names;
    for (const auto &attribute : element->attributes())
        names.append(QString::fromLatin1(attribute.first));
    return names;
}

bool ElementQueries::isImportedSolution(const ProjectElement *element) const
{
    return element && element->isLinked();
}

QString ElementQueries::relativeFilePath(ProjectElement *element, const QString &configuration)
{
    if (!element)
        return QString();
    // The getters for resolved values take no configuration and return what the element currently
    // holds, so resolving has to come first. The path methods below depend on the same order,
    // which is why they take a non-const element.
    element->resolvePaths(configuration);
    return element->resolvedFileName();
}

QString ElementQueries::fileBaseName(ProjectElement *element, const QString &configuration, bool complete)
{
    if (!element)
        return QString();
    element->resolvePaths(configuration);
    return element->resolvedPath().baseName(complete);
}

QString ElementQueries::fileSuffix(ProjectElement *element, const QString &configuration, bool complete)
{
    if (!element)
        return QString();
    element->resolvePaths(configuration);
    return element->resolvedPath().suffix(complete);
}

bool ElementQueries::fileExists(ProjectElement *element, const QString &configuration)
{
    if (!element)
        return false;
    element->resolvePaths(configuration);
    return element->resolvedPath().exists();
}

bool ElementQueries::isInBaseDirectory(ProjectElement *element, const QString &configuration)
{
    if (!element)
        return false;
    element->resolvePaths(configuration);
    return element->isInsideBaseDirectory();
}

void ElementQueries::setElementName(ProjectElement *element, const QString &name)
{
    if (element)
        element->setDisplayName(name);
}

// Searches direct children only, with an exact comparison; of two folders with the same name the
// first is returned.
ProjectElement *ElementQueries::findChildFolder(ProjectElement *parent, const QString &name) const
{
    if (!parent)
        return nullptr;
    for (ProjectElement *child = parent->firstChildElement(); child; child = child->nextSiblingElement()) {
        if (child->kind() == ProjectElement::Folder && child->displayName() == name)
            return child;
    }
    return nullptr;
}

int ElementQueries::countFiles(const ProjectElement *element) const
{
    int count = 0;
    if (!element)
        return count;
    for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement()) {
        // Only folders are entered. A project with two files of its own and a folder of three
        // gives 5, while files in a project nested below it add nothing. The starting element is
        // not counted either, so a lone file gives 0, where fileElements() would list it.
        if (child->kind() == ProjectElement::Folder)
            count += countFiles(child);
        else if (child->kind() == ProjectElement::File)
            ++count;
    }
    return count;
}

// The display names of the folders at and above the element, outermost first.
QString ElementQueries::folderPath(const ProjectElement *element) const
{
    QStringList names;
    for (const ProjectElement *e = element; e; e = e->parentElement()) {
        // Other kinds are passed over without ending the walk: a file in folder "b", inside a
        // project that lies in folder "a", gives "a/b".
        if (e->kind() == ProjectElement::Folder)
            names.prepend(e->displayName());
    }
    return names.join(QLatin1Char('/'));
}

// The projects among the element, its following siblings and all their
// descendants.
int ElementQueries::countProjects(const ProjectElement *element) const
{
    return ElementIndex::countProjects(element);
}

ProjectElement *ElementQueries::enclosingProject(const ProjectElement *element) const
{
    return enclosingElement(element, ProjectElement::Project);
}

ProjectElement *ElementQueries::firstChildElement(const ProjectElement *element) const
{
    return element ? element->firstChildElement() : nullptr;
}

QString ElementQueries::elementName(const ProjectElement *element) const
{
    return element ? element->displayName() : QString();
}

QString ElementQueries::elementFilePath(ProjectElement *element, const QString &configuration)
{
    if (!element)
        return QString();
    element->resolvePaths(configuration);
    return element->resolvedPath().filePath();
}

QString ElementQueries::absolutePath(ProjectElement *element, const QString &configuration)
{
    if (!element)
        return QString();
    element->resolvePaths(configuration);
    return element->resolvedPath().absoluteFilePath();
}

QString ElementQueries::elementFileDirectory(ProjectElement *element, const QString &configuration, bool absolute)
{
    if (!element)
        return QString();
    element->resolvePaths(configuration);
    return element->resolvedPath().dirPath(absolute);
}

// Direct children of the kind, up to the first that is not a tree element.
unsigned ElementQueries::childProjectCount(const ProjectElement *element) const
{
    unsigned count = 0;
    for (ProjectElement *child = element ? element->firstChildElement() : nullptr; child;
         child = child->nextSiblingElement())
        count += child->kind() == ProjectElement::Project;
    return count;
}

// Counts no files inside folders: two direct files beside a folder of three give 2, where
// countFiles() gives 5.
unsigned ElementQueries::childFileCount(const ProjectElement *element) const
{
    unsigned count = 0;
    for (ProjectElement *child = element ? element->firstChildElement() : nullptr; child;
         child = child->nextSiblingElement())
        count += child->kind() == ProjectElement::File;
    return count;
}

// The inherited list of a level: the entry of the nearest solution at or
// above it, or, while that is empty, of the elements above that.
QStringList inheritedListForLevel(const ProjectElement *level, const QString &configuration)
{
    const ProjectElement *element = solutionElement(level);
    if (!element)
        return QStringList();
    QStringList list = element->inheritedConfigurations(configuration);
    // The climb goes parent by parent through elements of whatever kind and stops at the first
    // list with entries. If a nested solution has none and the outer one has two, those two are
    // returned; if even the root has none, the result is empty. Lists are never merged, so an
    // entry close to the level hides those above it.
    while (list.isEmpty() && element->parentElement()) {
        element = element->parentElement();
        list = element->inheritedConfigurations(configuration);
    }
    return list;
}
