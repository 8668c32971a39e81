// AllValueData: the value handler registry and the calls by protocol key.
//
// The registry fills on the first value handed to SetOneData (whatever that value's
// handler then does) and keeps its 976 handlers for the life of the instance. Each
// handler reads rootData at the moment of the call, so a tree set later is the one
// written. A protocol key finds no value handler, and a node key no request builder.
#include "data/AllValueData.h"

#include <utility>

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
// CallServerByKey, the branch from each protocol key to the request builder of its route,
// is generated from the route data (AllValueData_CallServerByKey.gen.cpp).
