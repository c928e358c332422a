#pragma once

// The calculator pad's engine: a programmer's calculator in reverse Polish
// notation over 64-bit cells. A word is a number, pushed on the stack, or
// a command working on the stack or the mode. Integer work is unsigned and
// wraps; floating work keeps doubles (width 64) or single-precision floats
// (width 32, in the low half of the cell) in the same cells.

#include "support/hexception.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// A word the calculator cannot run; the message is for the user.
class CalcpadError : public HException
{
public:
    using HException::HException;
};

// What a word does outside the calculator's state: the pad's console and
// display. The effects stay when the line they are on fails.
class CalcpadSurface
{
public:
    virtual ~CalcpadSurface() = default;
    virtual void setDisplayShown(bool shown) = 0;
    virtual void clearConsole() = 0;
};

class CalcpadEngine
{
public:
    enum Mode : int { Floating = 1, Binary = 2, Decimal = 10, Hexadecimal = 16 };

    struct State
    {
        int width = 32;
        int mode = Hexadecimal;
        std::vector<std::uint64_t> stack; // the top last
        double taxRate = 0.175;
    };

    explicit CalcpadEngine(CalcpadSurface *surface = nullptr) : m_surface(surface) {}

    // Runs one word; throws CalcpadError with the message.
    void process(const QString &word);
    // Runs the words of a line (split at blanks). A failing word puts the
    // state back as it was before the line and ends it: its message, else
    // an empty text.
    QString processLine(const QString &line);

    const State &state() const { return m_state; }
    void setState(const State &state) { m_state = state; }

    // The cell's text as the display shows it in the mode and width.
    static QString cellText(std::uint64_t cell, int mode, int width);
    // The stack's cell texts, the top first.
    QStringList cellTexts() const;
    // "FLT", "BIN", "DEC" or "HEX".
    static QString modeText(int mode);

private:
    bool runCommand(const QString &word);
    std::uint64_t readNumber(const QString &word) const;
    std::uint64_t pop();
    void push(std::uint64_t cell) { m_state.stack.push_back(cell); }
    void binary(QChar operation);
    void floatingFunction(double (*function)(double));
    void pushConstant(double value);
    void tax(const QString &word);

    CalcpadSurface *m_surface;
    State m_state;
};
