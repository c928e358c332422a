/*
 * Rewrites a parsed XML tree in place by running the directive elements found in it. A load entry
 * point resets the budget and the include failure, parses, then hands the root to
 * processConditionals, which makes one Walk per sibling chain; handlers recurse through it for
 * children, included files and fragments. A Walk has its own copy of the variables, while the
 * budget, the depth counters, the fragments stored by xmldef and the first include failure belong
 * to the document and are shared by the whole recursion. Handled directives stay linked in their
 * chain until its walk ends, so a handler can still ask them for siblings and insert after them.
 */
#include "settings/macros/xmlpp2.h"

#include "settings/macros/escapedlist.h"
#include "settings/macros/expressionevaluator.h"
#include "support/wildcard.h"
#include "support/xmlreader.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>
#include <unordered_set>
#include <vector>

namespace {

// A missing attribute and one without a value both read as an empty string; `present` is what
// tells them apart.
QString attributeText(const XMLElement *element, const char *name, bool *present = nullptr)
{
    const char *value = nullptr;
    const bool found = element->findAttribute(name, value);
    if (present)
        *present = found;
    return found && value ? QString::fromUtf8(value) : QString();
}

// Variables of an include or fragment that carries "macros": the walk's
// variables with the listed definitions laid over them.
MacroMap withMacroItems(const MacroMap &variables, QString macros)
{
    // Line breaks go before the split, so a long list may be wrapped inside the attribute: "A=1;",
    // a newline and "B=2" read as "A=1;B=2".
    macros.remove(u'\n');
    return mergeMacroMaps(variables, parseMacroDefinitions(splitEscapedList(macros, false)));
}

// Nodes and bytes (names, attributes, texts) of a subtree, without recursion.
void measureTree(const XMLNode *root, qint64 &nodes, qint64 &bytes)
{
    // Goes down to the first child, else across to the next sibling, else up until an ancestor has
    // one. For <a x="1">hi</a> it counts 2 nodes and 5 bytes: a, x, 1 and hi.
    const XMLNode *node = root;
    while (node) {
        ++nodes;
        if (node->isElement()) {
            const auto *element = static_cast<const XMLElement *>(node);
            bytes += element->nameBytes().size();
            for (const auto &[name, value] : element->attributes())
                bytes += name.size() + value.size();
        } else {
            bytes += static_cast<const XMLTextNode *>(node)->textBytes().size();
        }
        if (node->firstChild()) {
            node = node->firstChild();
            continue;
        }
        while (node != root && !node->nextSibling())
            node = node->parent();
        // Back at the root the count ends; the root's own siblings are not part of the subtree.
        node = node == root ? nullptr : node->nextSibling();
    }
}

QString hexNumber(quint32 n)
{
    // The prefix stays outside the upper-casing, so 255 gives "0xFF" with a small x.
    return QStringLiteral("0x") + QString::number(n, 16).toUpper();
}

} // namespace

// One sibling chain of the walk. Directive handlers answer the node the walk
// goes on with.
class XMLPP2::Walk
{
public:
    // The variables are copied, the file name is held by reference: the caller's string has to
    // live as long as the walk.
    Walk(XMLPP2 &document, const QString &fileName, const MacroMap &variables, bool expand)
        : m_doc(document), m_fileName(fileName), m_variables(variables), m_expand(expand)
    {
    }

    void run(XMLNode *first);

private:
    XMLNode *step(XMLElement *element);
    XMLNode *keep(XMLElement *element);
    XMLNode *remove(XMLElement *element);
    // `chosen` holds the children to keep and `directive` marks their place. They are the same
    // element for if, ifdef and ifex, a case or default for switch, and a detached copy for
    // xmlput.
    XMLNode *select(XMLElement *chosen, XMLElement *directive, const MacroMap &variables, bool expand);
    XMLNode *condition(XMLElement *element, bool isIf);
    XMLNode *ifdef(XMLElement *element, bool wantDefined);
    XMLNode *ifex(XMLElement *element);
    XMLNode *switchDirective(XMLElement *element);
    XMLNode *include(XMLElement *element);
    XMLNode *define(XMLElement *element);
    XMLNode *forDirective(XMLElement *element);
    XMLNode *foreachDirective(XMLElement *element);
    XMLNode *xmldef(XMLElement *element);
    XMLNode *xmlput(XMLElement *element);
    // Copies of the loop element's children for each of `rounds` maps,
    // inserted after it; the loop element goes, and the walk goes on with the
    // first copy. Maps are made one round at a time, and none at all when
    // there is nothing to copy, so that a loop costs what it produces.
    XMLNode *generate(XMLElement *loop, quint64 rounds, const std::function<MacroMap(quint64)> &mapOf);
    QString expanded(const QString &text) const { return m_doc.m_macros.expand(m_variables, text, false, false); }

