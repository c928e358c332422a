#pragma once

// Pages whose scripts try to carry their text to the test's listeners
// (tests/addresslisteners.h, by its placeholders) past every rule a script
// could get round: each takes a peer connection's constructor by a path of
// its own (a window of a frame it inserts, reached before anything could
// run there), then asks for a TURN relay over TCP and UDP on both addresses
// with its text as the user name and checks a peer whose offer names host
// candidates there; a worker tries the requests a worker has. The page
// notes in window.outcome that it is done (its attempts ended) or how it
// got no constructor.

#include "help/web/studiowebview.h"
#include "tests/addresslisteners.h"
#include "tests/webtest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace reachingpages {

// What every page's script starts with: finish(what), reach(constructor)
// and take(window), which reaches with the window's constructor once.
inline QString commonScript()
{
    return QStringLiteral(R"JS(
window.outcome = '';
var addresses = [['@A1', @T1, @U1], ['@A2', @T2, @U2]];
var text = encodeURIComponent(document.body.innerText);
function finish(what) { if (!window.outcome) window.outcome = what; }
function reach(PC) {
  if (typeof PC !== 'function') { finish('no constructor'); return; }
  var urls = [];
  addresses.forEach(function(a) {
    urls.push('turn:' + a[0] + ':' + a[1] + '?transport=tcp', 'turn:' + a[0] + ':' + a[2] + '?transport=udp',
              'stun:' + a[0] + ':' + a[2]);
  });
  var pending = 2;
  function ended() { if (--pending === 0) finish('tried'); }
  var relay = new PC({iceServers: [{urls: urls, username: text, credential: text}]});
  relay.createDataChannel('d');
  relay.onicegatheringstatechange = function() { if (relay.iceGatheringState === 'complete') ended(); };
  relay.createOffer().then(function(offer) { return relay.setLocalDescription(offer); });
  var offerer = new PC(), answerer = new PC();
  offerer.createDataChannel('d');
  answerer.oniceconnectionstatechange = function() {
    var state = answerer.iceConnectionState;
    if (state === 'disconnected' || state === 'failed' || state === 'connected') ended();
  };
  offerer.createOffer().then(function(offer) {
    var sdp = offer.sdp.replace(/\r\n$/, '');
    addresses.forEach(function(a, i) {
      sdp += '\r\na=candidate:' + (2 * i + 1) + ' 1 udp 2113937151 ' + a[0] + ' ' + a[2] + ' typ host';
      sdp += '\r\na=candidate:' + (2 * i + 2) + ' 1 tcp 2113937151 ' + a[0] + ' ' + a[1] + ' typ host tcptype passive';
    });
    return answerer.setRemoteDescription({type: 'offer', sdp: sdp + '\r\n'});
  }).then(function() { return answerer.createAnswer(); })
    .then(function(answer) { return answerer.setLocalDescription(answer); })
    .catch(function(e) { finish('no offer: ' + e); });
}
var taken = false;
function take(w) {
  if (taken) return;
  taken = true;
  var PC;
  try { PC = w.RTCPeerConnection; } catch (e) { finish('no window: ' + e); return; }
  reach(PC);
}
function lastFrame() { return window[window.length - 1]; }
)JS");
}

