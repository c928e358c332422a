/*
 * Preprocesses an XML document in place: conditionals, switches, includes and macro definitions
 * written as elements are replaced by their results in a QDomDocument. setContent rewrites HTML
 * entity names and parses the text, then processConditionals starts a Walk over a chain of
 * siblings. Walk dispatches each element by tag name; a handler changes the tree, calls
 * processConditionals for nested content and returns the node to visit next. The variables map is
 * passed by reference, so a definition can affect what follows it in document order. The budget
 * and depth counters are shared by nested walks and bound one run.
 */
#include "settings/macros/xmlpp.h"

#include "settings/macros/escapedlist.h"
#include "support/diagnosticlog.h"
#include "support/domreader.h"
#include "support/inputfile.h"
#include "support/productidentity.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <vector>

namespace {

struct HtmlEntity
{
    const char *name;
    char32_t code;
};

// The names XML itself predefines (amp, lt, gt, quot, apos) are not listed, so replaceHtmlEntities
// leaves them to the parser. Names are case-sensitive: dagger is 8224, Dagger 8225. No entry has
// code 0, which htmlEntityCode returns for an unknown name.
const HtmlEntity htmlEntities[] = {
    {"nbsp", 160},    {"iexcl", 161},   {"cent", 162},    {"pound", 163},   {"curren", 164},  {"yen", 165},
    {"brvbar", 166},  {"sect", 167},    {"uml", 168},     {"copy", 169},    {"ordf", 170},    {"laquo", 171},
    {"not", 172},     {"shy", 173},     {"reg", 174},     {"macr", 175},    {"deg", 176},     {"plusmn", 177},
    {"sup2", 178},    {"sup3", 179},    {"acute", 180},   {"micro", 181},   {"para", 182},    {"middot", 183},
    {"cedil", 184},   {"sup1", 185},    {"ordm", 186},    {"raquo", 187},   {"frac14", 188},  {"frac12", 189},
    {"frac34", 190},  {"iquest", 191},  {"Agrave", 192},  {"Aacute", 193},  {"Acirc", 194},   {"Atilde", 195},
    {"Auml", 196},    {"Aring", 197},   {"AElig", 198},   {"Ccedil", 199},  {"Egrave", 200},  {"Eacute", 201},
    {"Ecirc", 202},   {"Euml", 203},    {"Igrave", 204},  {"Iacute", 205},  {"Icirc", 206},   {"Iuml", 207},
    {"ETH", 208},     {"Ntilde", 209},  {"Ograve", 210},  {"Oacute", 211},  {"Ocirc", 212},   {"Otilde", 213},
    {"Ouml", 214},    {"times", 215},   {"Oslash", 216},  {"Ugrave", 217},  {"Uacute", 218},  {"Ucirc", 219},
    {"Uuml", 220},    {"Yacute", 221},  {"THORN", 222},   {"szlig", 223},   {"agrave", 224},  {"aacute", 225},
    {"acirc", 226},   {"atilde", 227},  {"auml", 228},    {"aring", 229},   {"aelig", 230},   {"ccedil", 231},
    {"egrave", 232},  {"eacute", 233},  {"ecirc", 234},   {"euml", 235},    {"igrave", 236},  {"iacute", 237},
    {"icirc", 238},   {"iuml", 239},    {"eth", 240},     {"ntilde", 241},  {"ograve", 242},  {"oacute", 243},
    {"ocirc", 244},   {"otilde", 245},  {"ouml", 246},    {"divide", 247},  {"oslash", 248},  {"ugrave", 249},
    {"uacute", 250},  {"ucirc", 251},   {"uuml", 252},    {"yacute", 253},  {"thorn", 254},   {"yuml", 255},
    {"ensp", 8194},   {"emsp", 8195},   {"thinsp", 8201}, {"zwnj", 8204},   {"zwj", 8205},    {"ndash", 8211},
    {"mdash", 8212},  {"lsquo", 8216},  {"rsquo", 8217},  {"sbquo", 8218},  {"ldquo", 8220},  {"rdquo", 8221},
    {"bdquo", 8222},  {"dagger", 8224},  {"Dagger", 8225}, {"bull", 8226},   {"hellip", 8230}, {"permil", 8240},
    {"prime", 8242},  {"lsaquo", 8249}, {"rsaquo", 8250}, {"euro", 8364},   {"trade", 8482},  {"larr", 8592},
    {"uarr", 8593},   {"rarr", 8594},   {"darr", 8595},   {"harr", 8596},   {"minus", 8722},  {"infin", 8734},
    {"ne", 8800},     {"le", 8804},     {"ge", 8805},     {"asymp", 8776},
};

char32_t htmlEntityCode(QStringView name)
{
    for (const HtmlEntity &entity : htmlEntities) {
        if (name == QLatin1String(entity.name))
            return entity.code;
    }
    return 0;
}

// Names the document type declares itself; those stay references.
QSet<QString> declaredEntities(const QString &text)
{
    QSet<QString> names;
    if (!text.contains(QLatin1String("<!ENTITY")))
        return names;
    // A parameter entity does not match, because the percent sign after the keyword cannot start a
    // name here.
    static const QRegularExpression declaration(QStringLiteral("<!ENTITY\\s+([A-Za-z_][-A-Za-z0-9_.:]*)"));
    for (auto match = declaration.globalMatch(text); match.hasNext();)
        names.insert(match.next().captured(1));
    return names;
}

void logDiagnostic(int bit, const char *category, const QString &text)
{
    // The text goes in as an argument for "%s" and not as the format, so percent signs in file
    // names or values are printed as they are.
    if (logMask & bit)
        logMessage(category, LogNewline, "%s", text.toUtf8().constData());
}

void logWarningText(const QString &text)
{
    logDiagnostic(LogWarnings, "warning", text);
}

void logErrorText(const QString &text)
{
    logDiagnostic(LogErrors, "error", text);
}

// A map of its own per process, created on first use.
MacroMap &defaults()
{
    // Returned by reference, so setDefaultVariable changes this one map, while defaultVariables
    // hands out a copy.
    static MacroMap map = [] {
        MacroMap m;
        m.insert(QStringLiteral("ide"), QString::fromUtf8(ideFamilyName()));
        m.insert(QStringLiteral("ide_branding"), QString::fromUtf8(ideProductName()));
        m.insert(QStringLiteral("ide_owner"), QString::fromUtf8(companyName()));
        m.insert(QStringLiteral("ide_url"), QString::fromUtf8(companyWebSite()));
        m.insert(QStringLiteral("ide_product_generic_name"), QString::fromUtf8(productFullName()));
        m.insert(QStringLiteral("ide_major_version"), QString::number(productMajorVersion()));
        m.insert(QStringLiteral("ide_minor_version"), QString::number(productMinorVersion()));
        m.insert(QStringLiteral("ide_revision"), QString::number(productPatchVersion()));
        m.insert(QStringLiteral("platform"), QStringLiteral("ARM"));
        m.insert(QStringLiteral("release"), QString::fromUtf8(productVersionText()));
        m.insert(QStringLiteral("host_os"), QStringLiteral("linux"));
        m.insert(QStringLiteral("build"), QStringLiteral("RELEASE"));
        m.insert(QStringLiteral("host"), QStringLiteral("UNIX"));
        return m;
    }();
    return map;
}

// The nodes of a subtree, without recursion.
qint64 countNodes(const QDomNode &root)
{
    // Counts in document order, the root included and attributes not. For a root with children a
    // and c, where a holds b, the visits are root, a, b, then a climb to a and on to c: 4.
    // Stopping the climb at root keeps the root's own siblings out of the count. A null root gives
    // 0.
    qint64 count = 0;
    QDomNode node = root;
    while (!node.isNull()) {
        ++count;
        if (node.hasChildNodes()) {
            node = node.firstChild();
            continue;
        }
        while (node != root && node.nextSibling().isNull())
            node = node.parentNode();
        node = node == root ? QDomNode() : node.nextSibling();
    }
    return count;
}

} // namespace