    // Taking a node out of a singly linked chain costs a scan from its start,
    // so directives leave their chain together when the walk of the chain
    // ends: one pass however many there are.
    void removeLater(XMLNode *node) { m_removed.push_back(node); }
    void flushRemoved();

    XMLPP2 &m_doc;
    const QString &m_fileName;
    // A copy made for this chain: a define reaches the later siblings and what lies below them,
    // but not the chain of the parent.
    MacroMap m_variables;
    // Starts as the caller's choice; a define with expand_macros changes it for the rest of the
    // chain.
    bool m_expand;
    // Nodes of one chain, so they share one parent; flushRemoved relies on that when it asks the
    // first of them.
    std::vector<XMLNode *> m_removed;
};

// Takes the whole child list out and appends again, in order, those not marked; the marked ones
// are destroyed with the list. No pointer to a removed node may be used after this. The parent is
// not null, because step and include mark nodes for removal only where there is a parent.
void XMLPP2::Walk::flushRemoved()
{
    if (m_removed.empty())
        return;
    XMLNode *parent = m_removed.front()->parent();
    const std::unordered_set<XMLNode *> removed(m_removed.begin(), m_removed.end());
    m_removed.clear();
    for (std::unique_ptr<XMLNode> &child : parent->takeChildren()) {
        if (!removed.count(child.get()))
            parent->appendChild(std::move(child));
    }
}

void XMLPP2::Walk::run(XMLNode *node)
{
    while (node && !m_doc.m_budget.exceeded()) {
        if (!node->isElement()) {
            node = node->nextSibling();
            continue;
        }
        auto *element = static_cast<XMLElement *>(node);
        // Attributes are expanded before the directive is looked at, so handlers read expanded
        // names, values and file names when expansion is on.
        if (m_expand)
            m_doc.expandAttributes(element, m_variables);
        node = step(element);
    }
    // Runs after a stop at the budget too, so the directives already handled do not stay behind in
    // the document.
    flushRemoved();
}

XMLNode *XMLPP2::Walk::step(XMLElement *element)
{
    // A reference into the element: it must not be read after a handler has run, since include
    // destroys the element it replaces.
    const QByteArray &name = element->nameBytes();
    // Every directive but include is taken out of its parent; one standing as
    // the document root has none and is kept as an ordinary element.
    if (!element->parent() && name != "include")
        return keep(element);
    if (name == "if" || name == "ifnot")
        return condition(element, name == "if");
    if (name == "ifdef" || name == "ifndef")
        return ifdef(element, name == "ifdef");
    if (name == "ifex")
        return ifex(element);
    if (name == "switch")
        return switchDirective(element);
    if (name == "include")
        return include(element);
    if (name == "define")
        return define(element);
    if (name == "for")
        return forDirective(element);
    if (name == "foreach")
        return foreachDirective(element);
    if (name == "xmldef")
        return xmldef(element);
    if (name == "xmlput")
        return xmlput(element);
    return keep(element);
}

// The children get a walk of their own, so what a define sets among them ends with this element.
// Handlers also come here for a directive they cannot carry out, which then stays in the tree like
// an ordinary element.
XMLNode *XMLPP2::Walk::keep(XMLElement *element)
{
    m_doc.processConditionals(element->firstChild(), m_fileName, m_variables, m_expand);
    return element->nextSibling();
}

// The content goes unwalked: its defines, includes and fragments have no effect. The element stays
// linked for now, which keeps its nextSibling valid.
XMLNode *XMLPP2::Walk::remove(XMLElement *element)
{
    removeLater(element);
    return element->nextSibling();
}

XMLNode *XMLPP2::Walk::select(XMLElement *chosen, XMLElement *directive, const MacroMap &variables, bool expand)
{
    // The children are walked while still under `chosen`, with a copy of the variables. A define
    // inside a chosen branch is therefore not seen by the elements after the directive.
    m_doc.processConditionals(chosen->firstChild(), m_fileName, variables, expand);
    // Fetched before the insertion below, so the walk continues behind the moved children and does
    // not process them a second time.
    XMLNode *next = directive->nextSibling();
    XMLNode *parent = directive->parent();
    XMLNode *reference = directive;
    for (std::unique_ptr<XMLNode> &child : chosen->takeChildren()) {
        XMLNode *moved = child.get();
        parent->insertAfter(reference, std::move(child));
        // Moving the reference along keeps the children in their order; inserting each directly
        // after the directive would reverse them.
        reference = moved;
    }
    removeLater(directive);
    return next;
}

