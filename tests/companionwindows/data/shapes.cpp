// Declares small samples of several C++ symbol kinds: a macro, types, a global and functions, one
// calling another.
#define SHAPE_COUNT 3

namespace geometry {
class Circle
{
public:
    double area() const
    {
        return radius * radius * 3;
    }
    double radius = 1;
};
} // namespace geometry

enum Colour { Red, Green };

struct Point
{
    int x;
    int y;
};

int total = 0;

int add(int a, int b)
{
    return a + b;
}

int twice(int a)
{
    return add(a, a);
}
