/*
 * Loads the source-control providers an installation lists in XML and talks to them through the
 * interfaces their libraries allocate. readProviders fills m_providers; loadProviders then opens
 * the libraries, initialises the interfaces and sends them their settings, and
 * findWorkingCopyProvider can pick only among providers that got an interface. setCurrentProvider
 * chooses where the command calls go, by way of the global currentSourceControlInterface. Texts
 * pass to and from providers as Latin-1, and the last command and output are returned with
 * registered secrets masked.
 */
#include "projectexplorer/core/sourcecodecontrolsystem.h"

#include <algorithm>

#include "project/propertyclass.h"
#include "projectexplorer/core/sourcecodecontrolsystemprocess.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/macros/macrotable.h"
#include "support/xmldocument.h"

#include <QDomDocument>
#include <QMutexLocker>

SourceCodeControlSystem *sourceCodeControlSystem = nullptr;
// Set together with m_currentProvider by setCurrentProvider. Null while no provider is current,
// which the command calls test for.
SourceCodeControlSystemInterface *currentSourceControlInterface = nullptr;

namespace {

QString attributeText(const XMLElement &element, const char *name)
{
    const char *value = element.attribute(name);
    return value ? QString::fromUtf8(value) : QString();
}

// The property-definition reader takes DOM elements: the same attributes
// on a DOM element of its own document.
std::unique_ptr<PropertyClass> propertyDefinition(const XMLElement &element)
{
    QDomDocument document;
    QDomElement property = document.createElement(QStringLiteral("property"));
    for (const auto &[name, value] : element.attributes())
        property.setAttribute(QString::fromUtf8(name), QString::fromUtf8(value));
    auto definition = std::make_unique<PropertyClass>(property);
    definition->setPage(QStringLiteral("Source Control"));
    return definition;
}

// Provider texts are 8-bit: Latin-1 both ways.
QByteArray providerText(const QString &text)
{
    return text.toLatin1();
}

} // namespace

ProviderLibraryOpener::~ProviderLibraryOpener() = default;

LibraryHandle ProviderLibraryOpener::open(const QString &path)
{
    return openLibrary(path);
}

void *ProviderLibraryOpener::symbol(LibraryHandle library, const char *name)
{
    return librarySymbol(library, name);
}

void ProviderLibraryOpener::close(LibraryHandle library)
{
    closeLibrary(library);
}

SourceCodeControlSystem::SourceCodeControlSystem(const QString &installation, const MacroTable *macros)
    : m_installation(installation), m_macros(macros), m_opener(std::make_unique<ProviderLibraryOpener>())
{
}

SourceCodeControlSystem::~SourceCodeControlSystem()
{
    // The global interface pointer is cleared before the interfaces are released, so it does not
    // outlive them.
    setCurrentProvider(nullptr);
    for (const auto &provider : m_providers)
        unloadProvider(*provider);
    if (sourceCodeControlSystem == this)
        sourceCodeControlSystem = nullptr;
}

void SourceCodeControlSystem::setLibraryOpener(std::unique_ptr<ProviderLibraryOpener> opener)
{
    // The opener also looks up the release function and closes the library, so it is to be
    // replaced before a library is opened through the old one.
    m_opener = std::move(opener);
}

QString SourceCodeControlSystem::providerListPath() const
{
    return m_installation + QLatin1String("/bin/scproviders.xml");
}

void SourceCodeControlSystem::readProviders()
{
    // Providers are appended to those already listed, so a second call would list them twice. A
    // list that cannot be loaded adds none.
    XMLDocument document;
    if (!document.loadFile(providerListPath()))
        return;
    const XMLElement *root = document.rootElement();
    if (!root)
        return;
    // Each list ends at the first child that is not an element.
    for (const XMLNode *node = root->firstChild(); node && node->isElement(); node = node->nextSibling())
        m_providers.push_back(readProvider(static_cast<const XMLElement &>(*node)));
}

std::unique_ptr<SourceControlProvider> SourceCodeControlSystem::readProvider(const XMLElement &element)
{
    auto provider = std::make_unique<SourceControlProvider>();
    provider->name = attributeText(element, "name");
    provider->dll = attributeText(element, "dll");
    provider->repositoryName = attributeText(element, "repositoryname");
    provider->browse = attributeText(element, "browse");
    for (const XMLNode *node = element.firstChild(); node && node->isElement(); node = node->nextSibling()) {
        const auto &child = static_cast<const XMLElement &>(*node);
        // The value belongs to the environment settings or to provider->settings; properties only
        // points to it. Children of other names are passed over.
        if (qstrcmp(child.name(), "property") == 0)
            provider->properties.push_back(provider->settings.adopt(propertyDefinition(child)));
    }
    return provider;
}

