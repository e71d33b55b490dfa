#pragma once

#include "common/Variables.h"
#include "server/core/Http.h"
#include "server/core/Random.h"
#include "server/handlers/KnownSignIns.h"
#include "server/handlers/Options.h"
#include "server/handlers/SharedReplies.h"
#include "server/storage/Players.h"

namespace briscola::server {

/// Ends a request with an HTTP error and undoes its transaction. The reason is one line that repeats no input.
class Refusal : public std::runtime_error {
public:
    Refusal(int status, const std::string& reason) : std::runtime_error(reason), _status(status) {}
    int status() const { return _status; }

private:
    int _status;
};

/// The variables of a request. Each reader refuses the request when its variable is missing or out of range.
class Arguments {
public:
    explicit Arguments(std::string_view body);

    /// For a variable that may be absent.
    const Value& operator[](std::string_view name) const { return _variables[name]; }

    const std::string& text(std::string_view name) const;
    int integer(std::string_view name, int least, int most) const;
    GameId gameId(std::string_view name) const;
    std::string displayName(std::string_view name) const;

private:
    Variables _variables;
};

struct Environment {
    const Options& options;
    RandomSource& random;
    Time now;
    SharedReplies& sharedReplies;
    KnownSignIns& signIns;
    /// Who is asking, as far as the network tells; empty for a request made in process.
    std::string client;
};

/// One request to an entry point, inside its transaction.
struct Call : Environment {
    Transaction& sql;
    const Arguments& arguments;
    /// The sign-in cookie that came with the request, and the player it belongs to; empty when there is none.
    std::string_view cookie;
    PlayerId caller;
    /// Set by a handler that signs the caller in.
    std::string grantedCookie;

    Player player() const;
};

/// The reply to a request that has nothing to tell.
Variables done();
/// The reply to a request that was understood and turned down.
Variables declined();

/// Appends a row to a list reply: `fields` joined by ";", under the next number.
void addRow(Variables& reply, std::initializer_list<Value> fields);
/// `reply`, or the mark of an empty list when it has no rows.
Variables orNoRows(Variables reply);

} // namespace briscola::server
