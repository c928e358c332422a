#pragma once

#include "support/textblocks.h"

// The editor's lines are made in shared blocks as other readers' texts are.
using CodeEditTextBlocks = TextBlocks;
