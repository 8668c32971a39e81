// AllValueData: the value handler registry and the calls by protocol key.
//
// The registry fills on the first value handed to SetOneData (whatever that value's
// handler then does) and keeps its 976 handlers for the life of the instance. Each
// handler reads rootData at the moment of the call, so a tree set later is the one
// written. A protocol key finds no value handler, and a node key no request builder.
#include "data/AllValueData.h"

#include <utility>

#include "data/ProtoCenter.h"
#include "data/ProtocolKeys.h"
#include "data/ValueHandlers.h"
#include "data/generated/TreeData_Root.gen.h"

void AllValueData::SetInit() {
    farsail::FillValueHandlers(SetDataDic);
}

farsail::Result<void> AllValueData::SetOneData(std::int32_t hashcode, std::string_view jsonstr) {
    if (SetDataDic.empty()) {
        SetInit();
    }
    auto it = SetDataDic.find(hashcode);
    if (it == SetDataDic.end()) {
        return farsail::Ok();
    }
    return it->second(rootData.get(), jsonstr);
}

void AllValueData::CallServerByKey(std::int32_t key, std::function<void()> callback,
                                   std::vector<std::int32_t> keys) {
    if (const farsail::ProtocolKeyRow* row = farsail::FindProtocolKey(key)) {
        ProtoCenter::CallByKey(*row, std::move(callback), std::move(keys));
    }
}
