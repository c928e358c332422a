#pragma once

// The web addresses an HTML text's own markup names: what a page whose
// scripts reach no web address may still load (a preview of the user's
// document shows its images and styles, while an image, a style, a
// stylesheet or a script its scripts add loads nothing).

#include <QSet>
#include <QString>

class QUrl;

// The "http" and "https" addresses named by the markup's attributes (src,
// href, srcset, poster, background, data) and CSS (url(), @import),
// resolved against `base` or the document's own <base href>, as
// markupAddressKey gives them.
QSet<QString> markupAddresses(const QString &html, const QUrl &base);
// An address as the engine requests it (no fragment, the path "/" for an
// empty one, no default port), in its encoded form.
QString markupAddressKey(const QUrl &url);
