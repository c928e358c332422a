/*
 * Creates debugging entries through the evaluator and fills in their parent and sibling links and
 * attribute lists by hand, so a type can be described without a program file. The attribute
 * methods append to an entry and hand the same entry back, so calls can be nested or returned
 * directly. The helpers for common shapes are built from them. A type has to exist before another
 * entry refers to it, because the reference copies its offset and unit at that moment.
 */
#pragma once

// Builds small DWARF type trees as made-up entries of an evaluator, for the
// tests of sizes, locations and typed reads.

#include "debugger/dwarf/dwarfexpressionevaluator.h"
#include "debugger/dwarf/dwarfnames.h"
#include "objectfile/dwarfentry.h"

#include <QByteArray>

#include <deque>

// Must outlive any use of the entries it made: names and expression blocks point into its storage.
class MadeUpTypes
{
public:
    explicit MadeUpTypes(DwarfExpressionEvaluator &evaluator) : e(evaluator) {}

    // Without a parent the entry is left unlinked. With one it becomes the last child, so members
    // and subranges keep the order of the calls.
    DwarfDebuggingInformationEntry *entry(std::uint32_t tag, DwarfDebuggingInformationEntry *parent = nullptr)
    {
        DwarfDebuggingInformationEntry *made = e.newEntry(tag);
        if (parent) {
            made->parent = parent;
            // Walks the links rather than the entries, so a parent with no children needs no
            // special case: the link written is then firstChild itself.
            DwarfDebuggingInformationEntry **link = &parent->firstChild;
            while (*link)
                link = &(*link)->nextSibling;
            *link = made;
        }
        return made;
    }
    DwarfDebuggingInformationEntry *constant(DwarfDebuggingInformationEntry *to, std::uint32_t attribute,
                                             std::uint64_t value)
    {
        DwarfAttributeValue v;
        v.attribute = attribute;
        v.form = 0x0f; // udata
        v.formClass = DwarfFormClass::Constant;
        v.value = value;
        to->attributes.push_back(v);
        return to;
    }
    DwarfDebuggingInformationEntry *reference(DwarfDebuggingInformationEntry *to, std::uint32_t attribute,
                                              const DwarfDebuggingInformationEntry *target)
    {
        DwarfAttributeValue v;
        v.attribute = attribute;
        v.form = 0x13; // ref4
        v.formClass = DwarfFormClass::Reference;
        v.value = target->offset;
        v.unit = target->unit;
        to->attributes.push_back(v);
        return to;
    }
    DwarfDebuggingInformationEntry *block(DwarfDebuggingInformationEntry *to, std::uint32_t attribute,
                                          const QByteArray &bytes)
    {
        // Stored before the pointer is taken, so that v.data refers to the kept copy and not to
        // the caller's bytes.
        m_storage.push_back(bytes);
        DwarfAttributeValue v;
        v.attribute = attribute;
        v.form = 0x18; // exprloc
        v.formClass = DwarfFormClass::Block;
        v.value = std::uint64_t(bytes.size());
        v.data = m_storage.back().constData();
        to->attributes.push_back(v);
        return to;
    }
    DwarfDebuggingInformationEntry *name(DwarfDebuggingInformationEntry *to, const char *text)
    {
        m_storage.push_back(QByteArray(text));
        DwarfAttributeValue v;
        v.attribute = DwarfNames::AtName;
        v.form = 0x08; // string
        v.formClass = DwarfFormClass::String;
        // The size counts the terminating zero: "int" gives 4.
        v.value = std::uint64_t(m_storage.back().size() + 1);
        v.data = m_storage.back().constData();
        to->attributes.push_back(v);
        return to;
    }

    // Common shapes.
    DwarfDebuggingInformationEntry *baseType(std::uint32_t encoding, std::uint64_t size)
    {
        DwarfDebuggingInformationEntry *t = entry(DwarfNames::TagBaseType);
        constant(t, DwarfNames::AtByteSize, size);
        return constant(t, DwarfNames::AtEncoding, encoding);
    }
    DwarfDebuggingInformationEntry *typed(std::uint32_t tag, const DwarfDebuggingInformationEntry *target)
    {
        DwarfDebuggingInformationEntry *t = entry(tag);
        // A null target leaves the type attribute out, which is how DWARF describes a pointer to
        // void.
        return target ? reference(t, DwarfNames::AtType, target) : t;
    }
    // An array of the element type with one subrange per bound (upper bound
    // given; -1 for a subrange without bounds).
    DwarfDebuggingInformationEntry *array(const DwarfDebuggingInformationEntry *element,
                                          std::initializer_list<std::int64_t> upperBounds)
    {
        DwarfDebuggingInformationEntry *a = typed(DwarfNames::TagArray, element);
        // Upper bounds are inclusive: {2, 3} describes 3 rows of 4 elements, the outer dimension
        // first.
        for (std::int64_t bound : upperBounds) {
            DwarfDebuggingInformationEntry *range = entry(DwarfNames::TagSubrange, a);
            if (bound >= 0)
                constant(range, DwarfNames::AtUpperBound, std::uint64_t(bound));
        }
        return a;
    }
    // The type must not be null, unlike in typed(). The offset is in bytes from the start of the
    // record.
    DwarfDebuggingInformationEntry *member(DwarfDebuggingInformationEntry *record, const DwarfDebuggingInformationEntry *type,
                                           std::uint64_t offset)
    {
        DwarfDebuggingInformationEntry *m = entry(DwarfNames::TagMember, record);
        reference(m, DwarfNames::AtType, type);
        return constant(m, DwarfNames::AtDataMemberLocation, offset);
    }

private:
    DwarfExpressionEvaluator &e;
    // A deque, since appending to it leaves the earlier elements where they are and the pointers
    // handed out stay valid.
    std::deque<QByteArray> m_storage;
};
