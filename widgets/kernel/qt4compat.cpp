#include "widgets/kernel/qt4compat.h"

#include "support/gui/widgethelpers.h"

#include <QObject>

#include <cstdlib>
#include <utility>

namespace QTx {

QFont::Weight fontWeight(int qt4Weight)
{
    static constexpr std::pair<int, QFont::Weight> namedWeights[] = {
        {25, QFont::Light}, {50, QFont::Normal}, {63, QFont::DemiBold},
        {75, QFont::Bold}, {87, QFont::Black}};
    const int weight = qBound(0, qt4Weight, 99);
    auto nearest = namedWeights[0];
    for (const auto &named : namedWeights) {
        if (std::abs(named.first - weight) < std::abs(nearest.first - weight))
            nearest = named;
    }
    return nearest.second;
}

QRect desktopGeometry()
{
    return ::desktopGeometry();
}

void setObjectName(QObject *object, const char *name)
{
    if (name)
        object->setObjectName(QString::fromLatin1(name));
}

} // namespace QTx
