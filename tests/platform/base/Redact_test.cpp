#include "platform/base/Redact.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

struct RedactCase {
    const char* input;
    const char* expected;  // nullptr: the text comes through unchanged
};

// Both directions in one table: the forms that hide a secret, and texts (the project's own
// error lines and members among them) that must come through whole.
TEST(Redact, HidesSecretsInEveryFormAndNothingElse) {
    const RedactCase cases[] = {
        {R"({"Account":"sea","Token":"abc.def","Level":3})", R"({"Account":"sea","Token":"***","Level":3})"},
        {R"({"Password" : "p\"w", "x":1})", R"({"Password" : "***", "x":1})"},
        {"POST /Account/Check?uid=7&pwd=hunter2&v=1", "POST /Account/Check?uid=7&pwd=***&v=1"},
        {"token: 9f8e7d\r\napitime: 1", "token: ***\r\napitime: 1"},
        {"tokens are fine, TokenCount=3", "tokens are fine, TokenCount=***"},  // a name holding a secret word
        {"no secrets here", nullptr},
        {"token", nullptr},
        // Query parameters whose name holds token, pwd, password, sign or key, in any case.
        {"http://h/x/Y?sdk_token=abc&uid=1", "http://h/x/Y?sdk_token=***&uid=1"},
        {"https://h/p?a=1&appKey=k1&SIGN=ff00#top", "https://h/p?a=1&appKey=***&SIGN=***#top"},
        {"refused: https://h/p?userPassword=x y", "refused: https://h/p?userPassword=*** y"},
        {"https://h/p?my_pwd_2=&next=1", "https://h/p?my_pwd_2=***&next=1"},
        {"https://h/p?uid=7&lang=en", nullptr},
        {"https://h/api_key=1", "https://h/api_key=***"},  // a pair in a path reads as any other
        {"https://keys.example:8443/p?uid=1", nullptr},    // a host and its port
        {"https://token.example:8443/p?uid=1", nullptr},
        // The whole value of an array or object member, nested brackets and strings included.
        {R"({"Token":["S1"]})", R"({"Token":***})"},
        {R"({"Token":[["a","]"],{"b":"S1"}],"x":1})", R"({"Token":***,"x":1})"},
        {R"({"password": {"v":"S1"}, "x":1})", R"({"password": ***, "x":1})"},
        {R"({"Token":["S1", "S2")", R"({"Token":***)"},
        // After an escaped quote, at the top and inside a JSON text carried as a string.
        {R"({"Password":"a\"S1"})", R"({"Password":"***"})"},
        {R"({"Password":"a\\"})", R"({"Password":"***"})"},
        {R"({"Data":"{\"Password\":\"a\\\"S1\",\"x\":1}"})", R"({"Data":"{\"Password\":\"***\",\"x\":1}"})"},
        {R"({"Data":"{\"Token\":[\"S1\"]}"})", R"({"Data":"{\"Token\":***}"})"},
        // Line breaks around the colon of a member, raw or escaped in a carried text.
        {"{\"Token\":\n\"S1\",\"x\":1}", "{\"Token\":\n\"***\",\"x\":1}"},
        {"{\"Token\"\r\n : \r\n \"S1\"}", "{\"Token\"\r\n : \r\n \"***\"}"},
        {"{\"Token\":\n[\"S1\"]}", "{\"Token\":\n***}"},
        {R"({"Data":"{\"Token\":\n\"S1\"}"})", R"({"Data":"{\"Token\":\n\"***\"}"})"},
        {"token:\r\napitime: 1", "token:***\r\napitime: 1"},  // a header without a value: the next line stays
        // The authorization header, whatever its scheme.
        {"Authorization: Bearer eyJ.S1.x\r\nAccept: */*", "Authorization: ***\r\nAccept: */*"},
        {"authorization:S1S2", "authorization:***"},
        {"AUTHORIZATION: Basic dXNlcjpTMQ==", "AUTHORIZATION: ***"},
        {R"({"headers":"Authorization: Bearer S1\r\nAccept: */*"})",
         R"({"headers":"Authorization: ***\r\nAccept: */*"})"},
        {R"({"Authorization":"Bearer S1"})", R"({"Authorization":"***"})"},
        {"Proxy-Authorization: Basic S1\r\nX: 1", "Proxy-Authorization: ***\r\nX: 1"},
        // Cookies, whatever their names: every cookie value is a credential.
        {"Cookie: sid=S1; lang=en\r\nAccept: */*", "Cookie: ***\r\nAccept: */*"},
        {"Set-Cookie: SESSION=S1; Path=/; HttpOnly", "Set-Cookie: ***"},
        {R"({"headers":"Cookie: a=S1; b=S2\r\nX: 1"})", R"({"headers":"Cookie: ***\r\nX: 1"})"},
        {R"({"cookie":"a=S1; b=S2"})", R"({"cookie":"***"})"},
        // Names written with JSON escapes, which a JSON reader takes as the plain name, and a
        // text whose quotes, colons or pairs are escaped so.
        {R"({"\u0074oken":"S1","x":1})", R"({"\u0074oken":"***","x":1})"},
        {R"({"\u0050ASSWORD":"S1"})", R"({"\u0050ASSWORD":"***"})"},
        {R"({"Data":"{\"\\u0074oken\":\"S1\"}"})", R"({"Data":"{\"\\u0074oken\":\"***\"}"})"},
        {R"({"d":"{\u0022token\u0022:\u0022S1\u0022,\u0022x\u0022:1}"})",
         R"({"d":"{\u0022token\u0022:\u0022***\u0022,\u0022x\u0022:1}"})"},
        {R"({"form":"token\u003dS1\u0026uid\u003d7"})", R"({"form":"token\u003d***\u0026uid\u003d7"})"},
        // The SDK's token under each of its names, and in a form body.
        {R"({"sdk_token":"S1","sdkToken":"S2","SdkToken":"S3","sdkTokens":4})",
         R"({"sdk_token":"***","sdkToken":"***","SdkToken":"***","sdkTokens":***})"},
        {"sdk_token=S1&uid=7", "sdk_token=***&uid=7"},
        {"uid=7&sdk_token=S1", "uid=7&sdk_token=***"},
        // URL-encoded JSON.
        {"data=%7B%22Token%22%3A%22S1%22%2C%22x%22%3A1%7D",
         "data=%7B%22Token%22%3A%22***%22%2C%22x%22%3A1%7D"},
        {"d=%7b%22token%22%3a+%22S1%5c%22S2%22%7d", "d=%7b%22token%22%3a+%22***%22%7d"},
        {"%22Password%22%3A12345%2C%22x%22%3A1", "%22Password%22%3A***%2C%22x%22%3A1"},
        {"%22Tokens%22%3A%22x%22", "%22Tokens%22%3A%22***%22"},
        {"%22Token%22%3A%5B%22S1%22%5D%2C%22x%22%3A1", "%22Token%22%3A***%2C%22x%22%3A1"},
        // URL-encoding inside a query value, once or twice more: the pairs of an address in
        // it, and JSON in it; a value's own escaped '&' stays in the value.
        {"https://h/login?next=%2Fpay%3Fuid%3D7%26access_token%3DS1%26v%3D2",
         "https://h/login?next=%2Fpay%3Fuid%3D7%26access_token%3D***%26v%3D2"},
        {"https://h/a?r=%252Fb%253Fsign%253DS1%2526x%253D1",
         "https://h/a?r=%252Fb%253Fsign%253D***%2526x%253D1"},
        {"https://h/a?q=%257B%2522token%2522%253A%2522S1%2522%257D",
         "https://h/a?q=%257B%2522token%2522%253A%2522***%2522%257D"},
        {"https://h/a?token=S1%26S2&uid=7", "https://h/a?token=***&uid=7"},
        {"https://h/p?%74oken=S1&uid=7", "https://h/p?%74oken=***&uid=7"},  // an escaped name
        // JSON carried two levels down, and three.
        {R"({"A":"{\"B\":\"{\\\"Token\\\":\\\"S1\\\",\\\"x\\\":1}\"}"})",
         R"({"A":"{\"B\":\"{\\\"Token\\\":\\\"***\\\",\\\"x\\\":1}\"}"})"},
        {R"({"A":"{\"B\":\"{\\\"Token\\\":[\\\"S1\\\"],\\\"x\\\":1}\"}"})",
         R"({"A":"{\"B\":\"{\\\"Token\\\":***,\\\"x\\\":1}\"}"})"},
        {R"({"A":"{\"B\":\"{\\\"Token\\\":\\n\\\"S1\\\\\\\"S2\\\"}\"}"})",
         R"({"A":"{\"B\":\"{\\\"Token\\\":\\n\\\"***\\\"}\"}"})"},
        {R"(["{\"C\":\"{\\\"D\\\":\\\"{\\\\\\\"Token\\\\\\\":\\\\\\\"S1\\\\\\\"}\\\"}\"}"])",
         R"(["{\"C\":\"{\\\"D\\\":\\\"{\\\\\\\"Token\\\\\\\":\\\\\\\"***\\\\\\\"}\\\"}\"}"])"},
        // A value opened by a deeper quote than its name's.
        {R"(token=\"S1 S2\" x)", R"(token=\"***\" x)"},
        // Names of several words: a dot or a version suffix inside the name.
        {R"({"password.new":"S1","x":1})", R"({"password.new":"***","x":1})"},
        {"https://h/p?password.new=S1&token.v2=S2&uid=7", "https://h/p?password.new=***&token.v2=***&uid=7"},
        {R"({"userAccessToken":"S1","SessionId":"S2","session_id":"S3","JSESSIONID":"S4"})",
         R"({"userAccessToken":"***","SessionId":"***","session_id":"***","JSESSIONID":"***"})"},
        {R"({"api_key":"S1","APIKey":"S2","apiKEY":"S3","secretKey":"S4","privateKey":"S5","accessKey":"S6"})",
         R"({"api_key":"***","APIKey":"***","apiKEY":"***","secretKey":"***","privateKey":"***","accessKey":"***"})"},
        {"sign=S1&OrderSign=S2&sign_v2=S3&x=1", "sign=***&OrderSign=***&sign_v2=***&x=1"},
        // A session identifier.
        {"https://h/p?sid=S1&uid=7", "https://h/p?sid=***&uid=7"},
        // An encoding inside an encoding: a URL escape of a JSON escape's backslash, a JSON
        // escape of a URL escape's '%'.
        {"https://h/p?%5Cu0074oken=S1&uid=7", "https://h/p?%5Cu0074oken=***&uid=7"},
        {"q=%7B%22%5Cu0074oken%22%3A%22S1%22%7D", "q=%7B%22%5Cu0074oken%22%3A%22***%22%7D"},
        {R"({"form":"\u002574oken=S1"})", R"({"form":"\u002574oken=***"})"},
        // The password of an address's user part, as written, URL-encoded in a query value,
        // or with JSON's escaped slashes; the user and the host stay.
        {"GET https://user:S1@host/p failed", "GET https://user:***@host/p failed"},
        {"https://h/a?next=https%3A%2F%2Fuser%3AS1%40host%2Fp&x=1",
         "https://h/a?next=https%3A%2F%2Fuser%3A***%40host%2Fp&x=1"},
        {R"({"url":"https:\/\/u:S1@token.example:8443\/p"})",
         R"({"url":"https:\/\/u:***@token.example:8443\/p"})"},
        {"https://user@host:8443/p", nullptr},
        // A value on the line after its name; the next line stays when it is a pair of its own.
        {"password=\r\nS1", "password=\r\n***"},
        {"token:\r\n S1\r\nuid: 7", "token:\r\n ***\r\nuid: 7"},
        {R"({"h":"Cookie:\r\nS1"})", R"({"h":"Cookie:\r\n***"})"},
        // A header folded onto the next line.
        {"Authorization: Bearer\r\n S1\r\nAccept: */*", "Authorization: ***\r\nAccept: */*"},
        {R"({"h":"Authorization: Bearer\r\n\tS1\r\nX: 1"})", R"({"h":"Authorization: ***\r\nX: 1"})"},
        // Markup.
        {"<password>S1</password>", "<password>***</password>"},
        {R"(<Token kind="a">S1</Token><Level>3</Level>)", R"(<Token kind="a">***</Token><Level>3</Level>)"},
        {"%3Cpassword%3ES1%3C%2Fpassword%3E", "%3Cpassword%3E***%3C%2Fpassword%3E"},
        // A pair's value runs to its end also when it opens with an object, an array or a
        // string; a member's is what JSON reads.
        {"token={a}SECRET", "token=***"},
        {"x=1&token=[1]SECRET&y=2", "x=1&token=***&y=2"},
        {R"(token="a"SECRET)", "token=***"},
        {"token: {a}SECRET", "token: ***"},
        {"GET /p?token={}SECRET HTTP/1.1", "GET /p?token=*** HTTP/1.1"},
        {"sid={x}SECRET", "sid=***"},
        {"next=%3Ftoken%3D%7Ba%7DS1%26x%3D1", "next=%3Ftoken%3D***%26x%3D1"},
        {R"({"token":{"a":1},"x":"S"})", R"({"token":***,"x":"S"})"},
        // A header's credentials run to its line's end, over quoted strings.
        {R"(Authorization: Digest username="ann", response="SECRET")", "Authorization: ***"},
        {R"({"h":"Authorization: Digest username=\"ann\", response=\"S1\"","x":1})",
         R"({"h":"Authorization: ***","x":1})"},
        {"password: correct SECRET\r\nuid: 7", "password: ***\r\nuid: 7"},
        {R"({"h":"token: a b S1\r\nuid: 7"})", R"({"h":"token: ***\r\nuid: 7"})"},
        // Separators written :=, =>, == or .=.
        {"password => SECRET", "password => ***"},
        {"password.=SECRET", "password.=***"},
        {"token := S1, uid == 7", "token := ***, uid == 7"},
        {"'password' => 'S1', 'uid' => 7", "'password' => ***, 'uid' => 7"},
        // JSON quoted in markup, its quotes written &quot; or &#34;.
        {"&quot;token&quot;:&quot;SECRET&quot;", "&quot;token&quot;:&quot;***&quot;"},
        {"<p>token=&quot;a b&quot;S1 uid=7</p>", "<p>token=*** uid=7</p>"},
        {"<pre>{&quot;Token&quot;: [&quot;S1&quot;], &#34;pwd&#34;:&#34;a\\&#34;S2&#34;}</pre>",
         "<pre>{&quot;Token&quot;: ***, &#34;pwd&#34;:&#34;***&#34;}</pre>"},
        // Names in any case, and one word that starts with a secret word.
        {"pAsSwOrD=S1&SECRETKEY=S2&secretkey=S3&tokenid=S4",
         "pAsSwOrD=***&SECRETKEY=***&secretkey=***&tokenid=***"},
        // Credential names: pass, auth and session as the whole name, credentials anywhere.
        {"pass=S1&auth=S2&Session=S3", "pass=***&auth=***&Session=***"},
        {"lang=en; session=SECRET", "lang=en; session=***"},
        {R"({"credentials":"S1","clientCredential":"S2"})",
         R"({"credentials":"***","clientCredential":"***"})"},
        // Credentials known by their own form: a bearer value and a JSON web token.
        {"sent Bearer SECRET to", "sent Bearer *** to"},
        {R"({"hdr":"bearer S1.x-y=="})", R"({"hdr":"bearer ***"})"},
        {"jwt eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.SflKx_w-c; next", "jwt ***; next"},
        {"/p/eyJhbGciOiJub25lIn0.eyJzdWIiOiIxIn0./q", "/p/***/q"},
        // Unchanged: the project's own error lines and members, and words that only hold a
        // secret word's letters.
        {"secret.json: not found", nullptr},
        {"Res/tabjson/token.txt: 404", nullptr},
        {"tokenizer: unexpected end at 3", nullptr},
        {"https://h/p?PassDay=3&Author=ann&SessionCount=2&Passport=1", nullptr},
        {"scheme Bearer; eyJhbGciOiJIUzI1NiJ9 alone", nullptr},
        {"key:1631601920", nullptr},
        {"探险图鉴标签3缺少key:105", nullptr},
        {"协议事件Login: 有参数被删除!key:Level", nullptr},
        {R"({"Key":1631601920,"SignDay":3,"StoryKey":"s_01","SId":1000,"BossId":7})", nullptr},
        {"https://h/p?monkey=x&signal=y&design=z&Secretary=w", nullptr},
        {"https://h/key=1&keys=2", nullptr},
        {"<RSAKeyValue><Modulus>AQAB</Modulus></RSAKeyValue>", nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(farsail::Redact(c.input), c.expected ? c.expected : c.input) << c.input;
    }
}