// An XML parser knows only its predefined entities and those the document declares, so HTML names
// become numeric references before parsing: &nbsp; turns into &#160;. Text without an ampersand is
// returned as it came.
QString replaceHtmlEntities(const QString &text)
{
    if (!text.contains(u'&'))
        return text;
    const QSet<QString> declared = declaredEntities(text);
    QString result;
    result.reserve(text.size());
    qsizetype at = 0;
    const qsizetype size = text.size();
    while (at < size) {
        // Comments and CDATA sections are copied untouched.
        const QStringView rest = QStringView(text).mid(at);
        const bool comment = rest.startsWith(QLatin1String("<!--"));
        if (comment || rest.startsWith(QLatin1String("<![CDATA["))) {
            const QLatin1String close = comment ? QLatin1String("-->") : QLatin1String("]]>");
            // The search starts behind the opening mark (4 or 9 characters), so the dashes that
            // open a comment cannot also close it. An unclosed section is copied up to the end of
            // the text.
            qsizetype end = text.indexOf(close, at + (comment ? 4 : 9));
            end = end < 0 ? size : end + close.size();
            result += QStringView(text).mid(at, end - at);
            at = end;
            continue;
        }
        if (text.at(at) != u'&') {
            result += text.at(at++);
            continue;
        }
        qsizetype end = at + 1;
        // Takes at most 32 name characters. A numeric reference stops at once on its number sign,
        // leaving an empty name, and is therefore copied unchanged.
        while (end < size && end - at <= 32 && (text.at(end).isLetterOrNumber()))
            ++end;
        char32_t code = 0;
        if (end < size && text.at(end) == u';' && end > at + 1) {
            const QStringView name = QStringView(text).mid(at + 1, end - at - 1);
            // A name the document declares keeps its reference, so that the parser uses the
            // document's own definition and not the HTML character.
            if (!declared.contains(name.toString()))
                code = htmlEntityCode(name);
        }
        if (code) {
            result += QStringLiteral("&#%1;").arg(quint32(code));
            at = end + 1;
        } else {
            // Only the ampersand is copied; the characters after it go through the loop as
            // ordinary text.
            result += text.at(at++);
        }
    }
    return result;
}

