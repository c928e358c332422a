#include "objectfile/symbolgrouping.h"

#include "objectfile/objectfileinterface.h"

#include <QFileInfo>

namespace {

const char *const headers[symbolColumnCount] = {"Value", "Range", "Size", "Section", "Type",
                                                "Frame Size", "Code", "Data", "Const"};

// A size cell: decimal and one blank, empty for 0.
QString sizeCell(std::uint32_t size)
{
    return size == 0 ? QString() : QString::number(size) + QLatin1Char(' ');
}

template<typename T>
bool less(T a, T b)
{
    return a < b;
}

} // namespace

// ---- columns

void SymbolColumns::setUp(const std::array<bool, symbolColumnCount> &shown)
{
    m_labels = QStringList{QStringLiteral("Name")};
    int position = 0;
    for (int column = 0; column < symbolColumnCount; ++column) {
        if (shown[column]) {
            m_labels.append(QLatin1String(headers[column]));
            m_index[column] = ++position;
        } else {
            m_index[column] = 0;
        }
    }
}

bool SymbolColumns::columnAt(int position, SymbolColumn *column) const
{
    if (position <= 0)
        return false;
    for (int i = 0; i < symbolColumnCount; ++i) {
        if (m_index[i] == position) {
            *column = static_cast<SymbolColumn>(i);
            return true;
        }
    }
    return false;
}

QString SymbolColumns::header(SymbolColumn column)
{
    return QLatin1String(headers[static_cast<int>(column)]);
}

// ---- rows

SymbolRowIcon symbolKindIcon(std::int32_t kind, bool isLocal)
{
    switch (kind) {
    case SymbolKindData: return isLocal ? SymbolRowIcon::LocalVariable : SymbolRowIcon::Variable;
    case SymbolKindSection: return SymbolRowIcon::Section;
    case SymbolKindOther: return isLocal ? SymbolRowIcon::LocalLabel : SymbolRowIcon::Label;
    case SymbolKindIndirect: return isLocal ? SymbolRowIcon::LocalEquate : SymbolRowIcon::Equate;
    case SymbolKindCode: return isLocal ? SymbolRowIcon::LocalFunction : SymbolRowIcon::Function;
    default: return SymbolRowIcon::File;
    }
}

QString symbolTypeGroup(std::int32_t kind)
{
    switch (kind) {
    case symbolKindSourceFile: return QStringLiteral("Source Files");
    case SymbolKindData: return QStringLiteral("Variables");
    case SymbolKindSection: return QStringLiteral("Sections");
    case SymbolKindOther: return QStringLiteral("Labels");
    case SymbolKindIndirect: return QStringLiteral("Equates");
    case SymbolKindCode: return QStringLiteral("Functions");
    default: return QString();
    }
}

SymbolRow SymbolRow::forSymbol(const SymbolInformation *symbol)
{
    SymbolRow row;
    row.symbol = symbol;
    row.text = symbol->getName();
    row.icon = symbolKindIcon(symbol->getKind(), symbol->getIsLocal());
    const std::uint32_t size = symbol->getSize();
    if (symbol->isCode())
        row.codeSize = size;
    else if (symbol->isReadOnlyData())
        row.constSize = size;
    else if (symbol->isReadWriteData())
        row.dataSize = size;
    return row;
}

SymbolRow SymbolRow::group(const QString &text, SymbolRowIcon icon)
{
    SymbolRow row;
    row.text = text;
    row.icon = icon;
    return row;
}

void SymbolRow::setSizes(std::uint32_t code, std::uint32_t constant, std::uint32_t data)
{
    codeSize = code;
    constSize = constant;
    dataSize = data;
}

QString SymbolRow::columnText(int position, const SymbolColumns &columns) const
{
    if (position == 0)
        return text;
    SymbolColumn column;
    return columns.columnAt(position, &column) ? columnText(column) : QStringLiteral("???");
}

QString SymbolRow::columnText(SymbolColumn column) const
{
    switch (column) {
    case SymbolColumn::Code: return sizeCell(codeSize);
    case SymbolColumn::Data: return sizeCell(dataSize);
    case SymbolColumn::Const: return sizeCell(constSize);
    default: break;
    }
    if (!symbol)
        return QString();
    switch (column) {
    case SymbolColumn::Value: return symbol->addressText();
    case SymbolColumn::Range: return symbol->rangeText();
    case SymbolColumn::Size: return symbol->sizeText() + QLatin1Char(' ');
    case SymbolColumn::Section: return symbol->getSectionName();
    case SymbolColumn::Type: return symbol->getTypeText();
    case SymbolColumn::FrameSize: return symbol->stackUsageText() + QLatin1Char(' ');
    default: return QStringLiteral("???");
    }
}

