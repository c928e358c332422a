/*
 * Turns a debugger's frames into the texts and numbers of a call stack list. DebuggerFrameSource
 * reads one frame at a time into a CallStackFrameInfo, and callStackText asks its source for the
 * count once and then for each index, so a scripted source works as well. The stack figures come
 * separately from a plain list of stack pointers, because a frame's size depends on its outer
 * neighbour.
 */
#include "debugwindows/model/callstacktext.h"

#include "debugger/expressions/parserexception.h"
#include "debugger/expressions/textvariableview.h"
#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "debugwindows/model/valuetext.h"
#include "settings/environment/environmentsettings.h"
#include "support/numberformat.h"

QString CallStackFrameInfo::functionCell() const
{
    // The preset name is not empty, so a frame left untouched reads "(Unknown function)()"; only a
    // name set to empty text gives an empty cell.
    if (function.isEmpty())
        return QString();
    return function + QLatin1Char('(') + parameters + QLatin1Char(')');
}

int DebuggerFrameSource::frameCount()
{
    return m_debugger ? m_debugger->frameCount() : 0;
}

CallStackFrameInfo DebuggerFrameSource::frameInfo(int index)
{
    CallStackFrameInfo info;
    if (!m_debugger)
        return info;
    Frame *frame = m_debugger->frame(index);
    info.described = m_debugger->frameLocation(frame, info.text, info.file, info.function, info.line,
                                               info.callAddress, info.stackPointer);
    TextVariableView view = TextVariableView::forCallStackParameters(
        defaultDisplayRadix(), environmentSettingOn(QStringLiteral("Environment/Call Stack/Show Parameter Types")),
        environmentSettingOn(QStringLiteral("Environment/Call Stack/Show Parameter Names")),
        environmentSettingOn(QStringLiteral("Environment/Call Stack/Show Parameter Values")),
        TextViewSettings::fromEnvironment());
    if (frame) {
        try {
            m_debugger->arguments(frame, &view);
        } catch (const ParserException &) {
            // The text ends at what was delivered before the error.
        }
    }
    // Read after the handler, so a listing cut short still contributes the parameters it had
    // reached.
    info.parameters = view.text();
    return info;
}

QString DebuggerFrameSource::codeAddressText(quint64 address)
{
    return m_debugger ? m_debugger->codeAddressText(address) : QString();
}

QStringList callStackText(CallStackFrameSource &source, bool innermostFirst)
{
    QStringList lines;
    const int count = source.frameCount();
    for (int i = 0; i < count; ++i) {
        // With three frames and the outermost wanted first, i = 0, 1, 2 asks for frames 2, 1, 0.
        const int index = innermostFirst ? i : count - 1 - i;
        const CallStackFrameInfo info = source.frameInfo(index);
        if (!info.function.isEmpty())
            lines.append(info.functionCell());
        else
            lines.append(QStringLiteral("Unknown function at ") + source.codeAddressText(info.callAddress));
    }
    return lines;
}

QList<StackUse> stackUse(const QList<quint64> &stackPointers, bool mostRecentAtTop)
{
    const int count = int(stackPointers.size());
    QList<StackUse> uses(count);
    if (count == 0)
        return uses;
    // Rows from the innermost frame outwards, whichever order the list has.
    const auto row = [&](int fromInnermost) { return mostRecentAtTop ? fromInnermost : count - 1 - fromInnermost; };
    const auto low = [&](int fromInnermost) { return quint32(stackPointers[row(fromInnermost)]); };
    const quint32 outermost = low(count - 1);
    for (int i = 0; i < count; ++i) {
        StackUse &use = uses[row(i)];
        // Pointers 0xF80, 0xFC0, 0x1000 from the innermost outwards give sizes 64, 64, 0 and stack
        // used 128, 64, 0. The subtraction is unsigned and wraps, so an outer pointer below the
        // inner one comes out negative.
        use.frameSize = i + 1 < count ? qint32(low(i + 1) - low(i)) : 0;
        use.stackUsed = qint32(outermost - low(i));
    }
    return uses;
}

QString stackAmountText(qint32 amount, bool inBytes, int wordSize)
{
    // A negative amount is shown as its unsigned 32-bit value, so -4 reads as 4294967292 bytes
    // before grouping.
    const quint32 bytes = quint32(amount);
    if (inBytes)
        return QStringLiteral("%1 bytes ").arg(formatNumber(int64_t(bytes)));
    const quint32 word = wordSize < 1 ? 1u : quint32(wordSize);
    return QStringLiteral("%1 words ").arg(formatNumber(int64_t(bytes / word)));
}

QString callLocationText(const Path &file, int line)
{
    if (file.isEmpty())
        return QString();
    return QStringLiteral("%1 : %2").arg(file.fileName()).arg(line);
}