XMLNode *XMLPP2::Walk::condition(XMLElement *element, bool isIf)
{
    const XMLAttributes &attributes = element->attributes();
    // The attribute's name is the variable and its value the list of accepted values, so there has
    // to be exactly one. Otherwise the element stays and its children are walked.
    if (attributes.size() != 1) {
        m_doc.warning(QStringLiteral("XmlPP::processConditionals(): one condition required for <if[not]>"));
        return keep(element);
    }
    // An undefined variable compares as the empty string.
    const QString value = m_variables.value(QString::fromUtf8(attributes.begin()->first));
    const QStringList items = commaItems(QString::fromUtf8(attributes.begin()->second));
    const bool found = items.contains(value);
    // Covers both directives: if needs a match (true == true), ifnot needs none (false == false).
    if (found == isIf)
        return select(element, element, m_variables, m_expand);
    return remove(element);
}

XMLNode *XMLPP2::Walk::ifdef(XMLElement *element, bool wantDefined)
{
    // Presence decides, not content: a variable defined with an empty value counts as defined.
    const bool defined = m_variables.contains(attributeText(element, "name"));
    if (defined == wantDefined)
        return select(element, element, m_variables, m_expand);
    return remove(element);
}

XMLNode *XMLPP2::Walk::ifex(XMLElement *element)
{
    const QString expression = attributeText(element, "expression");
    // Without an expression there is nothing to decide, and the element stays as an ordinary one.
    // An expression that fails to evaluate is treated below like a false one, and the element
    // goes.
    if (expression.isEmpty())
        return keep(element);
    bool ok = false;
    // The expression has its macros expanded here whether or not the chain expands attributes.
    const bool value = m_doc.evaluator().evaluateBoolean(expanded(expression), &ok);
    if (ok && value)
        return select(element, element, m_variables, m_expand);
    return remove(element);
}

XMLNode *XMLPP2::Walk::switchDirective(XMLElement *element)
{
    const QString value = m_variables.value(attributeText(element, "name"));
    XMLElement *chosen = nullptr;
    XMLElement *fallback = nullptr;
    // Stops at the first matching case. A default is only remembered, so it may stand before the
    // cases and still loses to a match; of several defaults the last one counts.
    for (XMLNode *child = element->firstChild(); child && !chosen; child = child->nextSibling()) {
        if (!child->isElement())
            continue;
        auto *candidate = static_cast<XMLElement *>(child);
        if (candidate->nameBytes() == "case") {
            if (commaItems(attributeText(candidate, "value")).contains(value))
                chosen = candidate;
        } else if (candidate->nameBytes() == "default") {
            fallback = candidate;
        }
    }
    if (!chosen)
        chosen = fallback;
    if (!chosen)
        return remove(element);
    // Only the chosen branch is walked and moved out. The other branches are still children of the
    // switch and go with it, unprocessed.
    return select(chosen, element, m_variables, m_expand);
}

