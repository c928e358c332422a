/*
 * Gives the iterator interface its virtual destructor, so choosers can delete through the base.
 */
#include "framework/choosers/matchiterator.h"

MatchIterator::~MatchIterator() = default;
