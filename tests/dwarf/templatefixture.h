#pragma once

// The program of the display-template tests: a linked list (and a ring whose
// last node points back at the first), a three-node binary tree with parent
// links, a deque of ints in chunks of two, texts with a length, a counter, a
// tuple-like structure and one that names itself. Built like the other
// fixture programs (tests/dwarf/fixtureprograms.h); the types are the
// program's own (the ARM builds link no C++ library).
inline const char *templateFixtureSource()
{
    return "struct Node { int value; Node *next; };\n"
           "template <typename T> struct List { Node *head; unsigned length; };\n"
           "template <typename T> struct Ring { Node *head; };\n"
           "Node n3 = { 30, 0 }, n2 = { 20, &n3 }, n1 = { 10, &n2 };\n"
           "List<int> list = { &n1, 3 };\n"
           "List<int> shortList = { &n1, 2 };\n"
           "Node c1 = { 7, &c1 };\n"
           "Ring<int> ring = { &c1 };\n"
           "List<int> longRing = { &c1, 0xffffffffu };\n"
           "struct TreeNode { int key; TreeNode *left, *right, *parent; };\n"
           "extern TreeNode t1, t3;\n"
           "TreeNode t2 = { 20, &t1, &t3, 0 };\n"
           "TreeNode t1 = { 10, 0, 0, &t2 };\n"
           "TreeNode t3 = { 30, 0, 0, &t2 };\n"
           "template <typename K> struct Tree { TreeNode *leftmost; TreeNode *root; unsigned size; };\n"
           "template <typename K> struct KeyTree { TreeNode *leftmost; };\n"
           "template <typename K> struct BrokenTree { TreeNode *leftmost; };\n"
           "Tree<int> tree = { &t1, &t2, 3 };\n"
           "KeyTree<int> keyTree = { &t1 };\n"
           "BrokenTree<int> brokenTree = { &t1 };\n"
           "int chunk0[2] = { 1, 2 }, chunk1[2] = { 3, 4 }, chunk2[2] = { 5, 0 };\n"
           "int *chunkMap[3] = { chunk0, chunk1, chunk2 };\n"
           "template <typename T> struct Deque { T *first; T **map; unsigned size; };\n"
           "template <typename T> struct HalfDeque { T *first; };\n"
           "Deque<int> deque = { chunk0, chunkMap, 5 };\n"
           "HalfDeque<int> halfDeque = { chunk0 };\n"
           "struct Text { const char *data; unsigned length; const char *other; };\n"
           "Text longText = { \"hello world\", 5, \"unused\" };\n"
           "Text shortText = { \"abc\", 2, \"other\" };\n"
           "Text emptyText = { \"abc\", 0, \"other\" };\n"
           "Text hugeText = { \"abc\", 5000, \"other\" };\n"
           "struct Bare { const char *data; unsigned length; };\n"
           "Bare bare = { \"abc\", 1 };\n"
           "struct Sized { const char *data; unsigned length; };\n"
           "Sized sized = { \"abc\", 5000 };\n"
           "struct Counter { int value; };\n"
           "Counter counter = { 21 };\n"
           "struct Alias { int value; };\n"
           "Alias alias = { 4 };\n"
           "struct Trio { int v[3]; int v2U; Trio *self; };\n"
           "Trio trio = { { 7, 8, 9 }, 42, &trio };\n"
           "struct Self { int x; };\n"
           "Self self = { 1 };\n"
           "int main() { return list.length + tree.size + deque.size + counter.value + trio.v2U + self.x; }\n";
}
