#pragma once

// The stops of a gradient as a list that test tables can hold and compare.

#include "widgets/kernel/studiolineargradient.h"

#include <QColor>
#include <QList>
#include <QMetaType>

#include <utility>

using Stops = QList<std::pair<float, QColor>>;
Q_DECLARE_METATYPE(Stops)

inline Stops stopsOf(const StudioLinearGradient &gradient)
{
    Stops result;
    for (auto it = gradient.stops().constBegin(); it != gradient.stops().constEnd(); ++it)
        result.append({it.key(), it.value()});
    return result;
}
