/*
 * Flattens a JSON object into Variables by walking it depth first, each level handing its dotted
 * prefix down to the next.
 */
#include "Platform/Json.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>

namespace briscola {

namespace {

void collect(const QJsonObject& object, const std::string& prefix, Variables& fields) {
    for (auto field = object.begin(); field != object.end(); ++field) {
        // For {"a":{"b":1}} the inner call gets the prefix "a." and sets "a.b" to "1".
        const std::string path = prefix + field.key().toStdString();
        const QJsonValue value = field.value();
        // Arrays, booleans and nulls match neither branch and leave no field.
        if (value.isObject())
            collect(value.toObject(), path + ".", fields);
        else if (value.isString() || value.isDouble())
            fields.set(path, value.toVariant().toString().toStdString());
    }
}

} // namespace

std::optional<Variables> parseJsonObject(std::string_view json) {
    const auto document = QJsonDocument::fromJson(QByteArray(json.data(), std::ssize(json)));
    // Malformed input gives a null document, which is no object either.
    if (!document.isObject())
        return std::nullopt;
    Variables fields;
    collect(document.object(), "", fields);
    return fields;
}

} // namespace briscola
