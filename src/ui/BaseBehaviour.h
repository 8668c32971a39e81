#pragma once
// Base of every window logic object. Not an engine behaviour: it holds the binding fields the
// script host and the window manager fill in, and empty virtual operations the logic overrides
// (script classes reach them through the host's adaptor). Only the members the script host uses
// are here so far; the window manager adds its short-cuts.
#include <functional>
#include <string>

#include "boot/WindowTransform.h"

class BaseBehaviour {
public:
    virtual ~BaseBehaviour() = default;

    bool enabled = true;
    farsail::boot::TransformRef transform;  // the root transform of the window
    std::string param;                      // the open parameter
    std::function<void(std::function<void()>)> ConcentAgainEvent;
    std::function<void()> InitFinish;
    std::function<void(const std::string&)> _CallBack;  // the close callback
    std::function<void()> _Refresh;
    std::function<void()> OpenCallBack;

    virtual void BaseInit() {}
    virtual void Update() {}
    virtual void BaseOpenUIName(const std::string& TipName) {}
    virtual void Destory() {}

    // Stores the binding values.
    void BaseInitIL(farsail::boot::TransformRef tran, std::string _param,
                    std::function<void()> _openCallback);
    // Runs the close callback with `str` when it is set.
    void CloseBack(const std::string& str);
};
