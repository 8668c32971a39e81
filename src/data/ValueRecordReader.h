#pragma once
// The one place where the value handlers turn JSON text into tree records: an object
// replace reads a fresh record, a list merge a fresh list of records, a map merge a
// fresh map of entries, and the text map a fresh map of text. Each call builds new
// objects and touches nothing else.
#include <memory>
#include <string_view>

#include "data/TreeMeta.h"
#include "platform/base/Result.h"

namespace farsail {

// A fresh record of `cls` from a JSON object.
Result<std::shared_ptr<void>> ReadRecord(std::string_view json, const TreeClassInfo& cls);
// A fresh list of records of `cls` from a JSON array, in array order; a null element
// stays a null entry, for the merge to reject where it meets it.
Result<TreeListBase> ReadRecordList(std::string_view json, const TreeClassInfo& cls);
// A fresh map of entries of `cls` from a JSON object, in member order (a member name
// twice fails); a null member value stays a null entry.
Result<TreeMapBase> ReadRecordMap(std::string_view json, const TreeClassInfo& cls);
// A fresh map of text from a JSON object of strings (a member name twice fails).
Result<TreeTextMap> ReadTextMap(std::string_view json);

}  // namespace farsail
