#pragma once

#include <QString>

// Device-vendor logos by the vendor's name as free text (package manager
// group headers, company-logo rows). The name is lower-cased and nothing else
// (no trimming, no folding of blanks); most keys must match it whole, three
// match its beginning. The answer is the PNG bytes of the logo (constant for
// the life of the process; the caller decodes them) and their count in
// `length`; an unknown vendor gives null and leaves `length` as it was.
// No state: usable on any thread.
const unsigned char *vendorLogoData(const QString &vendor, uint &length);

// The default logo (key "generic", 272 x 64).
const unsigned char *genericVendorLogoData(uint &length);

// The vendor's web-site address, by the whole lower-cased name only; a null
// text for an unknown vendor.
QString vendorWebSite(const QString &vendor);
