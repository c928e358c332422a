#include "projectexplorer/core/sourcecontrol.h"

#include "project/buildlogmodel.h"
#include "project/propertyclass.h"
#include "projectexplorer/core/sourcecodecontrolsystem.h"
#include "projectexplorer/core/sourcecontroloperation.h"
#include "projectexplorer/core/sourcecontrolui.h"
#include "settings/environment/environmentpropertyvalue.h"

#include <QMutexLocker>

namespace {

constexpr int echoFlag = 0x10000000;
constexpr int runningGroupFlags = 0x10004000;
constexpr int okButton = 1;
constexpr int cancelButton = 0x302;

int plainOperation(int operation)
{
    // Both variant bits go: 0x31 becomes 1, Update.
    return operation & ~(SourceControl::recursiveBit | SourceControl::immediateBit);
}

} // namespace

int SourceControl::statusUpdateCount = 0;

SourceControl &SourceControl::instance()
{
    static SourceControl one;
    return one;
}

SourceControl::SourceControl() : m_standIn(std::make_unique<RecordingSourceControlUi>()), m_ui(m_standIn.get())
{
}

SourceControl::~SourceControl() = default;

void SourceControl::setUi(SourceControlUi *ui)
{
    m_ui = ui ? ui : m_standIn.get();
    // A log made before this UI came must still reach it.
    if (m_log)
        m_ui->registerLog(m_log.get());
}

SourceControlUi *SourceControl::ui() const
{
    return m_ui;
}

BuildLogModel *SourceControl::ensureLog()
{
    if (!m_log) {
        m_log = std::make_unique<BuildLogModel>();
        m_ui->registerLog(m_log.get());
    }
    return m_log.get();
}

void SourceControl::clearLog()
{
    if (m_log)
        m_log->clear();
}

void SourceControl::showLog()
{
    m_ui->showLog(ensureLog());
}

BuildLogEntry *SourceControl::beginGroup(const QString &text, int flags)
{
    return ensureLog()->beginGroup(text, flags | echoFlag);
}

void SourceControl::endGroup(const QString &text)
{
    ensureLog()->endGroup(text);
}

QString SourceControl::operationName(int operation)
{
    return ::operationName(operation);
}

QString SourceControl::immediateSettingKey(int operation)
{
    const QString name = operationName(operation);
    return name.isEmpty() ? QString() : QLatin1String("Environment/Source Code Control/Immediate ") + name;
}

EnvironmentPropertyValue *SourceControl::immediateSetting(int operation)
{
    const int plain = plainOperation(operation);
    // Codes outside 0 to 8 have no slot and give null.
    if (plain < 0 || plain >= OperationCount)
        return nullptr;
    // A reference into the array, so the new setting is remembered and later calls, with 0x11 as
    // well as 1, get the same object; m_settings owns it.
    EnvironmentPropertyValue *&setting = m_immediate[std::size_t(plain)];
    if (!setting)
        setting = m_settings.adopt(std::make_unique<PropertyClass>(immediateSettingKey(plain), PropertyClass::Boolean, 0));
    return setting;
}

void SourceControl::createImmediateSettings()
{
    for (int operation = 0; operation < OperationCount; ++operation)
        immediateSetting(operation);
}

bool SourceControl::runExtraCommand(const QString &name)
{
    SourceCodeControlSystem *system = sourceCodeControlSystem;
    showLog();
    beginGroup(QLatin1String("Running ") + name + QLatin1String(" command "), runningGroupFlags);
    // Held until the method returns, so the status thread cannot query the provider between the
    // command and the reading of lastCommand and lastOutput.
    QMutexLocker locker(&m_mutex);
    // A null system counts as a failure, with empty command and output in the box.
    const bool succeeded = system && system->runExtraCommand(name);
    if (!succeeded) {
        const QString command = system ? system->lastCommand() : QString();
        const QString output = system ? system->lastOutput() : QString();
        m_ui->critical(QString(), name + QLatin1String(" failed"),
                       QLatin1String("Command:\n\n") + command + QLatin1String("\n\nReturned:\n\n") + output,
                       {{QStringLiteral("OK"), okButton}, {QStringLiteral("Cancel"), cancelButton}}, cancelButton,
                       cancelButton);
    }
    // m_log exists because showLog made it. The lines go in before endGroup, so they land in this
    // command's group.
    if (system)
        for (const QString &line : system->takePendingLogLines())
            m_log->addMessage(line);
    endGroup();
    return succeeded;
}
