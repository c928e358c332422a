#pragma once

#include "framework/choosers/choicenarrowingwidget.h"

// The popup chooser of the build configuration: lists the solution's
// configurations with the main window's current one as the current row,
// and makes the chosen row the main window's build configuration.
class ConfigurationSelector : public ChoiceNarrowingWidget
{
    Q_OBJECT

public:
    explicit ConfigurationSelector(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags flags = {});

public Q_SLOTS:
    void itemClicked(QTx::ListBoxItem *item) override;
};
