#pragma once

// The rows of the Symbols window, worked out without widgets: which rows a
// program's symbols give under each grouping (by section, by source file,
// by type, none), with a name filter, the source files' code, const and
// data totals, the header of the nine optional columns, the text of every
// cell and the order of two rows by any column. The window turns the model
// into tree items; rows keep the symbols of the object-file view, which
// owns them, so the model must be dropped before the view is released.

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

class ObjectFileInterface;
class SymbolInformation;

// The optional columns in the order they appear.
enum class SymbolColumn : int { Value, Range, Size, Section, Type, FrameSize, Code, Data, Const };
constexpr int symbolColumnCount = 9;

// Source files are kind 4096; the other kinds are SymbolKind's.
constexpr std::int32_t symbolKindSourceFile = 0x1000;

// The icon a row shows in its first column.
enum class SymbolRowIcon : int {
    None,
    File,
    Variable,
    LocalVariable,
    Section,
    Function,
    LocalFunction,
    Equate,
    LocalEquate,
    Label,
    LocalLabel,
    ClosedFolder,
};

// The header of the tree: which position each optional column has (0 when
// hidden; position 0 is always the Name column) and the header labels.
class SymbolColumns
{
public:
    // One flag per optional column, in SymbolColumn order.
    void setUp(const std::array<bool, symbolColumnCount> &shown);

    int index(SymbolColumn column) const { return m_index[static_cast<int>(column)]; }
    const QStringList &labels() const { return m_labels; }
    // The optional column at a header position; false for Name and for a
    // position no shown column has.
    bool columnAt(int position, SymbolColumn *column) const;

    static QString header(SymbolColumn column);

private:
    std::array<int, symbolColumnCount> m_index{};
    QStringList m_labels{QStringLiteral("Name")};
};

// One row: a group (no symbol: a text and an icon) or a symbol. The sizes
// are the symbol's own, or a source file's totals.
struct SymbolRow
{
    QString text;
    SymbolRowIcon icon = SymbolRowIcon::None;
    const SymbolInformation *symbol = nullptr;
    std::uint32_t codeSize = 0;
    std::uint32_t dataSize = 0;
    std::uint32_t constSize = 0;
    std::vector<SymbolRow> children;

    // A symbol row: the symbol's size goes to code, const or data as the
    // symbol says; the icon is its kind's.
    static SymbolRow forSymbol(const SymbolInformation *symbol);
    static SymbolRow group(const QString &text, SymbolRowIcon icon);

    void setSizes(std::uint32_t code, std::uint32_t constant, std::uint32_t data);
    // The cell at a header position: the name at 0, "???" for a position
    // that no shown column has.
    QString columnText(int position, const SymbolColumns &columns) const;
    QString columnText(SymbolColumn column) const;
    // Whether this row sorts before `other` by the header position.
    bool lessThan(const SymbolRow &other, int position, const SymbolColumns &columns) const;
};

SymbolRowIcon symbolKindIcon(std::int32_t kind, bool isLocal);
// The group of a kind when grouping by type; empty for a kind outside
// 4096-4101.
QString symbolTypeGroup(std::int32_t kind);

class SymbolGrouping
{
public:
    enum Grouping : int { BySection = 0, BySourceFile = 1, ByType = 2, None = 3 };

    // Fills the rows from every symbol of the file. The filter is trimmed
    // and lower-cased; a filter lists the matching symbols flat whatever
    // the grouping. Source files get totals only when grouping by source
    // file without a filter and `sourceFileTotals` is true.
    void fill(ObjectFileInterface &file, int grouping, const QString &filter, bool sourceFileTotals = true);
    void clear();

    const std::vector<SymbolRow> &topLevel() const { return m_topLevel; }
    // The grouping used by the last fill (3 with a filter).
    int effectiveGrouping() const { return m_effectiveGrouping; }
    const QString &filterText() const { return m_filterText; }

private:
    void addSymbol(const SymbolInformation *symbol);
    SymbolRow &groupRow(const QString &name, SymbolRowIcon icon);
    SymbolRow &sourceFileRow(const QString &name);
    void sumSourceFileGroups();

    int m_grouping = BySection;
    int m_effectiveGrouping = BySection;
    QString m_filterText;
    std::vector<SymbolRow> m_topLevel;
    // Group rows by name, as positions in m_topLevel.
    QMap<QString, std::size_t> m_groupItems;
    // The first source-file row of each text.
    QHash<QString, std::size_t> m_sourceFileRows;
};
