// The IDE program with the product's window (productprogram.h).

#include "mainwindow/product/productprogram.h"
#include "mainwindow/product/productstartup.h"

int main(int argc, char **argv)
{
    return runProductProgram(argc, argv, ProductVariant::Product, "studio");
}
