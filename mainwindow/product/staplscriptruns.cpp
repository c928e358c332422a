/*
 * Connects the STAPL player to the IDE: the player's output goes to a view of the Output window,
 * and its scan calls go to the connected target. The log is made once, on first need, and serves
 * all later runs. Each run takes a fresh cancellation token before the running flag goes up, and a
 * stop request acts on that token only while the flag is set. The JTAG port is looked up on
 * request, so it follows the target connected at that moment.
 */
#include "mainwindow/product/staplscriptruns.h"

#include "build/buildlog.h"
#include "project/buildlogsink.h"
#include "console/outputwindow.h"
#include "mainwindow/product/lumorawindow.h"
#include "mainwindow/product/outputwindowlookup.h"
#include "mainwindow/studiowindow/studiolocate.h"
#include "settings/environment/runlimits.h"
#include "stapl/stapldiagnosticparser.h"
#include "stapl/stapllog.h"
#include "stapl/staplparser.h"
#include "stapl/staplrunner.h"
#include "target/jtaginterface.h"
#include "target/targetinterface.h"

#include <QPointer>
#include <QScopeGuard>

namespace {

const QString logTitle = QStringLiteral("STAPL Script");
// The flags of a message of the run.
constexpr int messageFlags = 0x100;

} // namespace

// The player's log over the Output window's view: its error lines become
// error entries and are counted.
class STAPLScriptRuns::Log : public STAPLLog
{
public:
    // The view starts without a parent; the destructor of STAPLScriptRuns takes a missing parent
    // as the sign that it must delete the view itself.
    Log() : m_view(new BuildLog(nullptr, "STAPLScriptLog")) {}

    BuildLog *view() const { return m_view; }
    void processOutput(const QString &text, bool) override
    {
        // The parsed fields are not used: parsing only tells an error line from a plain one, and
        // the whole text is passed on.
        STAPLDiagnostic diagnostic;
        if (STAPLDiagnosticParser::parse(text, &diagnostic))
            addError(text);
        else
            addMessage(text);
    }
    void addMessage(const QString &text) override
    {
        if (BuildLogSink *sink = this->sink())
            sink->addMessage(-1, sink->currentGroup(), text, messageFlags);
    }
    void addError(const QString &text) override
    {
        // Counted before the sink is looked up, so the count is right even when there is no view
        // to show the error.
        ++m_errors;
        if (BuildLogSink *sink = this->sink())
            sink->addError(text);
    }
    void beginGroup(const QString &text, int flags) override
    {
        if (BuildLogSink *sink = this->sink())
            sink->beginGroup(text, flags, -1);
    }
    void endGroup() override
    {
        if (BuildLogSink *sink = this->sink())
            sink->endGroup();
    }
    void clear() override
    {
        // The count starts again from 0 even if the view is gone.
        m_errors = 0;
        if (m_view)
            m_view->clear();
    }
    int errorCount() const override { return m_errors; }

private:
    // The QPointer turns null when the Output window destroys the view, so this must be asked anew
    // for each message and not kept.
    BuildLogSink *sink() const { return m_view ? m_view->sink() : nullptr; }

    // The Output window owns the view once it holds it.
    QPointer<BuildLog> m_view;
    int m_errors = 0;
};

// The connected target's JTAG interface as the player's port.
class STAPLScriptRuns::Port : public STAPLJTAGPort
{
public:
    // Holds the interface by reference, so a Port must not be used after its target is destroyed.
    explicit Port(TargetJTAGInterface &jtag) : m_jtag(jtag) {}

    void packScanChain(quint32 data, int lsb, int msb) override { m_jtag.packScanChain(data, uint32_t(lsb), uint32_t(msb)); }
    quint32 unpackScanChain(int lsb, int msb) override { return m_jtag.unpackScanChain(uint32_t(lsb), uint32_t(msb)); }
    void scanIR(int length, int count) override { m_jtag.scanIR(uint32_t(length), uint32_t(count)); }
    void scanDR(int length, int count) override { m_jtag.scanDR(uint32_t(length), uint32_t(count)); }
    void setTMS(bool level) override { m_jtag.setTMS(level ? 1 : 0); }
    void clockTCK() override { m_jtag.clockTCK(); }

    TargetJTAGInterface &jtag() const { return m_jtag; }

private:
    TargetJTAGInterface &m_jtag;
};

STAPLScriptRuns::STAPLScriptRuns(LumoraWindow &window) : m_window(window) {}

STAPLScriptRuns::~STAPLScriptRuns()
{
    // A view the Output window never took is this object's.
    if (m_log && m_log->view() && !m_log->view()->parent())
        delete m_log->view();
}

bool STAPLScriptRuns::isSTAPLScript(const QString &path)
{
    return path.endsWith(QLatin1String(".jam")) || path.endsWith(QLatin1String(".stapl"))
           || path.endsWith(QLatin1String(".stp"));
}

BuildLog *STAPLScriptRuns::log() const
{
    return m_log ? m_log->view() : nullptr;
}

void STAPLScriptRuns::makeLog()
{
    // Both run and newParser come through here; the second call must keep the log, since a parser
    // may have been given it already.
    if (m_log)
        return;
    m_log = std::make_unique<Log>();
    OutputWindow *output = productOutputWindow();
    if (output)
        output->addBuildLog(m_log->view(), logTitle);
    // The log is wired even when there is no Output window to hold its view.
    if (StudioLocate *locate = studioLocate(&m_window))
        locate->wireBuildLog(m_log->view());
    if (output) {
        output->raiseView(logTitle);
        m_window.showWindow(output);
    }
}

std::unique_ptr<STAPLParser> STAPLScriptRuns::newParser()
{
    // The parser is constructed with *m_log, so the log must exist first; makeLog sets it even
    // without an Output window.
    makeLog();
    auto parser = std::make_unique<STAPLParser>(*m_log, this);
    parser->setUp();
    return parser;
}

void STAPLScriptRuns::run(STAPLParser &parser, const QString &path, const QString &text)
{
    makeLog();
    // makeLog raises the view only when it creates it, so later runs need this call to bring it
    // forward.
    if (OutputWindow *output = productOutputWindow())
        output->raiseView(logTitle);
    // One token per run, with the IDE's budget for runs it starts: the
    // stop request cancels this run only.
    m_cancellation = systemRunToken(QStringLiteral("the STAPL script"));
    parser.setCancellation(m_cancellation);
    m_running = true;
    // Lowers the flag on every way out of the run, exceptions included; a flag left up would let
    // cancel act on a finished run's token.
    const auto done = qScopeGuard([this] { m_running = false; });
    runSTAPLScript(parser, path, text);
}

void STAPLScriptRuns::cancel()
{
    if (m_running)
        m_cancellation.cancel();
}

STAPLJTAGProvider::Answer STAPLScriptRuns::jtagPort()
{
    TargetInterface *target = m_window.targetInterface();
    if (!target || !m_window.isTargetConnected())
        return {Status::NotConnected, nullptr};
    // A target without the JTAG interface gives null here, which is answered differently from no
    // connection.
    auto *jtag = dynamic_cast<TargetJTAGInterface *>(target);
    if (!jtag)
        return {Status::NoJTAG, nullptr};
    // The Port is reused while the target's interface stays the same object. For another one it is
    // replaced and the old Port destroyed, so a pointer from an earlier answer must not be kept
    // across calls.
    if (!m_port || &m_port->jtag() != jtag)
        m_port = std::make_unique<Port>(*jtag);
    return {Status::Available, m_port.get()};
}