// The pointer stays good while the list grows, since the list holds providers by unique_ptr. Of
// two providers with the same name the first is found.
SourceControlProvider *SourceCodeControlSystem::findProvider(const QString &name) const
{
    for (const auto &provider : m_providers)
        if (provider->name == name)
            return provider.get();
    return nullptr;
}

void SourceCodeControlSystem::loadProviders()
{
    for (const auto &provider : m_providers)
        loadProvider(*provider);
    // Loading leaves no provider current; one has to be chosen afterwards before the command calls
    // do anything.
    setCurrentProvider(nullptr);
}

void SourceCodeControlSystem::loadProvider(SourceControlProvider &provider)
{
    // Loading again releases the earlier interface first, so that none is
    // left behind unreleased.
    unloadProvider(provider);
    // Without a macro table the name is used as it was written in the list.
    const QString dll = m_macros ? m_macros->expandSystemMacros(provider.dll) : provider.dll;
    LibraryHandle library = m_opener->open(m_installation + QLatin1String("/bin/") + dll);
    if (!library)
        return;
    // Recorded before the symbol is looked up, so that unloadProvider can close the library even
    // when no interface comes of it.
    provider.library = library;
    const auto allocate = reinterpret_cast<AllocateSourceCodeControlSystemInterfaceFunction>(
        m_opener->symbol(library, SOURCE_CONTROL_ALLOCATE_FUNCTION));
    if (!allocate)
        return; // the library stays open, without an interface
    provider.interface = allocate();
    if (!provider.interface) {
        unloadProvider(provider);
        return;
    }
    // The interface is initialised before it gets its first setting. Later changes reach it
    // through settingChanged.
    provider.interface->initialise(this);
    for (const EnvironmentPropertyValue *value : provider.properties)
        sendSetting(provider, *value);
}

void SourceCodeControlSystem::unloadProvider(SourceControlProvider &provider)
{
    // A provider that is not loaded is left alone, which lets loadProvider and the destructor call
    // this without asking first.
    if (!provider.library)
        return;
    // Done before the release, so that currentSourceControlInterface does not point to a released
    // interface.
    if (m_currentProvider == &provider)
        setCurrentProvider(nullptr);
    const auto release = reinterpret_cast<ReleaseSourceCodeControlSystemInterfaceFunction>(
        m_opener->symbol(provider.library, SOURCE_CONTROL_RELEASE_FUNCTION));
    if (release)
        release(provider.interface);
    // Closed last, because the release function called above lies in the library.
    m_opener->close(provider.library);
    provider.library = nullptr;
    provider.interface = nullptr;
}

SourceControlProvider *SourceCodeControlSystem::findWorkingCopyProvider(const QString &directory,
                                                                        SourceControlConnectionInfo &info)
{
    // Kept in a variable because the pointer handed to the providers must last for the whole loop.
    const QByteArray text = providerText(directory);
    // Providers are asked in list order and the first to claim the directory wins, so the order in
    // the XML file decides between two that would.
    for (const auto &provider : m_providers)
        if (provider->interface && provider->interface->isWorkingCopy(text.constData(), info))
            return provider.get();
    return nullptr;
}

void SourceCodeControlSystem::setCurrentProvider(SourceControlProvider *provider)
{
    m_currentProvider = provider;
    // A provider that has no interface can be current, but the command calls then act as if there
    // were none.
    currentSourceControlInterface = provider ? provider->interface : nullptr;
}

QString SourceCodeControlSystem::settingText(const EnvironmentPropertyValue &value) const
{
    const QString text = value.propertyValue();
    const PropertyClass *definition = value.propertyClass();
    // Only file names have their macros expanded; a setting of another type reaches the provider
    // exactly as entered.
    if (m_macros && definition && definition->type() == PropertyClass::FileName)
        return m_macros->expandSystemMacros(text);
    return text;
}