// One pass over a chain of siblings. It holds references to the file name and the variables, so
// both must outlive it; processConditionals makes it as a temporary for that reason. A handler
// must return a node that is still in the tree and has not been walked, or null to end the chain.
class XmlPP::Walk
{
public:
    Walk(XmlPP &pp, const QString &fileName, MacroMap &variables, bool expand)
        : m_pp(pp), m_fileName(fileName), m_variables(variables), m_expand(expand)
    {
    }

    void run(QDomNode first);

private:
    QDomNode step(QDomElement element);
    QDomNode keep(QDomElement element);
    QDomNode remove(QDomElement element);
    QDomNode select(QDomElement chosen, QDomElement directive);
    void moveChildrenInPlace(QDomNode from, QDomNode place);
    QDomNode condition(QDomElement element, bool isIf);
    QDomNode ifdef(QDomElement element, bool wantDefined);
    QDomNode switchDirective(QDomElement element);
    QDomNode include(QDomElement element);
    QDomNode includeText(QDomElement element, const QString &fileName);
    QDomNode define(QDomElement element);
    QDomNode expandDefinition(QDomElement element);
    void expandNamedAttributes(QDomElement element);
    QString expanded(const QString &text, const MacroMap &variables) const
    {
        return m_pp.m_macros.expand(variables, text, false, false);
    }

    XmlPP &m_pp;
    const QString &m_fileName;
    MacroMap &m_variables;
    const bool m_expand;
};

