#include "script/estexttable.h"

namespace {
// The hash node and the text's shared header beside the QString itself.
constexpr quint64 RecordOverhead = 48;
} // namespace

const QString *ESTextTable::insert(const QString &text, bool *added)
{
    const auto [position, inserted] = m_texts.insert(text);
    *added = inserted;
    return &*position;
}

quint64 ESTextTable::recordBytes(const QString &text)
{
    return sizeof(QString) + RecordOverhead + quint64(text.size()) * sizeof(QChar);
}