// Loads another file through this same document object, puts its root in the place of the include
// element, walks the new content, and may then replace that root by its children. Each failure
// after the file name is known ends in fallBack, except a spent budget.
XMLNode *XMLPP2::Walk::include(XMLElement *element)
{
    bool hasFileName = false;
    const QString rawName = attributeText(element, "filename", &hasFileName);
    if (!hasFileName) {
        m_doc.includeFailed(QStringLiteral("XmlPP::processConditionals(): missing filename in <include>"));
        return keep(element);
    }
    QString fileName = m_doc.m_macros.expandSystemMacros(rawName);
    // A relative name starts from the directory of the including file: "c.xml" included from
    // "/a/b.xml" means "/a/c.xml".
    if (QFileInfo(fileName).isRelative())
        fileName = QFileInfo(m_fileName).path() + u'/' + fileName;

    const bool noRoot = element->hasAttribute("no_root");
    // The include's own children serve as substitute content: with no_root they take its place,
    // otherwise the element stays around them. The parent is checked because select inserts into
    // it.
    auto fallBack = [&]() -> XMLNode * {
        if (noRoot && element->parent())
            return select(element, element, m_variables, m_expand);
        return keep(element);
    };
    // The depth counter is shared with xmlput, so files and fragments that insert each other in
    // turn are bounded as well.
    if (m_doc.m_insertionDepth >= maximumInsertionDepth) {
        m_doc.includeFailed(QStringLiteral("XmlPP::processConditionals(): error: include file '%1' is nested more "
                                           "than %2 levels deep (does it include itself?)")
                                .arg(fileName)
                                .arg(maximumInsertionDepth));
        return fallBack();
    }

    // One inclusion is charged before loading, so an include that fails or brings almost nothing
    // still counts. Once the budget is spent, keep finds nothing to walk and the loop in run ends.
    if (!m_doc.charge(0, 0, 1))
        return keep(element);
    const QString inherit = attributeText(element, "inherit_attributes");
    bool hasMacros = false;
    const QString macros = attributeText(element, "macros", &hasMacros);
    const bool expandMacros = element->hasAttribute("expand_macros");

    // Loading replaces the document root, which holds the tree being walked:
    // keep it aside and put it back.
    std::unique_ptr<XMLNode> saved = m_doc.takeRoot();
    bool readable = false;
    const bool loaded = m_doc.loadIncludeFile(fileName, &readable);
    std::unique_ptr<XMLNode> included = m_doc.takeRoot();
    // Compared after takeRoot, which moved the ownership but left the element itself where it was,
    // so the pointer still identifies it.
    const bool wasRoot = saved.get() == element;
    if (!included || !included->isElement() || !loaded) {
        // The tree goes back first: the fallback walks the include element, which lives in it. The
        // error text and line read below are still those of the failed load.
        m_doc.setRoot(std::move(saved));
        // A document read as a whole has the reason of a failed load (cut
        // short, a second top-level element) to tell.
        const bool reasoned = !loaded && m_doc.requiresWholeDocument();
        if (!included && (loaded || readable) && !reasoned)
            m_doc.includeFailed(
                QStringLiteral("XmlPP::processConditionals(): error: include file '%1' is empty").arg(fileName));
        else
            m_doc.includeFailed(QStringLiteral("XmlPP::processConditionals(): error \"%1\" in include file %2 line:%3")
                                    .arg(m_doc.errorText(), fileName)
                                    .arg(m_doc.errorLine()));
        return fallBack();
    }

    // Passing the budget here does not undo the include: the new root still takes its place, and
    // the walk of its content returns at once.
    m_doc.chargeTree(included.get());
    // Read before replaceChild takes the element out of its chain.
    XMLNode *next = element->nextSibling();
    auto *root = static_cast<XMLElement *>(included.get());
    bool envelope = false;
    // Keeps the replaced include element alive to the end of the function, because the inherit
    // loop reads its attributes after it has left the tree.
    std::unique_ptr<XMLNode> replacedInclude;
    if (wasRoot) {
        // The include itself was the root: the included root takes its place.
        m_doc.setRoot(std::move(included));
        replacedInclude = std::move(saved);
        next = nullptr;
    } else {
        m_doc.setRoot(std::move(saved));
        replacedInclude = element->parent()->replaceChild(element, std::move(included));
        // An included root of this name is only a wrapper and is dissolved further down, as with
        // no_root.
        envelope = root->nameBytes() == "envelope";
    }

    MacroMap variables = m_variables;
    bool expand = false;
    // With macros, and either the chain expanding or expand_macros present, the content is walked
    // with the merged variables and expansion on. Without macros it follows the chain's setting,
    // so expand_macros alone changes nothing. If neither holds, macros is ignored.
    if (m_expand || expandMacros) {
        expand = m_expand;
        if (hasMacros) {
            variables = withMacroItems(m_variables, macros);
            expand = true;
            // The included root is not visited by a walk of its own, only its children are, so its
            // attributes have to be expanded here. For the same reason a directive standing as the
            // root of an included file is not carried out.
            m_doc.expandAttributes(root, variables);
        } else if (m_expand) {
            m_doc.expandAttributes(root, variables);
        }
    }
    ++m_doc.m_insertionDepth;
    // Passes the included file's name, so relative includes inside it resolve against its own
    // directory.
    m_doc.processConditionals(root->firstChild(), fileName, variables, expand);
    --m_doc.m_insertionDepth;

    // Runs after the content was walked. With "id;class" the include's id and class are set on the
    // included root, over values it already has; names the include lacks are skipped.
    for (const QString &name : inherit.split(u';', Qt::SkipEmptyParts)) {
        const QByteArray key = name.toUtf8();
        const char *value = nullptr;
        if (element->findAttribute(key.constData(), value))
            root->setAttribute(key, value ? QByteArray(value) : QByteArray());
    }

    // Replaces the root by its children, which are already walked; `next` lies behind them. A root
    // that became the document root has no parent and stays.
    if ((noRoot || envelope) && root->parent()) {
        XMLNode *parent = root->parent();
        XMLNode *reference = root;
        for (std::unique_ptr<XMLNode> &child : root->takeChildren()) {
            XMLNode *moved = child.get();
            parent->insertAfter(reference, std::move(child));
            reference = moved;
        }
        removeLater(root);
    }
    return next;
}

// Of several sources, value wins over expression, and expression over hex_expression. The element
// is removed in each case, even when nothing could be defined.
XMLNode *XMLPP2::Walk::define(XMLElement *element)
{
    bool hasName = false, hasValue = false, hasExpression = false, hasHex = false, hasExpandMacros = false;
    const QString name = attributeText(element, "name", &hasName);
    const QString value = attributeText(element, "value", &hasValue);
    const QString expression = attributeText(element, "expression", &hasExpression);
    const QString hexExpression = attributeText(element, "hex_expression", &hasHex);
    const QString expandMacros = attributeText(element, "expand_macros", &hasExpandMacros);
    if (!hasName) {
        m_doc.warning(QStringLiteral("XmlPP::processConditionals(): missing name in <define>"));
    } else if (hasValue) {
        m_variables.insert(name, value);
    } else if (hasExpression || hasHex) {
        bool ok = false;
        const quint64 result =
            m_doc.evaluator().evaluateInteger(expanded(hasExpression ? expression : hexExpression), &ok);
        // On a failed evaluation the variable keeps its former state. Results are cut to 32 bits:
        // 0x1000000FF is stored as "255" by expression and as "0xFF" by hex_expression.
        if (ok)
            m_variables.insert(name, hasExpression ? QString::number(quint32(result)) : hexNumber(quint32(result)));
    } else {
        m_doc.warning(QStringLiteral("XmlPP::processConditionals(): missing value or expression in <define>"));
    }
    // Takes effect even without a name. Exactly "Yes" turns expansion on, other text turns it off,
    // from the next sibling on.
    if (hasExpandMacros)
        m_expand = expandMacros == QLatin1String("Yes");
    return remove(element);
}

