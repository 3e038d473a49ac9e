#pragma once

#include "models/account.h"

#include <QString>

// The addresses of an Xtream server's streams: "<server>/<kind>/<user>/<password>/<file>", kind
// being live, movie, series or timeshift. What the program keeps on disk is the same address
// without the two credential segments ("<server>/<kind>/<file>"); the full one is built again,
// from the account as it is then, only when a stream is opened.
namespace StreamAddress {

// On the account's current address; the credentials are percent-encoded as path segments.
QString build(const Account& account, const QString& kind, const QString& file);
// The address without its credential segments and user information; any other address as it
// was.
QString withoutCredentials(const QString& address);
// The full address on the account's current server for a stored one; empty when the stored one
// is no stream address.
QString withCredentials(const QString& stored, const Account& account);

} // namespace StreamAddress
