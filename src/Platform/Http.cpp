/*
 * Hands requests to the runtime's transport and runs each fetched reply inside a Turn, so a
 * handler may drop the very object it belongs to.
 */
#include "Platform/Http.h"

#include "Platform/Qt/Convert.h"
#include "Platform/Runtime.h"

#include <QUrl>

namespace briscola {

void fetch(const HttpRequest& request, const Object& owner, HttpCallback done) {
    runtime().http().send(request, [done = owner.guarded(std::move(done))](const HttpResponse& response) {
        const Turn turn;
        done(response);
    });
}

void sendAndForget(const HttpRequest& request) {
    runtime().http().send(request, [](const HttpResponse&) {});
}

bool isWebAddress(std::string_view url) {
    const QUrl parsed(toQt(url));
    return parsed.isValid() && !parsed.host().isEmpty() && (parsed.scheme() == u"http" || parsed.scheme() == u"https");
}

} // namespace briscola
