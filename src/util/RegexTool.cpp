/*
 * Wraps PCRE2's 8-bit library behind value types and Result errors. A pattern is compiled once
 * into a shared, read-only block, and each search then allocates its own match data. Control
 * funnels downwards: replacing walks the list from the global search, which calls the single
 * search repeatedly with a moving start offset, and a failure below is passed up as an Error.
 * Spans are byte offsets into the whole subject, so the same subject must be supplied when group
 * text is cut out later.
 */
#include "util/RegexTool.h"

// Must precede the include: pcre2.h maps its generic names to the 8-bit functions by this value,
// which also makes offsets count bytes.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "platform/base/Limits.h"

namespace farsail {

// Owns both PCRE2 handles, and copies of a Regex share it. PCRE2's free functions accept null, so
// the early returns in Compile can drop a half-filled instance.
struct Regex::Compiled {
    pcre2_code* code = nullptr;
    pcre2_match_context* context = nullptr;
    ~Compiled() {
        pcre2_match_context_free(context);
        pcre2_code_free(code);
    }
};

namespace {

std::string PcreMessage(int code) {
    PCRE2_UCHAR buffer[256];
    int n = pcre2_get_error_message(code, buffer, sizeof buffer);
    // Negative when PCRE2 does not know the code or the buffer is too small; the bare number is
    // reported then.
    if (n < 0) {
        return "error " + std::to_string(code);
    }
    return std::string(reinterpret_cast<const char*>(buffer), static_cast<size_t>(n));
}

// Byte length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) {
        return 4;
    }
    if (lead >= 0xE0) {
        return lead < 0xF0 ? 3 : 1;
    }
    if (lead >= 0xC0) {
        return 2;
    }
    return 1;
}

}  // namespace

std::string_view RegexMatch::Group(std::string_view subject, size_t n) const {
    if (n >= groups.size() || !groups[n].matched) {
        return {};
    }
    return subject.substr(groups[n].begin, groups[n].end - groups[n].begin);
}

Regex::Regex(std::string pattern, std::shared_ptr<const Compiled> compiled)
    : m_pattern(std::move(pattern)), m_compiled(std::move(compiled)) {}

Result<Regex> Regex::Compile(std::string_view pattern, RegexOptions options) {
    if (pattern.size() > limits::kMaxRegexPatternBytes) {
        return Error{"regex: pattern of " + std::to_string(pattern.size()) + " bytes is too long"};
    }
    uint32_t flags = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
    if (options.ignoreCase) {
        flags |= PCRE2_CASELESS;
    }
    if (options.multiLine) {
        flags |= PCRE2_MULTILINE;
    }
    if (options.singleLine) {
        flags |= PCRE2_DOTALL;
    }
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    auto compiled = std::make_shared<Compiled>();
    compiled->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags,
                                   &errorCode, &errorOffset, nullptr);
    if (compiled->code == nullptr) {
        return Error{"regex: cannot compile \"" + std::string(pattern) + "\" at offset " +
                     std::to_string(errorOffset) + ": " + PcreMessage(errorCode)};
    }
    compiled->context = pcre2_match_context_create(nullptr);
    if (compiled->context == nullptr) {
        return Error{"regex: out of memory for \"" + std::string(pattern) + "\""};
    }
    // Exceeding either limit makes pcre2_match return a negative code other than NOMATCH, so Find
    // reports an error rather than "no match".
    pcre2_set_match_limit(compiled->context, limits::kRegexMatchLimit);
    pcre2_set_depth_limit(compiled->context, limits::kRegexDepthLimit);
    return Regex(std::string(pattern), std::move(compiled));
}

Result<std::optional<RegexMatch>> Regex::Find(std::string_view subject, size_t start) const {
    if (start > subject.size()) {
        return std::optional<RegexMatch>{};
    }
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
        pcre2_match_data_create_from_pattern(m_compiled->code, nullptr), &pcre2_match_data_free);
    if (!data) {
        return Error{"regex: out of memory matching \"" + m_pattern + "\""};
    }
    // The whole subject is passed with an offset instead of a substring, so lookbehinds and '^'
    // still see the text before start.
    int rc = pcre2_match(m_compiled->code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(),
                         start, 0, data.get(), m_compiled->context);
    if (rc == PCRE2_ERROR_NOMATCH) {
        return std::optional<RegexMatch>{};
    }
    if (rc < 0) {
        return Error{"regex: search with \"" + m_pattern + "\" failed: " + PcreMessage(rc)};
    }
    // The count comes from the pattern, not from rc, so groups that took no part still get an
    // entry, left with matched false.
    uint32_t pairs = pcre2_get_ovector_count(data.get());
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
    RegexMatch match;
    match.groups.resize(pairs);
    for (uint32_t i = 0; i < pairs; ++i) {
        if (ovector[2 * i] != PCRE2_UNSET) {
            match.groups[i] = {ovector[2 * i], ovector[2 * i + 1], true};
        }
    }
    return std::optional<RegexMatch>(std::move(match));
}

Result<bool> Regex::IsMatch(std::string_view subject) const {
    auto found = Find(subject);
    if (!found) {
        return Error{found.error()};
    }
    return found->has_value();
}

Result<std::vector<RegexMatch>> Regex::FindAll(std::string_view subject) const {
    std::vector<RegexMatch> matches;
    size_t start = 0;
    while (start <= subject.size()) {
        auto found = Find(subject, start);
        if (!found) {
            return Error{found.error()};
        }
        if (!found->has_value()) {
            break;
        }
        RegexMatch match = std::move(**found);
        // Each branch moves start forward, which ends the loop. With a* on "ba": empty at 0, then
        // 1 to 2, then empty at 2, after which start becomes 3 and exceeds the size.
        if (match.End() > match.Begin()) {
            start = match.End();
        } else if (match.End() < subject.size()) {
            start = match.End() + SequenceLength(static_cast<unsigned char>(subject[match.End()]));
        } else {
            start = subject.size() + 1;
        }
        matches.push_back(std::move(match));
    }
    return matches;
}

Result<std::string> Regex::Replace(std::string_view subject,
                                   const std::function<std::string(const RegexMatch&)>& replacement) const {
    auto matches = FindAll(subject);
    if (!matches) {
        return Error{matches.error()};
    }
    std::string out;
    out.reserve(subject.size());
    size_t copied = 0;
    for (const RegexMatch& match : *matches) {
        out.append(subject.substr(copied, match.Begin() - copied));
        // The returned text is inserted literally; "$1" is not expanded.
        out += replacement(match);
        copied = match.End();
    }
    out.append(subject.substr(copied));
    return out;
}

std::string RegexEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        bool alnum = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
        // Letters and digits stay bare because a backslash would give many of them a meaning, as
        // in \d. Bytes from 0x80 up belong to multi-byte characters and must not be split.
        if (u < 0x80 && !alnum) {
            out.push_back('\\');
        }
        out.push_back(c);
    }
    return out;
}

}  // namespace farsail
