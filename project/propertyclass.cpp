/*
 * Builds setting definitions from direct arguments, a string table or XML attributes, and brings
 * their group and page names into a common form. Constructors that receive texts finish in
 * normaliseCategory(), and setGroup() and setPage() run it again after a change.
 * GenericPropertyClass adds its option tables on top of what the base constructor has read from
 * the same element. Group names are cut through a memo shared by the definitions made on one
 * thread. The integer readers accept different notations and ranges, so one cannot simply stand in
 * for another.
 */
#include "project/propertyclass.h"

#include "project/stringprovider.h"
#include "support/logwarning.h"

#include <QDomElement>

#include <climits>
#include <vector>

namespace {

// Names of the type codes, indexed by code.
constexpr const char *typeNames[] = {
    "Boolean",   "Integer", "IntegerHex", "IntegerRange",   "String", "FileName",
    "ProjFileName", "StringList", "DirPath", "DirPathList", "Enumeration", "Color",
    "Font",      "FixedPitchFont", "Custom", "JavaScript", "CommandLine", "COMPort",
};
// A position in the table is the type code itself: typeName() indexes it and the XML reader
// searches it by name. The entries must therefore keep the order of PropertyClass::Type, from 0
// for Boolean to 17 for COMPort.
constexpr int typeCount = int(sizeof typeNames / sizeof typeNames[0]);
// Definition files may name only the types up to JavaScript.
constexpr int lastXmlType = PropertyClass::JavaScript;

// Page names that property dialogs fold together.
struct PageFold
{
    QStringView page;
    QStringView category;
};
// A page must match a row exactly, including case. No category is itself a page in the table, so
// folding an already folded page changes nothing.
constexpr PageFold pageFolds[] = {
    {u"General", u"Code"}, {u"C/C++", u"Code"}, {u"Linker", u"Code"}, {u"Debugging", u"Debug"},
};

const QString choiceSeparator = QStringLiteral("~~");

// Definitions share a few dozen groups: each group met is remembered with
// its cut form (the group itself when nothing is cut), so that definitions
// share that text instead of each searching and cutting (and allocating) its
// own. Definitions made one after another mostly share their group: the last
// one met is tried first.
struct GroupCut
{
    QString given;
    QString cut;
};
// The index of the last hit is a hint that cutGroup() checks against the size of the list, so 0 is
// a valid start while the list is empty.
struct GroupCuts
{
    static constexpr std::size_t limit = 64; // groups read from files are not all kept
    std::vector<GroupCut> cuts;
    std::size_t last = 0;
};
// One memo per thread, so searching and adding need no lock.
thread_local GroupCuts groupCuts;

// Signed decimal only: "-5" gives -5, while "0x10", an empty text or a number outside int gives 0.
int decimalOrZero(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

// Takes the full unsigned range and wraps it into int, so "4294967295" becomes -1. A negative text
// does not convert and gives 0.
int unsignedDecimalOrZero(const QString &text)
{
    bool ok = false;
    const uint value = text.toUInt(&ok, 10);
    return ok ? int(value) : 0;
}

int digitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

bool sameText(QStringView a, QStringView b)
{
    // Sizes must be compared before the data pointers: two views can start at the same character
    // and still differ in length.
    if (a.size() != b.size())
        return false;
    // Texts of one table row share their characters.
    if (a.data() == b.data())
        return true;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// The first place of a needle that starts with a character rare in the
// text (a space in a group name); -1 when absent.
qsizetype firstIndexOf(QStringView text, QStringView needle)
{
    // front() requires a needle that is not empty.
    const QChar first = needle.front();
    // The bound keeps sliced() inside the text; a text shorter than the needle never enters the
    // loop and gives -1.
    for (qsizetype at = 0; at + needle.size() <= text.size(); ++at)
        if (text[at] == first && sameText(text.sliced(at, needle.size()), needle))
            return at;
    return -1;
}

// The group without what follows " Options" (else " Settings").
void cutGroup(QString &group)
{
    GroupCuts &memo = groupCuts;
    const GroupCut *known = nullptr;
    if (memo.last < memo.cuts.size() && sameText(group, memo.cuts[memo.last].given)) {
        known = &memo.cuts[memo.last];
    } else {
        for (std::size_t at = 0; at < memo.cuts.size(); ++at) {
            if (sameText(group, memo.cuts[at].given)) {
                memo.last = at;
                known = &memo.cuts[at];
                break;
            }
        }
    }
    if (known) {
        group = known->cut;
    } else {
        // The full text is saved before truncate() shortens the group, because the memo is
        // searched by the uncut form.
        const QString given = group;
        // "Compiler Options" becomes "Compiler". " Settings" is tried only when " Options" is
        // absent, so "Linker Settings Options" becomes "Linker Settings".
        qsizetype cut = firstIndexOf(group, u" Options");
        if (cut < 0)
            cut = firstIndexOf(group, u" Settings");
        if (cut >= 0)
            group.truncate(cut);
        // Once the memo is full, further new groups are still cut but are searched again each time
        // they occur.
        if (memo.cuts.size() < GroupCuts::limit) {
            memo.cuts.push_back({given, group});
            memo.last = memo.cuts.size() - 1;
        }
    }
}

QStringList nonEmptyPieces(const QString &text)
{
    return text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

} // namespace

int cIntegerValue(const QString &text, bool *ok)
{
    // Cleared first, so the failing returns below need only give 0; it is set to true just before
    // the two successful returns.
    if (ok)
        *ok = false;
    const QString trimmed = text.trimmed();
    qsizetype at = 0;
    bool negative = false;
    if (at < trimmed.size() && (trimmed.at(at) == u'-' || trimmed.at(at) == u'+'))
        negative = trimmed.at(at++) == u'-';
    int base = 10;
    // A character must follow the leading 0, so a lone "0" stays decimal and converts. "0x1F"
    // leaves "1F" for base 16, giving 31, and "017" leaves "17" for base 8, giving 15.
    if (at + 1 < trimmed.size() && trimmed.at(at) == u'0'
        && (trimmed.at(at + 1) == u'x' || trimmed.at(at + 1) == u'X')) {
        base = 16;
        at += 2;
    } else if (at + 1 < trimmed.size() && trimmed.at(at) == u'0') {
        base = 8;
        ++at;
    }
    // Nothing is left to convert in "", "-" or "0x", which counts as failure.
    if (at >= trimmed.size())
        return 0;
    quint64 value = 0;
    for (; at < trimmed.size(); ++at) {
        const int digit = digitValue(trimmed.at(at));
        // A digit must fit the base: "08" fails because 8 is not an octal digit.
        if (digit < 0 || digit >= base)
            return 0;
        value = value * quint64(base) + quint64(digit);
        // Checked after each digit, so the value is at most 0xFFFFFFFF before the next
        // multiplication and cannot overflow 64 bits.
        if (value > 0xFFFFFFFFull)
            return 0;
    }
    if (negative) {
        // The magnitude may be one more than INT_MAX, so "-2147483648" converts. Negating in 64
        // bits avoids an int overflow at that value.
        if (value > quint64(INT_MAX) + 1)
            return 0;
        if (ok)
            *ok = true;
        return int(-qint64(value));
    }
    if (ok)
        *ok = true;
    // Values above INT_MAX wrap to negative numbers: "0xFFFFFFFF" gives -1.
    return int(quint32(value));
}

PropertyClass::PropertyClass(const QString &name, Type type, const QString &page, const QString &group,
                             const QString &shortDescription, const QString &longDescription,
                             const QString &defaultValue, int order)
    : m_name(name),
      m_group(group),
      m_shortDescription(shortDescription),
      m_longDescription(longDescription),
      m_defaultValue(defaultValue),
      m_page(page),
      m_type(type),
      m_order(order)
{
    if (type == Boolean && defaultValue.isEmpty())
        m_defaultValue = QStringLiteral("No");
    normaliseCategory();
}

PropertyClass::PropertyClass(const QString &name, Type type, int order)
    : PropertyClass(name, type, order, StringProvider::instance())
{
}

PropertyClass::PropertyClass(const QString &name, Type type, int minimum, int maximum, int order)
    : PropertyClass(name, type, minimum, maximum, order, StringProvider::instance())
{
}

PropertyClass::PropertyClass(const QString &name, Type type, int order, const StringProvider *strings)
    : m_name(name), m_type(type), m_order(order)
{
    readStringTable(strings, name, true);
}

// The limits come from the caller, so readStringTable() is told not to read them; otherwise the
// table's texts would overwrite them, with 0 where a text is not a number.
PropertyClass::PropertyClass(const QString &name, Type type, int minimum, int maximum, int order,
                             const StringProvider *strings)
    : m_name(name), m_type(type), m_minimum(minimum), m_maximum(maximum), m_singleStep(1), m_order(order)
{
    readStringTable(strings, name, false);
}

// The default text is built from the parameters, not from m_type and m_maximum: members are
// initialised in declaration order, and both come after m_defaultValue. For IntegerHex, a default
// of 10 and a maximum of 255 give "0x0a".
PropertyClass::PropertyClass(const QString &name, Type type, int minimum, int maximum, const QString &page,
                             const QString &group, const QString &shortDescription,
                             const QString &longDescription, int defaultNumber, const QString &suffix,
                             const QString &specialValue, int order)
    : m_name(name),
      m_group(group),
      m_shortDescription(shortDescription),
      m_longDescription(longDescription),
      m_suffix(suffix),
      m_defaultValue(type == IntegerHex ? hexText(quint32(defaultNumber), quint32(maximum))
                                        : QString::number(defaultNumber)),
      m_specialValue(specialValue),
      m_page(page),
      m_type(type),
      m_minimum(minimum),
      m_maximum(maximum),
      m_singleStep(1),
      m_order(order)
{
    normaliseCategory();
}

// The two choices are stored here, so choiceValues() and searchText() see them too. A Boolean made
// with an empty list gets them from choices() alone.
PropertyClass::PropertyClass(const QString &name, const QString &page, const QString &group,
                             const QString &shortDescription, const QString &longDescription, bool defaultFlag,
                             int order)
    : m_name(name),
      m_group(group),
      m_shortDescription(shortDescription),
      m_longDescription(longDescription),
      m_defaultValue(defaultFlag ? QStringLiteral("Yes") : QStringLiteral("No")),
      m_page(page),
      m_type(Boolean),
      m_choices{QStringLiteral("No"), QStringLiteral("Yes")},
      m_order(order)
{
    normaliseCategory();
}

PropertyClass::PropertyClass(const QString &name, Type type, const QStringList &choices, const QString &page,
                             const QString &group, const QString &shortDescription,
                             const QString &longDescription, const QString &defaultValue, int order,
                             quint8 optionFlags)
    : m_name(name),
      m_group(group),
      m_shortDescription(shortDescription),
      m_longDescription(longDescription),
      m_defaultValue(defaultValue),
      m_page(page),
      m_type(type),
      m_order(order),
      m_optionFlags(optionFlags)
{
    setChoices(choices);
    normaliseCategory();
}

PropertyClass::PropertyClass(const QDomElement &element)
{
    readXmlAttributes(element);
    normaliseCategory();
}

PropertyClass::PropertyClass(const PropertyClass &other) = default;

PropertyClass::~PropertyClass() = default;

void PropertyClass::readStringTable(const StringProvider *provider, const QString &name, bool readLimits)
{
    // Without a table, the definition keeps what its constructor has set and the initial values of
    // the other fields.
    if (!provider)
        return;
    const auto text = [&](const char *suffix) { return provider->string(name + QLatin1String(suffix)); };

    m_page = text(".page");
    // Of the texts read here, only an empty page is reported, and only while warnings are enabled.
    if (m_page.isEmpty() && warningsEnabled())
        logWarning(QStringLiteral("PropertyClass::PropertyClass GUIBuilder message %1 not found")
                       .arg(name + QLatin1String(".page")));
    m_group = text(".group");
    m_shortDescription = text(".short");
    setLongDescription(text(".long"));
    m_defaultValue = text(".default");
    m_specialValue = text(".special");
    // The table's choices are plain values: no "~~" display texts here.
    const QString enumerates = text(".enumerates");
    if (!enumerates.isEmpty())
        m_choices = nonEmptyPieces(enumerates);
    m_choiceDisplayTexts.clear();
    m_suffix = text(".suffix");
    if (readLimits) {
        m_minimum = decimalOrZero(text(".minimum"));
        m_maximum = decimalOrZero(text(".maximum"));
        m_singleStep = decimalOrZero(text(".singleStep"));
    }
    // Runs last because it rewrites the group and page read above.
    normaliseCategory();
}

void PropertyClass::readXmlAttributes(const QDomElement &element)
{
    m_name = element.attribute(QStringLiteral("name"));
    const QString type = element.attribute(QStringLiteral("type"));
    // A name not found among the codes up to lastXmlType, such as "CommandLine", leaves m_type at
    // its initial Boolean.
    for (int code = 0; code <= lastXmlType; ++code)
        if (type == QLatin1String(typeNames[code]))
            m_type = code;
    m_group = element.attribute(QStringLiteral("group"));
    m_shortDescription = element.attribute(QStringLiteral("short"));
    setLongDescription(element.attribute(QStringLiteral("long")));

    const auto present = [&](const char *name) { return element.hasAttribute(QLatin1String(name)); };
    const auto value = [&](const char *name) { return element.attribute(QLatin1String(name)); };
    // From here on, an absent attribute leaves its field at the initial value, whereas an absent
    // group or description above is stored as an empty text.
    if (present("default"))
        m_defaultValue = value("default");
    if (present("minimum"))
        m_minimum = unsignedDecimalOrZero(value("minimum"));
    if (present("maximum"))
        m_maximum = unsignedDecimalOrZero(value("maximum"));
    if (present("singlestep"))
        m_singleStep = unsignedDecimalOrZero(value("singlestep"));
    if (present("enumeration"))
        setChoices(nonEmptyPieces(value("enumeration")));
    if (present("specialvalue"))
        m_specialValue = value("specialvalue");
    // Unlike the limits, the order may be signed, hexadecimal or octal: "0x10" gives 16 and "010"
    // gives 8. A text that does not convert gives 0.
    if (present("order"))
        m_order = cIntegerValue(value("order"));
}

QString PropertyClass::description() const
{
    // The static text takes precedence and is converted on every call. Only its pointer is stored,
    // so the characters must outlive the definition and its copies.
    if (m_staticLongDescription)
        return QString::fromLatin1(m_staticLongDescription);
    return m_longDescription;
}

QStringList PropertyClass::choices() const
{
    // The pair is made for the caller and not stored, so choiceValues() stays empty for such a
    // Boolean.
    if (m_type == Boolean && m_choices.isEmpty())
        return {QStringLiteral("No"), QStringLiteral("Yes")};
    return m_choices;
}

void PropertyClass::setGroup(const QString &group)
{
    m_group = group;
    normaliseCategory();
}

void PropertyClass::setPage(const QString &page)
{
    m_page = page;
    normaliseCategory();
}

QString PropertyClass::typeName(int type)
{
    // Keeps a code outside the table from being used as an index.
    if (type < 0 || type >= typeCount)
        return QStringLiteral("Unknown");
    return QLatin1String(typeNames[type]);
}

void PropertyClass::setChoices(const QStringList &choices)
{
    m_choices.clear();
    m_choiceDisplayTexts.clear();
    if (choices.isEmpty())
        return;
    // The first entry decides for the whole list: without a separator there, later entries are
    // kept whole even if they contain one, and there are no display texts.
    if (!choices.first().contains(choiceSeparator)) {
        m_choices = choices;
        return;
    }
    m_choices.reserve(choices.size());
    m_choiceDisplayTexts.reserve(choices.size());
    for (const QString &entry : choices) {
        const qsizetype at = entry.indexOf(choiceSeparator);
        // The null display text keeps both lists the same length, so one index serves both:
        // "0~~Off" and "1" give the values "0", "1" and the texts "Off", null.
        if (at < 0) {
            m_choices.append(entry);
            m_choiceDisplayTexts.append(QString());
            continue;
        }
        // Split at the first separator only: the display text keeps any later one.
        m_choices.append(entry.left(at));
        m_choiceDisplayTexts.append(entry.mid(at + choiceSeparator.size()));
    }
}

void PropertyClass::setOptionFlag(bool flag)
{
    if (flag)
        m_optionFlags |= RereadConfigurationFlag;
    else
        m_optionFlags &= ~quint32(RereadConfigurationFlag);
}

// The stored bit has the opposite sense: trimming is on while KeepListItemsFlag is clear, which is
// the state when no flags are given.
void PropertyClass::setTrimsListItems(bool trims)
{
    if (trims)
        m_optionFlags &= ~quint32(KeepListItemsFlag);
    else
        m_optionFlags |= KeepListItemsFlag;
}

// Uses the virtual description() but reads m_choices directly. Display texts, the implied "No" and
// "Yes" of a Boolean without choices, and values kept only in a subclass are therefore not part of
// the text.
QString PropertyClass::searchText() const
{
    QString text = m_shortDescription + u' ' + description();
    if (!m_choices.isEmpty())
        text += u' ' + m_choices.join(u' ');
    return text.toLower();
}

QString PropertyClass::hexText(quint32 value, quint32 maximum)
{
    int digits = 1;
    // A maximum of 255 reaches 0x10 but not 0x100, giving 2 digits. The digit test also ends the
    // loop when the limit has been shifted out to 0, a value that any maximum would reach.
    for (quint32 limit = 0x10; digits < 8 && maximum >= limit; limit <<= 4)
        ++digits;
    return QStringLiteral("0x") + QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0'));
}

void PropertyClass::normaliseCategory()
{
    // Thousands of definitions pass here at start-up: the search and the
    // page comparison are written out for these few short texts, and the
    // folded page texts share static data.
    if (!m_group.isEmpty())
        cutGroup(m_group);
    for (const PageFold &fold : pageFolds) {
        if (sameText(m_page, fold.page)) {
            // fromRawData() refers to the characters without copying them, which works because the
            // literals behind pageFolds last as long as the program.
            m_page = QString::fromRawData(fold.category.data(), fold.category.size());
            break;
        }
    }
}


ProjectPropertyClass::ProjectPropertyClass(const QString &name, Type type, const QStringList &choices,
                                           const QString &page, const QString &group,
                                           const QString &shortDescription, const QString &longDescription,
                                           const QString &defaultValue, int order, quint8 optionFlags)
    : PropertyClass(name, type, choices, page, group, shortDescription, longDescription, defaultValue, order,
                    optionFlags)
{
}

void ProjectPropertyClass::addChoiceOption(const QString &option, const QString &choice)
{
    // QMap::insert() would replace the choice of an option already present, hence the check.
    if (!m_optionMap.contains(option))
        m_optionMap.insert(option, choice);
}

// Runs after the base has read the same element, and fills m_valueOptions in a fixed order:
// enumeration, "values", child elements. The order attribute is read again at the end because the
// base takes "010" as octal 8, where 10 is wanted here.
GenericPropertyClass::GenericPropertyClass(const QDomElement &element)
    : PropertyClass(element), m_optionText(element.attribute(QStringLiteral("option")))
{
    // The base version of choices() is named explicitly because the override in this class lists
    // m_valueOptions, the very list being filled. An empty enumeration on a Boolean still yields
    // "No" and "Yes".
    if (element.hasAttribute(QStringLiteral("enumeration"))) {
        // A choice ending in "(group)" stands for the option "-group".
        for (const QString &choice : PropertyClass::choices()) {
            QString option;
            const qsizetype open = choice.indexOf(u'(');
            // "Full (O2)" has its parentheses at 5 and 8, so mid(6, 2) gives "O2" and the option
            // becomes "-O2". Without a complete pair the option stays null.
            const qsizetype close = open < 0 ? -1 : choice.indexOf(u')', open + 1);
            if (close >= 0)
                option = u'-' + choice.mid(open + 1, close - open - 1);
            m_valueOptions.append({choice, option});
        }
    }
    if (element.hasAttribute(QStringLiteral("values"))) {
        QString prefix;
        if (element.hasAttribute(QStringLiteral("option"))) {
            // The ';' keeps option and value separate arguments: "-x" with the value "c" gives
            // "-x;c".
            prefix = element.attribute(QStringLiteral("option")) + u';';
        } else if (element.hasAttribute(QStringLiteral("option2"))) {
            // Here the value is attached directly, so "-O" with "2" gives "-O2". "None", with no
            // option text, comes ahead of the values. This attribute is ignored when "option" is
            // present.
            prefix = element.attribute(QStringLiteral("option2"));
            m_valueOptions.append({QStringLiteral("None"), QString()});
        }
        for (const QString &piece : nonEmptyPieces(element.attribute(QStringLiteral("values")))) {
            const QString value = piece.simplified();
            // With neither option attribute the prefix is empty, and the value itself is the
            // option text.
            m_valueOptions.append({value, prefix + value});
        }
    }
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        // The child's tag name does not matter; it needs both attributes to count.
        if (!child.hasAttribute(QStringLiteral("value")) || !child.hasAttribute(QStringLiteral("option")))
            continue;
        const QString option = child.attribute(QStringLiteral("option"));
        m_valueOptions.append({child.attribute(QStringLiteral("value")), option});
        // A second value for the same option goes to the alias list only, so choices() does not
        // offer it.
        if (child.hasAttribute(QStringLiteral("value2")))
            m_aliasOptions.append({child.attribute(QStringLiteral("value2")), option});
    }
    // The variant also becomes part of the visible text: "Level" with the variant "A" reads "Level
    // [A]", and searchText() includes it.
    if (element.hasAttribute(QStringLiteral("variant"))) {
        m_variant = element.attribute(QStringLiteral("variant"));
        setShortDescription(shortDescription() + QStringLiteral(" [") + m_variant + u']');
    }
    // Tool-option files write the order in decimal only.
    if (element.hasAttribute(QStringLiteral("order")))
        setOrder(decimalOrZero(element.attribute(QStringLiteral("order"))));
}

// Replaces the base's list completely, so a later setChoices() does not change this answer. Values
// that occur in several sources are listed repeatedly, and an empty table gives an empty list even
// for a Boolean.
QStringList GenericPropertyClass::choices() const
{
    QStringList values;
    values.reserve(m_valueOptions.size());
    for (const auto &option : m_valueOptions)
        values.append(option.first);
    return values;
}