// One rule for every name, in a member, a form pair, a query, a header line and markup:
// the words of the name say whether it names a secret.
TEST(Redact, MembersPairsQueriesHeadersAndMarkupAgree) {
    struct Name {
        const char* name;
        bool secret;
    };
    const Name names[] = {
        {"user_token", true}, {"gameToken", true},     {"TokenCount", true},    {"userPassword", true},
        {"passwd", true},     {"my_pwd_2", true},      {"appKey", true},        {"client_secret", true},
        {"SIGNATURE", true},  {"x-auth-token", true},  {"password.new", true},  {"token.v2", true},
        {"PassWord", true},   {"accesstoken", true},   {"APIKEY", true},        {"auth_key", true},
        {"OrderSign", true},  {"sign", true},          {"SignV2", true},        {"sid", true},
        {"SessionId", true},  {"PHPSESSID", true},     {"uid", false},          {"lang", false},
        {"Level", false},     {"tok_en", false},       {"Key", false},          {"StoryKey", false},
        {"SignDay", false},   {"monkey", false},       {"signal", false},       {"SId", false},
        {"BossId", false},    {"Secretary", false},    {"keys.example", false}, {"ActiveSignDay", false},
        {"pAsSwOrD", true},   {"secretkey", true},     {"pass", true},          {"credentials", true},
        {"Auth", true},       {"session", true},       {"secret.json", false},  {"Passport", false},
        {"Author", false},    {"SessionCount", false}, {"tokenizer", false},
    };
    for (const Name& n : names) {
        const std::string name = n.name;
        for (const std::string& text :
             {R"({")" + name + R"(":"S1","x":1})", name + "=S1&x=1", "https://h/p?uid=7&" + name + "=S1&x=1",
              name + ": S1", "<" + name + ">S1</" + name + ">"}) {
            EXPECT_EQ(farsail::Redact(text).find("S1") == std::string::npos, n.secret) << text;
        }
        EXPECT_EQ(farsail::IsSensitiveName(name), n.secret) << name;
    }
    // Read as its reader reads it.
    EXPECT_TRUE(farsail::IsSensitiveName("%5Cu0074oken"));
    EXPECT_TRUE(farsail::IsSensitiveName("\\u0050assword"));
}

