// The host IDE program: its window debugs host programs with gdb
// (productprogram.h).

#include "mainwindow/product/productprogram.h"
#include "mainwindow/product/productstartup.h"

int main(int argc, char **argv)
{
    return runProductProgram(argc, argv, ProductVariant::Host, "hoststudio");
}
