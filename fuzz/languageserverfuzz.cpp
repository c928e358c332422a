/*
 * Chooses one of three exercises by the first byte. Two of them set up a connection whose writer
 * drops outgoing messages and send the requests before any input arrives, so that replies can
 * match a pending id; the third works on a token buffer alone. Answers are not compared with
 * expected ones: the one explicit check is that batch calls balance, and the rest is left to
 * crashes and sanitizers.
 */
#include "fuzz/languageserverfuzz.h"

#include "languageserver/clientinterface.h"
#include "languageserver/semantictokenbuffer.h"
#include "languageserver/server.h"
#include "languageserver/studiolanguageserver.h"
#include "support/hexception.h"
#include "support/json.h"

#include <QByteArray>
#include <QString>

#include <algorithm>

namespace {

// Touches what it is given, so that a value the connection hands over
// dangling would show.
class Document : public LanguageServer::TextDocumentInterface
{
public:
    void notificationReceived(const QString &method, const JSON::Value &params) override
    {
        touched += method.size() + params.toText(true).size();
    }
    void requestReceived(const QString &method, const JSON::Value &params, int id) override
    {
        touched += method.size() + params.toText(true).size() + id;
    }
    void resultReceived(const QString &method, const JSON::Value &result, int id) override
    {
        touched += method.size() + result.toText(true).size() + id;
    }
    void errorReceived(int code, const QString &message, const JSON::Value *data, int) override
    {
        // An error may come without data, and the pointer is then null.
        touched += code + message.size() + (data ? data->toText(true).size() : 0);
    }
    void beginMessages() override { ++depth; }
    void endMessages() override { --depth; }
    void semanticTokensRefresh() override { ++touched; }

    long long touched = 0;
    int depth = 0;
};

void feedOutput(const QByteArray &bytes, int readSize)
{
    LanguageServer::Server server(QStringLiteral("unused"), {});
    server.setWriter([](const QByteArray &) {});
    Document first;
    Document second;
    server.didOpen(&first, 1, QStringLiteral("file:///a.c"), QStringLiteral("int x;"));
    server.didOpen(&second, 2, QStringLiteral("file:///b.cpp"), QString());
    // Ids 1 to 4: the server's own initialize, then requests of both
    // documents.
    server.sendInitializeRequest();
    server.documentLink(&first);
    server.semanticTokens(&second, QString());
    server.documentHighlight(&first, {1, 1});
    // The cuts ignore message borders, so a header or a body can be spread over many reads; the
    // last read may be shorter.
    for (qsizetype at = 0; at < bytes.size(); at += readSize)
        server.receiveOutput(bytes.mid(at, readSize));
    // Each document must have had as many endMessages as beginMessages calls once the bytes run
    // out, even if they stop inside a message.
    if (first.depth != 0 || second.depth != 0)
        __builtin_trap();
}

void readInitializeResult(const QByteArray &bytes)
{
    LanguageServer::Server server(QStringLiteral("unused"), {});
    server.setWriter([](const QByteArray &) {});
    const int id = server.sendInitializeRequest();
    // The bytes go in unquoted, so they can break the message or add members to it: 1,"id":9 gives
    // it a second id.
    const QByteArray message = "{\"jsonrpc\":\"2.0\",\"id\":" + QByteArray::number(id) + ",\"result\":" + bytes + "}";
    server.dispatch(message);
    StudioLanguageServer::UserData legend;
    legend.readLegend(server);
    // Runs from one below the first index to one past the last, so both out-of-range sides are
    // asked for, also when the list is empty.
    for (int index = -1; index <= int(server.tokenTypes().size()); ++index)
        server.tokenType(index);
    server.tokenModifierNames(0xFFFFFFFFu);
}

void applyTokenReply(const QByteArray &bytes)
{
    JSON::Value result;
    try {
        result.read(QString::fromUtf8(bytes));
    } catch (const HException &) {
        return;
    }
    LanguageServer::SemanticTokenBuffer buffer;
    quint32 *words = buffer.reset(40);
    // Gives the delta known old words to edit, so that the sums below do not read unset memory.
    std::fill(words, words + 40, 7u);
    buffer.applyDelta(result);
    quint64 sum = 0;
    for (quint32 index = 0; index < buffer.count(); ++index)
        sum += buffer.words()[index];
    buffer.applyFull(result);
    for (quint32 index = 0; index < buffer.count(); ++index)
        sum += buffer.words()[index];
    // Using the sum keeps the compiler from dropping the reads above as dead code.
    if (sum == 1)
        buffer.resultId.clear();
}

} // namespace

int fuzzLanguageServer(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const QByteArray rest(reinterpret_cast<const char *>(data) + 2, qsizetype(size - 2));
    switch (data[0] % 3) {
    case 0:
        // A read size of zero would never advance the feeding loop, so 0 is taken as 1.
        feedOutput(rest, std::max(1, int(data[1])));
        break;
    case 1:
        readInitializeResult(rest);
        break;
    default:
        applyTokenReply(rest);
        break;
    }
    return 0;
}