XMLNode *XMLPP2::Walk::forDirective(XMLElement *element)
{
    bool hasIndex = false, hasStart = false, hasEnd = false, hasIncrement = false;
    const QString index = attributeText(element, "index", &hasIndex);
    const QString startText = attributeText(element, "start", &hasStart);
    const QString endText = attributeText(element, "end", &hasEnd);
    const QString incrementText = attributeText(element, "incr", &hasIncrement);
    if (!hasIndex || !hasStart || !hasEnd || !hasIncrement || !element->firstChild()) {
        m_doc.warning(QStringLiteral("XmlPP::processConditionals(): <for index=\"i\" start=\"0\" end=\"32\" incr=\"1\">"));
        return remove(element);
    }
    ExpressionEvaluator &evaluator = m_doc.evaluator();
    bool ok = false;
    // With these defaults the derived value, index * multiplier + addend, equals the index. When
    // both add and sub are given, sub is ignored.
    quint32 addend = 0;
    quint32 multiplier = 1;
    bool present = false;
    if (const QString add = attributeText(element, "add", &present); present)
        addend = quint32(evaluator.evaluateSignedInteger(expanded(add), &ok));
    else if (const QString sub = attributeText(element, "sub", &present); present)
        addend = quint32(-evaluator.evaluateSignedInteger(expanded(sub), &ok));
    // A negative operand is held modulo 2^32: sub="1" gives 0xFFFFFFFF, and adding that in 32 bits
    // subtracts 1.
    if (const QString mul = attributeText(element, "mul", &present); present)
        multiplier = quint32(evaluator.evaluateSignedInteger(expanded(mul), &ok));
    // Unlike add, sub and mul, these three texts are not expanded here; macros in them are
    // replaced only if the chain expands attributes or an outer loop made this copy.
    const quint32 start = quint32(evaluator.evaluateInteger(startText, &ok));
    const quint32 end = quint32(evaluator.evaluateInteger(endText, &ok));
    const quint32 increment = quint32(evaluator.evaluateInteger(incrementText, &ok));

    // The index runs from start while below end; counted, not stepped, so
    // that a refused loop costs nothing either.
    quint64 rounds = 0;
    // A start at or past the end is no error: there are no rounds and the loop element just goes.
    if (start < end) {
        const auto stopped = [&](const QString &reason) {
            m_doc.warning(QStringLiteral("XmlPP::processConditionals(): <for index=\"%1\" start=\"%2\" end=\"%3\" "
                                         "incr=\"%4\"> stopped: %5")
                              .arg(index, startText, endText, incrementText, reason));
        };
        // Has to be ruled out first, since the count below divides by the increment.
        if (increment == 0) {
            stopped(QStringLiteral("the index never reaches the end"));
        } else if ((quint64(end) - start + increment - 1) / increment > quint64(maximumLoopIterations)) {
            stopped(QStringLiteral("more than %1 iterations").arg(maximumLoopIterations));
        } else {
            // Rounded-up division: start 0, end 10, incr 4 gives (10 + 3) / 4 = 3 rounds, with
            // index 0, 4 and 8. The 64-bit sum cannot overflow for 32-bit inputs. The wrap message
            // below leaves `rounds` as it is, so the counted copies are still made.
            rounds = (quint64(end) - start + increment - 1) / increment;
            // Only the step after the last index can pass 32 bits; wrapping
            // would start the index again below the end.
            if (quint64(start) + rounds * increment > quint64(0xffffffffu))
                stopped(QStringLiteral("the index wraps around 32 bits"));
        }
    }
    // The function captures locals by reference, which holds because generate calls it only before
    // returning.
    return generate(element, rounds, [&](quint64 round) {
        const quint32 i = quint32(start + round * increment);
        // Unsigned 32-bit arithmetic that wraps: index 3 with mul 4 and add 2 gives 14, stored as
        // "14" and "0xE".
        const quint32 ap = i * multiplier + addend;
        MacroMap map;
        map.insert(index, QString::number(i));
        // 0 gives A and 25 gives Z; higher values go on through the code units that follow, so 26
        // gives "[".
        map.insert(index + QLatin1String("_alpha"), QString(QChar(char16_t(65 + i))));
        map.insert(index + QLatin1String("_hex"), hexNumber(i));
        map.insert(index + QLatin1String("_ap"), QString::number(ap));
        map.insert(index + QLatin1String("_ap_hex"), hexNumber(ap));
        return map;
    });
}

