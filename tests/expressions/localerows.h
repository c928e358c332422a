#pragma once

// Every table of the expression tests runs twice: in the C locale and in a
// decimal-comma locale, where the C library would read "1.5" as 1 and print
// 1.5 as "1,5". The values must not notice the difference.
//
// A test class adds addLocaleRows() to its initTestCase_data() and calls
// ENTER_ROW_LOCALE() in init() and leaveRowLocale() in cleanup(). When the
// decimal-comma locale is missing (tools/setup.sh generates it), its rows are
// skipped on a developer's machine and fail under CI.

#include <QByteArray>
#include <QTest>

#include "tests/testrequire.h"

#include <clocale>

inline void addLocaleRows()
{
    QTest::addColumn<QByteArray>("localeName");
    QTest::newRow("C") << QByteArray("C");
    QTest::newRow("de_DE.UTF-8") << QByteArray("de_DE.UTF-8");
}

inline void leaveRowLocale()
{
    std::setlocale(LC_ALL, "C");
}

#define ENTER_ROW_LOCALE()                                                                          \
    do {                                                                                            \
        QFETCH_GLOBAL(QByteArray, localeName);                                                      \
        if (!testrequire::require(std::setlocale(LC_ALL, localeName.constData()) != nullptr,        \
                                  "the locale " + QString::fromLatin1(localeName)                   \
                                      + " is missing (tools/setup.sh makes it)"))                   \
            return;                                                                                 \
        if (localeName.startsWith("de_DE"))                                                         \
            QCOMPARE(QByteArray(std::localeconv()->decimal_point), QByteArray(","));                \
    } while (false)
