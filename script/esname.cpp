#include "script/esname.h"

#include "script/esexception.h"

#include <QHash>

#include <array>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr int PrefilledIndexNames = 1024;
// How far beyond the known large index names the cache grows at once.
constexpr size_t DenseIndexStep = 4096;
// The hash node and text header of a name, roughly.
constexpr quint64 NameOverhead = 48;

// Records are allocated one by one and never move; the list gives each its
// index, the hash finds it by text.
class NameTable
{
public:
    NameTable()
    {
        for (int i = 0; i < PrefilledIndexNames; ++i)
            m_indexNames[i] = intern(QString::number(i));
    }

    ESName *intern(const QString &text)
    {
        if (ESName *found = m_byText.value(text))
            return found;
        if (m_list.size() >= size_t(std::numeric_limits<int>::max()))
            throw ESFatalError(QStringLiteral("the name table is full"));
        auto name = std::make_unique<ESName>(int(m_list.size()), text);
        ESName *record = name.get();
        m_list.push_back(std::move(name));
        m_byText.insert(text, record);
        m_bytes += sizeof(ESName) + sizeof(ESName *) + NameOverhead + quint64(text.size()) * sizeof(QChar);
        return record;
    }

    // Names of indices above the prefilled ones are kept by index as well
    // while arrays grow densely, sparing the formatting and the text hash.
    ESName *largeIndexName(quint32 index, bool create)
    {
        const size_t slot = size_t(index) - PrefilledIndexNames;
        if (slot < m_largeIndexNames.size() && m_largeIndexNames[slot])
            return m_largeIndexNames[slot];
        ESName *name = create ? intern(QString::number(index)) : find(QString::number(index));
        if (name && slot < m_largeIndexNames.size() + DenseIndexStep) {
            if (slot >= m_largeIndexNames.size()) {
                m_bytes += quint64(slot + 1 - m_largeIndexNames.size()) * sizeof(ESName *);
                m_largeIndexNames.resize(slot + 1, nullptr);
            }
            m_largeIndexNames[slot] = name;
        }
        return name;
    }

    quint64 bytes() const { return m_bytes; }

    ESName *find(const QString &text) const { return m_byText.value(text); }
    ESName *indexName(quint32 index) const { return m_indexNames[index]; }
    int size() const { return int(m_list.size()); }
    ESName *at(int index) const { return m_list[size_t(index)].get(); }

private:
    QHash<QString, ESName *> m_byText;
    std::vector<std::unique_ptr<ESName>> m_list;
    std::array<ESName *, PrefilledIndexNames> m_indexNames{};
    std::vector<ESName *> m_largeIndexNames;
    quint64 m_bytes = 0;
};

NameTable &nameTable()
{
    // Made on first use, which static initialisation below forces before any
    // context exists; destroyed at process exit.
    static NameTable table;
    return table;
}

[[maybe_unused]] const bool nameTableReady = (nameTable(), true);

} // namespace

ESName *esIntern(const QString &text)
{
    return nameTable().intern(text);
}

ESName *esFindName(const QString &text)
{
    return nameTable().find(text);
}

ESName *esIndexName(quint32 index)
{
    if (index < quint32(PrefilledIndexNames))
        return nameTable().indexName(index);
    return nameTable().largeIndexName(index, true);
}

ESName *esFindIndexName(quint32 index)
{
    if (index < quint32(PrefilledIndexNames))
        return nameTable().indexName(index);
    return nameTable().largeIndexName(index, false);
}

ESName *esNameAt(int index)
{
    NameTable &table = nameTable();
    if (index < 0 || index >= table.size())
        throw ESFatalError(QStringLiteral("no interned name at index %1 (the table holds %2)")
                               .arg(index)
                               .arg(table.size()));
    return table.at(index);
}

int esNameCount()
{
    return nameTable().size();
}

quint64 esNameBytes()
{
    return nameTable().bytes();
}

const ESWellKnownNames &esNames()
{
    static const ESWellKnownNames names{
        esIntern(QStringLiteral("length")),      esIntern(QStringLiteral("prototype")),
        esIntern(QStringLiteral("null")),        esIntern(QStringLiteral("true")),
        esIntern(QStringLiteral("false")),       esIntern(QStringLiteral("eval")),
        esIntern(QStringLiteral("arguments")),   esIntern(QStringLiteral("callee")),
        esIntern(QStringLiteral("constructor")), esIntern(QStringLiteral("index")),
    };
    return names;
}
