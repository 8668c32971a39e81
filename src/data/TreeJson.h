#pragma once
// JSON <-> data tree records, driven by the generated member tables (TreeMeta).
//
// Reading (a quick walk of simdjson's On-Demand parser for text that maps without an
// error, data/TreeJson_walk.h; anything else through one pass of RapidJSON's iterative
// SAX reader, which words every error; the walk recurses at most limits::kMaxJsonDepth
// levels and nesting beyond that is an error):
//   - a record starts from its class's constructor; each member whose name equals
//     a member of the class exactly is read by the member's kind; any other member
//     is read and skipped, whatever its shape; members the text lacks keep the
//     constructor's values; a member named twice keeps the later value;
//   - int: an integer within 32 bits; long: within 64 bits; float: an integer
//     within 32 bits, or a number with a fraction or an exponent, rounded once to
//     the float nearest its decimal value whatever its digit count (beyond the float
//     range it fails); text: a JSON string, its escapes decoded; node: an object;
//     list: an array of entry objects in order;
//     map: an object of entry objects under their member names (a name twice
//     fails the whole value); text map: an object of strings;
//   - numbers arrive as their text and are classified here, so an integer of any
//     length is judged exactly;
//   - JSON null: an error for a number member; for a text, node, list or map
//     member (and inside a nested collection) the member's default (the empty
//     text, a fresh node, an empty collection, a fresh entry), so the tree never
//     holds a missing node. Only the top-level ReadList/ReadMap keep a null element
//     as a null entry, for the merges to reject where they meet it;
//   - failures read "Can't assign value '{0}' (type {1}) to type {2}" (the value,
//     its JSON type, the member's type: int, long, float, string, TreeData.X,
//     List<TreeData.X>, Dictionary<string,TreeData.X>), "Can't assign null to an
//     instance of type {0}" and "Type {0} can't act as an array"; besides them a
//     map naming a key twice, nesting beyond the cap and text that is no JSON
//     ("Invalid JSON at offset N: ...") fail. Values of credential members
//     (passwords, tokens, the account and SDK records) are shown as "***", others
//     cut to 80 UTF-16 units;
//   - string bytes are taken as sent (not checked as UTF-8: the UTF-16 helpers
//     read a stray byte as U+FFFD); a lone surrogate escape ("\uDC00") decodes
//     as U+FFFD, so no ill-formed UTF-8 reaches a record or is written back.
// Writing, in one of two forms:
//   - store form (local files): compact, members in declaration order, numbers
//     through NumberFormat (floats in their round-trip form), text escaped as JSON
//     requires ('"', '\', controls), everything else as is;
//   - request form (bodies of game requests): the same walk and order, but text
//     keeps only 0x20..0x7E as is: '"' and '\' get a '\', \b \t \n \f \r their
//     short escapes, every other UTF-16 unit (DEL, line tabulation, all non-ASCII
//     text) \u with four upper-case hex digits; floats are widened to double and
//     written in the general format, with ".0" when the text holds neither '.'
//     nor 'E'.
//
// All functions are pure: they read the text or the record and touch nothing else.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "data/TreeMeta.h"
#include "platform/base/Result.h"

namespace farsail {

// The two forms of the writer (see above).
enum class JsonForm : std::uint8_t { Store, Request };

struct TreeJson {
    // The readers want this many readable bytes after a text to parse it where it stands;
    // without them they parse a padded copy.
    static constexpr std::size_t kReadRoom = 64;

    // While one lives, the readers on this thread parse `buffer`'s text, or any part of
    // it, where it stands when kReadRoom bytes of the buffer's allocation (its spare
    // capacity included) follow the part read. The buffer must stay unchanged meanwhile.
    // Scopes nest; the innermost holding the text decides.
    class ReadRoom {
    public:
        explicit ReadRoom(const std::string& buffer);
        ~ReadRoom();
        ReadRoom(const ReadRoom&) = delete;
        ReadRoom& operator=(const ReadRoom&) = delete;

        // The readable bytes after `text` inside an open scope's buffer; 0 outside them.
        static std::size_t After(std::string_view text);

    private:
        const char* m_begin;
        const char* m_end;  // the end of the allocation
        const ReadRoom* m_outer;
    };
    // Spare capacity of kReadRoom blanks after the text (a string that has it keeps its
    // buffer), so a ReadRoom over it parses every part in place.
    static void MakeReadRoom(std::string& text);

    // A fresh record of `cls` from a JSON object. The empty text, white space only
    // or JSON null give a fresh record of defaults.
    static Result<std::shared_ptr<void>> ReadRecord(std::string_view json, const TreeClassInfo& cls);
    template <typename T>
    static Result<std::shared_ptr<T>> Read(std::string_view json) {
        auto r = ReadRecord(json, TreeMeta::Info<T>());
        if (!r) {
            return Error{r.error()};
        }
        return std::static_pointer_cast<T>(std::move(r.value()));
    }

    // A fresh list of entries of `entry` from a JSON array, in array order.
    static Result<TreeListBase> ReadList(std::string_view json, const TreeClassInfo& entry);
    // A fresh map of entries of `entry` from a JSON object, in member order.
    static Result<TreeMapBase> ReadMap(std::string_view json, const TreeClassInfo& entry);
    // A fresh map of text from a JSON object of strings.
    static Result<TreeTextMap> ReadTextMap(std::string_view json);

    // The decoded text of `json` when it is exactly one well-formed JSON string literal
    // (quotes first and last, escapes and \uXXXX surrogate pairs valid); nullopt otherwise.
    static std::optional<std::string> ReadStringLiteral(std::string_view json);

    // Appends the JSON text of the record (null writes null).
    static void WriteRecord(const void* record, const TreeClassInfo& cls, std::string& out,
                            JsonForm form = JsonForm::Store);
    static void WriteList(const TreeListBase& list, const TreeClassInfo& entry, std::string& out,
                          JsonForm form = JsonForm::Store);
    static void WriteMap(const TreeMapBase& map, const TreeClassInfo& entry, std::string& out,
                         JsonForm form = JsonForm::Store);
    static void WriteTextMap(const TreeTextMap& map, std::string& out, JsonForm form = JsonForm::Store);
    // A JSON string literal of the text.
    static void WriteString(std::string_view text, std::string& out, JsonForm form = JsonForm::Store);
    // A float as the given form writes it.
    static void WriteFloat(float value, std::string& out, JsonForm form = JsonForm::Store);

    // The store-form text of a freshly constructed record of `cls` (made once per class).
    static const std::string& FreshText(const TreeClassInfo& cls);

    // A member of a record written in place of a fresh one's: the record (of the member's
    // class, null writes null) or, when `text` is set, that text as it stands.
    struct Replacement {
        const char* member;
        const void* record = nullptr;
        const std::string* text = nullptr;
    };
    // Appends the store-form text of a fresh record of `cls` whose named members are
    // replaced; the same bytes as building that record and writing it, without building it.
    static void WriteWith(const TreeClassInfo& cls, std::span<const Replacement> replacements,
                          std::string& out);

    template <typename T>
    static std::string Write(const T& record, JsonForm form = JsonForm::Store) {
        std::string out;
        WriteRecord(&record, TreeMeta::Info<T>(), out, form);
        return out;
    }

    // Type names used in the error texts.
    static std::string KindTypeName(TreeKind kind, const TreeClassInfo* target);
};

}  // namespace farsail
