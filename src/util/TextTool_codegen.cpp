// [codegen] Line-based edits of generated source files and schema type names
// (developer tooling; the game never runs these).
#include <filesystem>

#include "platform/base/FileUtil.h"
#include "platform/base/TextSplit.h"
#include "platform/base/Utf16.h"
#include "util/TextTool.h"

using farsail::Error;
using farsail::Result;

namespace {

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The file's lines (TextTool::TextLines).
Result<std::vector<std::string>> ReadLines(std::string_view path) {
    // A failed read hands on its own error text, and the callers put their operation name in front
    // of it. No caller reaches its write step after such a failure.
    auto bytes = farsail::ReadFileBytes(std::filesystem::path(path));
    if (!bytes) {
        return Error{bytes.error()};
    }
    return TextTool::TextLines(*bytes);
}

Result<void> WriteText(std::string_view path, std::string_view text) {
    return farsail::WriteFileAtomic(std::filesystem::path(path), text);
}

// 'Data\Role.cs' -> "Role".
std::string ClassNameOf(std::string_view path) {
    // Works on a copy with every backslash turned into a slash, so Windows and Unix paths are
    // split by the same rule.
    std::string slashed(path);
    for (char& c : slashed) {
        if (c == '\\') {
            c = '/';
        }
    }
    std::string file = StringTool::GetSpitLast(slashed, u'/');
    // The cut is at the first dot, so "Role.gen.cs" gives "Role" too. Without a dot, find returns
    // npos and substr keeps the whole name.
    return file.substr(0, file.find('.'));
}

// A C# head anywhere on the line, or a C++ head (as the class builders write it) at its start.
bool DeclaresType(std::string_view line, std::string_view className) {
    for (std::string_view kind : {"public class ", "public enum ", "public struct "}) {
        if (Contains(line, std::string(kind) + std::string(className))) {
            return true;
        }
    }
    // starts_with makes these heads count only in the first column. An indented nested struct or a
    // mention inside a comment is not taken for the declaration.
    for (std::string_view kind : {"struct ", "class ", "enum class "}) {
        if (line.starts_with(std::string(kind) + std::string(className))) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Widens float to float64 and folds byte into int. A name that is not listed comes back unchanged,
// which is how "string" and the names of other schema types pass through.
std::string TextTool::SetGoType(std::string_view str) {
    if (str == "byte" || str == "int") {
        return "int";
    }
    if (str == "long") {
        return "int64";
    }
    if (str == "float") {
        return "float64";
    }
    return std::string(str);
}

// Differs from SetGoType because protobuf spells its types with explicit sizes: int becomes
// "int32", and float becomes the 64-bit "double". Unlisted names pass through here as well.
std::string TextTool::SetProtoBufType(std::string_view str) {
    if (str == "byte" || str == "int") {
        return "int32";
    }
    if (str == "long") {
        return "int64";
    }
    if (str == "float") {
        return "double";
    }
    return std::string(str);
}

// The comparison is exact and case-sensitive, so "Int" or "int[]" is not a base type. The first
// four names are the ones SetGoType and SetProtoBufType convert; "string" needs no conversion.
bool TextTool::IsBaseType(std::string_view str) {
    return str == "byte" || str == "int" || str == "long" || str == "float" || str == "string";
}

std::string TextTool::SetFirstToUpper(farsail::NullableText str) {
    // Null and empty both give the empty text, which also guarantees that units[0] exists below.
    if (!str || str->empty()) {
        return {};
    }
    std::u16string units = farsail::utf16::FromUtf8(*str);
    if (units[0] >= u'a' && units[0] <= u'z') {
        units[0] = static_cast<char16_t>(units[0] - u'a' + u'A');
    } else if (units[0] >= 0xE0 && units[0] <= 0xFE && units[0] != 0xF7) {
        units[0] = static_cast<char16_t>(units[0] - 0x20);
    }
    return farsail::utf16::ToUtf8(units);
}

// Splits at "\n", "\r" or "\r\n" and keeps blank lines, but a final line break adds no extra line:
// "a\r\n\r\nb\n" gives "a", "" and "b". Empty text gives no lines. A leading byte-order mark is
// dropped, so it cannot hide a declaration expected at the start of the first line.
std::vector<std::string> TextTool::TextLines(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        // "\r\n" must be skipped as one break; stepping by one would report an empty line after
        // every Windows line.
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

// Lines before the type declaration, such as using directives, stay outside the new namespace.
// With class Role and name Game, the lines "public class Role", "{", "}" become "namespace Game{",
// then the three lines indented by four spaces, then "}".
std::string TextTool::AddNameSpaceText(const std::vector<std::string>& lines, std::string_view className,
                                       std::string_view name) {
    std::string out;
    std::string indent = "    ";
    bool opened = false;
    bool ownNamespace = false;
    for (const std::string& line : lines) {
        if (Contains(line, "namespace")) {
            out += "namespace " + std::string(name) + "{\n";
            // A file that already has a namespace only gets its head renamed. Its body is indented
            // already and its own closing brace is still to come, so the indent is cleared and no
            // final "}" is added.
            indent.clear();
            ownNamespace = true;
            opened = true;
            continue;
        }
        if (opened) {
            out += indent + line + "\n";
            continue;
        }
        if (DeclaresType(line, className)) {
            // The four spaces end this string so that they indent the declaration itself, which is
            // appended below. Later lines take their indent from the `opened` branch.
            out += "namespace " + std::string(name) + "{\n    ";
            opened = true;
        }
        out += line + "\n";
    }
    if (!ownNamespace) {
        out += "}";
    }
    return out;
}

std::string TextTool::AddSerializableText(const std::vector<std::string>& lines, std::string_view className) {
    std::string out;
    bool placed = false;
    for (const std::string& line : lines) {
        if (Contains(line, "Serializable]")) {
            continue;
        }
        if (placed) {
            out += "    " + line + "\n";
            continue;
        }
        if (DeclaresType(line, className)) {
            // No line break follows the attribute, so it shares a line with the declaration
            // appended below.
            out += "   [System.Serializable]";
            placed = true;
        }
        out += line + "\n";
    }
    return out;
}

// Copies lines until the declaration, writes newBody in place of the old body, and skips old lines
// until the brace that closes it. `depth` is -1 outside the function and 0 directly inside its
// outer braces. For "{", "if (x) {", "}", "}" it runs 0, 1, 0, and the last line ends the function
// and returns it to -1.
std::string TextTool::ReplaceFunText(const std::vector<std::string>& lines, std::string_view funName,
                                     std::string_view newBody) {
    // The leading space and the "(" keep a search for Run from matching "ReRun(" or "RunAll(".
    const std::string declaration = " " + std::string(funName) + "(";
    std::string out;
    bool inside = false;
    int depth = -1;
    for (const std::string& line : lines) {
        if (inside) {
            if (Contains(line, "{")) {
                ++depth;
            }
            bool ended = false;
            if (Contains(line, "}")) {
                // The test comes before the decrement: only a "}" met at depth 0 closes the
                // function. A line such as "} else {" raises and then lowers the depth, so it
                // leaves the nesting unchanged.
                ended = depth == 0;
                --depth;
            }
            if (!ended) {
                continue;
            }
            inside = false;
        }
        out += line + "\n";
        // A semicolon marks a call or a prototype, neither of which has a body to replace.
        if (Contains(line, declaration) && !Contains(line, ";")) {
            if (Contains(line, "{")) {
                ++depth;
            } else {
                // The opening brace is on a later line of the source. It is written here ahead of
                // the new body, and the original one is swallowed by the skipping, where it lifts
                // depth to 0.
                out += "    {\n";
            }
            out += std::string(newBody) + "\n";
            inside = true;
        }
    }
    return out;
}

// Rewrites the file in place. The type to wrap is looked up by the file's name, so the file must
// be named after its class.
Result<void> TextTool::AddNameSpace(std::string_view path, std::string_view name) {
    auto lines = ReadLines(path);
    if (!lines) {
        return Error{"TextTool.AddNameSpace: " + lines.error()};
    }
    return WriteText(path, AddNameSpaceText(*lines, ClassNameOf(path), name));
}

Result<void> TextTool::AddSerializable(std::string_view path) {
    auto lines = ReadLines(path);
    if (!lines) {
        return Error{"TextTool.AddSerializable: " + lines.error()};
    }
    return WriteText(path, AddSerializableText(*lines, ClassNameOf(path)));
}

Result<std::string> TextTool::GetClassStrByRepaceFun(std::string_view path, std::string_view funName,
                                                     std::string_view newBody) {
    auto lines = ReadLines(path);
    if (!lines) {
        return Error{"TextTool.GetClassStrByRepaceFun: " + lines.error()};
    }
    return ReplaceFunText(*lines, funName, newBody);
}

Result<void> TextTool::ReplaceClassFunToOther(std::string_view path, std::string_view writePath,
                                              std::string_view funName, std::string_view newBody) {
    auto text = GetClassStrByRepaceFun(path, funName, newBody);
    if (!text) {
        // The message already names GetClassStrByRepaceFun, so it is passed on without another
        // prefix.
        return Error{text.error()};
    }
    return WriteText(writePath, *text);
}

Result<void> TextTool::ReplaceClassFun(std::string_view path, std::string_view funName,
                                       std::string_view newBody) {
    // Reading and writing the same path works because the whole new text is in memory before the
    // write begins.
    return ReplaceClassFunToOther(path, path, funName, newBody);
}
