#pragma once

// A list widget whose selected rows take the one selection look of every
// list (widgets/kernel/selectionlook.h) and whose hovered rows stay plain; the
// style sheet is rebuilt when the colour scheme changes.

#include <QListWidget>

class StudioListWidget : public QListWidget
{
    Q_OBJECT

public:
    explicit StudioListWidget(QWidget *parent = nullptr);

public Q_SLOTS:
    void updateStyleSheet();
};
