#pragma once

#include <QString>
#include <QUrl>

// A playlist's or a guide's link as the viewer gave it: a web address, a local file path or a
// file: address.
namespace SourceLink {

// The address the link stands for; a local path becomes a file: address. Invalid for blank
// text and for schemes other than http, https and file.
QUrl address(const QString& text);
// The link without what could let someone in: its user information and the values of query
// items that carry credentials (username, password, token, …) are taken out.
QString withoutCredentials(const QString& text);

} // namespace SourceLink
