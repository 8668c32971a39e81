// The local store's two operations on the holder.
#include "data/AllValueData.h"
#include "data/LocalStore.h"
#include "tools/TreeAssetData.h"

namespace UIFrame {

// The holder has just the empty root from its constructor; the schema tree is not loaded here, so
// BuildFromSchema must come before a generation run.
farsail::Result<std::shared_ptr<TreeAssetData>> TreeAssetData::ReadDataNodeManager(const std::string&) {
    auto holder = std::make_shared<TreeAssetData>();
    holder->AllData = &AllValueData::Instance();
    farsail::Result<std::string> text = farsail::LocalStore::Load();
    if (!text) {
        return farsail::Error{text.error()};
    }
    holder->_rootStr = std::move(*text);
    return holder;
}

farsail::Result<void> TreeAssetData::OnlySaveData() {
    // Without a live tree nothing is written, _rootStr keeps its old text and the call still
    // counts as success.
    if (!AllValueData::Instance().rootData) {
        return farsail::Ok();
    }
    farsail::Result<std::string> text = farsail::LocalStore::Save();
    if (!text) {
        return farsail::Error{text.error()};
    }
    _rootStr = std::move(*text);
    return farsail::Ok();
}

farsail::Result<void> TreeAssetData::SaveToFile() {
    // That success also lets the generation run go ahead when there was no live tree to store.
    if (farsail::Result<void> saved = OnlySaveData(); !saved) {
        return saved;
    }
    return CreateKeyValue();
}

}  // namespace UIFrame
