#pragma once

#include <QBoxLayout>

namespace QTx {

// A left-to-right box layout that stacks its items top to bottom when the
// rectangle it is given is narrower than its switch width. The switch width
// is -1 at construction, which stands for the sum of the items' minimum
// widths: the row turns into a column as soon as the items no longer fit
// side by side.
class AutoBoxLayout : public QBoxLayout
{
public:
    explicit AutoBoxLayout(QWidget *parent = nullptr);

    // -1 goes back to the summed minimum widths.
    void setSwitchWidth(int width) { m_switchWidth = width; }
    int switchWidth() const { return m_switchWidth; }

    void setGeometry(const QRect &rect) override;

private:
    int switchLimit() const;

    int m_switchWidth = -1;
};

} // namespace QTx