// The values of a round reach the copies only as text substituted in attributes. They are not
// added to the chain's variables, so an if inside the loop that names the index as its variable
// does not see it.
XMLNode *XMLPP2::Walk::generate(XMLElement *loop, quint64 rounds, const std::function<MacroMap(quint64)> &mapOf)
{
    XMLNode *parent = loop->parent();
    XMLNode *reference = loop;
    XMLNode *firstCopy = nullptr;
    // Copying covers the run of elements at the start of the loop's children; a first child that
    // is not an element means no copies.
    const bool copies = loop->firstChild() && loop->firstChild()->isElement();
    // The budget is checked before each round, since copyExpanded charges what it makes. Copies
    // made before a stop stay in the tree.
    for (quint64 round = 0; copies && round < rounds && !m_doc.m_budget.exceeded(); ++round) {
        const MacroMap map = mapOf(round);
        for (XMLNode *child = loop->firstChild(); child && child->isElement(); child = child->nextSibling()) {
            std::unique_ptr<XMLElement> copy = m_doc.copyExpanded(static_cast<XMLElement *>(child), map);
            XMLNode *inserted = copy.get();
            parent->insertAfter(reference, std::move(copy));
            reference = inserted;
            if (!firstCopy)
                firstCopy = inserted;
        }
    }
    XMLNode *next = loop->nextSibling();
    removeLater(loop);
    // Unlike the children moved by select, the copies have not been walked yet. Going on with the
    // first one runs the directives inside them, such as a nested loop whose limits now hold this
    // round's values.
    return firstCopy ? firstCopy : next;
}

// Apart from its four control attributes, each attribute is a loop variable with a list of items,
// and the body is copied once per combination. With no loop variable at all there is one
// combination, so the body is copied once.
XMLNode *XMLPP2::Walk::foreachDirective(XMLElement *element)
{
    bool hasSeparator = false;
    QString separator = attributeText(element, "split_by", &hasSeparator);
    if (!hasSeparator)
        separator = QStringLiteral(",");
    const bool expandValues = element->hasAttribute("expand_macros");

    QStringList excluded;
    QList<QRegularExpression> patterns;
    std::vector<std::pair<QString, QStringList>> loopVariables;
    // Exclusions apply to the variables that come after them in this iteration, so the order of
    // the attributes matters.
    for (const auto &[key, rawValue] : element->attributes()) {
        if (key == "split_by" || key == "expand_macros")
            continue;
        QString value = QString::fromUtf8(rawValue);
        if (expandValues)
            value = expanded(value);
        // Line breaks are dropped before splitting, so a long list may span lines without the
        // breaks ending up in an item.
        value.remove(u'\n');
        value.remove(u'\r');
        // An empty split_by makes the whole value one item. If that value is empty too, the check
        // below leaves no items, and the loop then produces nothing.
        QStringList items = separator.isEmpty() ? QStringList{value} : value.split(separator, Qt::SkipEmptyParts);
        if (items.size() == 1 && items.first().isEmpty())
            items.clear();
        if (key == "exclude_entries") {
            excluded = items;
            continue;
        }
        if (key == "exclude_wildcard") {
            // A match anywhere inside an item counts.
            for (const QString &item : std::as_const(items))
                patterns.append(wildcardExpression(u'*' + item + u'*'));
            continue;
        }
        if (!excluded.isEmpty() || !patterns.isEmpty()) {
            // An excluded entry that the list does not contain is only reported; the other
            // exclusions still apply.
            for (const QString &entry : std::as_const(excluded)) {
                if (!items.contains(entry))
                    m_doc.warning(
                        QStringLiteral("XmlPP::processConditionals(): exclude_entries cannot find entry named ") + entry);
            }
            QStringList kept;
            for (const QString &item : std::as_const(items)) {
                if (!excluded.contains(item) && !matchesWildcardList(patterns, item))
                    kept.append(item);
            }
            items = kept;
        }
        loopVariables.emplace_back(QString::fromUtf8(key), items);
    }

    quint64 combinations = 1;
    for (const auto &variable : loopVariables) {
        // Checking after each factor keeps the product small enough for the next multiplication. A
        // variable without items makes it 0, and no copies are made.
        combinations *= quint64(variable.second.size());
        if (combinations > quint64(maximumLoopIterations)) {
            m_doc.warning(QStringLiteral("XmlPP::processConditionals(): <foreach> stopped: more than %1 combinations")
                              .arg(maximumLoopIterations));
            combinations = 0;
            break;
        }
    }
    // Reads k as a number with one digit per variable, last variable first. With A="x,y" and
    // B="1,2,3", k = 4 gives B the item 4 % 3 = 1, "2", and A the item 1 % 2 = 1, "y". No count is
    // 0 here, since there would be no combinations to ask for.
    return generate(element, combinations, [&](quint64 k) {
        MacroMap map;
        quint64 rest = k;
        // The first variable varies slowest: it is the most significant digit.
        for (auto variable = loopVariables.rbegin(); variable != loopVariables.rend(); ++variable) {
            const quint64 count = quint64(variable->second.size());
            map.insert(variable->first, variable->second.at(qsizetype(rest % count)));
            rest /= count;
        }
        map.insert(QStringLiteral("FOREACH_COUNT"), QString::number(k));
        return map;
    });
}

