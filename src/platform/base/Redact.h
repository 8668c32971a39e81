#pragma once
// Removes secrets from text before it reaches a log, a toast or an upload.
//
// A secret is the value that follows a sensitive name: a JSON member
// ("token":"abc" -> "token":"***"), a form or query pair (pwd=abc&x -> pwd=***&x)
// or a header line (token: abc; the whole credentials of "Authorization: Bearer abc").
// A member's whole value goes, also an array or an object ("token":["a"] -> "token":***),
// also where line breaks stand around its colon, and so does a member of a JSON text that
// is itself carried inside a string ({\"token\":\"abc\"}), at any depth of such nesting,
// or URL-encoded (%22token%22%3A%22abc%22). Names match case-insensitively and as whole
// words. In addresses, besides, the value of every query parameter whose name
// contains token, pwd, password, sign or key, in any case, is hidden
// (?sdk_token=abc&appKey=k -> ?sdk_token=***&appKey=***); every logged address
// passes through here. The built-in names cover passwords, session and SDK tokens and the
// authorization header; subsystems add the member names or node keys of their own secrets
// once at start-up.
#include <string>
#include <string_view>

namespace farsail {

inline constexpr std::string_view kRedacted = "***";

// Text with the value of every sensitive name replaced by kRedacted.
std::string Redact(std::string_view text);

// Whether `name` is a sensitive name (case-insensitive, the whole name). Thread-safe.
bool IsSensitiveName(std::string_view name);

// Adds a sensitive name (member name, header or decimal node key). Thread-safe.
void AddSensitiveName(std::string_view name);

}  // namespace farsail
