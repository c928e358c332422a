#include "debugger/expressions/qvariantbuilder.h"

#include "debugger/expressions/debugvalue.h"

namespace {

// "char" or "const char", with any array dimensions after it.
bool isCharacterText(const QString &typeText)
{
    QString text = typeText.trimmed();
    const qsizetype bracket = text.indexOf(QLatin1Char('['));
    if (bracket >= 0)
        text = text.left(bracket).trimmed();
    return text == QLatin1String("char") || text == QLatin1String("const char");
}

// The debugger shows a text read from the target in double quotes, with
// C escapes for the bytes that are not printable: a script gets the bytes.
QString plainText(const QString &shown)
{
    if (shown.size() < 2 || !shown.startsWith(QLatin1Char('"')) || !shown.endsWith(QLatin1Char('"')))
        return shown;
    static const QLatin1String controls("abtnvfr"); // bytes 7 to 13
    const QString inner = shown.mid(1, shown.size() - 2);
    QString text;
    for (qsizetype i = 0; i < inner.size(); ++i) {
        const QChar c = inner[i];
        if (c == QLatin1Char('\\') && i + 1 < inner.size()) {
            const qsizetype control = controls.indexOf(inner[i + 1]);
            if (control >= 0) {
                text += QChar(char16_t(7 + control));
                ++i;
                continue;
            }
            bool octal = false;
            const int byte = inner.mid(i + 1, 3).toInt(&octal, 8);
            if (octal && i + 3 < inner.size()) {
                text += QChar(char16_t(byte));
                i += 3;
                continue;
            }
        }
        text += c;
    }
    return text;
}

} // namespace

int QVariantBuilder::pointerDisplay(const QString &, const QString &pointeeTypeText, quint64 pointerValue, qint64 &)
{
    m_textFollows = pointerValue != 0 && isCharacterText(pointeeTypeText);
    return m_textFollows ? Text : Plain;
}

int QVariantBuilder::arrayDisplay(const QString &, const QString &typeText, qint64 &, qint64 &)
{
    m_textFollows = isCharacterText(typeText);
    return m_textFollows ? Text : Elements;
}

QVariant QVariantBuilder::convert(const DebugValue &value)
{
    switch (value.kind()) {
    case DebugValue::Boolean: return QVariant(value.boolValue() != 0);
    case DebugValue::Signed: return QVariant(qlonglong(value.toSigned()));
    case DebugValue::Unsigned: return QVariant(qulonglong(value.rawBits()));
    case DebugValue::String: return QVariant(value.text());
    case DebugValue::Floating: return QVariant(value.toDouble());
    default: return QVariant();
    }
}

void QVariantBuilder::addValue(const QString &name, const QString &, const DebugValue &value, const QString &,
                               const QString &)
{
    const bool text = m_textFollows && value.kind() == DebugValue::String;
    m_textFollows = false;
    add(name, text ? QVariant(plainText(value.text())) : convert(value), false);
}

VariableListBuilder::Handle QVariantBuilder::beginGroup(const QString &name, const QString &, const DebugValue &,
                                                        const QString &, const QString &, qint64)
{
    add(name, QVariantMap(), true);
    return nullptr;
}

void QVariantBuilder::endGroup(Handle)
{
    close();
}

VariableListBuilder::Handle QVariantBuilder::beginArray(const QString &name, const QString &, const DebugValue &,
                                                        const QString &, const QString &, qint64)
{
    add(name, QVariantList(), true);
    return nullptr;
}

void QVariantBuilder::endArray(Handle)
{
    close();
}

QVariant QVariantBuilder::result() const
{
    return m_stack.empty() ? QVariant() : m_stack.back().value;
}

// Containers are values: an open one goes into its parent when it closes,
// which is still the place where it was begun, since nothing else reaches
// the parent while it is open.
void QVariantBuilder::add(const QString &name, QVariant value, bool container)
{
    if (m_stack.empty() || container) {
        m_stack.push_back({std::move(value), name});
        return;
    }
    QVariant &top = m_stack.back().value;
    // Changed in place (data() detaches once), so that long arrays are not
    // copied at every element.
    if (top.typeId() == QMetaType::QVariantList) {
        static_cast<QVariantList *>(top.data())->append(std::move(value));
        return;
    }
    if (top.typeId() != QMetaType::QVariantMap)
        top = QVariantMap();
    static_cast<QVariantMap *>(top.data())->insert(name, std::move(value));
}

void QVariantBuilder::close()
{
    if (m_stack.size() > 1)
        storeTop();
}

void QVariantBuilder::storeTop()
{
    Entry closed = std::move(m_stack.back());
    m_stack.pop_back();
    add(closed.name, std::move(closed.value), false);
}