void SourceCodeControlSystem::sendSetting(SourceControlProvider &provider, const EnvironmentPropertyValue &value)
{
    const PropertyClass *definition = value.propertyClass();
    if (!definition || !provider.interface)
        return;
    // The byte arrays are temporaries that end with this statement, so the pointers are good only
    // during the call.
    provider.interface->setProperty(providerText(definition->name()).constData(),
                                    providerText(settingText(value)).constData());
}

void SourceCodeControlSystem::settingChanged(const QString &key)
{
    // Settings are matched by name alone, so two providers that define the same name both get the
    // new value. Those without an interface are passed over and get the value when they are
    // loaded.
    for (const auto &provider : m_providers) {
        if (!provider->interface)
            continue;
        for (const EnvironmentPropertyValue *value : provider->properties)
            if (value->propertyClass() && value->propertyClass()->name() == key)
                sendSetting(*provider, *value);
    }
}

QStringList SourceCodeControlSystem::extraCommands()
{
    QStringList names;
    if (!currentSourceControlInterface)
        return names;
    SourceControlTextList list;
    currentSourceControlInterface->extraCommands(list);
    // The names are copied, so the result does not depend on the provider's texts.
    for (const char *name : list)
        names.append(QString::fromLatin1(name));
    return names;
}

bool SourceCodeControlSystem::runExtraCommand(const QString &name)
{
    return currentSourceControlInterface
           && currentSourceControlInterface->runExtraCommand(providerText(name).constData());
}

QString SourceCodeControlSystem::lastCommand() const
{
    // Masked before it leaves this class, as is the output below; only texts given to addSecret
    // are hidden.
    return currentSourceControlInterface ? redact(QString::fromLatin1(currentSourceControlInterface->lastCommand()))
                                         : QString();
}

QString SourceCodeControlSystem::lastOutput() const
{
    return currentSourceControlInterface ? redact(QString::fromLatin1(currentSourceControlInterface->lastOutput()))
                                         : QString();
}

void SourceCodeControlSystem::addSecret(const QString &secret)
{
    // A secret is held once however often it is added, so a single removeSecret forgets it.
    if (!secret.isEmpty() && !m_secrets.contains(secret))
        m_secrets.append(secret);
}

void SourceCodeControlSystem::removeSecret(const QString &secret)
{
    m_secrets.removeAll(secret);
}

QString SourceCodeControlSystem::redact(QString text) const
{
    return redactSecrets(text, m_secrets);
}

// The length is fixed, so the mask does not tell how long the hidden text was.
const QLatin1StringView redactionMask("********");

QString redactSecrets(const QString &text, QStringList secrets)
{
    // An empty secret would match at every position with length 0, and the loop below would never
    // move on.
    secrets.removeAll(QString());
    if (secrets.isEmpty())
        return text;
    // Longest first, so that the search finds "password" before "pass" where both start; with the
    // short one first, "word" would stay readable.
    std::stable_sort(secrets.begin(), secrets.end(),
                     [](const QString &a, const QString &b) { return a.size() > b.size(); });
    const QStringView view(text);
    // The longest secret that starts at `at`, or none.
    const auto secretAt = [&](qsizetype at) {
        return std::find_if(secrets.cbegin(), secrets.cend(),
                            [&](const QString &secret) { return view.mid(at).startsWith(secret); });
    };
    QString redacted;
    redacted.reserve(text.size());
    // With the secrets "abc" and "cd", the text "xabcdy" becomes "x********y": "abc" is found at 1
    // and ends at 4, "cd" starts at 3 and moves the end to 5, and copying goes on with "y".
    for (qsizetype i = 0; i < text.size();) {
        const auto found = secretAt(i);
        if (found == secrets.cend()) {
            redacted += text.at(i++);
            continue;
        }
        // Secrets that overlap this one are hidden with it under one mask:
        // cut at its end, the rest of a secret reaching past it would show.
        qsizetype end = i + found->size();
        // The end is tested afresh at each step, so a secret that extends it brings further
        // positions into the search and a chain of overlaps falls under one mask. Secrets that
        // merely touch get a mask each.
        for (qsizetype at = i + 1; at < end; ++at) {
            for (const QString &secret : secrets) {
                if (at + secret.size() > end && view.mid(at).startsWith(secret))
                    end = at + secret.size();
            }
        }
        redacted += redactionMask;
        // Goes on after the hidden stretch. The end lies past i because no secret is empty here,
        // so the loop finishes.
        i = end;
    }
    return redacted;
}
