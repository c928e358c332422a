#pragma once

// The flag colour new bookmarks get: the fill code named by the setting
// "Environment/Bookmark Default Fill" ("Green", 5, unless the user chose
// another). 0 when the text names no flag colour or no settings exist.
int defaultBookmarkFill();
