#pragma once
// Removes secrets from text before it reaches a log, a toast or an upload. The output is the
// input with spans replaced by kRedacted; nothing else is added.
//
// A secret is the value that follows a sensitive name:
// - a JSON member ("token":"abc" -> "token":"***"): its whole value as JSON reads it, also an
//   array or an object ("token":["a"] -> "token":***), also where line breaks stand around its
//   colon, and so does a member of a JSON text that is itself carried inside a string
//   ({\"token\":\"abc\"}), at any depth of such nesting, URL-encoded
//   (%22token%22%3A%22abc%22), also once more inside a query value, or quoted in markup
//   (&quot;token&quot;:&quot;abc&quot;, &#34; alike);
// - a form or query pair (pwd=abc&x -> pwd=***&x): its value runs to the next &, blank, line
//   break, one of , ; } ] or a quote (in a query also # and '), each written as the text
//   around the pair is; a value that opens with an object, an array or a string runs on past
//   its closing bracket or quote the same way (token={a}b -> token=***);
// - a header line (name: value, a blank or a line break after the colon; also "Authorization"
//   and "Cookie" lines without the blank): its value runs to its line's end, quoted strings
//   (Digest username="a", response="b") and folded lines included, or to a quote that closes
//   the text quoting the header (one followed by the text's end, a line break or , } ] :);
//   so the whole credentials of "Authorization: Bearer abc", of "Cookie: a=1; b=2",
//   "Set-Cookie: …", whatever the cookies' names;
// - the text of a markup element (<password>abc</password>), to the next tag.
// The separator is ':' or '=', also written :=, =>, == or .= (password => abc). A pair's or
// header's value on the line after its name goes too (password=\r\nabc), unless that line is
// a pair of its own. The password of an address's user part goes as well
// (https://user:***@host/); an address's host and port are never read as a pair.
//
// Credentials known by their own form go wherever they stand: what follows the word Bearer
// (any case) and a blank, and a JSON web token (three or more base64url parts between dots,
// the first beginning eyJ).
//
// One rule says which names are sensitive, the same for members, pairs, queries, headers
// and markup. The name is read as its reader reads it (JSON escapes such as \u0074oken, URL
// escapes such as %74oken, nested encodings decoded, also one kind inside the other:
// %5Cu0074oken) and split into words at ".", "_", "-", digits and case changes
// (password.new, access_token, userAccessToken, APIKey, SessionId). It is sensitive when
// - a word is, or ends in, password, passwd, passcode, passphrase, pwd, token, secret,
//   credential, sessionid or sessid (accesstoken, JSESSIONID, PHPSESSID), or is sid; or is,
//   or ends in, cookie or authorization (a header whose credentials run to its line's end);
//   plurals included; those of password and of the session identifier also as two words
//   (PassWord, SessionId, session_id);
// - a word starts with one of those that count inside a word (all but sid) and goes on
//   (secretkey, tokenid), unless it is an ordinary word that begins so (secretary,
//   secretion, tokenizer);
// - a run of letters read as one word whatever its case, split at no case change, is or ends
//   in, or starts with, one of those (pAsSwOrD, SECRETkey), or is a credential key (below);
// - its last word, a version suffix (2, v2) aside, is sign, signature or sig (OrderSign,
//   sign_v2; not SignDay);
// - the word key (or keys) follows one that makes it a credential: access, aes, api, app, auth,
//   client, encrypt(ion), hmac, master, private, session, sign(ing) (api_key, appKey,
//   APIKEY); never a bare Key, nor StoryKey;
// - the whole name, in any case, is pass, auth or session (pass=, Auth: , session=abc);
// - or it is a name added at start-up as a whole (decimal node keys).
// A name whose part after its last dot is a file type (json, txt, xml, csv, log, bytes, bin,
// dat, png, jpg, zip, html) names a file, never a secret (secret.json: not found).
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
