/*
 * Defines the destructor out of line, with the default behaviour.
 */
#include "mainwindow/framework/choosers/matchiterator.h"

MatchIterator::~MatchIterator() = default;
