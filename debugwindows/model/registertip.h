#pragma once

// The tool tip of a row of the Registers window: a small HTML table with
// the register's or field's name, where it is (an address, or the bit
// range within its register), its value in the extended tip formats and
// its description. Names and descriptions come from register files and
// are shown literally.

#include <QString>

#include <optional>

struct RegisterTipFields
{
    QString title;          // the row's name
    bool isRegister = true; // else a bit field
    bool noAddress = false; // a register without an address to show
    quint64 position = 0;   // a register's address, or a field's lowest bit
    int size = 0;           // a register's bytes, or a field's bits
    bool valueKnown = false;
    quint64 value = 0;
    bool floating = false;
    QString description;
    // A field's register, when its parent row is one.
    std::optional<QString> registerTitle;
};

// The tip's HTML; empty when there is nothing to show (no position, no
// known value, no description). The value rows follow the extended tip
// formats switched on.
QString registerTipHtml(const RegisterTipFields &row);