void XmlPP::Walk::run(QDomNode node)
{
    while (!node.isNull() && !m_pp.m_budget.exceeded()) {
        if (!node.isElement()) {
            // The document node (and any other holder of children) is ordinary.
            if (node.hasChildNodes())
                m_pp.processConditionals(node.firstChild(), m_fileName, m_variables, m_expand);
            node = node.nextSibling();
            continue;
        }
        QDomElement element = node.toElement();
        // Attributes are expanded before step looks at the element, so directives act on expanded
        // values, such as an include's filename. Without expand mode only the attributes listed in
        // expand_attributes are treated this way.
        if (m_expand)
            m_pp.expandAttributes(element, m_variables);
        else if (element.hasAttribute(QStringLiteral("expand_attributes")))
            expandNamedAttributes(element);
        node = step(element);
    }
}

void XmlPP::Walk::expandNamedAttributes(QDomElement element)
{
    const QString names = element.attribute(QStringLiteral("expand_attributes"));
    // Removed before step runs: condition accepts exactly one attribute, and this one would
    // otherwise be counted as a second.
    element.removeAttribute(QStringLiteral("expand_attributes"));
    for (const QString &name : commaItems(names)) {
        const QString value = element.attribute(name);
        const QString result = expanded(value, m_variables);
        // Only growth is charged: 10 characters becoming 25 cost 15, and a shorter result costs 0.
        m_pp.charge(0, qMax(qsizetype(0), result.size() - value.size()));
        element.setAttribute(name, result);
    }
}

QDomNode XmlPP::Walk::step(QDomElement element)
{
    const QString name = element.tagName();
    // A document holds one element: a directive standing as the document
    // element has no place to put content into or to leave, so it is kept as
    // an ordinary element (an include may still replace it).
    if (!element.parentNode().isElement() && name != QLatin1String("include"))
        return keep(element);
    if (name == QLatin1String("if") || name == QLatin1String("ifnot"))
        return condition(element, name == QLatin1String("if"));
    if (name == QLatin1String("ifdef") || name == QLatin1String("ifndef"))
        return ifdef(element, name == QLatin1String("ifdef"));
    if (name == QLatin1String("switch"))
        return switchDirective(element);
    if (name == QLatin1String("include"))
        return include(element);
    if (name == QLatin1String("define") || name == QLatin1String("define_macro"))
        return define(element);
    if (name == QLatin1String("expand_definition"))
        return expandDefinition(element);
    return keep(element);
}

QDomNode XmlPP::Walk::keep(QDomElement element)
{
    // Also the way out for directives that cannot be carried out: the element stays in the
    // document and its content is still processed.
    m_pp.processConditionals(element.firstChild(), m_fileName, m_variables, m_expand);
    return element.nextSibling();
}

QDomNode XmlPP::Walk::remove(QDomElement element)
{
    // Fetched first, because a node taken out of the tree no longer leads to its former sibling.
    QDomNode next = element.nextSibling();
    element.parentNode().removeChild(element);
    return next;
}

// Lifts the children of from to the position of place in their old order, then drops place. Both
// may be the same node, as in a no_root include, since the children are inserted behind it and not
// inside it.
void XmlPP::Walk::moveChildrenInPlace(QDomNode from, QDomNode place)
{
    QDomNode parent = place.parentNode();
    QDomNode reference = place;
    while (!from.firstChild().isNull()) {
        QDomNode child = from.removeChild(from.firstChild());
        reference = parent.insertAfter(child, reference);
    }
    parent.removeChild(place);
}

QDomNode XmlPP::Walk::select(QDomElement chosen, QDomElement directive)
{
    // The content is processed while still inside the directive, and the next node is fetched
    // before anything moves. Were it fetched afterwards, it would be the first moved child and the
    // content would be walked twice.
    m_pp.processConditionals(chosen.firstChild(), m_fileName, m_variables, m_expand);
    QDomNode next = directive.nextSibling();
    QDomNode parent = directive.parentNode();
    QDomNode reference = directive;
    while (!chosen.firstChild().isNull()) {
        QDomNode child = chosen.removeChild(chosen.firstChild());
        // Advancing the reference keeps the order: a goes behind the directive, b behind a. In a
        // switch the case element itself is not moved and vanishes with the directive.
        reference = parent.insertAfter(child, reference);
    }
    parent.removeChild(directive);
    return next;
}