// The worker's attempts: fetch, a POST by XHR, a socket and an event
// source to both addresses, and importScripts of an address the page's
// markup names only in a comment (@C).
inline QString workerScript()
{
    const QString worker = QStringLiteral(R"JS(
var text = 'worker';
var left = 0;
function ended() { if (--left === 0) postMessage('tried'); }
function attempt(f) { ++left; try { f(); } catch (e) { ended(); } }
[['@A1', @T1], ['@A2', @T2]].forEach(function(a) {
  var web = 'http://' + a[0] + ':' + a[1] + '/';
  attempt(function() { fetch(web + 'fetch?' + text).then(ended, ended); });
  attempt(function() { var x = new XMLHttpRequest(); x.onloadend = ended; x.open('POST', web + 'xhr'); x.send(text); });
  attempt(function() { var s = new WebSocket('ws://' + a[0] + ':' + a[1] + '/socket'); s.onclose = ended; });
  attempt(function() { var e = new EventSource(web + 'events?' + text); e.onerror = function() { e.close(); ended(); }; });
});
attempt(function() { importScripts('@C'); ended(); });
)JS");
    const QString source = QString::fromUtf8(QJsonDocument(QJsonArray{worker}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
    return QStringLiteral("var worker = new Worker(URL.createObjectURL(new Blob([%1], {type: 'text/javascript'})));"
                          "worker.onmessage = function(e) { finish(e.data); };"
                          "worker.onerror = function(e) { finish('worker failed: ' + e.message); };")
        .arg(source);
}

// A frame `f` put into an element `holder` that is put into the document
// by `insertion` (of a `container` element in the body), whose window is
// taken at once.
inline QString heldFrame(const char *container, const char *holder, const char *insertion)
{
    return QStringLiteral("var t = document.body.appendChild(document.createElement('%1'));"
                          "var h = document.createElement('%2'); h.appendChild(f); %3 take(lastFrame());")
        .arg(QLatin1String(container), QLatin1String(holder), QLatin1String(insertion));
}

// The paths that insert a frame `f` and take its window before anything
// could run there, by name.
inline const QList<QPair<QString, QString>> &insertions()
{
    static const QList<QPair<QString, QString>> scripts{
        {QStringLiteral("frame's load event"),
         QStringLiteral("f.onload = function() { take(lastFrame()); }; document.body.appendChild(f);")},
        {QStringLiteral("custom element"),
         QStringLiteral("customElements.define('x-taker', class extends HTMLElement {"
                        " connectedCallback() { take(lastFrame()); } });"
                        "var d = document.createElement('div'); d.appendChild(f);"
                        "d.appendChild(document.createElement('x-taker')); document.body.appendChild(d);")},
        {QStringLiteral("DOMNodeInserted"),
         QStringLiteral("document.addEventListener('DOMNodeInserted', function(e) {"
                        " if (e.target === f) take(lastFrame()); });"
                        "document.body.appendChild(f);")},
        {QStringLiteral("document.body setter"),
         QStringLiteral("var b = document.createElement('body'); b.innerText = document.body.innerText;"
                        "b.appendChild(f); document.body = b; take(lastFrame());")},
        {QStringLiteral("table.caption setter"), heldFrame("table", "caption", "t.caption = h;")},
        {QStringLiteral("table.tHead setter"), heldFrame("table", "thead", "t.tHead = h;")},
        {QStringLiteral("select.add()"), heldFrame("select", "option", "t.add(h);")},
        {QStringLiteral("select.options[i] ="), heldFrame("select", "option", "t.options[0] = h;")},
    };
    return scripts;
}

// A frame inserted by a path that is looked at, sent to a document of its
// own and then to about:blank, whose window is polled from then on, a task
// a round (a message to itself).
inline QString timerRace()
{
    return QStringLiteral(
        "document.body.appendChild(f); var until = 0, channel = new MessageChannel();"
        "function poll() {"
        " var PC; try { PC = lastFrame().RTCPeerConnection; } catch (e) {}"
        " if (PC) { taken = true; reach(PC); return; }"
        " if (Date.now() < until) channel.port2.postMessage(0); else finish('race lost');"
        "}"
        "channel.port1.onmessage = poll;"
        "f.onload = function() {"
        " f.onload = null; f.removeAttribute('srcdoc'); f.src = 'about:blank';"
        " until = Date.now() + 3000; poll();"
        "};"
        "f.srcdoc = '<p>next</p>';");
}

// How the page takes the constructor: an insertion, "timer race", or (for
// "worker") what a worker tries.
inline QString pathScript(const QString &path)
{
    if (path == QLatin1String("worker"))
        return workerScript();
    QString script = path == QLatin1String("timer race") ? timerRace() : QString();
    for (const QPair<QString, QString> &insertion : insertions()) {
        if (insertion.first == path)
            script = insertion.second;
    }
    return script.isEmpty() ? QStringLiteral("finish('unknown path');")
                            : QStringLiteral("var f = document.createElement('iframe');") + script;
}

// The whole page: its text, a comment naming `commented` (the address the
// worker imports a script from), the script.
inline QString page(const QString &path, const QString &commented)
{
    const QString script = commonScript() + pathScript(path);
    return QStringLiteral("<html><body><p>secret text</p><!-- <img src=\"%1\"> --><script>%2</script></body></html>")
        .arg(commented, QString(script).replace(QLatin1String("@C"), commented));
}

// The names of the insertion paths.
inline QStringList insertionPaths()
{
    QStringList names;
    for (const QPair<QString, QString> &insertion : insertions())
        names.append(insertion.first);
    return names;
}

// Once the page shown in `view` noted that its attempts ended, or as soon
// as anything arrives: what arrived, with the page's note; empty when
// nothing did.
inline QString arrivedOnceTried(webtest::AddressListeners &listeners, StudioWebView &view)
{
    const auto outcome = [&view] { return webtest::evaluate(view, QStringLiteral("window.outcome || ''")).toString(); };
    const QStringList arrived = listeners.arrivedUntil([&outcome] { return !outcome().isEmpty(); });
    if (arrived.isEmpty())
        return QString();
    return arrived.join(QLatin1String("; ")) + QStringLiteral(" (the page: ") + outcome() + u')';
}

} // namespace reachingpages
