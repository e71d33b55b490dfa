/*
 * Reads a file of encoded values once, on construction; changes stay in memory until flush writes
 * them all.
 */
#include "Platform/Store.h"

#include "Platform/Qt/Convert.h"
#include "Platform/Runtime.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace briscola {

namespace {

constexpr qint64 kMaxStoreBytes = qint64{1024} * 1024;

} // namespace

Store::Store(std::string_view name) : _path(runtime().options().profileDirectory + "/" + urlEncode(name) + ".store") {
    if (QFile file(toQt(_path)); file.open(QIODevice::ReadOnly))
        _values = Variables::parse(file.read(kMaxStoreBytes).toStdString()).value_or(Variables{});
}

bool Store::flush() const {
    const std::string content = _values.encode();
    QSaveFile file(toQt(_path));
    // Each step runs only if the one before succeeded. commit comes last and puts the new file in
    // place, so an earlier failure leaves the old one untouched.
    return QDir().mkpath(toQt(runtime().options().profileDirectory)) && file.open(QIODevice::WriteOnly) &&
           file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) &&
           file.write(content.data(), std::ssize(content)) == std::ssize(content) && file.commit();
}

} // namespace briscola