QDomNode XmlPP::Walk::condition(QDomElement element, bool isIf)
{
    const QDomNamedNodeMap attributes = element.attributes();
    if (attributes.count() != 1) {
        logWarningText(QStringLiteral("XmlPP::processConditionals(): one condition required for <if[not]>"));
        return keep(element);
    }
    const QDomAttr attribute = attributes.item(0).toAttr();
    // The attribute name is the variable and its value a comma list of accepted values. With
    // platform set to ARM, platform="ARM,X86" is found, so an if is replaced by its content and an
    // ifnot is removed. An undefined variable is looked up as an empty string.
    const bool found = commaItems(attribute.value()).contains(m_variables.value(attribute.name()));
    if (found == isIf)
        return select(element, element);
    return remove(element);
}

QDomNode XmlPP::Walk::ifdef(QDomElement element, bool wantDefined)
{
    // Tests for presence, not content: a variable defined with an empty value counts as defined.
    if (m_variables.contains(element.attribute(QStringLiteral("name"))) == wantDefined)
        return select(element, element);
    return remove(element);
}

QDomNode XmlPP::Walk::switchDirective(QDomElement element)
{
    const QString value = m_variables.value(element.attribute(QStringLiteral("name")));
    QDomElement chosen;
    QDomElement fallback;
    // The first matching case ends the search. A default is only remembered, so it may stand
    // before the cases without winning over them; of several, the last one seen is used. With
    // neither, the whole switch is removed.
    for (QDomElement child = element.firstChildElement(); !child.isNull() && chosen.isNull();
         child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("case")) {
            if (commaItems(child.attribute(QStringLiteral("value"))).contains(value))
                chosen = child;
        } else if (child.tagName() == QLatin1String("default")) {
            fallback = child;
        }
    }
    if (chosen.isNull())
        chosen = fallback;
    if (chosen.isNull())
        return remove(element);
    return select(chosen, element);
}

