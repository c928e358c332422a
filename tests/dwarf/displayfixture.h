#pragma once

// The C++ companion of the expression tests' C program for the display of
// variables: a class with a base class and a virtual function (a virtual
// table pointer), static members (one of the class's own type), a typedef,
// a complex number, a character array and character pointers, a structure
// ending in an open array, and a pointer to an int and to an object.
inline const char *displayFixtureSource()
{
    return "struct Base { int x = 1; virtual int get() { return x; } };\n"
           "struct Derived : Base {\n"
           "  int y = 2;\n"
           "  static int count;\n"
           "  static Derived self;\n"
           "  int get() override;\n"
           "  int plain() { return y; }\n"
           "};\n"
           "int Derived::count = 3;\n"
           "Derived Derived::self;\n"
           "int Derived::get() { return y; }\n"
           "typedef int Count;\n"
           "Count g_count = 9;\n"
           "_Complex float g_complex = { 1.5f, 2.5f };\n"
           "char g_name[6] = \"hello\";\n"
           "const char *g_text = \"pointed\";\n"
           "int *g_ip = &g_count;\n"
           "Derived *g_dp = &Derived::self;\n"
           "struct Message { int n; int data[]; };\n"
           "Message g_message = { 3 };\n"
           "Derived d;\n"
           "int main() { return d.get() + g_count + Derived::count + d.plain() + g_message.n; }\n";
}
