#pragma once

class QPoint;
class QWidget;

// Moves a pop-up widget to `position`, fixes its width, shows it and gives
// it the keyboard focus.
void showPopupAt(QWidget *widget, const QPoint &position, int width);