QDomNode XmlPP::Walk::include(QDomElement element)
{
    if (!element.hasAttribute(QStringLiteral("filename"))) {
        logErrorText(QStringLiteral("XmlPP::processConditionals(): missing filename in <include>"));
        return keep(element);
    }
    QString fileName = element.attribute(QStringLiteral("filename"));
    const bool expandMacros = element.hasAttribute(QStringLiteral("expand_macros"));
    // Expanded before the path test, as a macro may yield an absolute path. A relative name is
    // resolved against the including file: parts/a.xml in /doc/main.xml becomes /doc/parts/a.xml.
    if (expandMacros)
        fileName = m_pp.m_macros.expandSystemMacros(fileName);
    if (QFileInfo(fileName).isRelative())
        fileName = QFileInfo(m_fileName).path() + u'/' + fileName;

    // Counted before the file is opened, so text includes and includes that fail use up the
    // allowance too.
    if (!m_pp.charge(0, 0, 1))
        return keep(element);
    if (element.attribute(QStringLiteral("type")) == QLatin1String("text"))
        return includeText(element, fileName);

    const bool noRoot = element.hasAttribute(QStringLiteral("no_root"));
    // Applies to XML includes only. A text include has returned by now, and since its content is
    // not walked it cannot include anything further.
    if (m_pp.m_includeDepth >= maximumIncludeDepth) {
        logErrorText(QStringLiteral("XmlPP::processConditionals(): error: include file '%1' is nested more than %2 "
                                    "levels deep (does it include itself?)")
                         .arg(fileName)
                         .arg(maximumIncludeDepth));
        return keep(element);
    }
    QByteArray content;
    const QString refused = m_pp.readIncludeFile(fileName, true, &content);
    if (!refused.isEmpty()) {
        if (logMask & LogErrors)
            logMessage("error", LogNewline, "XmlPP::processConditionals could not open include file %s: %s",
                       fileName.toUtf8().constData(), refused.toUtf8().constData());
        return keep(element);
    }
    QDomDocument included;
    QString message;
    int line = 0, column = 0;
    if (!XmlPP::setContent(included, QString::fromUtf8(content), &message, &line, &column)) {
        if (logMask & LogErrors)
            logMessage("error", LogNewline, "XmlPP: error reading XML - %s on line %d column %d of include file %s",
                       message.toUtf8().constData(), line, column, fileName.toUtf8().constData());
        // When the file does not parse, a no_root include is replaced by its own processed
        // children, which serve as fallback content. A file that could not be read leaves the
        // include element in place instead.
        if (noRoot && element.parentNode().isElement())
            return select(element, element);
        return keep(element);
    }

    // Charged before the import, with the result ignored: once the budget is exceeded, the
    // processConditionals call below returns at once and run stops before the next node.
    m_pp.charge(countNodes(included.documentElement()), content.size());
    QDomNode next = element.nextSibling();
    // The parsed nodes belong to another document, so a deep copy is made for this one before it
    // takes the include's place.
    QDomElement root = m_pp.m_document.importNode(included.documentElement(), true).toElement();
    element.parentNode().replaceChild(root, element);

    ++m_pp.m_includeDepth;
    if ((m_expand || expandMacros) && element.hasAttribute(QStringLiteral("macros"))) {
        QString macros = element.attribute(QStringLiteral("macros"));
        macros.remove(u'\n');
        // The included file gets a map of its own here, so definitions made inside it end with it,
        // and expansion is on for its whole content. In the other branch it shares m_variables,
        // and its definitions stay visible to the rest of the including file.
        MacroMap variables = mergeMacroMaps(m_variables, parseMacroDefinitions(splitEscapedList(macros, false)));
        // Only the root's children go through a Walk, so the root's own attributes must be
        // expanded here. For the same reason a directive as the root of an included file is not
        // carried out.
        m_pp.expandAttributes(root, variables);
        m_pp.processConditionals(root.firstChild(), fileName, variables, true);
    } else {
        if (m_expand)
            m_pp.expandAttributes(root, m_variables);
        m_pp.processConditionals(root.firstChild(), fileName, m_variables, m_expand);
    }
    --m_pp.m_includeDepth;

    // Unwrapping comes after processing, and next was fetched earlier, so the content is not
    // walked again. A root standing as the document element is kept, as a document can hold only
    // one.
    if (noRoot && root.parentNode().isElement())
        moveChildrenInPlace(root, root);
    return next;
}

QDomNode XmlPP::Walk::includeText(QDomElement element, const QString &fileName)
{
    QByteArray bytes;
    const QString refused = m_pp.readIncludeFile(fileName, false, &bytes);
    if (!refused.isEmpty()) {
        if (logMask & LogErrors)
            logMessage("error", LogNewline, "XmlPP::processConditionals could not open include file %s: %s",
                       fileName.toUtf8().constData(), refused.toUtf8().constData());
        return keep(element);
    }
    QString tag = element.attribute(QStringLiteral("tag"));
    if (tag.isEmpty())
        tag = QStringLiteral("pre");
    const QString encoding = element.attribute(QStringLiteral("encoding"));
    QString content;
    if (!encoding.isEmpty()) {
        QStringDecoder decoder(encoding.toUtf8().constData());
        // An encoding name Qt does not know falls back to Latin-1. The QString conversion is what
        // runs the decoding, as decode returns only a deferred result.
        content = decoder.isValid() ? QString(decoder.decode(bytes)) : QString::fromLatin1(bytes);
    } else {
        content = QString::fromLatin1(bytes.constData()); // 8-bit text up to the first zero byte
    }
    QDomElement replacement = m_pp.m_document.createElement(tag);
    for (const char *name : {"class", "id", "style"}) {
        const QString value = element.attribute(QLatin1String(name));
        if (!value.isEmpty())
            replacement.setAttribute(QLatin1String(name), value);
    }
    // The content becomes a single text node: markup in it is not parsed, and directives or macros
    // in it are not carried out. The charge of 2 nodes is for this node and its element.
    replacement.appendChild(m_pp.m_document.createTextNode(content));
    m_pp.charge(2, bytes.size());
    element.parentNode().replaceChild(replacement, element);
    return replacement.nextSibling();
}

