/*
 * Gives the interface's virtual destructor its one definition, with nothing to release.
 */
#include "build/buildloginterface.h"

BuildLogInterface::~BuildLogInterface() = default;
