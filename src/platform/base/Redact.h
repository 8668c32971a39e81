#pragma once
// Removes secrets from text before it reaches a log, a toast or an upload.
//
// A secret is the value that follows a sensitive name: a JSON member
// ("token":"abc" -> "token":"***"), a form or query pair (pwd=abc&x -> pwd=***&x)
// or a header line (token: abc; the whole credentials of "Authorization: Bearer abc" and
// of "Cookie: a=1; b=2", "Set-Cookie: …", whatever the cookies' names).
// A member's whole value goes, also an array or an object ("token":["a"] -> "token":***),
// also where line breaks stand around its colon, and so does a member of a JSON text that
// is itself carried inside a string ({\"token\":\"abc\"}), at any depth of such nesting,
// or URL-encoded (%22token%22%3A%22abc%22), also once more inside a query value.
//
// One rule says which names are sensitive, the same for members, pairs, queries and
// headers: the name, read as its reader reads it (JSON escapes such as \u0074oken, URL
// escapes such as %74oken, nested encodings decoded) and in any case, holds token, pwd,
// passwd, password, secret, sign or key (sdk_token, gameToken, appKey, SIGNATURE), or
// authorization or cookie (a header whose credentials run to its line's end); or it is a
// name added at start-up as a whole (decimal node keys). A name is made of letters,
// digits and "_-[]"; every logged address passes through here.
#include <string>
#include <string_view>

namespace farsail {

inline constexpr std::string_view kRedacted = "***";

// Text with the value of every sensitive name replaced by kRedacted.
std::string Redact(std::string_view text);

// Whether `name` is a sensitive name by the rule above. Thread-safe.
bool IsSensitiveName(std::string_view name);

// Adds a name sensitive as a whole (a decimal node key; a member name the rule does not
// already cover). Thread-safe.
void AddSensitiveName(std::string_view name);

}  // namespace farsail