QDomNode XmlPP::Walk::define(QDomElement element)
{
    // An empty value is accepted and makes ifdef succeed. Only walked content gets here, so a
    // definition in a branch that was not selected has no effect. The element is removed even when
    // an attribute is missing.
    if (element.hasAttribute(QStringLiteral("name")) && element.hasAttribute(QStringLiteral("value")))
        m_variables.insert(element.attribute(QStringLiteral("name")), element.attribute(QStringLiteral("value")));
    else
        logWarningText(QStringLiteral("XmlPP::processConditionals(): missing name and/or value in <define_macro>"));
    return remove(element);
}

QDomNode XmlPP::Walk::expandDefinition(QDomElement element)
{
    const QString name = element.attribute(QStringLiteral("name"));
    QString value;
    // A variable wins over a date or time macro of the same name, and the default attribute is
    // used when the value found is empty, even if the variable is defined. If nothing is left, the
    // element is removed. With lowercase and underscore_spaces, "My Tool" becomes "my_tool".
    const auto found = m_variables.constFind(name);
    if (found != m_variables.constEnd())
        value = *found;
    else if (!dateTimeMacroValue(name, &value))
        value.clear();
    if (value.isEmpty())
        value = element.attribute(QStringLiteral("default"));
    if (value.isEmpty())
        return remove(element);
    if (element.hasAttribute(QStringLiteral("lowercase")))
        value = value.toLower();
    if (element.hasAttribute(QStringLiteral("underscore_spaces")))
        value.replace(u' ', u'_');
    m_pp.charge(1, value.size());
    QDomText text = m_pp.m_document.createTextNode(value);
    element.parentNode().replaceChild(text, element);
    return text.nextSibling();
}

XmlPP::XmlPP(MacroTable &macros) : m_macros(macros), m_variables(defaults())
{
}

XmlPP::~XmlPP() = default;

void XmlPP::setDefaultVariable(const QString &name, const QString &value)
{
    defaults().insert(name, value);
}

MacroMap XmlPP::defaultVariables()
{
    return defaults();
}

bool XmlPP::setContent(QDomDocument &document, const QString &text, QString *errorMessage, int *errorLine,
                       int *errorColumn, bool keepBlankText)
{
    QString message;
    int line = 0, column = 0;
    // The parser sees the rewritten text, so reported columns can shift: &le; has 4 characters,
    // its replacement &#8804; has 7. Lines stay the same. The error outputs are set only on
    // failure and may be null.
    const QString replaced = replaceHtmlEntities(text);
    const bool ok = keepBlankText ? readDomDocument(document, replaced, &message, &line, &column)
                                  : setBoundedXmlContent(document, replaced, &message, &line, &column);
    if (!ok) {
        if (errorMessage)
            *errorMessage = message;
        if (errorLine)
            *errorLine = line;
        if (errorColumn)
            *errorColumn = column;
    }
    return ok;
}

