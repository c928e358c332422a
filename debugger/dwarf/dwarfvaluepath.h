#pragma once

#include <algorithm>
#include <vector>

class DwarfDebuggingInformationEntry;

// The aggregates a variable display is inside by value, outermost first. A
// type that holds itself by value (through a DWARF loop) would otherwise be
// shown without end: the display enters an aggregate only when the path
// does not hold it yet.
class DwarfValuePath
{
public:
    bool holds(const DwarfDebuggingInformationEntry *type) const
    {
        return std::find(m_types.begin(), m_types.end(), type) != m_types.end();
    }
    void clear() { m_types.clear(); }

    // Inside one aggregate for the scope of the step.
    class Step
    {
    public:
        Step(DwarfValuePath &path, const DwarfDebuggingInformationEntry *type) : m_path(path)
        {
            m_path.m_types.push_back(type);
        }
        ~Step() { m_path.m_types.pop_back(); }
        Step(const Step &) = delete;
        Step &operator=(const Step &) = delete;

    private:
        DwarfValuePath &m_path;
    };

    // What a pointer reaches is another object, which may hold the types
    // that hold the pointer: it starts a path of its own for the scope.
    class SeparateObject
    {
    public:
        explicit SeparateObject(DwarfValuePath &path) : m_path(path) { m_path.m_types.swap(m_saved); }
        ~SeparateObject() { m_path.m_types.swap(m_saved); }
        SeparateObject(const SeparateObject &) = delete;
        SeparateObject &operator=(const SeparateObject &) = delete;

    private:
        DwarfValuePath &m_path;
        std::vector<const DwarfDebuggingInformationEntry *> m_saved;
    };

private:
    std::vector<const DwarfDebuggingInformationEntry *> m_types;
};

// The base types the expression evaluator makes up for literals, casts and
// registers (entries of its own compilation unit, which owns them).
struct DwarfMadeUpBaseTypes
{
    DwarfDebuggingInformationEntry *charType = nullptr;
    DwarfDebuggingInformationEntry *unsignedCharType = nullptr;
    DwarfDebuggingInformationEntry *shortType = nullptr;
    DwarfDebuggingInformationEntry *unsignedShortType = nullptr;
    DwarfDebuggingInformationEntry *intType = nullptr;
    DwarfDebuggingInformationEntry *unsignedIntType = nullptr;
    DwarfDebuggingInformationEntry *longType = nullptr;
    DwarfDebuggingInformationEntry *uint32Type = nullptr;
    DwarfDebuggingInformationEntry *longLongType = nullptr;
    DwarfDebuggingInformationEntry *unsignedLongLongType = nullptr;
    DwarfDebuggingInformationEntry *voidType = nullptr;
    DwarfDebuggingInformationEntry *longDoubleType = nullptr;
    DwarfDebuggingInformationEntry *doubleType = nullptr;
    DwarfDebuggingInformationEntry *floatType = nullptr;
};
