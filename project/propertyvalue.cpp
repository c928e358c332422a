/*
 * Converts between the text of one property and its typed forms, guided by the type and choices of
 * its definition. The typed setters build a text and end in the virtual setPropertyValue, while
 * the typed readers start from propertyValue and turn to the definition's default when that text
 * is empty. SimplePropertyValue supplies the storage as a plain member. PropertyValueList deletes
 * the values flagged as its own, and addToHistoryList rewrites a list value through the same
 * readers and setters.
 */
#include "project/propertyvalue.h"

#include "project/propertyclass.h"
#include "settings/macros/escapedlist.h"
#include "support/logwarning.h"

namespace {

const QString automaticColor = QStringLiteral("Automatic");

bool usesChoices(const PropertyClass *definition)
{
    return definition->type() == PropertyClass::Boolean || definition->type() == PropertyClass::Enumeration;
}

} // namespace

PropertyValue::PropertyValue(const PropertyClass *definition)
    : m_readOnly(definition && definition->isReadOnly()), m_reportable(true), m_definition(definition)
{
}

PropertyValue::PropertyValue() = default;

PropertyValue::~PropertyValue() = default;

bool PropertyValue::isReadOnly() const
{
    return m_readOnly;
}

bool PropertyValue::isInherited() const
{
    return true;
}

QString PropertyValue::description() const
{
    return m_definition ? m_definition->description() : QString();
}

void PropertyValue::setStringList(const QStringList &list)
{
    setPropertyValue(joinEscapedList(list));
}

// The type mismatch only warns: the number 1 or 0 is still passed on, so an Integer property ends
// up holding "1" or "0".
void PropertyValue::setValue(bool value)
{
    if (m_definition && m_definition->type() != PropertyClass::Boolean)
        logWarning(QStringLiteral("PropertyValue::setValue(int): Setting a non-Boolean property"));
    setValue(value ? 1 : 0);
}

void PropertyValue::setValue(int n)
{
    if (!m_definition)
        return;
    switch (m_definition->type()) {
    case PropertyClass::Boolean:
    case PropertyClass::Enumeration: {
        const QStringList choices = m_definition->choices();
        // An index outside the choices still writes, storing the empty text, and the typed readers
        // then see the definition's default. With two choices, 0 and 1 select one and 2 or -1
        // clears the value.
        if (n >= 0 && n < choices.size()) {
            setPropertyValue(choices.at(n));
            return;
        }
        if (warningsEnabled()) {
            logWarning(QStringLiteral(
                "PropertyValue::setValue(int): Setting an enumeration to a value which isn't in its enumerates"));
            logWarning(QStringLiteral("--- setting %1 to %2").arg(m_definition->name()).arg(n));
        }
        setPropertyValue(QString());
        return;
    }
    case PropertyClass::Integer:
    case PropertyClass::IntegerRange:
        setPropertyValue(QString::number(n));
        return;
    case PropertyClass::IntegerHex:
        setPropertyValue(PropertyClass::hexText(quint32(n), quint32(m_definition->maximum())));
        return;
    default:
        logWarning(QStringLiteral("PropertyValue::setValue(int): Setting a non-integer property"));
        return;
    }
}

QString PropertyValue::valueOrDefault() const
{
    const QString text = propertyValue();
    if (text.isEmpty() && m_definition)
        return m_definition->defaultValue();
    return text;
}

bool PropertyValue::booleanValue() const
{
    const QString text = valueOrDefault();
    if (m_definition) {
        // The position in the choices decides before the wording does, so translated or unusual
        // choices still work. A text at position 2 or later, or not among the choices, is judged
        // by the words below.
        const qsizetype position = m_definition->choices().indexOf(text);
        if (position == 0)
            return false;
        if (position == 1)
            return true;
    }
    const QString lower = text.toLower();
    return lower == QLatin1String("true") || lower == QLatin1String("yes") || lower == QLatin1String("1");
}

int PropertyValue::intValue() const
{
    const QString text = valueOrDefault();
    // A text that is not among the choices gives -1 from indexOf, which qMax lifts to 0, so the
    // result is a usable index as long as there are choices.
    if (m_definition && usesChoices(m_definition))
        return int(qMax<qsizetype>(m_definition->choices().indexOf(text), 0));
    return cIntegerValue(text);
}

