#pragma once
// GuideMgr: the soft guide. So far only the text parameter the guide reads when it
// follows a goto target (the task data sets it). Main thread only.
#include <string>

#include "boot/Single2.h"

class GuideMgr : public Single2<GuideMgr> {
public:
    // The parameter of the goto target being followed.
    std::string param;

    void Init() {}
};
