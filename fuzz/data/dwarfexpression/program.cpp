// The program the expression fuzz target evaluates over, built as
//   clang-14 --target=arm-none-eabi -mcpu=cortex-m4 -fstandalone-debug -fno-rtti -fno-exceptions \
//     -O0 -g -gdwarf-4 -c program.cpp -o program.o && ld.lld -e main program.o -o program.elf
// (the built file is kept beside it, so that fuzzing needs no compiler).
struct inner { short a; unsigned char c; };
struct bits { unsigned f1 : 3; unsigned f2 : 5; int f3 : 7; unsigned f4 : 12; };
struct S {
  int a; struct inner in; long b; struct bits bits;
  union { int u_i; float u_f; };
  struct { char x; char y; };
};
struct node { int v; struct node *next; };
enum color { RED, GREEN = 5, BLUE = -1 };
struct S g_s = { 1, { -2, 200 }, 1234567, { 5, 17, -9, 3000 }, { 0x3fc00000 }, { 'x', 'y' } };
int g_arr[5] = { 10, 20, 30, 40, 50 };
int m[3][4] = { { 0, 1, 2, 3 }, { 10, 11, 12, 13 }, { 20, 21, 22, 23 } };
struct node n3 = { 3, 0 }, n2 = { 2, &n3 }, n1 = { 1, &n2 };
struct node *p = &n1;
int g_i = 0x12345678;
float g_f = 2.75f;
double g_d = -0.5;
enum color g_c = GREEN;
const char *g_text = "text";
namespace ns {
struct C { static int m; int f; };
int C::m = 7;
}
template <typename T> struct Box { T v; T w; };
struct Base { int x = 1; virtual int get() { return x; } };
struct Derived : Base {
  int y = 2;
  static int count;
  int get() override;
  int sum(int k);
};
int Derived::count = 3;
int Derived::get() { return y; }
int Derived::sum(int k)
{
  int total = x + y + k;
  return total + count;
}
int work(int a, int b)
{
  int outer = a + 1;
  {
    int mid = outer * 2;
    {
      int inner = mid + b;
      g_i += inner;
    }
    g_i += mid;
  }
  return outer;
}
Derived d;
Box<int> box = { 42, 43 };
ns::C c = { 5 };
int Derived::*pm = &Derived::y;
int main();
int (*fp)() = main;
int main()
{
  return work(1, 2) + d.sum(3) + ns::C::m + box.v + c.f + d.*pm + g_s.a + m[0][0] + p->v;
}