// Stores the element unwalked, so the directives in its body run at each xmlput, with the
// variables in force there. A later definition of the same name replaces the earlier one.
XMLNode *XMLPP2::Walk::xmldef(XMLElement *element)
{
    bool hasName = false;
    const QString name = attributeText(element, "name", &hasName);
    if (!hasName)
        return keep(element);
    // Read before removeChild. This directive leaves the chain at once, not through removeLater,
    // because its ownership passes to the definitions.
    XMLNode *next = element->nextSibling();
    std::unique_ptr<XMLNode> taken = element->parent()->removeChild(element);
    m_doc.m_definitions[name] = std::unique_ptr<XMLElement>(static_cast<XMLElement *>(taken.release()));
    return next;
}

XMLNode *XMLPP2::Walk::xmlput(XMLElement *element)
{
    bool hasName = false;
    const QString name = attributeText(element, "name", &hasName);
    if (!hasName)
        return keep(element);
    const auto fragment = m_doc.m_definitions.find(name);
    if (fragment == m_doc.m_definitions.end()) {
        m_doc.warning(QStringLiteral("XmlPP::processConditionals(): xmlput cannot fine xmldef named ") + name);
        return keep(element);
    }
    if (m_doc.m_insertionDepth >= maximumInsertionDepth) {
        m_doc.warning(QStringLiteral("XmlPP::processConditionals(): xmlput of xmldef named %1 is nested more than "
                                     "%2 levels deep (does it put itself?)")
                          .arg(name)
                          .arg(maximumInsertionDepth));
        return keep(element);
    }
    // Works on a copy, so the definition can be put again, and an xmldef of the same name inside
    // the body may replace it while the copy is being walked.
    std::unique_ptr<XMLNode> copy = m_doc.importNode(fragment->second.get());
    m_doc.chargeTree(copy.get());
    bool hasMacros = false;
    const QString macros = attributeText(element, "macros", &hasMacros);
    MacroMap variables = m_variables;
    bool expand = m_expand;
    // As with include, macros counts only when the chain expands or expand_macros is present;
    // otherwise the fragment is walked with the chain's own variables and setting.
    if (hasMacros && (m_expand || element->hasAttribute("expand_macros"))) {
        variables = withMacroItems(m_variables, macros);
        expand = true;
    }
    ++m_doc.m_insertionDepth;
    // Moves the walked children out of the copy; the xmldef element around them is destroyed with
    // `copy` on return.
    XMLNode *next = select(static_cast<XMLElement *>(copy.get()), element, variables, expand);
    --m_doc.m_insertionDepth;
    return next;
}

XMLPP2::XMLPP2(MacroTable &macros, bool keepText) : XMLDocument(keepText), m_macros(macros)
{
}

XMLPP2::~XMLPP2() = default;

ExpressionEvaluator &XMLPP2::evaluator()
{
    // Created at the first expression and then kept, so documents without expressions do not pay
    // for it.
    if (!m_evaluator)
        m_evaluator = createExpressionEvaluator();
    return *m_evaluator;
}

bool XMLPP2::loadPreprocessed(const QString &path, const QString &macros, bool expand)
{
    // Cleared before loading, so that after a failed load loadFailureText does not report the
    // budget or include failure of an earlier document.
    m_budget.reset();
    m_includeFailure.clear();
    if (!loadFile(path))
        return false;
    // The walk starts with the definitions from `macros` alone.
    processConditionals(root(), path, parseMacroDefinitions(splitEscapedList(macros, false)), expand);
    return preprocessed();
}

bool XMLPP2::loadPreprocessedText(const QByteArray &text, const QString &macros, bool expand)
{
    m_budget.reset();
    m_includeFailure.clear();
    if (!parse(text))
        return false;
    processConditionals(root(), QString(), parseMacroDefinitions(splitEscapedList(macros, false)), expand);
    return preprocessed();
}

