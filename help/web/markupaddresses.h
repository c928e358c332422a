#pragma once

// The web addresses an HTML text's own markup names as resources: what a
// page whose scripts reach no web address may still load (a preview of the
// user's document asks for its images and styles, while an image, a
// style, a stylesheet or a script its scripts add loads nothing, nor an
// address its text, its comments or its links name).

#include <QSet>
#include <QString>

class QUrl;

// The "http" and "https" addresses the markup's elements load (an img's
// src and srcset, a link's href, a script's src, the sources of media, a
// body's or a table's background, ...) and its CSS (url() and @import of a
// style element or attribute, past CSS comments), resolved against `base`
// or the document's own <base href>, as markupAddressKey gives them. The
// page's text, its comments and the text of its scripts, titles and text
// areas name none; nor do links, forms and frames, which load no resource.
QSet<QString> markupAddresses(const QString &html, const QUrl &base);
// An address as the engine requests it (no fragment, the path "/" for an
// empty one, no default port), in its encoded form.
QString markupAddressKey(const QUrl &url);
