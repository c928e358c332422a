/*
 * Classifies disassembly lines, marks their folds and converts between addresses and text. For
 * folding, foldLinesOf turns the texts into unmarked lines and markDisassemblyFolds then sets the
 * flags in one pass, looking only at the instruction field. The hint and the parser for typed
 * values are independent of that and keep no state.
 */
#include "debugwindows/model/disassemblytext.h"

bool isDisassemblyBlank(QChar character)
{
    const ushort code = character.unicode();
    // These two marks are not white space to Qt, so they need a test of their own.
    if (code == 0xBB || code == 0xB7)
        return true;
    return code <= 0xFE && character.isSpace();
}

bool isInstructionLine(const QString &text)
{
    if (text.size() < 4)
        return false;
    for (int i = 0; i < 4; ++i)
        if (!isDisassemblyBlank(text.at(i)))
            return false;
    return true;
}

void markDisassemblyFolds(QList<DisassemblyFoldLine> &lines)
{
    using Line = DisassemblyFoldLine;
    // Indexes of the latest heading and instruction, -1 until one is seen. Heading, two
    // instructions, heading, instruction gives the flags 0x400, 0xC00, 0x800, 0x400, 0xC00.
    int heading = -1;
    int instruction = -1;
    bool previousWasInstruction = false;
    bool first = true;
    for (int i = 0; i < lines.size(); ++i) {
        Line &line = lines[i];
        if (line.instruction) {
            if (heading >= 0) {
                if (!first && !previousWasInstruction)
                    lines[heading].flags = (lines[heading].flags & ~Line::foldMask) | Line::foldStart;
                line.foldDepth = 1;
                line.flags |= Line::foldMask;
            }
            instruction = i;
        } else {
            // The end of a run is known only when the next heading arrives, so the last
            // instruction's inside mark is changed to an end mark here.
            if (heading >= 0 && instruction >= 0 && previousWasInstruction)
                lines[instruction].flags = (lines[instruction].flags & ~Line::foldMask) | Line::foldEnd;
            heading = i;
        }
        previousWasInstruction = line.instruction;
        first = false;
    }
}

QList<DisassemblyFoldLine> foldLinesOf(const QList<QString> &texts)
{
    QList<DisassemblyFoldLine> lines;
    lines.reserve(texts.size());
    for (const QString &text : texts) {
        DisassemblyFoldLine line;
        line.instruction = isInstructionLine(text);
        lines.append(line);
    }
    return lines;
}

QString disassemblyLocationHint(const QString &functionName, quint64 functionStart, quint64 address)
{
    if (functionName.isEmpty())
        return QStringLiteral("0x") + QString::number(address, 16);
    if (address == functionStart)
        return functionName;
    const quint32 offset = quint32(address - functionStart);
    return functionName + QStringLiteral(" + 0x") + QString::number(offset, 16);
}

bool parseLocateValue(const QString &input, quint64 &value)
{
    const QString text = input.trimmed();
    int base = 10;
    QString digits = text;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        // "0x1F" gives 31 and "010" gives 8, while a lone "0" stays decimal because the octal
        // branch needs a second character.
        base = 16;
        digits = text.mid(2);
    } else if (text.size() > 1 && text.startsWith(QLatin1Char('0'))) {
        base = 8;
        digits = text.mid(1);
    }
    // A bare "0x" ends here; this and the digit check return without touching the caller's value.
    if (digits.isEmpty())
        return false;
    // Only the digits of the base: no sign, no blanks, no second prefix.
    for (const QChar c : digits) {
        const int digit = c.isDigit() ? c.digitValue() : (c.isLetter() ? c.toLower().unicode() - 'a' + 10 : 99);
        if (c.unicode() > 0x7F || digit < 0 || digit >= base)
            return false;
    }
    bool ok = false;
    value = digits.toULongLong(&ok, base);
    return ok;
}
