#pragma once

#include "framework/options/environmentoptionsdialog.h"

// The product's Environment Options dialog: every page of the environment
// settings' groups and the "Keyboard" page.
class LumoraEnvironmentOptionsDialog : public EnvironmentOptionsDialog
{
    Q_OBJECT

public:
    explicit LumoraEnvironmentOptionsDialog(QWidget *parent);
};
