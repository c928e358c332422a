#include "mainwindow/studiowindow/studioscriptsystem.h"

#include "script/esexception.h"
#include "support/hexception.h"
#include "support/scopedcount.h"

#include <QCoreApplication>

namespace {

// How often a running script lets the event loop run: often enough for a
// responsive window, seldom enough that the script barely slows down.
constexpr qint64 eventInterval = 10;

} // namespace

bool MyESContext::shouldContinue()
{
    // The engine asks after every instruction: the clock is read every few
    // hundred questions only.
    if (processEvents && (++m_questions & 0xFF) == 0 && m_sinceEvents.elapsed() >= eventInterval) {
        m_sinceEvents.restart();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return m_run.reason() != Cancellation::Reason::Cancelled;
}

void MyESContext::startRun(const Cancellation &token)
{
    m_run = token;
    setCancellation(token);
}

StudioWindowScripts::StudioWindowScripts(QObject *parent, Filler fill, Reporter report)
    : QObject(parent), m_fill(std::move(fill)), m_report(std::move(report))
{
    setObjectName(QStringLiteral("StudioWindowScripts"));
}

StudioWindowScripts::~StudioWindowScripts() = default;

MyESContext *StudioWindowScripts::context()
{
    if (!m_context) {
        m_context = std::make_unique<MyESContext>();
        ESContext::create(nullptr, m_context.get());
        if (m_fill)
            m_fill(m_context.get());
    }
    return m_context.get();
}

int StudioWindowScripts::evaluateText(const QString &text, int option, const QString &fileName,
                                      const QString &second, const QString &third)
{
    Q_UNUSED(option);
    Q_UNUSED(second);
    Q_UNUSED(third);
    MyESContext *scripts = context();
    // A stop asked for before this script began does not end it: each
    // outermost evaluation has a token of its own, without a deadline (the
    // user started it and stops it).
    if (m_nesting == 0) {
        m_run = Cancellation();
        scripts->startRun(m_run);
    }
    QString error;
    {
        const ScopedCount running(m_nesting);
        try {
            const ESCompletion completion = scripts->evaluate(fileName, text);
            if (completion.type == ESCompletion::Throw)
                error = scripts->toString(completion.value);
        } catch (const HException &failure) {
            // Script errors raised by host methods ("SetError") and the
            // engine's own failures: their text as it is.
            error = failure.text();
        }
    }
    if (error.isNull())
        return 0;
    if (m_report)
        m_report(error);
    return 1;
}