QStringList PropertyValue::listValue(bool keepEmpty) const
{
    return splitEscapedList(valueOrDefault(), keepEmpty);
}

void PropertyValue::toggle()
{
    const bool current = booleanValue();
    if (m_definition && m_definition->type() != PropertyClass::Boolean)
        logWarning(QStringLiteral("PropertyValue::setValue(int): Setting a non-Boolean property"));
    setValue(current ? 0 : 1);
}

void PropertyValue::setColorArgb(bool valid, quint32 argb)
{
    if (!valid) {
        setPropertyValue(automaticColor);
        return;
    }
    // Alpha FF selects the six-digit form: 0xFF336699 becomes "#336699", while 0x80336699 keeps
    // its alpha as "#80336699". The zero padding keeps the length fixed, which colorArgb relies
    // on.
    const bool opaque = (argb >> 24) == 0xFF;
    const quint32 digits = opaque ? (argb & 0xFFFFFF) : argb;
    setPropertyValue(u'#' + QStringLiteral("%1").arg(digits, opaque ? 6 : 8, 16, QLatin1Char('0')));
}

QString PropertyValue::colorText() const
{
    return valueOrDefault();
}

bool PropertyValue::colorArgb(quint32 *argb) const
{
    const QString text = colorText();
    // Only the nine-character form is parsed here. "#336699" and colour names return false and
    // leave the output untouched, so the caller goes on with colorText.
    if (text.size() != 9 || !text.startsWith(u'#'))
        return false;
    bool ok = false;
    const uint value = text.mid(1).toUInt(&ok, 16);
    if (ok && argb)
        *argb = value;
    return ok;
}

SimplePropertyValue::SimplePropertyValue(const PropertyClass *definition) : PropertyValue(definition)
{
    setListFlags();
}

SimplePropertyValue::SimplePropertyValue(const PropertyClass *definition, const QString &text)
    : PropertyValue(definition), m_text(text)
{
    setListFlags();
}

SimplePropertyValue::SimplePropertyValue(const PropertyClass *definition, const char *text)
    : SimplePropertyValue(definition, QString::fromUtf8(text))
{
}

SimplePropertyValue::SimplePropertyValue(const PropertyClass *definition, int index)
    : PropertyValue(definition)
{
    setListFlags();
    // Has to run in this constructor's body, where the virtual setPropertyValue already resolves
    // to this class and m_text exists. The read-only flag set before it does not block the write.
    setValue(index);
}

void SimplePropertyValue::setListFlags()
{
    setReadOnly(true);
    setListOwned(true);
    setReportable(true);
}

std::unique_ptr<PropertyValue> SimplePropertyValue::clone() const
{
    return std::make_unique<SimplePropertyValue>(propertyClass(), m_text);
}

void SimplePropertyValue::setPropertyValue(const QString &text)
{
    m_text = text;
}

QString SimplePropertyValue::propertyValue() const
{
    return m_text;
}

PropertyValueList::~PropertyValueList()
{
    // Values without the flag are left alone because their makers delete them. An owned value may
    // stand in the list only once.
    for (PropertyValue *value : std::as_const(*this))
        if (value && value->isOwnedByList())
            delete value;
    clear();
}

PropertyValue *PropertyValueList::append(std::unique_ptr<PropertyValue> value)
{
    // The value must not be null, since its flag is set before the list takes it over.
    value->setListOwned(true);
    PropertyValue *raw = value.release();
    QList<PropertyValue *>::append(raw);
    return raw;
}

void addToHistoryList(PropertyValue *list, const QString &text, bool allowEmpty)
{
    constexpr int maximumEntries = 10;
    if (!list || (text.isEmpty() && !allowEmpty))
        return;
    // Reading with allowEmpty keeps empty entries only where they are permitted. An empty setting
    // starts from its definition's default list.
    QStringList entries = list->listValue(allowEmpty);
    const qsizetype earlier = entries.indexOf(text);
    if (earlier >= 0)
        entries.removeAt(earlier);
    // Choosing c in a, b, c gives c, a, b; an eleventh distinct text pushes out the oldest entry.
    entries.prepend(text);
    while (entries.size() > maximumEntries)
        entries.removeLast();
    list->setStringList(entries);
}
