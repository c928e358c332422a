/*
 * Parses the input as XML, then checks two readers of session data against rules that must hold
 * for whatever the XML contains. Each record's path is split into names and looked up in a fixed
 * project tree, and the same parent element is then handed to the login reader. Input that does
 * not parse is skipped, and a broken rule aborts.
 */
#include "fuzz/projectsessionfuzz.h"

#include "project/projectelement.h"
#include "projectexplorer/core/secretstore.h"
#include "projectexplorer/core/sessionlogin.h"
#include "projectexplorer/core/sessionrecords.h"
#include "settings/macros/macrotable.h"
#include "support/domreader.h"
#include "tests/project/minimalprojectsystem.h"

#include <QDomDocument>
#include <QDomElement>

#include <cstdlib>

namespace {

// S / App / Sources, Headers; S / Lib.
struct FixtureTree {
    // Declared before the system, which is built with its address and must be destroyed first.
    MacroTable macros;
    MinimalProjectSystem system{&macros};
    ProjectElement *solution = nullptr;

    FixtureTree()
    {
        auto root = system.createElement(QStringLiteral("solution"));
        root->setDisplayName(QStringLiteral("S"));
        root->setResolvedPath(QStringLiteral("/w/s.kwp"));
        // The raw pointer is taken before the move empties root; it does not own the element.
        solution = root.get();
        system.setSolution(std::move(root));
        ProjectElement *app = add(solution, QStringLiteral("project"), QStringLiteral("App"));
        add(app, QStringLiteral("folder"), QStringLiteral("Sources"));
        add(app, QStringLiteral("folder"), QStringLiteral("Headers"));
        add(solution, QStringLiteral("project"), QStringLiteral("Lib"));
    }
    ProjectElement *add(ProjectElement *parent, const QString &kind, const QString &name)
    {
        auto element = system.createElement(kind);
        element->setDisplayName(name);
        return parent->appendChild(std::move(element));
    }
};

} // namespace

int fuzzProjectSession(const std::uint8_t *data, std::size_t size)
{
    // Built on the first call and reused for later inputs, so the loop below must only look
    // elements up, never change them.
    static FixtureTree tree;
    // Parsed as the session file reader parses the file that holds it.
    QDomDocument document;
    // fromRawData does not copy the bytes; the array is a temporary that ends while the caller's
    // buffer is still valid.
    if (!setBoundedXmlContent(document,
                              QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size))))
        return 0;
    const QDomElement parent = document.documentElement();
    for (QDomElement record = parent.firstChildElement(QStringLiteral("ProjectSessionItem")); !record.isNull();
         record = record.nextSiblingElement(QStringLiteral("ProjectSessionItem"))) {
        const QStringList names = sessionRecordNames(record.attribute(QStringLiteral("path")));
        for (const QString &name : names) {
            if (name.isEmpty())
                std::abort();
        }
        // A path that yields no names must find nothing, not fall back to the solution itself.
        if (ProjectElement *found = elementByNames(tree.solution, names); found && names.isEmpty())
            std::abort();
    }
    NullSecretStore store;
    SessionLogin login(store);
    const SessionLogin::Read read = login.read(parent, QStringLiteral("/w/s.kwp"), QStringLiteral("0123456789ABCDEF"));
    // A login can be known only if the element holds one, so known without present is a
    // contradiction.
    if (read.known && !read.present)
        std::abort();
    return 0;
}
