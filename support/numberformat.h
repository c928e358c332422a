#pragma once

#include <QString>

#include <cstdint>

// Counts and byte sizes as the user interface shows them. The texts ignore
// the locale: the group separator is always ',' and the decimal point '.'.
//
// Size styles (normally the choice index of "Environment/Size Display Unit"):
//   0: kilo 1,000 "k",  mega 1,000,000 "M"
//   1: kilo 1,024 "K",  mega 1,048,576 "M"
//   2: kilo 1,024 "ki", mega 1,048,576 "Mi"
// Any other style uses `base` as its kilo unit without a prefix.

// Groups of three digits from 1,000 up. With `withSign` a positive value gets
// '+' and a negative one '-' (and is grouped too); without it a negative
// value is written plainly, ungrouped.
QString formatNumber(int64_t value, bool withSign = false);

// The value in kilo units (mega units above one mega unit) with one
// truncated decimal: "1.5 KB". With `exactBelowKilo` a value below the unit
// is written exactly ("512", or with `byteWords` "512 bytes" and "1 byte").
QString formatSize(uint32_t value, int style, uint32_t base, const QString &unit, bool space,
                   bool exactBelowKilo, bool byteWords);

// Memory sizes for the usage views: whole mega units without a decimal
// ("2 MB"), otherwise formatSize with the unit "B" and byte words.
QString formatMemorySize(uint32_t value, int style, bool exactBelowKilo);
// The same for sizes of 4 GiB and more, in whole mega units and a tenth.
QString formatMemorySize(uint64_t value, int style, bool exactBelowKilo);
