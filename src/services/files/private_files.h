#pragma once

#include <QFileDevice>
#include <QString>

// Files and folders only their owner may read: the program's data folder and everything in it
// that may name accounts (download records, downloaded files, stored answers).
namespace PrivateFiles {

constexpr QFileDevice::Permissions kFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kFolder = kFile | QFileDevice::ExeOwner;

// Makes the folder and each missing parent 0700; folders already there keep their mode. False
// when it is not a folder afterwards.
bool makeFolder(const QString& path);
// 0700 for a folder, 0600 for a file, whatever they were; true when there is nothing there.
bool restrict(const QString& path);

} // namespace PrivateFiles
