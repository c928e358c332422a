#include "mainwindow/studiowindow/studiosourcecontrolui.h"

#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "project/buildlogmodel.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QPlainTextEdit>

namespace {

QObject *outputWindow()
{
    return LaterObjects::instance().object(QStringLiteral("OutputWindow"));
}

} // namespace

StudioSourceControlUi::StudioSourceControlUi(StudioWindow *window) : m_window(window)
{
}

// The Output window takes a log by name; without one (or without that
// operation) the log is kept here and shown nowhere.
void StudioSourceControlUi::registerLog(BuildLogModel *log)
{
    m_log = log;
    if (QObject *output = outputWindow())
        QMetaObject::invokeMethod(output, "addBuildLog", Qt::DirectConnection, Q_ARG(QObject *, log),
                                  Q_ARG(QString, QString::fromLatin1(logTitle)));
}

void StudioSourceControlUi::showLog(BuildLogModel *)
{
    QObject *output = outputWindow();
    if (!output)
        return;
    QMetaObject::invokeMethod(output, "raiseView", Qt::DirectConnection, Q_ARG(QString, QString::fromLatin1(logTitle)));
    if (auto *widget = qobject_cast<QWidget *>(output); widget && m_window)
        m_window->showWindow(widget);
}

// The box takes up to three buttons; their codes carry the default and
// escape flags, so the caller's default and escape codes are already in
// them.
int StudioSourceControlUi::critical(const QString &caption, const QString &text, const QString &detail,
                                    const QList<Button> &buttons, int defaultCode, int escapeCode)
{
    Q_UNUSED(defaultCode);
    int codes[3] = {};
    for (qsizetype i = 0; i < buttons.size() && i < 3; ++i)
        codes[i] = buttons[i].code;
    StudioMessageBox box(caption, QString(), text, StudioMessageBox::Critical, codes[0], codes[1], codes[2], nullptr,
                         0, m_window, "source-control-failure");
    if (!detail.isEmpty()) {
        auto *details = new QPlainTextEdit(detail, &box);
        details->setObjectName(QStringLiteral("source-control-failure-detail"));
        details->setReadOnly(true);
        box.addWidget(details, 1);
    }
    const int result = box.exec();
    return result ? result : escapeCode;
}