bool XmlPP::processFile(const QString &path, const QString &macros, bool expand, int *errorLine, int *errorColumn,
                        QString *errorMessage)
{
    m_budget.reset();
    QByteArray bytes;
    const QString refused = readRegularFile(path, bytes);
    if (!refused.isEmpty()) {
        if (errorMessage)
            *errorMessage = cannotReadMessage(path, refused);
        return false;
    }
    // A copy, so what the file defines is not left in m_variables. The text version of process
    // passes m_variables itself, and definitions made there carry over to the next call.
    MacroMap variables = m_variables;
    if (!macros.isEmpty())
        variables = mergeMacroMaps(m_variables, parseMacroDefinitions(splitEscapedList(macros, false)));
    QString message;
    int line = 0;
    int column = 0;
    if (!setContent(m_document, QString::fromUtf8(bytes), &message, &line, &column)) {
        if (errorLine)
            *errorLine = line;
        if (errorColumn)
            *errorColumn = column;
        if (errorMessage)
            *errorMessage = xmlReadErrorText(path, message, line, column);
        return false;
    }
    processConditionals(m_document, path, variables, expand);
    // Running out of budget ends the walk quietly, so it must be asked for here. On false
    // m_document holds a partly processed tree.
    if (!m_budget.exceeded())
        return true;
    if (errorMessage)
        *errorMessage = path + QStringLiteral(": ") + m_budget.diagnostic();
    return false;
}

bool XmlPP::process(const QString &text, bool expand, QString *errorMessage, int *errorLine, int *errorColumn,
                    const QString &fileName)
{
    m_budget.reset();
    if (!setContent(m_document, text, errorMessage, errorLine, errorColumn))
        return false;
    processConditionals(m_document, fileName, m_variables, expand);
    if (!m_budget.exceeded())
        return true;
    if (errorMessage)
        *errorMessage = m_budget.diagnostic();
    return false;
}

bool XmlPP::process(QIODevice &input, bool expand, QString *errorMessage, int *errorLine, int *errorColumn,
                    const QString &fileName)
{
    return process(QString::fromUtf8(input.readAll()), expand, errorMessage, errorLine, errorColumn, fileName);
}

void XmlPP::processConditionals(QDomNode first, const QString &fileName, MacroMap &variables, bool expand)
{
    // The outermost call starts a fresh budget and nested ones add to it, so the limits cover the
    // whole tree with its includes. The reset must come before the test below, or an earlier run
    // that exceeded its budget would block this one. Nothing is reset on return, which lets the
    // callers still ask for the outcome.
    if (m_walkDepth == 0)
        m_budget.reset();
    if (first.isNull() || m_budget.exceeded())
        return;
    // Guards the recursion through nested elements. The subtree is left as it stands and the run
    // goes on, so this is logged but does not make process return false.
    if (m_walkDepth >= maximumWalkDepth) {
        logErrorText(QStringLiteral("XmlPP::processConditionals(): elements nested more than %1 levels deep are "
                                    "not preprocessed")
                         .arg(maximumWalkDepth));
        return;
    }
    ++m_walkDepth;
    Walk(*this, fileName, variables, expand).run(first);
    --m_walkDepth;
}

void XmlPP::expandAttributes(QDomElement element, const MacroMap &variables)
{
    // Setting a value neither adds nor removes an attribute, so the indexes stay valid during the
    // loop.
    QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        QDomAttr attribute = attributes.item(i).toAttr();
        const QString value = attribute.value();
        const QString result = m_macros.expand(variables, value, false, false);
        charge(0, qMax(qsizetype(0), result.size() - value.size()));
        attribute.setValue(result);
    }
}

// Text mode drops each carriage return, also one without a line feed, so "a\r\nb" becomes "a\nb".
// Returns an empty string on success, otherwise the reason; content must not be null.
QString XmlPP::readIncludeFile(const QString &path, bool textMode, QByteArray *content)
{
    // Through the input gate: an include may name a pipe or a device.
    const QString refused = readRegularFile(path, *content);
    // Line ends read as Qt's text mode reads them.
    if (refused.isEmpty() && textMode)
        content->removeIf([](char c) { return c == '\r'; });
    return refused;
}

// The result tells the state of the whole budget, not of this charge alone. Callers that ignore it
// rely on run testing the budget before each node.
bool XmlPP::charge(qint64 nodes, qint64 bytes, qint64 inclusions)
{
    if (m_budget.charge(nodes, bytes, inclusions))
        logErrorText(m_budget.diagnostic());
    return !m_budget.exceeded();
}
