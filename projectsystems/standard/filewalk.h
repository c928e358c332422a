#pragma once

#include "project/projectelement.h"

#include <vector>

// Calls visit(file) for each file element of the walk that starts at
// `first`: the node, its following siblings and everything below them,
// depth first in document order. Configurations, and all below them, are
// passed over; so are nodes that are not solution elements (comments,
// text), without hiding the files after them. Iterative, so a deep tree
// cannot exhaust the stack.
template <typename Visit>
void forEachFileFrom(XMLNode *first, Visit visit)
{
    std::vector<XMLNode *> stack{first};
    while (!stack.empty()) {
        XMLNode *node = stack.back();
        stack.pop_back();
        if (!node)
            continue;
        stack.push_back(node->nextSibling());
        auto *child = asProjectElement(node);
        if (!child || child->kind() == ProjectElement::Configuration)
            continue;
        if (child->kind() != ProjectElement::File) {
            stack.push_back(child->firstChild());
            continue;
        }
        visit(child);
    }
}

// The files below parent: the walk from its first child.
template <typename Visit>
void forEachFileBelow(ProjectElement *parent, Visit visit)
{
    forEachFileFrom(parent->firstChild(), visit);
}
