#pragma once

#include <array>
#include <cstddef>
#include <typeinfo>

// dynamic_cast with its answers remembered. A cast's answer depends only on
// the object's dynamic type and on where the source part lies within the
// object, so both are the key; the same answer is then an offset. The
// command refresh casts the same few widgets and windows at every focus
// change, and across shared libraries each dynamic_cast compares type names
// as text. A few answers per pair of types are kept, the oldest replaced
// first; user-interface thread only.
template <typename To, typename From>
To *rememberedCast(From *from)
{
    if (!from)
        return nullptr;
    struct Answer
    {
        const std::type_info *type = nullptr;
        std::ptrdiff_t fromOffset = 0;
        bool found = false;
        std::ptrdiff_t toOffset = 0;
    };
    static std::array<Answer, 8> answers;
    static std::size_t next = 0;
    // The object as a whole for its current dynamic type, also while it is
    // being built or destroyed.
    const auto *whole = static_cast<const char *>(dynamic_cast<const void *>(from));
    const std::type_info *type = &typeid(*from);
    const std::ptrdiff_t fromOffset = reinterpret_cast<const char *>(from) - whole;
    for (const Answer &answer : answers) {
        if (answer.type == type && answer.fromOffset == fromOffset) {
            return answer.found ? reinterpret_cast<To *>(const_cast<char *>(whole) + answer.toOffset) : nullptr;
        }
    }
    To *to = dynamic_cast<To *>(from);
    answers[next] = {type, fromOffset, to != nullptr,
                     to ? reinterpret_cast<const char *>(to) - whole : std::ptrdiff_t(0)};
    next = (next + 1) % answers.size();
    return to;
}
