#pragma once

#include <QToolButton>

// A tool button that carries a number: a panel of such buttons sends the
// number of the one clicked (read through sender()).
class TextToolButton : public QToolButton
{
    Q_OBJECT

public:
    explicit TextToolButton(int id, QWidget *parent = nullptr);

    int id() const { return m_id; }
    void setId(int id) { m_id = id; }

private:
    int m_id;
};
