#include "script/esname.h"

#include "script/esexception.h"

#include <QHash>

#include <array>
#include <memory>
#include <vector>

namespace {

constexpr int PrefilledIndexNames = 1024;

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
        auto name = std::make_unique<ESName>(int(m_list.size()), text);
        ESName *record = name.get();
        m_list.push_back(std::move(name));
        m_byText.insert(text, record);
        return record;
    }

    ESName *find(const QString &text) const { return m_byText.value(text); }
    ESName *indexName(quint32 index) const { return m_indexNames[index]; }
    int size() const { return int(m_list.size()); }
    ESName *at(int index) const { return m_list[size_t(index)].get(); }

private:
    QHash<QString, ESName *> m_byText;
    std::vector<std::unique_ptr<ESName>> m_list;
    std::array<ESName *, PrefilledIndexNames> m_indexNames{};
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
    return esIntern(QString::number(index));
}

ESName *esFindIndexName(quint32 index)
{
    if (index < quint32(PrefilledIndexNames))
        return nameTable().indexName(index);
    return esFindName(QString::number(index));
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
