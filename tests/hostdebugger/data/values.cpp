// A C++ program whose objects the debugger reads at the line marked stop:
// a class with public and private members, and standard containers that
// gdb's pretty printers show. It writes what it holds to the file named by
// its first argument first.
#include <cstdio>
#include <map>
#include <vector>

class Account
{
public:
    int a = 11;
    int b = 22;
    int balance() const { return secret; }

private:
    int secret = 33;
};

int main(int argc, char **argv)
{
    Account s;
    std::map<int, int> m{{4, 40}, {5, 50}};
    std::vector<int> v{7, 8, 9};
    if (FILE *out = argc > 1 ? std::fopen(argv[1], "w") : nullptr) {
        std::fprintf(out, "s.a %d\n", s.a);
        std::fprintf(out, "s.b %d\n", s.b);
        std::fprintf(out, "s.secret %d\n", s.balance());
        for (const auto &[key, value] : m)
            std::fprintf(out, "m[%d] %d\n", key, value);
        for (std::size_t i = 0; i < v.size(); ++i)
            std::fprintf(out, "v[%zu] %d\n", i, v[i]);
        std::fclose(out);
    }
    return s.balance() + int(m.size() + v.size()); // marker:stop
}
