#include "help/web/connectionguard.h"

// The constructors go from each window the page's scripts can reach: its
// own, and every same-origin window of a frame or of window.open. A window
// is known by its own Node constructor (a frame's window object stays the
// same across its navigations, its Node does not).
//
// A frame's window exists as soon as the frame is in the document, before
// the engine runs this script there; so every call that can insert a frame
// (the insertion methods, the markup setters, document.write, execCommand,
// a range's insertion) looks at the window's frames once it returns, the
// markup parser's insertions are looked at before the next script of the
// document runs (a mutation observer: its records are delivered before a
// parser-inserted script), and a frame's contents read through its element,
// or a window window.open returns, are looked at before the page sees them.
QString connectionGuardScript()
{
    return QStringLiteral(R"JS((function() {
  'use strict';
  var guarded = new WeakSet();
  var hidden = ['RTCPeerConnection', 'webkitRTCPeerConnection', 'WebTransport'];
  function replace(proto, name, key, make) {
    var property = proto && Object.getOwnPropertyDescriptor(proto, name);
    if (!property || typeof property[key] !== 'function')
      return;
    property[key] = make(property[key]);
    Object.defineProperty(proto, name, property);
  }
  function guard(w) {
    var marker;
    try { marker = w && w.Node; } catch (e) { return; }
    if (!marker || guarded.has(marker))
      return;
    guarded.add(marker);
    hidden.forEach(function(name) { try { delete w[name]; } catch (e) {} });
    var look = function() { guardFrames(w); };
    var thenLook = function(inner) {
      return function() { try { return inner.apply(this, arguments); } finally { look(); } };
    };
    var guardingResult = function(toWindow) {
      return function(inner) {
        return function() {
          var result = inner.apply(this, arguments);
          if (result)
            guard(toWindow(result));
          return result;
        };
      };
    };
    var itself = function(x) { return x; };
    var viewOf = function(d) { return d.defaultView; };
    ['appendChild', 'insertBefore', 'replaceChild'].forEach(function(name) {
      replace(w.Node && w.Node.prototype, name, 'value', thenLook);
    });
    ['Element', 'Document', 'DocumentFragment', 'CharacterData', 'DocumentType'].forEach(function(type) {
      var proto = w[type] && w[type].prototype;
      ['append', 'prepend', 'replaceChildren', 'before', 'after', 'replaceWith', 'insertAdjacentElement',
       'insertAdjacentHTML', 'setHTML', 'setHTMLUnsafe', 'write', 'writeln', 'execCommand'].forEach(function(name) {
        replace(proto, name, 'value', thenLook);
      });
    });
    ['insertNode', 'surroundContents'].forEach(function(name) {
      replace(w.Range && w.Range.prototype, name, 'value', thenLook);
    });
    [[w.Element, 'innerHTML'], [w.Element, 'outerHTML'], [w.ShadowRoot, 'innerHTML']].forEach(function(setter) {
      replace(setter[0] && setter[0].prototype, setter[1], 'set', thenLook);
    });
    ['HTMLIFrameElement', 'HTMLFrameElement', 'HTMLObjectElement'].forEach(function(type) {
      var proto = w[type] && w[type].prototype;
      replace(proto, 'contentWindow', 'get', guardingResult(itself));
      replace(proto, 'contentDocument', 'get', guardingResult(viewOf));
    });
    ['HTMLIFrameElement', 'HTMLFrameElement', 'HTMLObjectElement', 'HTMLEmbedElement'].forEach(function(type) {
      replace(w[type] && w[type].prototype, 'getSVGDocument', 'value', guardingResult(viewOf));
    });
    replace(w, 'open', 'value', guardingResult(itself));
    replace(w.Document && w.Document.prototype, 'open', 'value', guardingResult(function(r) {
      return r && r.Node ? r : null;
    }));
    try {
      new w.MutationObserver(look).observe(w.document, {childList: true, subtree: true});
    } catch (e) {}
    look();
  }
  function guardFrames(w) {
    var count = 0;
    try { count = w.length; } catch (e) { return; }
    for (var i = 0; i < count; ++i) {
      try { guard(w[i]); } catch (e) {}
    }
  }
  guard(window);
})();
)JS");
}
