#include "languageserver/clientinterface.h"

namespace LanguageServer {

ClientInterface::~ClientInterface() = default;

void ClientInterface::notificationReceived(const QString &, const JSON::Value &) {}

void ClientInterface::requestReceived(const QString &, const JSON::Value &, int) {}

void ClientInterface::resultReceived(const QString &, const JSON::Value &, int) {}

void ClientInterface::errorReceived(int, const QString &, const JSON::Value *, int) {}

void ClientInterface::beginMessages() {}

void ClientInterface::endMessages() {}

} // namespace LanguageServer
