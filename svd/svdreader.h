#pragma once

#include "svd/derivedfrom.h"
#include "support/xmldocument.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>

#include <memory>
#include <unordered_map>
#include <vector>

class MemoryMapElement;
class SVDFile;

namespace svd {

// One load of an SVD document into an SVDFile: the state that lives as long
// as the source document (flags, device defaults, the derivedFrom indexes,
// the texts already made of shared field lists, the element budget).
class SVDReader
{
public:
    // With `releaseRead` each peripheral's subtree of the source is freed
    // once its groups are made, unless an element of it is a derivedFrom
    // source: the source is the reader's own, and the map grows into the
    // memory the source gave up.
    SVDReader(SVDFile &document, XMLDocument &source, int flags, const char *fieldPrefix,
              bool releaseRead = false);
    ~SVDReader();

    // False when the source has no "device" document element.
    bool readDevice(XMLElement *nameTarget, MemoryMapElement *parent);

private:
    struct EnumText
    {
        QByteArray name, start, description;
    };
    using EnumList = std::vector<EnumText>;
    struct FieldText
    {
        quint32 start = 0;
        quint32 size = 0;
        QByteArray name, description;
        std::shared_ptr<const EnumList> enums;
    };
    using FieldList = std::vector<FieldText>;
    // Where the registers of a peripheral go and how they are named.
    struct Placement
    {
        MemoryMapElement *group = nullptr;
        QByteArray prefix, suffix, peripheralSize;
        quint32 baseOffset = 0;
        // The registers are read more than once (a derived peripheral's or
        // a cluster's): their field texts are kept for the next reading.
        bool repeated = false;
    };

    // The peripherals that hold an element some derivedFrom names.
    void findSourcePeripherals(XMLElement *peripherals);
    void keepPeripheralOf(const XMLElement *element, const XMLElement *peripherals);
    void readPeripheral(XMLElement *peripheral, MemoryMapElement *parent);
    bool readAlternateClusters(XMLElement *registers, MemoryMapElement *parent,
                               const QByteArray &name, const QByteArray &start, const QByteArray &description,
                               const Placement &placement);
    void readContainer(XMLElement *container, const Placement &placement, int depth);
    void readRegister(XMLElement *reg, const Placement &placement);
    void readCluster(XMLElement *cluster, const Placement &placement, int depth);
    // The texts of a "fields" element read before, made once.
    const FieldList &sharedFieldList(XMLElement *fields);
    void readFields(XMLElement *fields, FieldList &list);
    void readField(XMLElement *field, FieldList &list);
    std::shared_ptr<const EnumList> enumTexts(XMLElement *enumeratedValues);
    void addFields(MemoryMapElement *reg, const FieldList &fields);
    // Another register's fields equal to these (the same texts and value
    // lists, in the map's order): their chain is shared with `reg`.
    bool shareFields(MemoryMapElement *reg, const std::vector<const FieldText *> &ordered);
    bool sameFields(const MemoryMapElement *reg, const std::vector<const FieldText *> &ordered) const;
    bool sameField(const MemoryMapElement *element, const FieldText &field) const;
    // The field's Enum elements: a chain shared by every field with the
    // same list, or, when the budget has no room for all, those that fit.
    void addEnums(MemoryMapElement *field, const EnumList &values);
    XMLSharedChildren &sharedEnums(const EnumList &values);
    std::unique_ptr<XMLElement> enumElement(const EnumText &value);
    void readInterrupts(XMLElement *peripheral);

    // A new element of the tag appended to the parent, with room for that
    // many attributes; null once the budget of elements is spent.
    MemoryMapElement *newElement(MemoryMapElement *parent, const QByteArray &tag, size_t attributes);
    // The decimal text of a bit position or width, shared by every field
    // that has it.
    const QByteArray &bitNumber(quint32 value);
    // An equal text made before, or this one, kept for later equal ones.
    QByteArray shared(const QByteArray &text);
    bool exhausted() const;
    // Source bytes as UTF-8.
    QByteArray utf8(const QByteArray &bytes) const;
    // The description as written to the map: formatted, UTF-8; null when
    // descriptions are off or it is empty.
    QByteArray description(const QByteArray &bytes) const;

    SVDFile &m_document;
    XMLDocument &m_source;
    int m_flags;
    QByteArray m_fieldPrefix;
    bool m_releaseRead;
    QSet<const XMLElement *> m_keptPeripherals;
    bool m_latin1 = false;
    qsizetype m_created = 0;
    QByteArray m_deviceWidth, m_deviceSize, m_deviceAccess, m_deviceResetValue, m_deviceResetMask;

    NameIndex m_peripherals;
    QHash<const XMLElement *, NameIndex> m_registersByContainer;
    std::unique_ptr<NameIndex> m_fields;
    std::unique_ptr<NameIndex> m_enumeratedValues;
    DerivedFromResolver m_peripheralSources;
    DerivedFromResolver m_registerSources;
    DerivedFromResolver m_fieldSources;
    DerivedFromResolver m_enumeratedValuesSources;
    // Each "fields" element is read once; its registers share the texts.
    QHash<const XMLElement *, std::shared_ptr<FieldList>> m_fieldLists;
    // Value lists and the descriptions of derivedFrom sources are made once
    // and shared by every element that uses them.
    QHash<const XMLElement *, std::shared_ptr<const EnumList>> m_enumLists;
    QHash<const XMLElement *, QByteArray> m_sourceDescriptions;
    // The Enum elements of each value list, made once for all its fields.
    std::unordered_map<const EnumList *, XMLSharedChildren::Handle> m_enumChildren;
    // The first register made with each field list, by a hash of the list:
    // registers with an equal list share its fields.
    std::unordered_map<size_t, MemoryMapElement *> m_fieldChains;
    std::vector<QByteArray> m_bitNumbers;
    QByteArray m_bitNumber;
    // The map's texts repeat from register to register (sizes, reset values,
    // descriptions, names and offsets of like peripherals): each distinct one
    // is stored once.
    QSet<QByteArray> m_texts;
};

} // namespace svd
