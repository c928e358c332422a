#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// The format-independent view of a built program that the symbol,
// memory-usage and call-graph windows work with. Implementers (over ELF with
// DWARF, over the host tools' output) own every object they hand out.

enum SymbolKind : std::int32_t {
    SymbolKindData = 0x1001,
    SymbolKindSection = 0x1002,
    SymbolKindOther = 0x1003,
    SymbolKindIndirect = 0x1004,
    SymbolKindCode = 0x1005,
};

// One symbol with its text forms. Implementers may fill the lazily known
// parts (file, line, type, stack usage) by overriding the accessors, and
// change how addresses look by overriding formatAddress().
class SymbolInformation
{
public:
    SymbolInformation(std::int32_t kind, const QString &name, std::uint64_t start, std::uint32_t size,
                      const QString &typeText, const QString &sectionName, const QString &fileName,
                      std::int32_t line, bool isLocal, std::int32_t stackUsage);
    virtual ~SymbolInformation() = default;

    virtual std::uint64_t getStart() const { return start; }
    virtual std::uint64_t getEnd() const { return end; }
    virtual std::uint32_t getSize() const { return size; }
    virtual std::int32_t getLine() const { return line; }
    virtual std::int32_t getKind() const { return kind; }
    virtual bool getIsLocal() const { return isLocal; }
    virtual QString startText() const;
    virtual QString sizeText() const;
    virtual QString addressText() const;
    virtual QString endText() const;
    virtual QString rangeText() const;
    virtual QString getFileName() const { return fileName; }
    virtual QString getName() const { return name; }
    virtual QString getTypeText() const { return typeText; }
    virtual QString getSectionName() const { return sectionName; }
    virtual std::int32_t getStackUsage() const { return stackUsage; }
    virtual QString stackUsageText() const;
    virtual bool isCode() const { return false; }
    virtual bool isReadOnlyData() const { return false; }
    virtual bool isReadWriteData() const { return false; }
    virtual bool lessThan(const SymbolInformation &other) const { return getStart() < other.getStart(); }
    virtual bool equals(const SymbolInformation &other) const { return getStart() == other.getStart(); }
    virtual QString formatAddress(std::uint64_t address) const;

protected:
    std::uint64_t start;
    std::uint64_t end;
    std::uint32_t size;
    std::int32_t stackUsage;
    std::int32_t line;
    std::int32_t kind;
    bool isLocal;
    QString fileName;
    QString name;
    QString typeText;
    QString sectionName;
};

class SegmentInformation
{
public:
    SegmentInformation(const QString &name, const QString &info, std::uint64_t start, std::int32_t size,
                       std::int32_t used)
        : name(name), info(info), start(start), size(size), used(used)
    {
    }
    virtual ~SegmentInformation() = default;

    virtual QString getName() const { return name; }
    virtual QString getInfo() const { return info; }
    virtual std::uint64_t getStart() const { return start; }
    virtual std::int32_t getSize() const { return size; }
    virtual std::int32_t getUsed() const { return used; }

protected:
    QString name;
    QString info;
    std::uint64_t start;
    std::int32_t size;
    std::int32_t used;
};

class SectionInformation
{
public:
    SectionInformation(const QString &name, const QString &info, std::uint64_t address, std::int32_t size,
                       bool isData)
        : name(name), info(info), address(address), size(size), isData(isData)
    {
    }
    virtual ~SectionInformation() = default;

    virtual QString getName() const { return name; }
    virtual QString getInfo() const { return info; }
    virtual std::uint64_t getAddress() const { return address; }
    virtual std::int32_t getSize() const { return size; }
    virtual bool getIsData() const { return isData; }

protected:
    QString name;
    QString info;
    std::uint64_t address;
    std::int32_t size;
    bool isData;
};

class ObjectFileInterface
{
public:
    virtual ~ObjectFileInterface() {}

    virtual int addressBits() const = 0;
    virtual std::uint64_t codeSize() const = 0;
    virtual std::uint64_t dataSize() const = 0;
    virtual std::uint64_t constDataSize() const = 0;
    virtual void rewindSymbols() = 0;
    virtual const SymbolInformation *nextSymbol() = 0;
    virtual const SymbolInformation *findSymbol(const QString &name) = 0;
    virtual bool getSegments(std::vector<const SegmentInformation *> &segments) = 0;
    virtual bool getSections(std::vector<const SectionInformation *> &sections) = 0;
    virtual QString getFileName() const = 0;
    virtual bool beginFunctions(const QStringList &functionNames) = 0;
    virtual const SymbolInformation *nextFunction() = 0;
    virtual bool getCalledFunctions(const SymbolInformation &symbol,
                                    std::vector<const SymbolInformation *> &called) = 0;
    virtual QString callGraphMessage() const = 0;
};
