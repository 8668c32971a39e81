#pragma once
// The quick read of TreeJson: one walk of simdjson's On-Demand parser straight into
// the records, for text that is well-formed JSON in valid UTF-8 and maps without an
// error. It takes a value only where the exact reader (RapidJSON's SAX reader in
// TreeJson.cpp) takes the same value, and gives up on anything else: any error, any
// value the exact reader would word an error for, a lone surrogate escape, bytes that
// are not UTF-8, a number beyond simdjson's ranges, nesting beyond the cap, text after
// the root. When it gives up (false) the value it filled is partly written and must be
// dropped; the caller then reads the text the exact way, which also words the error.
//
// Rules it keeps (see TreeJson.h): members found by exact name, unknown members read
// and skipped whatever their shape, a member named twice keeps the later value (a
// child node named twice starts again from a fresh node), JSON null gives the
// member's default, top-level collections keep null elements as null entries.
// Child nodes the record's constructor made are filled where they stand; one whose text is
// exactly its class's fresh store-form text (TreeJson::FreshText, as the local store holds
// every node it does not keep) is left as the constructor made it, unread.
#include <cstddef>
#include <string_view>

#include "data/TreeMeta.h"
#include "platform/base/Result.h"

namespace farsail::treejson {

// The member of `cls` named exactly `name` (which may hold any byte): first the one at
// `hint` (members usually arrive in declaration order), then any; `hint` moves past the
// member found. Null when there is none.
const TreeMemberInfo* FindMember(const TreeClassInfo& cls, std::string_view name, std::size_t& hint);

// Whether a JSON number's text (or its token, up to the next structural character) has
// no fraction and no exponent.
bool IsIntegerText(std::string_view text);

// JSON null's value for the member: the empty text, a fresh node, an emptied collection;
// false for a number member (null is no number).
bool MemberToDefault(const TreeMemberInfo& m, char* field);

// Each fills a fresh value (a record of `cls` just created, an empty collection). `room`:
// readable bytes that follow the text (TreeJson::RoomAfter); with TreeJson::kReadRoom of
// them the text is parsed where it stands, else in a padded copy.
[[nodiscard]] bool QuickRecord(std::string_view json, const TreeClassInfo& cls, void* record,
                               std::size_t room = 0);
[[nodiscard]] bool QuickList(std::string_view json, const TreeClassInfo& entry, TreeListBase& list,
                             std::size_t room = 0);
[[nodiscard]] bool QuickMap(std::string_view json, const TreeClassInfo& entry, TreeMapBase& map,
                            std::size_t room = 0);
[[nodiscard]] bool QuickTextMap(std::string_view json, TreeTextMap& map, std::size_t room = 0);

// The exact reader alone (TreeJson.cpp): a fresh record of `cls` from non-blank text.
Result<std::shared_ptr<void>> ExactRecord(std::string_view json, const TreeClassInfo& cls);

}  // namespace farsail::treejson
