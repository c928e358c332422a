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

} // namespace

int QVariantBuilder::pointerDisplay(const QString &, const QString &pointeeTypeText, quint64 pointerValue, qint64 &)
{
    return pointerValue != 0 && isCharacterText(pointeeTypeText) ? Text : Plain;
}

int QVariantBuilder::arrayDisplay(const QString &, const QString &typeText, qint64 &, qint64 &)
{
    return isCharacterText(typeText) ? Text : Elements;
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
    add(name, convert(value), false);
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
