#pragma once

class QPoint;
class QRect;
class QSize;
class QWidget;

// Moves a pop-up widget to `position`, fixes its width, shows it and gives
// it the keyboard focus.
void showPopupAt(QWidget *widget, const QPoint &position, int width);

// Where a pop-up of `size` goes along the bottom edge of `area`, over its
// last rows (all in global coordinates): at the area's left edge, within
// the part of the area that `screen` (a screen's available geometry) shows,
// never wider or taller than that part. An area off the screen puts the
// pop-up at the screen's bottom left.
QRect popupRectAtBottom(const QSize &size, const QRect &area, const QRect &screen);
