#pragma once

class Bookmark;

// The fields of a Bookmark that history lists sort, group and show by, under
// the numbers the stored settings, the GUI definitions and Bookmark::value
// use. 13, 14 and 18 are unassigned and never a key.
enum BookmarkField : int {
    NoField = 0,
    TitleField = 1,
    ImportanceField = 2, // the rating, unrated counted as Normal (3)
    RatingField = 3,
    UrlField = 4,
    FileField = 5,
    HitsField = 6,
    LastVisitedField = 7,
    LastClosedField = 8,
    CategoryField = 9,
    PinField = 10,
    SiteField = 11,
    PublishedField = 12,
    ProjectField = 15,
    ChannelField = 16,
    PackagesField = 17,
    SeverityField = 19,
    LineField = 20,
    UnpinnedFirstField = 21, // the pin, unpinned records first
    KeyField = 22,
    CreatedField = 23,
    SerialField = 24,
    FileTypeField = 25,
    RelevanceField = 26,
};

// The order of a history list's copies: up to three fields, the first that
// tells two records apart decides; 0 is no key.
struct HistorySortKeys
{
    int primary = 0;
    int secondary = 0;
    int tertiary = 0;

    bool operator==(const HistorySortKeys &other) const = default;
};

// Whether `field` may be a sort key (1 to 12, 15 to 17, 19 to 26).
bool isSortField(int field);
// Whether larger values of `field` come first (counts, ratings, dates, the
// pin and the severity); the texts, the line, the serial and the unpinned
// marker come smallest first.
bool sortsDescending(int field);

// The ordering of HistoryManager::items, one object per sort (no shared
// state): true when `a` comes before `b`. Booleans order false before true,
// integers as signed numbers, texts by UTF-16 code units, date-times by
// instant; the direction is the field's. Records equal under every key (or
// keys that are all 0 or invalid) do not come before each other.
class HistoryItemOrder
{
public:
    explicit HistoryItemOrder(const HistorySortKeys &keys) : m_keys(keys) {}

    // The records are not changed in value; a field such as the site is
    // worked out on first request and cached in the record.
    bool operator()(Bookmark &a, Bookmark &b) const;

private:
    HistorySortKeys m_keys;
};

// One comparison under `keys` (HistoryItemOrder for a single pair).
bool historyItemLessThan(Bookmark &a, Bookmark &b, const HistorySortKeys &keys);
