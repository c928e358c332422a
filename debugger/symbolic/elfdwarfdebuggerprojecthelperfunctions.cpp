#include "debugger/symbolic/elfdwarfdebuggerprojecthelperfunctions.h"

#include "project/projectsystem.h"
#include "support/cnumber.h"
#include "support/xmldocument.h"

QString ElfDwarfDebuggerProjectHelperFunctions::storedValue(const char *key)
{
    ProjectSystem *system = projectSystem();
    ProjectElement *element = project();
    if (!system || !element)
        return QString();
    const PropertyClass *definition = system->findPropertyClass(element, QLatin1String(key));
    return definition ? system->propertyValue(element, definition, configuration()) : QString();
}

QString ElfDwarfDebuggerProjectHelperFunctions::expandedValue(const char *key)
{
    const QString value = storedValue(key);
    ProjectSystem *system = projectSystem();
    return system && project() ? system->expandBuildMacros(project(), value, configuration()) : value;
}

bool ElfDwarfDebuggerProjectHelperFunctions::ignoreAranges()
{
    return isYes("debug_ignore_debug_aranges");
}

bool ElfDwarfDebuggerProjectHelperFunctions::ignoreFrame()
{
    return isYes("debug_ignore_debug_frame");
}

bool ElfDwarfDebuggerProjectHelperFunctions::loadSections()
{
    return isYes("debug_load_sections");
}

std::uint32_t ElfDwarfDebuggerProjectHelperFunctions::loadOffset()
{
    quint32 value = 0;
    return parseCNumber(storedValue("debug_load_file_offset"), value) ? value : 0;
}

std::uint64_t ElfDwarfDebuggerProjectHelperFunctions::loadOffsetLimit()
{
    quint64 value = 0;
    return parseCNumber(storedValue("debug_load_file_offset_limit"), value) ? value : 0;
}

bool ElfDwarfDebuggerProjectHelperFunctions::restrictMemoryAccess()
{
    return isYes("debug_restrict_memory_access");
}

QString ElfDwarfDebuggerProjectHelperFunctions::reservedMemberName()
{
    return expandedValue("reservedMember_name");
}

std::unique_ptr<XMLDocument> ElfDwarfDebuggerProjectHelperFunctions::loadTypeFile(const QString &name)
{
    auto document = std::make_unique<XMLDocument>();
    if (document->load(name.toLocal8Bit().constData()))
        return document;
    reportMessage(QStringLiteral("Parsing ") + name + QLatin1Char(':') + QString::number(document->errorLine())
                  + QLatin1Char(' ') + document->errorText());
    return nullptr;
}

std::unique_ptr<XMLDocument> ElfDwarfDebuggerProjectHelperFunctions::typeInterpretationDocument()
{
    const QString first = expandedValue("debug_type_file");
    if (first.isEmpty())
        return nullptr;
    std::unique_ptr<XMLDocument> document = loadTypeFile(first);
    if (!document)
        return nullptr;
    const QString second = expandedValue("debug_type_file_2");
    if (second.isEmpty())
        return document;
    const std::unique_ptr<XMLDocument> more = loadTypeFile(second);
    if (!more)
        return nullptr;
    XMLElement *root = document->rootElement();
    const XMLElement *moreRoot = more->rootElement();
    if (root && moreRoot) {
        for (const XMLNode *child = moreRoot->firstChild(); child; child = child->nextSibling())
            root->appendChild(document->importNode(child));
    }
    return document;
}

QString ElfDwarfDebuggerProjectHelperFunctions::expandMacros(const MacroMap &localMacros, const QString &text)
{
    ProjectSystem *system = projectSystem();
    if (!system || !system->macros())
        return text;
    return system->macros()->expand(localMacros, text, false, false);
}

int ElfDwarfDebuggerProjectHelperFunctions::memoryUploadPageSize()
{
    return storedValue("debug_memory_upload_page_size").toInt();
}

QString ElfDwarfDebuggerProjectHelperFunctions::dxnControlBlock(int &channel)
{
    if (!isYes("debug_enable_DXN")) {
        channel = -1;
        return QString();
    }
    channel = expandedValue("debug_DXN_channel").toInt();
    return expandedValue("debug_DXNCB");
}

QString ElfDwarfDebuggerProjectHelperFunctions::stackPointerStart()
{
    return expandedValue("debug_stack_pointer_start");
}
