#pragma once

#include <set>

class PropertyClass;

// The definitions that apply to an element, compared by identity; collecting
// operations only add to it, and adding one twice changes nothing. The set
// owns none of them.
using PropertyClassSet = std::set<const PropertyClass *>;
