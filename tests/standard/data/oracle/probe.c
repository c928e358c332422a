/* Preprocessed with the generated arguments; the macros gcc reports show
   which definitions, files and directories took effect. */
#include "probe_inc.h"
