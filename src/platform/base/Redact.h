#pragma once
// Removes secrets from text before it reaches a log, a toast or an upload.
//
// A secret is the value that follows a sensitive name: a JSON member
// ("token":"abc" -> "token":"***"), a form or query pair (pwd=abc&x -> pwd=***&x), a header
// line (token: abc; the whole credentials of "Authorization: Bearer abc", also where a folded
// line carries them on, and of "Cookie: a=1; b=2", "Set-Cookie: …", whatever the cookies'
// names) or the text of a markup element (<password>abc</password>). A pair's or header's
// value on the line after its name goes too (password=\r\nabc), unless that line is a pair of
// its own. A member's whole value goes, also an array or an object ("token":["a"] ->
// "token":***), also where line breaks stand around its colon, and so does a member of a JSON
// text that is itself carried inside a string ({\"token\":\"abc\"}), at any depth of such
// nesting, or URL-encoded (%22token%22%3A%22abc%22), also once more inside a query value.
// The password of an address's user part goes as well (https://user:***@host/); an
// address's host and port are never read as a pair.
//
// One rule says which names are sensitive, the same for members, pairs, queries, headers
// and markup. The name is read as its reader reads it (JSON escapes such as \u0074oken, URL
// escapes such as %74oken, nested encodings decoded, also one kind inside the other:
// %5Cu0074oken) and split into words at ".", "_", "-", digits and case changes
// (password.new, access_token, userAccessToken, APIKey, SessionId). It is sensitive when
// - a word is, or ends in, password, passwd, passcode, passphrase, pwd, token, secret,
//   sessionid or sessid (accesstoken, JSESSIONID, PHPSESSID), or is sid; or is, or ends in,
//   cookie or authorization (a header whose credentials run to its line's end); plurals
//   included; those of password and of the session identifier also as two words (PassWord,
//   SessionId, session_id);
// - its last word, a version suffix (2, v2) aside, is sign, signature or sig (OrderSign,
//   sign_v2; not SignDay);
// - the word key (or keys) follows one that makes it a credential: access, aes, api, app, auth,
//   client, encrypt(ion), hmac, master, private, session, sign(ing) (api_key, appKey,
//   APIKEY); never a bare Key, nor StoryKey;
// - or it is a name added at start-up as a whole (decimal node keys).
// A name is made of letters, digits, "_-[]" and dots between them; every logged address
// passes through here.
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
