#include "mainwindow/product/lumoraenvironmentoptionsdialog.h"

LumoraEnvironmentOptionsDialog::LumoraEnvironmentOptionsDialog(QWidget *parent) : EnvironmentOptionsDialog(parent, true)
{
}
