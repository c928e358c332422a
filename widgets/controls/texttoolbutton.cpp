#include "widgets/controls/texttoolbutton.h"

TextToolButton::TextToolButton(int id, QWidget *parent) : QToolButton(parent), m_id(id) {}
