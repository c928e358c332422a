// Loading GUI definitions and key schemes into the builder: the document, the
// merge of the installation configuration, the text store and the text
// provider over it.

#include "framework/guibuilder/guibuilder.h"

#include "framework/guibuilder/objectnames.h"
#include "settings/macros/macrotable.h"
#include "settings/macros/startupconfiguration.h"
#include "settings/macros/xmlpp.h"
#include "support/domlookup.h"
#include "support/productidentity.h"

#include <QDomElement>
#include <QDomNodeList>

#include <vector>

namespace guidefinition {

GUIBuilder *&processBuilder()
{
    static GUIBuilder *builder = nullptr;
    return builder;
}

// Providers live for the rest of the process: property definitions may hold
// on to the installed one.
GUIStringProvider *newProvider()
{
    static std::vector<std::unique_ptr<GUIStringProvider>> providers;
    providers.push_back(std::make_unique<GUIStringProvider>());
    return providers.back().get();
}

// The table of builders made without one. It lives as long as the process,
// like the configuration object that may be created with it.
MacroTable &fallbackMacros()
{
    static MacroTable table;
    return table;
}

QString studioNameDefinition()
{
    return QStringLiteral("STUDIO_NAME=") + QString::fromUtf8(ideFamilyName());
}

// A text defined empty must stay apart from one not defined: never null.
QString definedText(const QString &text)
{
    return text.isNull() ? QString::fromUtf8("") : text;
}

// The data of the node's first child when that is text, else empty.
QString firstTextData(const QDomNode &node)
{
    return definedText(node.firstChild().toText().data());
}

QList<QDomElement> elementsByTag(const QDomNode &root, const QString &tag)
{
    QList<QDomElement> elements;
    const QDomNodeList found = root.isDocument() ? root.toDocument().elementsByTagName(tag)
                                                 : root.toElement().elementsByTagName(tag);
    for (int i = 0; i < found.count(); ++i)
        elements.append(found.item(i).toElement());
    return elements;
}

void mergeMessageSchemes(QDomDocument &target, const QDomDocument &configuration)
{
    const QDomElement root = target.documentElement();
    for (const QDomElement &scheme : elementsByTag(configuration, QStringLiteral("messagescheme"))) {
        const QString name = scheme.attribute(QStringLiteral("name"));
        if (name.isEmpty())
            continue;
        QDomElement counterpart = findNamedElement(root, QStringLiteral("messagescheme"), name);
        if (counterpart.isNull())
            continue;
        for (QDomElement child = scheme.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            counterpart.appendChild(target.importNode(child, true));
    }
}

void mergeMenus(QDomDocument &target, const QDomDocument &configuration)
{
    const QDomElement root = target.documentElement();
    for (const QDomElement &menu : elementsByTag(configuration, QStringLiteral("definemenu"))) {
        const QString name = menu.attribute(QStringLiteral("name"));
        if (name.isEmpty())
            continue;
        QDomElement counterpart = findNamedElement(root, QStringLiteral("definemenu"), name);
        if (counterpart.isNull())
            continue;
        bool after = true;
        QString anchorName = menu.attribute(QStringLiteral("insert-after"));
        if (anchorName.isEmpty()) {
            after = false;
            anchorName = menu.attribute(QStringLiteral("insert-before"));
        }
        QDomNode anchor;
        if (!anchorName.isEmpty())
            anchor = findNamedElement(counterpart, QStringLiteral("item"), anchorName);
        for (QDomElement child = menu.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            const QDomNode copy = target.importNode(child, true);
            if (anchor.isNull()) {
                counterpart.appendChild(copy);
                continue;
            }
            // Each copy becomes the anchor of the next: "after" keeps the
            // configuration's order, "before" reverses it.
            QDomNode parent = anchor.parentNode();
            anchor = after ? parent.insertAfter(copy, anchor) : parent.insertBefore(copy, anchor);
        }
    }
}

// Appends a new element `tag` with the attributes under the first element
// `containerTag` of the document (made as the root's last child if absent).
void appendDeclaration(QDomDocument &target, const QString &containerTag, const QString &tag,
                       const QDomElement &source, const QStringList &attributes)
{
    QDomElement root = target.documentElement();
    if (root.isNull())
        return;
    QDomElement container = elementsByTag(target, containerTag).value(0);
    if (container.isNull())
        container = root.appendChild(target.createElement(containerTag)).toElement();
    QDomElement declaration = target.createElement(tag);
    for (const QString &attribute : attributes)
        declaration.setAttribute(attribute, source.attribute(attribute));
    const QString style = source.attribute(QStringLiteral("style"));
    if (!style.isEmpty())
        declaration.setAttribute(QStringLiteral("style"), style);
    container.appendChild(declaration);
}

void mergeDeclarations(QDomDocument &target, const QDomDocument &configuration, const QString &containerTag,
                       const QString &tag, const QStringList &required)
{
    for (const QDomElement &source : elementsByTag(configuration, tag)) {
        bool complete = true;
        for (const QString &attribute : required)
            complete = complete && !source.attribute(attribute).isEmpty();
        if (complete)
            appendDeclaration(target, containerTag, tag, source, required);
    }
}

void mergeConfiguration(QDomDocument &target, const QDomDocument &configuration)
{
    if (configuration.isNull() || target.documentElement().isNull())
        return;
    mergeMessageSchemes(target, configuration);
    mergeMenus(target, configuration);
    mergeDeclarations(target, configuration, QStringLiteral("dialogs"), QStringLiteral("dialog"),
                      {QStringLiteral("name"), QStringLiteral("url"), QStringLiteral("open-action")});
    mergeDeclarations(target, configuration, QStringLiteral("windows"), QStringLiteral("window"),
                      {QStringLiteral("name"), QStringLiteral("url")});
}

} // namespace guidefinition

QString GUIStringProvider::string(const QString &key) const
{
    const GUIBuilder *builder = GUIBuilder::instance();
    return builder ? builder->storedText(key) : QString();
}

GUIBuilder::GUIBuilder(MacroTable *macros)
    : m_macros(macros ? macros : &guidefinition::fallbackMacros()),
      m_preprocessor(std::make_unique<XmlPP>(*m_macros))
{
    guidefinition::processBuilder() = this;
    StringProvider::setInstance(guidefinition::newProvider());
}

GUIBuilder::~GUIBuilder()
{
    if (guidefinition::processBuilder() == this)
        guidefinition::processBuilder() = nullptr;
}

GUIBuilder *GUIBuilder::instance()
{
    return guidefinition::processBuilder();
}

QString GUIBuilder::string(const QString &key)
{
    const StringProvider *strings = StringProvider::instance();
    return strings ? strings->string(key) : QString();
}

const QDomDocument &GUIBuilder::document() const
{
    return m_preprocessor->document();
}

bool GUIBuilder::loadDefinition(const QString &path, QString *error)
{
    QDomDocument &document = m_preprocessor->document();
    int line = 0;
    int column = 0;
    if (!m_preprocessor->processFile(path, guidefinition::studioNameDefinition(), false, &line, &column, error)) {
        document = QDomDocument();
        return false;
    }
    const QDomDocument &configuration = StartupConfiguration::instance(m_macros).document();
    guidefinition::mergeConfiguration(document, configuration);

    MacroMap local;
    local.insert(QStringLiteral("STUDIO_NAME"), QString::fromUtf8(ideFamilyName()));
    local.insert(QStringLiteral("OWNER"), QString::fromUtf8(companyName()));
    const QDomElement scheme = guidefinition::elementsByTag(document, QStringLiteral("messagescheme")).value(0);
    for (QDomElement item = scheme.firstChildElement(QStringLiteral("item")); !item.isNull();
         item = item.nextSiblingElement(QStringLiteral("item"))) {
        const QString prefix = item.attribute(QStringLiteral("name")) + u'.';
        for (QDomElement text = item.firstChildElement(); !text.isNull(); text = text.nextSiblingElement()) {
            const QString data = guidefinition::firstTextData(text);
            m_texts.insert(prefix + text.tagName(),
                           guidefinition::definedText(m_macros->expand(local, data, false, false)));
        }
    }
    return true;
}

bool GUIBuilder::loadKeyScheme(const QString &path)
{
    XmlPP preprocessor(*m_macros);
    int line = 0;
    int column = 0;
    if (!preprocessor.processFile(path, guidefinition::studioNameDefinition(), false, &line, &column))
        return false;
    const QDomElement scheme =
        guidefinition::elementsByTag(preprocessor.document(), QStringLiteral("keyscheme")).value(0);
    for (QDomElement item = scheme.firstChildElement(QStringLiteral("item")); !item.isNull();
         item = item.nextSiblingElement(QStringLiteral("item"))) {
        const QString prefix = item.attribute(QStringLiteral("name")) + u'.';
        for (QDomElement text = item.firstChildElement(); !text.isNull(); text = text.nextSiblingElement())
            m_texts.insert(prefix + text.tagName(), guidefinition::firstTextData(text));
    }
    return true;
}

void GUIBuilder::storeItemTexts(const QDomElement &item, bool thirdLevel)
{
    const QString prefix = item.attribute(QStringLiteral("name")) + u'.';
    for (QDomElement text = item.firstChildElement(); !text.isNull(); text = text.nextSiblingElement()) {
        const QString key = prefix + text.tagName();
        m_texts.insert(key, guidefinition::firstTextData(text));
        if (!thirdLevel)
            continue;
        for (QDomElement inner = text.firstChildElement(); !inner.isNull(); inner = inner.nextSiblingElement())
            m_texts.insert(key + u'.' + inner.tagName(), guidefinition::firstTextData(inner));
    }
}

QObject *GUIBuilder::lookupWidget(const QString &name)
{
    return objectForName(name);
}

void GUIBuilder::registerWidget(QObject *object, const QString &name)
{
    registerObjectName(object, name);
}

QStringList GUIBuilder::definitionNames(const QString &tag) const
{
    QStringList names;
    for (const QDomElement &element : guidefinition::elementsByTag(document(), tag)) {
        const QString name = element.attribute(QStringLiteral("name"));
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

QDomElement GUIBuilder::findDefinition(const QString &name) const
{
    // Pre-order over the whole document, without recursion: a definition
    // may be nested anywhere, and documents may be deep.
    for (QDomNode node = document().firstChild(); !node.isNull(); node = domNextInDocumentOrder(node)) {
        const QDomElement element = node.toElement();
        if (!element.isNull() && element.tagName().startsWith(QLatin1String("define"))
            && element.attribute(QStringLiteral("name")) == name)
            return element;
    }
    return QDomElement();
}