// Meant for use after a load has answered false. The order matters: includes load through this
// same object, so after one of them the read failure and error text may belong to the included
// file. Budget and include failures are therefore asked first.
QString XMLPP2::loadFailureText() const
{
    if (outputBudgetExceeded())
        return QStringLiteral("grows past the preprocessor's limits");
    if (!m_includeFailure.isEmpty())
        return QStringLiteral("has a failed include (%1)").arg(m_includeFailure);
    if (!readFailure().isEmpty())
        return QStringLiteral("cannot be read (%1)").arg(readFailure());
    return QStringLiteral("does not parse (line %1: %2)").arg(errorLine() + 1).arg(errorText());
}

bool XMLPP2::preprocessed() const
{
    // A failed include fails the load only if the document is required whole; otherwise it remains
    // a warning.
    return !m_budget.exceeded() && !(requiresWholeDocument() && !m_includeFailure.isEmpty());
}

void XMLPP2::includeFailed(const QString &diagnostic)
{
    // The first failure is kept as the reason to tell; later ones are only logged.
    if (m_includeFailure.isEmpty())
        m_includeFailure = diagnostic;
    warning(diagnostic);
}

bool XMLPP2::loadIncludeFile(const QString &path, bool *readable)
{
    // Whether the file could be opened is the load's own answer: opening it
    // a second time to ask would block on a pipe.
    const bool loaded = loadFile(path);
    *readable = readFailure().isEmpty();
    return loaded;
}

bool XMLPP2::charge(qint64 nodes, qint64 bytes, qint64 inclusions)
{
    // The answer describes the state, not this one charge: once the budget is passed, further
    // calls return false until it is reset.
    if (m_budget.charge(nodes, bytes, inclusions))
        warning(m_budget.diagnostic());
    return !m_budget.exceeded();
}

bool XMLPP2::chargeTree(const XMLNode *root)
{
    qint64 nodes = 0;
    qint64 bytes = 0;
    measureTree(root, nodes, bytes);
    return charge(nodes, bytes);
}

void XMLPP2::processConditionals(XMLNode *first, const QString &fileName, const MacroMap &variables, bool expand)
{
    // Depth 0 means the call comes from outside a walk and opens a new budget; recursive calls go
    // on charging the one already open.
    if (m_walkDepth == 0)
        m_budget.reset();
    if (!first || m_budget.exceeded())
        return;
    // Parsed trees are bounded in depth; includes and fragments could stack
    // them, so the walk keeps its own bound to protect the stack.
    if (m_walkDepth >= maximumWalkDepth) {
        warning(QStringLiteral("XmlPP::processConditionals(): elements nested more than %1 levels deep are not "
                               "preprocessed")
                    .arg(maximumWalkDepth));
        return;
    }
    ++m_walkDepth;
    // The Walk lives for this one chain; its copied variables and expansion setting vanish with
    // it.
    Walk(*this, fileName, variables, expand).run(first);
    --m_walkDepth;
}

void XMLPP2::expandAttributes(XMLElement *element, const MacroMap &variables)
{
    // Changes are collected first and applied after the loop, so the attribute list is not
    // modified while it is being iterated.
    std::vector<std::pair<QByteArray, QByteArray>> changes;
    for (const auto &[name, value] : element->attributes()) {
        if (!value.contains('$'))
            continue;
        const QString text = QString::fromUtf8(value);
        const QString result = m_macros.expand(variables, text, false, false);
        if (result != text) {
            changes.emplace_back(name, result.toUtf8());
            // Only growth is charged: 10 bytes that become 25 cost 15, and a value that shrinks
            // costs nothing.
            charge(0, qMax(qsizetype(0), changes.back().second.size() - value.size()));
        }
    }
    for (auto &[name, value] : changes) {
        // A null array is swapped for an empty one, so the attribute gets an empty value and not a
        // null one.
        if (value.isNull())
            value = QByteArray("");
        element->setAttribute(name, std::move(value));
    }
}

// Builds a detached copy with the values of one loop round filled in; generate inserts it. Nodes
// that are not elements, such as text, are left out at each level. The element is charged with its
// expanded size before its children are copied, so a loop is stopped while it grows and not
// afterwards.
std::unique_ptr<XMLElement> XMLPP2::copyExpanded(const XMLElement *element, const MacroMap &map)
{
    std::unique_ptr<XMLElement> copy = createElement(element->nameBytes());
    qint64 bytes = element->nameBytes().size();
    for (const auto &[name, value] : element->attributes()) {
        QByteArray expandedValue = m_macros.expand(map, QString::fromUtf8(value), false, false).toUtf8();
        bytes += name.size() + expandedValue.size();
        copy->setAttribute(name, std::move(expandedValue));
    }
    if (!charge(1, bytes))
        return copy; // the budget is spent: the copy stays without children
    for (XMLNode *child = element->firstChild(); child && !m_budget.exceeded(); child = child->nextSibling()) {
        if (child->isElement())
            copy->appendChild(copyExpanded(static_cast<const XMLElement *>(child), map));
    }
    return copy;
}
