#pragma once

// The C program of the expression tests and the expression benchmark:
// nested structures and unions with anonymous members, bit fields, 1-D and
// 2-D arrays, structures linked through pointers, an enumeration, numbers of
// several types, a variable named like its structure's tag and a function
// pointer. Line 20 holds main's code.
inline const char *expressionFixtureSource()
{
    return "struct inner { short a; unsigned char c; };\n"
           "struct bits { unsigned f1 : 3; unsigned f2 : 5; int f3 : 7; unsigned f4 : 12; };\n"
           "struct S {\n"
           "  int a; struct inner in; long b; struct bits bits;\n"
           "  union { int u_i; float u_f; };\n"
           "  struct { char x; char y; };\n"
           "};\n"
           "struct node { int v; struct node *next; };\n"
           "enum color { RED, GREEN = 5, BLUE = -1 };\n"
           "struct S g_s = { 1, { -2, 200 }, 1234567, { 5, 17, -9, 3000 }, { .u_i = 0x3fc00000 }, { 'x', 'y' } };\n"
           "int g_arr[5] = { 10, 20, 30, 40, 50 };\n"
           "int m[3][4] = { { 0, 1, 2, 3 }, { 10, 11, 12, 13 }, { 20, 21, 22, 23 } };\n"
           "struct node n3 = { 3, 0 }, n2 = { 2, &n3 }, n1 = { 1, &n2 };\n"
           "struct node *p = &n1;\n"
           "int g_i = 0x12345678; struct inner inner = { 3, 4 };\n"
           "float g_f = 2.75f;\n"
           "enum color g_c = GREEN, g_blue = BLUE;\n"
           "int main(void);\n"
           "int (*fp)(void) = main;\n"
           "int main(void) { return g_i + g_s.a + m[0][0] + p->v; }\n";
}
