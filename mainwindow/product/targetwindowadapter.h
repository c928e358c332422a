#pragma once

// The product window's questions to the Targets window of the debug window
// set (TargetWindow::instance): its target interfaces, the current row's
// target, the connect menu, its commands and its Show command. Without a
// Targets window every answer is empty.

#include "mainwindow/product/targetwindowhooks.h"

class TargetWindowAdapter : public TargetWindowHooks
{
public:
    QList<TargetInterface *> targetInterfaces() const override;
    TargetInterface *currentTarget() const override;
    QMenu *targetMenu() override;
    QAction *command(const QString &name) const override;
    QAction *showCommand() const override;
    void showTargetInterface(TargetInterface *target) override;
    void removeTargetChildren(TargetInterface *target) override;
};