bool SymbolRow::lessThan(const SymbolRow &other, int position, const SymbolColumns &columns) const
{
    if (position == 0)
        return text.toUpper().compare(other.text.toUpper()) < 0;
    SymbolColumn column;
    if (!columns.columnAt(position, &column))
        return false;
    if (symbol && other.symbol) {
        switch (column) {
        case SymbolColumn::Value:
        case SymbolColumn::Range: return less(symbol->getStart(), other.symbol->getStart());
        case SymbolColumn::Size:
            return less(static_cast<std::int32_t>(symbol->getSize()), static_cast<std::int32_t>(other.symbol->getSize()));
        case SymbolColumn::FrameSize: return less(symbol->getStackUsage(), other.symbol->getStackUsage());
        default: break;
        }
    }
    switch (column) {
    case SymbolColumn::Code: return less(codeSize, other.codeSize);
    case SymbolColumn::Data: return less(dataSize, other.dataSize);
    case SymbolColumn::Const: return less(constSize, other.constSize);
    default: return false;
    }
}

// ---- filling

void SymbolGrouping::clear()
{
    // The memory goes too: a program's rows are many.
    m_topLevel = std::vector<SymbolRow>();
    m_groupItems.clear();
    m_sourceFileRows.clear();
}

void SymbolGrouping::fill(ObjectFileInterface &file, int grouping, const QString &filter, bool sourceFileTotals)
{
    clear();
    m_grouping = grouping;
    m_filterText = filter.trimmed().toLower();
    m_effectiveGrouping = m_filterText.isEmpty() ? grouping : int(None);
    file.rewindSymbols();
    while (const SymbolInformation *symbol = file.nextSymbol())
        addSymbol(symbol);
    if (sourceFileTotals && m_effectiveGrouping == BySourceFile)
        sumSourceFileGroups();
    // Lookups point into the list: they end with the filling.
    m_groupItems.clear();
    m_sourceFileRows.clear();
}

void SymbolGrouping::addSymbol(const SymbolInformation *symbol)
{
    if (!m_filterText.isEmpty() && !symbol->getName().toLower().contains(m_filterText))
        return;
    SymbolRow *parent = nullptr;
    switch (m_effectiveGrouping) {
    case BySection:
        if (symbol->getKind() == SymbolKindSection) {
            const QString name = symbol->getName();
            if (m_groupItems.contains(name))
                return;
            m_groupItems.insert(name, m_topLevel.size());
            m_topLevel.push_back(SymbolRow::forSymbol(symbol));
            return;
        } else {
            const QString section = symbol->getSectionName();
            parent = &groupRow(section.isEmpty() ? QStringLiteral("(No section)") : section, SymbolRowIcon::Section);
        }
        break;
    case BySourceFile: {
        const QString source = symbol->getFileName();
        if (source.isEmpty())
            parent = &groupRow(QStringLiteral("(Unknown)"), SymbolRowIcon::File);
        else
            parent = &sourceFileRow(QFileInfo(source).fileName());
        break;
    }
    case ByType: {
        const QString label = symbolTypeGroup(symbol->getKind());
        if (label.isEmpty())
            return;
        parent = &groupRow(label, SymbolRowIcon::ClosedFolder);
        break;
    }
    case None: m_topLevel.push_back(SymbolRow::forSymbol(symbol)); return;
    default: return;
    }
    parent->children.push_back(SymbolRow::forSymbol(symbol));
}

SymbolRow &SymbolGrouping::groupRow(const QString &name, SymbolRowIcon icon)
{
    const auto found = m_groupItems.constFind(name);
    if (found != m_groupItems.constEnd())
        return m_topLevel[*found];
    m_groupItems.insert(name, m_topLevel.size());
    m_topLevel.push_back(SymbolRow::group(name, icon));
    return m_topLevel.back();
}

// Source files are found among every top-level row (the first of the text),
// not among the named groups.
SymbolRow &SymbolGrouping::sourceFileRow(const QString &name)
{
    const auto found = m_sourceFileRows.constFind(name);
    if (found != m_sourceFileRows.constEnd())
        return m_topLevel[*found];
    for (std::size_t i = 0; i < m_topLevel.size(); ++i) {
        if (m_topLevel[i].text == name) {
            m_sourceFileRows.insert(name, i);
            return m_topLevel[i];
        }
    }
    m_sourceFileRows.insert(name, m_topLevel.size());
    m_topLevel.push_back(SymbolRow::group(name, SymbolRowIcon::None));
    return m_topLevel.back();
}

void SymbolGrouping::sumSourceFileGroups()
{
    for (SymbolRow &row : m_topLevel) {
        if (row.text == QLatin1String("(Unknown)"))
            continue;
        std::uint32_t code = 0;
        std::uint32_t constant = 0;
        std::uint32_t data = 0;
        for (const SymbolRow &child : row.children) {
            if (!child.symbol)
                continue;
            const std::uint32_t size = child.symbol->getSize();
            if (child.symbol->isCode())
                code += size;
            else if (child.symbol->isReadOnlyData())
                constant += size;
            else if (child.symbol->isReadWriteData())
                data += size;
        }
        row.setSizes(code, constant, data);
    }
}