TEST(Redact, AddedNodeKeyHidesItsStreamValue) {
    farsail::AddSensitiveName("1408");
    EXPECT_EQ(farsail::Redact("128\u271F5\u271F1408\u271F\"tok\"\u271F256\u271F1"),
              "128\u271F5\u271F1408\u271F***\u271F256\u271F1");
    EXPECT_EQ(farsail::Redact("{\"1408\":\"tok\"}"), "{\"1408\":\"***\"}");
}

namespace {

std::vector<std::string> LinesOf(const std::filesystem::path& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    const size_t last = text.find_last_not_of(" \t\r");
    return first == std::string_view::npos ? std::string()
                                           : std::string(text.substr(first, last - first + 1));
}

std::vector<std::string> Split(std::string_view line, char separator) {
    std::vector<std::string> parts;
    for (size_t at = 0;;) {
        const size_t next = line.find(separator, at);
        parts.push_back(
            Trimmed(line.substr(at, next == std::string_view::npos ? line.size() - at : next - at)));
        if (next == std::string_view::npos) {
            return parts;
        }
        at = next + 1;
    }
}

std::string FirstWord(std::string_view line) {
    std::istringstream in{std::string(line)};
    std::string word;
    in >> word;
    return word;
}

// The member and field names of the schema files and the resource sets, each file read by
// its own layout.
std::set<std::string> ProjectMemberNames() {
    const std::filesystem::path root = FARSAIL_SOURCE_DIR;
    std::set<std::string> names;
    const auto add = [&](std::string name) {
        if (!name.empty() && name != "-") {
            names.insert(std::move(name));
        }
    };
    // Members indented under their class or route.
    for (const char* file :
         {"schema/tree/classes.txt", "schema/activity/configs.txt", "schema/tree/routes.txt"}) {
        for (const std::string& line : LinesOf(root / file)) {
            if (line.starts_with(" ") && FirstWord(line) != "ctor") {
                add(FirstWord(line));
            }
        }
    }
    // Fields as "<name> | <type> | ...": the name (a hidden field's marked ~), and the JSON key
    // of an SDK record member, the field of a trigger parameter.
    for (const char* file : {"schema/net/records.txt", "schema/scene/records.txt", "schema/scene/fields.txt",
                             "schema/sdk/records.txt", "schema/triggers/params.txt"}) {
        const std::string_view path = file;
        for (const std::string& line : LinesOf(root / file)) {
            const std::vector<std::string> columns = Split(line, '|');
            if (line.starts_with("#") || columns.size() < 2 || line.starts_with("kind ") ||
                line.starts_with("enum ")) {
                continue;
            }
            std::string name = columns[0];
            if (name.starts_with("const ")) {
                name = Trimmed(name.substr(6));
            }
            add(name.starts_with("~") ? name.substr(1) : name);
            if (path.ends_with("sdk/records.txt") && columns.size() >= 3) {
                add(columns[2]);
            }
            if (path.ends_with("triggers/params.txt")) {
                add(columns.back());
            }
        }
    }
    // Table fields: "<table> <index> <field> <type>".
    for (const std::string& line : LinesOf(root / "schema/tables/rows.txt")) {
        std::istringstream in(line);
        std::string table, index, field;
        if (!line.starts_with("#") && in >> table >> index >> field) {
            add(field);
        }
    }
    // The resource sets: every JSON member name, and the column names heading a table text.
    const std::regex member(R"re("((?:[^"\\]|\\.)*)"\s*:)re");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "resources")) {
        const std::filesystem::path& path = entry.path();
        if (path.extension() == ".json") {
            std::ifstream in(path);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (std::sregex_iterator it(text.begin(), text.end(), member), end; it != end; ++it) {
                add((*it)[1]);
            }
        } else if (path.extension() == ".txt" && path.parent_path().filename() == "table") {
            const std::vector<std::string> lines = LinesOf(path);
            if (!lines.empty() && lines[0].find(',') != std::string::npos) {
                for (std::string& column : Split(lines[0], ',')) {
                    add(std::move(column));
                }
            }
        }
    }
    return names;
}

}  // namespace

// The rule over every member name of the project's schemas and resources: the credentials
// it sends and keeps, and of the data only Sid and DollarSign (both read as credentials: a
// session identifier, a signature). A change to the rule that starts hiding a data member
// (a value the logs need) shows here.
TEST(Redact, HidesOnlyTheseMemberNamesOfTheProject) {
    const std::set<std::string> names = ProjectMemberNames();
    ASSERT_GT(names.size(), 1000u);
    std::vector<std::string> hidden;
    for (const std::string& name : names) {
        if (farsail::IsSensitiveName(name)) {
            hidden.push_back(name);
        }
    }
    const std::vector<std::string> expected = {"DollarSign", "OrderSign", "Password",       "PurchaseToken",
                                               "Sid",        "Token",     "purchase_token", "token"};
    EXPECT_EQ(hidden, expected);
}
