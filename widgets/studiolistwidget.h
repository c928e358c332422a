#pragma once

// A list widget whose selected and hovered rows follow the colour scheme:
// the style sheet is made from the scheme's text and selection colours (the
// palette's where the scheme sets none) and rebuilt when the scheme changes.

#include <QListWidget>

class StudioListWidget : public QListWidget
{
    Q_OBJECT

public:
    explicit StudioListWidget(QWidget *parent = nullptr);

public Q_SLOTS:
    void updateStyleSheet();
};
