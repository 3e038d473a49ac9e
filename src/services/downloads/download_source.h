#pragma once

#include "services/downloads/download_task.h"

#include <QString>

#include <functional>
#include <optional>

// Where a download's bytes come from. Records and the waiting list keep a task of an account
// without the account's credentials: its account id and its stream address with the user and
// password segments taken out. The full address is built only when a transfer starts, from the
// account as it is then (its current server, its password from the keyring), by the resolver the
// composition root hands the download service.
namespace DownloadSource {

// The full address of a stored (credential-free) stream address of an account; absent when the
// account is gone or its password cannot be read.
using Resolver =
    std::function<std::optional<QString>(const QString& accountId, const QString& address)>;

// The account of a download key ("<account>:movie:<id>", "<account>:episode:<id>"); empty for
// any other key.
QString accountOfKey(const QString& key);

// The task as it may be stored: addresses without credentials, its account named (from its key
// when an older record lacks it), no address in its metadata. The same task when it already is.
DownloadTask stored(const DownloadTask& task);

// The task as a transfer runs it: a task of an account gets its full addresses from `resolve`,
// absent when they cannot be built. A plain address, or any task when there is no resolver (a
// service that knows no accounts), is used as it is.
std::optional<DownloadTask> runnable(const DownloadTask& task, const Resolver& resolve);

} // namespace DownloadSource
