// The value handlers read records through the data tree's JSON mapper.
#include "data/ValueRecordReader.h"

#include "data/TreeJson.h"

namespace farsail {

Result<std::shared_ptr<void>> ReadRecord(std::string_view json, const TreeClassInfo& cls) {
    return TreeJson::ReadRecord(json, cls);
}

Result<TreeListBase> ReadRecordList(std::string_view json, const TreeClassInfo& cls) {
    return TreeJson::ReadList(json, cls);
}

Result<TreeMapBase> ReadRecordMap(std::string_view json, const TreeClassInfo& cls) {
    return TreeJson::ReadMap(json, cls);
}

Result<TreeTextMap> ReadTextMap(std::string_view json) {
    return TreeJson::ReadTextMap(json);
}

}  // namespace farsail
