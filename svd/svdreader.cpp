/*
 * Converts a parsed SVD tree into map elements, walking from the device through peripherals,
 * clusters and registers to fields and enumerated values. What a nest passes down (group, name
 * prefix and suffix, base offset, default size) travels in a Placement copied at each cluster,
 * while the device's defaults are members set before the first peripheral is read. Field and value
 * lists are first turned into plain text records, cached by source element where they can be met
 * again, and equal chains of map children are shared between parents. Each of these paths counts
 * into m_created, which is held against the document's element limit.
 */
#include "svd/svdreader.h"

#include "svd/svdfile.h"
#include "svd/svdtext.h"
#include "support/elementsearch.h"
#include "support/largeheappages.h"
#include "support/xmldocument.h"

#include <algorithm>

namespace svd {

namespace {

// Attribute names and fixed values: static data, shared by every element.
const QByteArray nameKey = QByteArrayLiteral("name");
const QByteArray startKey = QByteArrayLiteral("start");
const QByteArray sizeKey = QByteArrayLiteral("size");
const QByteArray accessKey = QByteArrayLiteral("access");
const QByteArray descriptionKey = QByteArrayLiteral("description");
const QByteArray resetValueKey = QByteArrayLiteral("reset_value");
const QByteArray resetMaskKey = QByteArrayLiteral("reset_mask");
const QByteArray readOnly = QByteArrayLiteral("ReadOnly");
const QByteArray writeOnly = QByteArrayLiteral("WriteOnly");
const QByteArray readWrite = QByteArrayLiteral("Read/Write");
const QByteArray noAccess = QByteArrayLiteral("None");
const QByteArray groupTag = QByteArrayLiteral("RegisterGroup");
const QByteArray registerTag = QByteArrayLiteral("Register");
const QByteArray fieldTag = QByteArrayLiteral("BitField");
const QByteArray enumTag = QByteArrayLiteral("Enum");

// A readAction of any kind outranks the access text and gives "None". An access text not named
// here, the empty one among them, counts as Read/Write.
QByteArray accessText(const QByteArray &svdAccess, const QByteArray &readAction)
{
    if (!readAction.isEmpty())
        return noAccess;
    if (svdAccess == "read-only")
        return readOnly;
    if (svdAccess == "write-only" || svdAccess == "writeOnce")
        return writeOnly;
    return readWrite;
}

// The first "%s" replaced by the copy's index entry, or its number when the
// list is shorter.
QByteArray copyName(const QByteArray &name, const QStringList &indexes, quint32 copy)
{
    // "CH%s_CR" with the indexes A and B gives "CHA_CR", "CHB_CR" and, for a third copy, "CH2_CR".
    // Without a placeholder each copy bears the same name.
    const qsizetype at = name.indexOf("%s");
    if (at < 0)
        return name;
    const QByteArray entry = qsizetype(copy) < indexes.size() ? indexes.at(qsizetype(copy)).toUtf8()
                                                              : QByteArray::number(copy);
    QByteArray result;
    result.reserve(name.size() - 2 + entry.size());
    return result.append(name.constData(), at).append(entry).append(name.constData() + at + 2, name.size() - at - 2);
}

// Prefix, name and suffix; the name itself, shared, when there are none.
QByteArray registerName(const QByteArray &prefix, const QByteArray &name, const QByteArray &suffix)
{
    if (prefix.isEmpty() && suffix.isEmpty())
        return name;
    QByteArray text;
    text.reserve(prefix.size() + name.size() + suffix.size());
    return text.append(prefix).append(name).append(suffix);
}

// The map lists fields in ascending bit order when the file lists them in
// either order: a field below the first one goes in front.
template<class Field>
std::vector<const Field *> mapOrder(const std::vector<Field> &fields)
{
    // Starts 24, 16, 8 leave 24 in back and 16, 8 in front; front is reversed, which gives 8, 16,
    // 24. The comparison is with the first field only, so this is no full sort: 8, 0, 4 comes out
    // as 4, 0, 8. The result points into `fields`, which must stay unchanged while it is in use.
    std::vector<const Field *> front, back;
    for (const Field &field : fields) {
        if (!back.empty() && field.start <= back.front()->start)
            front.push_back(&field);
        else
            back.push_back(&field);
    }
    std::reverse(front.begin(), front.end());
    front.insert(front.end(), back.begin(), back.end());
    return front;
}

quint32 dimCount(const QByteArray &text)
{
    // The cut is made before the narrowing to 32 bits. A dim of 100000 gives 65536 copies, and a
    // dim of 0 gives none, so the register or cluster is then left out.
    return quint32(std::min<qsizetype>(autoBaseNumber(text), SVDFile::maximumListEntries));
}

// Bit position and width from bitOffset/bitWidth, bitRange "[msb:lsb]" or
// lsb/msb. A range that does not hold two numbers, like a field without
// any position, gives 0 and 0; an msb below the lsb gives the width 0.
void fieldPosition(const XMLElement *field, const XMLElement *source, quint32 &start, quint32 &size)
{
    start = 0;
    size = 0;
    // msb 7 and lsb 4 give start 4 and size 4. The comparison keeps the unsigned difference from
    // wrapping to a huge width when the two are swapped.
    const auto span = [&](quint32 msb, quint32 lsb) {
        start = lsb;
        size = msb >= lsb ? msb - lsb + 1 : 0;
    };
    // The notations are tried in a fixed order, bitOffset, bitRange, lsb, and the first one
    // present decides: a bitRange that cannot be read does not fall back to lsb and msb.
    const QByteArray bitOffset = inheritedBytes(field, source, "bitOffset");
    if (!bitOffset.isEmpty()) {
        start = autoBaseNumber(bitOffset);
        size = autoBaseNumber(inheritedBytes(field, source, "bitWidth"));
        return;
    }
    const QByteArray bitRange = inheritedBytes(field, source, "bitRange");
    if (!bitRange.isEmpty()) {
        // The first and last characters are cut off without a look at what they are: "[7:4]"
        // becomes "7:4", then the numbers 7 and 4. Empty parts do not count, and start and size
        // stay 0 unless exactly two numbers remain.
        const QList<QByteArray> parts = bitRange.mid(1, bitRange.size() - 2).split(':');
        QList<QByteArray> numbers;
        for (const QByteArray &part : parts) {
            if (!part.isEmpty())
                numbers.append(part);
        }
        quint32 msb = 0, lsb = 0;
        if (bitRange.size() >= 2 && numbers.size() == 2 && parseDecimal(numbers[0], msb)
            && parseDecimal(numbers[1], lsb))
            span(msb, lsb);
        return;
    }
    const QByteArray lsb = inheritedBytes(field, source, "lsb");
    if (!lsb.isEmpty())
        span(decimalNumber(inheritedBytes(field, source, "msb")), decimalNumber(lsb));
}

} // namespace

// The four source lookups run when a derived element is read, not here, so they may use members
// that readDevice() fills later. Peripherals are looked up among the peripherals, registers among
// the siblings in their own container, fields and value lists by name in the whole source. The
// lambdas hold `this`, so a copied or moved reader would still look into the old one.
SVDReader::SVDReader(SVDFile &document, XMLDocument &source, int flags, const char *fieldPrefix,
                     bool releaseRead)
    : m_document(document), m_source(source), m_flags(flags),
      m_fieldPrefix(fieldPrefix ? QByteArray(fieldPrefix).toUpper() : QByteArray()), m_releaseRead(releaseRead),
      m_peripheralSources([this](XMLElement *, const QByteArray &name) { return m_peripherals.find(name); }),
      m_registerSources([this](XMLElement *from, const QByteArray &name) {
          // The container is the "registers" element or the cluster around the register. Its index
          // is made at the first lookup and kept, so a block with many derived registers is
          // scanned once.
          const XMLElement *container = static_cast<XMLElement *>(from->parent());
          auto index = m_registersByContainer.find(container);
          if (index == m_registersByContainer.end())
              index = m_registersByContainer.insert(container,
                                                    NameIndex::ofSiblings(container->firstChild(), "register"));
          return index->find(name);
      }),
      m_fieldSources([this](XMLElement *, const QByteArray &name) {
          if (!m_fields)
              m_fields = std::make_unique<NameIndex>(NameIndex::ofSubtrees(m_source.root(), "field"));
          return m_fields->find(name);
      }),
      m_enumeratedValuesSources([this](XMLElement *, const QByteArray &name) {
          if (!m_enumeratedValues)
              m_enumeratedValues =
                  std::make_unique<NameIndex>(NameIndex::ofSubtrees(m_source.root(), "enumeratedValues"));
          return m_enumeratedValues->find(name);
      })
{
    // Lower case lets "ISO-8859-1" match as well. Under any other declaration the bytes are passed
    // on as they are.
    const QByteArray encoding = source.encoding().toLower();
    m_latin1 = encoding == "iso-8859-1" || encoding == "latin1" || encoding == "latin-1";
}

SVDReader::~SVDReader() = default;

bool SVDReader::readDevice(XMLElement *nameTarget, MemoryMapElement *parent)
{
    XMLElement *device = findXmlElement(m_source.root(), "device");
    if (!device)
        return false;
    if (nameTarget) {
        nameTarget->setAttribute(nameKey, utf8(childBytes(device, "name")));
        const QByteArray text = description(childBytes(device, "description"));
        // A null text means that there is no description or that none is wanted, and the attribute
        // is then left out instead of being written empty.
        if (!text.isNull())
            nameTarget->setAttribute(descriptionKey, text);
    }
    // These defaults must be in place before the peripherals are walked, since readRegister()
    // falls back on them. They stay as raw text, so that an empty one can still be told from a
    // given 0.
    m_deviceWidth = childBytes(device, "width");
    m_deviceSize = childBytes(device, "size");
    m_deviceAccess = childBytes(device, "access");
    m_deviceResetValue = childBytes(device, "resetValue");
    m_deviceResetMask = childBytes(device, "resetMask");

    if (XMLElement *peripherals = childElement(device, "peripherals")) {
        m_peripherals = NameIndex::ofSiblings(peripherals->firstChild(), "peripheral");
        // Has to run while the tree is whole: the loop below starts to remove peripherals at once,
        // and a later one may derive from an earlier one.
        if (m_releaseRead)
            findSourcePeripherals(peripherals);
        for (XMLNode *node = peripherals->firstChild(); node;) {
            // Fetched first, as the node may be gone by the end of this pass.
            XMLNode *next = node->nextSibling();
            if (isTagged(node, "peripheral")) {
                readPeripheral(static_cast<XMLElement *>(node), parent);
                // The name index still points at freed peripherals after this. That holds up
                // because it is searched by derivedFrom names only, and each peripheral found
                // under such a name was put among the kept ones beforehand.
                if (m_releaseRead && !m_keptPeripherals.contains(static_cast<XMLElement *>(node)))
                    peripherals->removeChild(node); // freed here, by the returned owner
            }
            node = next;
        }
    }
    // Comes after the registers and does not depend on the element limit, so the cpu is read even
    // when the map was cut short.
    if (!(m_flags & SVDFile::NoCpu)) {
        if (XMLElement *cpu = childElement(device, "cpu"))
            m_document.readCpu(cpu);
    }
    return true;
}

// Peripherals name their sources among the peripherals; fields and value
// lists anywhere in the file, through indexes of the whole source, which are
// made here, before any peripheral is freed, so that they find what they
// would find in the whole file.
void SVDReader::findSourcePeripherals(XMLElement *peripherals)
{
    for (XMLNode *node = peripherals->firstChild(); node; node = node->nextSibling()) {
        if (!isTagged(node, "peripheral"))
            continue;
        // Registers need no such care: their sources lie in the same container and so live as long
        // as the register itself.
        if (const char *name = static_cast<XMLElement *>(node)->attribute("derivedFrom"))
            keepPeripheralOf(m_peripherals.find(QByteArray(name)), peripherals);
    }
    // The names are collected first, so that each is looked up once and an index of the whole
    // source is made only when some field or value list derives from another.
    QSet<QByteArray> fieldSources, listSources;
    forEachElement(m_source.root(), [&](XMLElement *element) {
        const char *name = element->attribute("derivedFrom");
        if (!name)
            return;
        if (isTagged(element, "field"))
            fieldSources.insert(QByteArray(name));
        else if (isTagged(element, "enumeratedValues"))
            listSources.insert(QByteArray(name));
    });
    if (!fieldSources.isEmpty()) {
        m_fields = std::make_unique<NameIndex>(NameIndex::ofSubtrees(m_source.root(), "field"));
        for (const QByteArray &name : std::as_const(fieldSources))
            keepPeripheralOf(m_fields->find(name), peripherals);
    }
    if (!listSources.isEmpty()) {
        m_enumeratedValues = std::make_unique<NameIndex>(NameIndex::ofSubtrees(m_source.root(), "enumeratedValues"));
        for (const QByteArray &name : std::as_const(listSources))
            keepPeripheralOf(m_enumeratedValues->find(name), peripherals);
    }
}

// Climbs from the element to the direct child of `peripherals` that holds it and keeps that child
// whole, even if a single field in it is wanted. A null element, from a name that was not found,
// or one outside the peripherals adds nothing.
void SVDReader::keepPeripheralOf(const XMLElement *element, const XMLElement *peripherals)
{
    const XMLNode *node = element;
    while (node && node->parent() != peripherals)
        node = node->parent();
    if (node)
        m_keptPeripherals.insert(static_cast<const XMLElement *>(node));
}

void SVDReader::readPeripheral(XMLElement *peripheral, MemoryMapElement *parent)
{
    // Null when the peripheral derives from nothing. Name, base address and interrupts are read
    // from the peripheral itself; description, name prefix and suffix, size and the register block
    // may come from the source.
    XMLElement *source = m_peripheralSources.source(peripheral);
    const QByteArray name = utf8(childBytes(peripheral, "name"));
    const QByteArray start = normalizedHex(childBytes(peripheral, "baseAddress"));
    const QByteArray text = description(inheritedBytes(peripheral, source, "description"));
    Placement placement;
    placement.prefix = utf8(inheritedBytes(peripheral, source, "prependToName"));
    placement.suffix = utf8(inheritedBytes(peripheral, source, "appendToName"));
    placement.peripheralSize = inheritedBytes(peripheral, source, "size");

    XMLElement *registers = childElement(peripheral, "registers");
    // A register block of its own replaces the source's block entirely; the two are not merged. A
    // borrowed block is read again for each peripheral that borrows it, so `repeated` asks for its
    // field lists to be cached.
    if (!registers && source) {
        registers = childElement(source, "registers");
        placement.repeated = true;
    }
    // Without a parent no group is made, but the interrupts below are still read. The call returns
    // true when it has made the groups itself, and then the ordinary single group must not be
    // added.
    if (registers && parent
        && !readAlternateClusters(registers, parent, name, start, text, placement)) {
        placement.group = newElement(parent, groupTag, text.isNull() ? 2 : 3);
        if (placement.group) {
            // Attributes in name order: each one goes at the end of the array.
            if (!text.isNull())
                placement.group->setAttribute(descriptionKey, text);
            placement.group->setAttribute(nameKey, name);
            placement.group->setAttribute(startKey, start);
            readContainer(registers, placement, 0);
        }
    }
    if (!(m_flags & SVDFile::NoInterrupts))
        readInterrupts(peripheral);
}

// Clusters that all share the first one's offset and name it as their
// alternate, without registers beside them, are alternative views of one
// register block: each becomes a group of its own, "P (cluster)", at the
// shared offset.
bool SVDReader::readAlternateClusters(XMLElement *registers, MemoryMapElement *parent,
                                      const QByteArray &name, const QByteArray &start,
                                      const QByteArray &description, const Placement &placement)
{
    const QList<XMLElement *> clusters = namedElements(registers->firstChild(), "cluster", false);
    if (clusters.size() < 2 || findXmlElement(registers->firstChild(), "register"))
        return false;
    // The offsets are compared as text, so "0x0" and "0" count as different and the clusters are
    // read the ordinary way. The first cluster is not asked for an alternate, as it is the one the
    // others name.
    const QByteArray offset = childBytes(clusters.first(), "addressOffset");
    const QByteArray firstName = childBytes(clusters.first(), "name");
    for (qsizetype i = 1; i < clusters.size(); ++i) {
        if (childBytes(clusters[i], "addressOffset") != offset
            || childBytes(clusters[i], "alternateCluster") != firstName)
            return false;
    }
    for (XMLElement *cluster : clusters) {
        MemoryMapElement *group = newElement(parent, groupTag, description.isNull() ? 2 : 3);
        // Leaves the loop, not the method: the result must still be true, or the caller would go
        // on to read the same clusters a second time as a plain group.
        if (!group)
            break;
        if (!description.isNull())
            group->setAttribute(descriptionKey, description);
        group->setAttribute(nameKey, name + " (" + utf8(childBytes(cluster, "name")) + ")");
        group->setAttribute(startKey, start);
        Placement inCluster = placement;
        inCluster.group = group;
        // The group starts at the peripheral's base, so the cluster's offset goes into the
        // registers: offset 0x100 and a register at 0x4 give a start of 0x104. The cluster's name
        // stands in the group's name and is not added to the prefix.
        inCluster.baseOffset = autoBaseNumber(offset);
        for (XMLNode *node = cluster->firstChild(); node && !exhausted(); node = node->nextSibling()) {
            if (isTagged(node, "register"))
                readRegister(static_cast<XMLElement *>(node), inCluster);
        }
    }
    return true;
}

// Calls itself through readCluster(). The peripheral's block has depth 0, so clusters at depth 1
// to 64 are read and those inside the 64th are skipped. This bounds the stack, which the element
// limit alone would not do for a deep nest.
void SVDReader::readContainer(XMLElement *container, const Placement &placement, int depth)
{
    for (XMLNode *node = container->firstChild(); node && !exhausted(); node = node->nextSibling()) {
        if (isTagged(node, "register"))
            readRegister(static_cast<XMLElement *>(node), placement);
        else if (isTagged(node, "cluster") && depth < SVDFile::maximumClusterDepth)
            readCluster(static_cast<XMLElement *>(node), placement, depth + 1);
    }
}

// Cluster "CH%s" with dim 2, dimIncrement 0x20 and addressOffset 0x100, holding register CR at
// 0x4, gives "CH0.CR" at 0x104 and "CH1.CR" at 0x124. Inside another cluster the outer prefix and
// base offset come on top.
void SVDReader::readCluster(XMLElement *cluster, const Placement &placement, int depth)
{
    const QByteArray dim = childBytes(cluster, "dim");
    const quint32 count = dim.isEmpty() ? 1 : dimCount(dim);
    const quint32 increment = autoBaseNumber(childBytes(cluster, "dimIncrement"));
    const QByteArray dimIndex = childBytes(cluster, "dimIndex");
    const QStringList indexes = dimIndex.isEmpty() ? QStringList() : SVDFile::parseDimIndex(QString::fromUtf8(dimIndex));
    const QByteArray name = utf8(childBytes(cluster, "name"));
    const quint32 offset = autoBaseNumber(childBytes(cluster, "addressOffset"));
    for (quint32 copy = 0; copy < count && !exhausted(); ++copy) {
        ++m_created; // a copy costs as much as an element, so empty nests end too
        Placement inner = placement;
        // Each copy walks the same source elements again, so the field lists below are cached
        // instead of being read anew for every copy.
        inner.repeated = true;
        inner.prefix = placement.prefix + copyName(name, indexes, copy) + '.';
        inner.baseOffset = offset + copy * increment + placement.baseOffset;
        readContainer(cluster, inner, depth);
    }
}

// Works out once what all copies of the register have in common; in the loop only the name and the
// start change. `placement.group` must not be null, which both callers of the walk ensure before
// they start it.
void SVDReader::readRegister(XMLElement *reg, const Placement &placement)
{
    XMLElement *source = m_registerSources.source(reg);
    quint32 count = 1;
    quint32 increment = 0;
    QStringList indexes;
    const QByteArray dim = inheritedBytes(reg, source, "dim");
    if (!dim.isEmpty()) {
        count = dimCount(dim);
        increment = autoBaseNumber(inheritedBytes(reg, source, "dimIncrement"));
        const QByteArray dimIndex = inheritedBytes(reg, source, "dimIndex");
        if (!dimIndex.isEmpty())
            indexes = SVDFile::parseDimIndex(QString::fromUtf8(dimIndex));
    }
    const quint32 offset = placement.baseOffset + autoBaseNumber(inheritedBytes(reg, source, "addressOffset"));

    // The first text found wins: the register or its source, the peripheral, the device's size,
    // then the device's width. In bytes, a size of 32 is written as 4.
    QByteArray sizeText = inheritedBytes(reg, source, "size");
    if (sizeText.isEmpty())
        sizeText = placement.peripheralSize;
    if (sizeText.isEmpty())
        sizeText = m_deviceSize;
    if (sizeText.isEmpty())
        sizeText = m_deviceWidth;
    const quint32 bits = autoBaseNumber(sizeText);
    const QByteArray size = shared(QByteArray::number((m_flags & SVDFile::SizesInBits) ? bits : bits / 8));

    QByteArray svdAccess = inheritedBytes(reg, source, "access");
    if (svdAccess.isEmpty())
        svdAccess = m_deviceAccess;
    // The readAction is taken from the register alone, while the access text may come from its
    // source or the device.
    const QByteArray access = accessText(svdAccess, childBytes(reg, "readAction"));
    const QByteArray text = shared(description(inheritedBytes(reg, source, "description")));
    QByteArray resetValue = inheritedBytes(reg, source, "resetValue");
    if (resetValue.isEmpty())
        resetValue = m_deviceResetValue;
    resetValue = shared(resetValue);
    QByteArray resetMask = inheritedBytes(reg, source, "resetMask");
    if (resetMask.isEmpty())
        resetMask = m_deviceResetMask;
    resetMask = shared(resetMask);
    // As with register blocks, own fields replace the source's entirely. A borrowed list belongs
    // to another register that reads it too, hence the cached form.
    XMLElement *fields = childElement(reg, "fields");
    bool sharedFields = placement.repeated;
    if (!fields && source) {
        fields = childElement(source, "fields");
        sharedFields = true;
    }
    // A register's own fields, read once, need not outlive it.
    FieldList ownFields;
    const FieldList *fieldTexts = nullptr;
    if (fields && sharedFields) {
        fieldTexts = &sharedFieldList(fields);
    } else if (fields) {
        readFields(fields, ownFields);
        fieldTexts = &ownFields;
    }
    const QByteArray name = utf8(childBytes(reg, "name"));

    // Access, name, size and start are always written; each optional text adds one, up to seven.
    // The tests must match those in the loop, so that the space reserved fits.
    const size_t attributes = 4 + !text.isNull() + !resetValue.isEmpty() + !resetMask.isEmpty();
    for (quint32 copy = 0; copy < count; ++copy) {
        MemoryMapElement *element = newElement(placement.group, registerTag, attributes);
        if (!element)
            return;
        // In name order, as the array keeps them.
        element->setAttribute(accessKey, access);
        if (!text.isNull())
            element->setAttribute(descriptionKey, text);
        // A register outside an array has the increment 0 and keeps its name as written. The index
        // goes into the name before the suffix is added, so "R%s" with suffix "_NS" gives "R0_NS".
        element->setAttribute(nameKey, shared(registerName(placement.prefix, increment != 0 ? copyName(name, indexes, copy) : name, placement.suffix)));
        if (!resetMask.isEmpty())
            element->setAttribute(resetMaskKey, resetMask);
        if (!resetValue.isEmpty())
            element->setAttribute(resetValueKey, resetValue);
        element->setAttribute(sizeKey, size);
        // With offset 0x10 and increment 4 the third copy (copy is 2) starts at 0x18. The sum is
        // taken in 32 bits and wraps beyond that.
        element->setAttribute(startKey, shared(offsetText(offset + copy * increment)));
        if (fieldTexts)
            addFields(element, *fieldTexts);
    }
}

const SVDReader::FieldList &SVDReader::sharedFieldList(XMLElement *fields)
{
    // The list is held by pointer, so the reference handed out stays good when further lists are
    // added to the map.
    std::shared_ptr<FieldList> &list = m_fieldLists[fields];
    if (!list) {
        list = std::make_shared<FieldList>();
        readFields(fields, *list);
    }
    return *list;
}

void SVDReader::readFields(XMLElement *fields, FieldList &list)
{
    for (XMLNode *node = fields->firstChild(); node; node = node->nextSibling()) {
        if (isTagged(node, "field"))
            readField(static_cast<XMLElement *>(node), list);
    }
}

void SVDReader::readField(XMLElement *field, FieldList &list)
{
    XMLElement *source = m_fieldSources.source(field);
    const QByteArray name = utf8(childBytes(field, "name"));
    // Both sides are in upper case: the prefix "res" drops "Reserved0" but also "RESULT". The
    // field's own name is tested, before any work is spent on its position or values.
    if (!m_fieldPrefix.isEmpty() && name.toUpper().startsWith(m_fieldPrefix))
        return;
    FieldText text;
    fieldPosition(field, source, text.start, text.size);
    text.name = name;
    XMLElement *enumeratedValues = childElement(field, "enumeratedValues");
    if (!enumeratedValues && source)
        enumeratedValues = childElement(source, "enumeratedValues");
    if (enumeratedValues) {
        // A value list that derives from another is replaced by its source as a whole. All lists
        // with the same source thus end up as one EnumList object, which lets the sharing below
        // compare addresses instead of contents.
        XMLElement *resolved = m_enumeratedValuesSources.source(enumeratedValues);
        text.enums = enumTexts(resolved ? resolved : enumeratedValues);
    }
    const QByteArray own = childBytes(field, "description");
    if (!own.isEmpty() || !source) {
        text.description = description(own);
    } else {
        // Many fields may derive from one source, so its converted description is kept and its
        // bytes are shared among them.
        const auto known = m_sourceDescriptions.constFind(source);
        text.description = known != m_sourceDescriptions.cend()
            ? known.value()
            : *m_sourceDescriptions.insert(source, description(childBytes(source, "description")));
    }
    list.push_back(std::move(text));
}

std::shared_ptr<const SVDReader::EnumList> SVDReader::enumTexts(XMLElement *enumeratedValues)
{
    // Kept for the reader's life, so the address of a list is not reused and can serve as a key in
    // m_enumChildren and in the hash of shareFields(). A list without usable values is cached as
    // well, since its pointer is not null.
    std::shared_ptr<const EnumList> &cached = m_enumLists[enumeratedValues];
    if (cached)
        return cached;
    auto texts = std::make_shared<EnumList>();
    for (XMLNode *node = enumeratedValues->firstChild(); node; node = node->nextSibling()) {
        if (!isTagged(node, "enumeratedValue"))
            continue;
        const auto *value = static_cast<XMLElement *>(node);
        EnumText text;
        text.name = utf8(childBytes(value, "name"));
        text.start = childBytes(value, "value");
        // The binary notation "#101" becomes "0b101". Entries left without a name or a value are
        // dropped below.
        if (text.start.startsWith('#'))
            text.start.replace(0, 1, "0b");
        if (text.name.isEmpty() || text.start.isEmpty())
            continue;
        text.description = description(childBytes(value, "description"));
        texts->push_back(std::move(text));
    }
    cached = texts;
    return cached;
}

void SVDReader::addFields(MemoryMapElement *reg, const FieldList &fields)
{
    if (fields.empty())
        return;
    const std::vector<const FieldText *> ordered = mapOrder(fields);
    // False means that the fields have to be made one by one here, either because they are new or
    // because too little of the element limit is left for the whole chain.
    if (shareFields(reg, ordered))
        return;
    for (const FieldText *field : ordered) {
        MemoryMapElement *element = newElement(reg, fieldTag, field->description.isNull() ? 3 : 4);
        if (!element)
            return;
        if (!field->description.isNull())
            element->setAttribute(descriptionKey, field->description);
        element->setAttribute(nameKey, field->name);
        element->setAttribute(sizeKey, bitNumber(field->size));
        element->setAttribute(startKey, bitNumber(field->start));
        if (field->enums)
            addEnums(element, *field->enums);
    }
}

// Lets a register use the children of an earlier one with equal fields. The first register under a
// hash is only recorded, before it has any children; addFields() then fills it. A later one shares
// if the limit has room for the entire chain and a real comparison confirms the hash.
bool SVDReader::shareFields(MemoryMapElement *reg, const std::vector<const FieldText *> &ordered)
{
    size_t key = 0;
    qsizetype shown = 0;
    for (const FieldText *field : ordered) {
        key = qHashMulti(key, field->name, field->description, field->start, field->size,
                         quintptr(field->enums.get()));
        // Three fields, one of them with four values, count as 7.
        shown += 1 + (field->enums ? qsizetype(field->enums->size()) : 0);
    }
    const auto [known, first] = m_fieldChains.try_emplace(key, reg);
    if (first || m_document.elementLimit() - m_created < shown || !sameFields(known->second, ordered))
        return false;
    MemoryMapElement *original = known->second;
    // The earlier register's children become a shared chain only at the first repeat: they are
    // moved out, and the register then refers to the chain like the others. They were counted when
    // made, so only the new register's use is added.
    if (!original->sharedChildren()) {
        XMLSharedChildren::Handle shared = XMLSharedChildren::make();
        for (std::unique_ptr<XMLNode> &field : original->takeChildren())
            shared->appendChild(std::move(field));
        original->shareChildren(*shared);
    }
    reg->shareChildren(*original->sharedChildren());
    // The budget counts what a walk of the map meets, shared or not.
    m_created += shown;
    return true;
}

// Compares the finished map elements with the wanted texts, because the first register's own field
// list is gone once it has been read. The final test rejects an earlier register that has more
// fields than wanted.
bool SVDReader::sameFields(const MemoryMapElement *reg, const std::vector<const FieldText *> &ordered) const
{
    const XMLNode *node = reg->firstChild();
    for (const FieldText *field : ordered) {
        if (!node || !sameField(static_cast<const MemoryMapElement *>(node), *field))
            return false;
        node = node->nextSibling();
    }
    return !node;
}

bool SVDReader::sameField(const MemoryMapElement *element, const FieldText &field) const
{
    const XMLAttributes &attributes = element->attributes();
    const auto is = [&](const QByteArray &key, const QByteArray &text) {
        const auto found = attributes.find(key);
        return found != attributes.end() && found->second == text;
    };
    // The number of attributes is checked too, so a description on one side only makes the fields
    // differ.
    if (attributes.size() != (field.description.isNull() ? 3u : 4u) || !is(nameKey, field.name)
        || !is(startKey, QByteArray::number(field.start)) || !is(sizeKey, QByteArray::number(field.size))
        || (!field.description.isNull() && !is(descriptionKey, field.description)))
        return false;
    const XMLNode *firstValue = element->firstChild();
    if (!field.enums || field.enums->empty())
        return !firstValue;
    // Equal lists are one list here (made once per source element), and a
    // whole list is one shared chain.
    const auto shared = m_enumChildren.find(field.enums.get());
    // Values added one by one near the limit are not the shared chain, so such a field does not
    // match and its possibly cut list is not passed on.
    return firstValue && shared != m_enumChildren.end() && element->sharedChildren() == shared->second.get();
}

// A shared chain cannot be cut for one field, as others use it whole. With room for 3 and a list
// of 5, the field therefore gets three elements of its own.
void SVDReader::addEnums(MemoryMapElement *field, const EnumList &values)
{
    if (values.empty())
        return;
    // The budget counts the elements a walk of the map meets, shared or not.
    if (m_document.elementLimit() - m_created >= qsizetype(values.size())) {
        field->shareChildren(sharedEnums(values));
        m_created += qsizetype(values.size());
        return;
    }
    for (const EnumText &value : values) {
        if (exhausted())
            return;
        ++m_created;
        field->appendChild(enumElement(value));
    }
}

XMLSharedChildren &SVDReader::sharedEnums(const EnumList &values)
{
    // The key is the address, so `values` must be a list held in m_enumLists. The address of a
    // temporary could come up again for other values and would bring the wrong chain.
    XMLSharedChildren::Handle &shared = m_enumChildren[&values];
    if (!shared) {
        shared = XMLSharedChildren::make();
        for (const EnumText &value : values)
            shared->appendChild(enumElement(value));
    }
    return *shared;
}

// Does not count the element: addEnums() does so, once for each field that shows it.
std::unique_ptr<XMLElement> SVDReader::enumElement(const EnumText &value)
{
    std::unique_ptr<XMLElement> element = m_document.createElement(enumTag);
    element->reserveAttributes(value.description.isNull() ? 2 : 3);
    if (!value.description.isNull())
        element->setAttribute(descriptionKey, value.description);
    element->setAttribute(nameKey, value.name);
    element->setAttribute(startKey, value.start);
    return element;
}

// An interrupt element may hold several name and value pairs; a value must
// be a decimal number below the document's capacity.
void SVDReader::readInterrupts(XMLElement *peripheral)
{
    const int capacity = m_document.interruptNameCapacity();
    for (XMLNode *node = peripheral->firstChild(); node; node = node->nextSibling()) {
        if (!isTagged(node, "interrupt"))
            continue;
        XMLNode *from = node->firstChild();
        while (from) {
            QString name, value;
            XMLElement *nameElement = SVDFile::findElementText(from, "name", name);
            XMLElement *valueElement = nameElement ? SVDFile::findElementText(nameElement->nextSibling(), "value", value)
                                                   : nullptr;
            if (!valueElement)
                break;
            // Must move on before the checks below, since their `continue` would otherwise meet
            // the same pair again without end. The search resumes behind the value, and a name
            // without a value after it ends this interrupt element.
            from = valueElement->nextSibling();
            quint32 number = 0;
            // Compared in 64 bits: as an int, 4294967295 would be -1 and would pass as below the
            // capacity. Whatever passes fits the int handed over below.
            if (name.isEmpty() || !parseDecimal(value.toLatin1(), number) || qint64(number) >= capacity)
                continue;
            // At most one of the two is removed: "INT_UART0" and "UART0_IRQ" both give "UART0",
            // but "INT_UART0_IRQ" keeps its ending.
            if (name.startsWith(QLatin1String("INT_")))
                name.remove(0, 4);
            else if (name.endsWith(QLatin1String("_IRQ")))
                name.chop(4);
            m_document.setInterruptName(int(number), name);
        }
    }
}

const QByteArray &SVDReader::bitNumber(quint32 value)
{
    // Bit positions and widths of registers up to 64 bits: a handful of
    // texts for a million fields.
    constexpr quint32 shared = 128;
    // Larger numbers share one member that the next such call overwrites, so the returned
    // reference must be used before calling again. The table's entries stay put once it is filled.
    if (value >= shared) {
        m_bitNumber = QByteArray::number(value);
        return m_bitNumber;
    }
    if (m_bitNumbers.empty()) {
        m_bitNumbers.reserve(shared);
        for (quint32 n = 0; n < shared; ++n)
            m_bitNumbers.push_back(QByteArray::number(n));
    }
    return m_bitNumbers[value];
}

MemoryMapElement *SVDReader::newElement(MemoryMapElement *parent, const QByteArray &tag, size_t attributes)
{
    // A null result tells the caller to stop, and what was made so far stays in the map. With a
    // limit of 0 this already holds for the first element.
    if (exhausted())
        return nullptr;
    // A program that asked for huge pages gets them over the heap the map
    // grows into (nothing happens otherwise).
    if ((++m_created & 0xffff) == 0)
        adviseLargeHeapPages();
    std::unique_ptr<XMLElement> created = m_document.createElement(tag);
    created->reserveAttributes(attributes);
    // The raw pointer stays good after the move, which hands over ownership and leaves the object
    // where it is; from then on the parent owns it.
    auto *element = static_cast<MemoryMapElement *>(created.get());
    parent->appendChild(std::move(created));
    return element;
}

bool SVDReader::exhausted() const
{
    return m_created >= m_document.elementLimit();
}

QByteArray SVDReader::utf8(const QByteArray &bytes) const
{
    // The Latin-1 byte E9 becomes the two bytes C3 A9. Otherwise the same array is returned,
    // without a new copy of its bytes.
    return m_latin1 ? QString::fromLatin1(bytes).toUtf8() : bytes;
}

QByteArray SVDReader::shared(const QByteArray &text)
{
    // Null and empty texts stay as they are: they are told apart.
    constexpr qsizetype mostShared = 1 << 16;
    if (text.isEmpty())
        return text;
    // Hands back the array stored earlier for equal bytes, so that many attributes refer to one
    // buffer. Once 65536 texts are stored no more are added, which bounds the set; those already
    // in it are still found.
    const auto found = m_texts.constFind(text);
    if (found != m_texts.constEnd())
        return *found;
    if (m_texts.size() < mostShared)
        m_texts.insert(text);
    return text;
}

QByteArray SVDReader::description(const QByteArray &bytes) const
{
    if ((m_flags & SVDFile::NoDescriptions) || bytes.isEmpty())
        return QByteArray();
    // Decodes the raw bytes of the source itself, so a text that has been through utf8() must not
    // be passed in: in a Latin-1 file it would be converted twice.
    QString text = m_latin1 ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
    m_document.formatDescription(text);
    return text.toUtf8();
}

} // namespace svd
