/*
 * Connects the web pages to the main window: link clicks and generated pages go through the
 * window's StudioLinks, and the script object comes from the window itself. The constructor
 * installs the object as the help host. Consent for a project's page is kept as a list of text
 * entries in an environment setting, which approveProjectPage() reads before asking and extends
 * after a "Yes". The window is held as a plain pointer, so it must outlive every call made here.
 */
#include "mainwindow/studiowindow/studiohelphost.h"

#include "mainwindow/studiowindow/studiolinks.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "support/filesystem.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QCryptographicHash>
#include <QUrl>

#include <memory>

namespace {

constexpr int pageConsentVersionedStore = 1;

// The approvals: one "<digest of the page's real path> <real solution path>".
EnvironmentPropertyValue &pageConsentSetting()
{
    const QString internal = QStringLiteral("(Internal)");
    // Constructed before the value that is given its raw pointer, and so destroyed after it; keep
    // the two statics in this order.
    static const std::unique_ptr<PropertyClass> definition =
        std::make_unique<PropertyClass>(QStringLiteral("Environment/Approved HTML Watch Pages"),
                                        PropertyClass::StringList, internal, internal, internal, internal, QString(), 0);
    static EnvironmentPropertyValue value(definition.get(), pageConsentVersionedStore);
    // Runs on every call, while the statics above are set up only on the first.
    value.invalidate();
    return value;
}

} // namespace

StudioHelpHost::StudioHelpHost(StudioWindow *window) : m_window(window)
{
    setHelpHost(this);
}

QObject *StudioHelpHost::createJavaScriptStudioObject(QObject *parent)
{
    return m_window->createStudioScriptObject(parent);
}

// The origin is passed on unchanged, as focusURL() needs to know which kind of page the link came
// from. Without a links object the click is dropped.
void StudioHelpHost::linkClicked(const QString &text, LinkOrigin origin)
{
    if (StudioLinks *links = studioLinks(m_window))
        links->focusURL(text, origin);
}

QString StudioHelpHost::dynamicPage(const QUrl &url)
{
    StudioLinks *links = studioLinks(m_window);
    return links ? links->dynamicPageHtml(url.toString()) : QString();
}

// The digest is always 64 hex digits, so the first space ends it even when the solution path has
// spaces of its own. It covers the text of the page's path, not the page's contents. Changing this
// format makes stored approvals stop matching, and their pages are asked about again.
QString StudioHelpHost::approvalEntry(const QString &solutionPath, const QString &pagePath)
{
    const QByteArray digest =
        QCryptographicHash::hash(realPath(pagePath).toUtf8(), QCryptographicHash::Sha256).toHex();
    return QString::fromLatin1(digest) + u' ' + realPath(solutionPath);
}

// The entry pairs page and solution, so a page approved in one solution is asked about again in
// another. The call blocks on the message box unless the entry is already stored.
bool StudioHelpHost::approveProjectPage(const QString &path)
{
    const QString entry = approvalEntry(m_window->solutionFileName(), path);
    QStringList approved = pageConsentSetting().listValue();
    if (approved.contains(entry))
        return true;
    // The message is rich text, so the path is escaped: a "<" in a file name would otherwise be
    // read as markup.
    const QString text =
        QStringLiteral("<p>The HTML watch page <b>%1</b> is a file of the project. With the IDE's script object its "
                       "scripts can run the IDE's commands.</p><p>Give it the script object only when you trust "
                       "this project. Do you want to give it?</p>")
            .arg(path.toHtmlEscaped());
    // "No" is both the default and the escape button, so Enter or Escape alone never gives
    // consent.
    const int answer = StudioMessageBox::message(
        StudioMessageBox::Warning, m_window, QString(), QStringLiteral("Let the watch page use the IDE?"), text,
        int(StudioDialog::Yes), int(StudioDialog::No) | int(StudioDialog::DefaultButton) | int(StudioDialog::EscapeButton));
    // The mask leaves just the button's code for the comparison. A refusal returns before anything
    // is stored, so the next call asks again.
    if ((answer & int(StudioDialog::CodeMask)) != StudioDialog::Yes)
        return false;
    // The setting is written as a whole, so the new entry is added to the list read above to keep
    // the earlier approvals.
    approved.append(entry);
    pageConsentSetting().setStringList(approved);
    return true;
}
