#pragma once

// The size style the user chose ("Environment/Size Display Unit" as its
// choice index: 0 decimal "k", 1 binary "K", 2 binary "ki"), for
// formatSize and formatMemorySize; 0 without environment settings.
int sizeDisplayStyle();
