#pragma once

// The message of the HException an action throws; empty when it throws none.

#include "support/hexception.h"

#include <QString>

#include <functional>

inline QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const HException &e) {
        return e.text();
    }
    return QString();
}
