#pragma once

// The message of the HException an action throws, or "no exception".

#include "support/hexception.h"

#include <QString>

#include <functional>

inline QString exceptionText(const std::function<void()> &action)
{
    try {
        action();
    } catch (const HException &e) {
        return e.text();
    }
    return QStringLiteral("no exception");
}
