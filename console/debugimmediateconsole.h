#pragma once

#include "console/consolewidget.h"

class QMenu;

// The console of the debugger's immediate window: a console with two
// display settings that the window reads when it prints a result, an
// integer size in bytes and a radix, chosen from its context menu. The
// size applies only while no target is connected and nothing is debugged,
// so the menu offers "Size" only then; "Radix" always.
class DebugImmediateConsole : public ConsoleWidget
{
    Q_OBJECT

public:
    // Radix 11 is unsigned decimal; 10 signed decimal.
    enum Radix { Binary = 2, Octal = 8, Decimal = 10, Unsigned = 11, Hexadecimal = 16 };

    explicit DebugImmediateConsole(QWidget *parent = nullptr);

    int integerSize() const { return m_integerSize; }
    void setIntegerSize(int bytes) { m_integerSize = bytes; }
    int radix() const { return m_radix; }
    void setRadix(int radix) { m_radix = radix; }


    // The log's items, "Size" (only without a target and outside
    // debugging), "Radix", then "History".
    void addContextMenuItems(QMenu *menu) override;

public Q_SLOTS:
    void showAsByte() { m_integerSize = 1; }
    void showAsShort() { m_integerSize = 2; }
    void showAsLong() { m_integerSize = 4; }
    void showAsLongLong() { m_integerSize = 8; }
    void showAsBinary() { m_radix = Binary; }
    void showAsOctal() { m_radix = Octal; }
    void showAsDecimal() { m_radix = Decimal; }
    void showAsHexadecimal() { m_radix = Hexadecimal; }
    void showAsUnsigned() { m_radix = Unsigned; }


private:
    int m_integerSize = 4;
    int m_radix = Hexadecimal;
};
