#include "ui/BaseBehaviour.h"

void BaseBehaviour::BaseInitIL(farsail::boot::TransformRef tran, std::string _param,
                               std::function<void()> _openCallback) {
    transform = std::move(tran);
    param = std::move(_param);
    OpenCallBack = std::move(_openCallback);
}

void BaseBehaviour::CloseBack(const std::string& str) {
    if (_CallBack) {
        _CallBack(str);
    }
}
