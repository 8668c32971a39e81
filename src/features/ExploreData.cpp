#include "features/ExploreData.h"

#include "data/AllValueData.h"
#include "data/ProtoCenter.h"
#include "data/generated/TreeData.gen.h"
#include "platform/engine/Log.h"

void ExploreData::OpenLog(std::function<void()> callback) {
    if (!IsFirstOpen) {
        if (callback) {
            callback();
        }
        return;
    }
    TreeData::Root* root = AllValueData::Instance().rootData.get();
    if (root == nullptr) {
        farsail::engine::Log::Error("ExploreData.OpenLog: no data tree, the log is not fetched");
        return;
    }
    IsFirstOpen = false;
    root->Our()->Temp()->IdType(CurExploreType());
    root->Our()->Temp()->Num(1);
    ProtoCenter::Explore_Search(std::move(callback));
}
