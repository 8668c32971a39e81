#include "ui/widgets/LoopScroll.h"

#include <utility>

void LoopScroll::InitItems(int32_t _maxlen, ShowItems _showItems, ItemAction _clickItem,
                           std::string _baseUIName, std::function<void()> _loadEvent,
                           ItemAction _changeClickItem, std::function<void()> _callback) {
    maxlen = _maxlen;
    showItems = std::move(_showItems);
    clickItem = std::move(_clickItem);
    baseUIName = std::move(_baseUIName);
    loadEvent = std::move(_loadEvent);
    changeClickItem = std::move(_changeClickItem);
    callback = std::move(_callback);
}
