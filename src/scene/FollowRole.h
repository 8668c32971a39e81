#pragma once
// FollowRole: the followers that walk behind the player in the world scene, a component
// on the carrier "Single". Nothing of it is built yet beyond its singleton base; the
// re-login reset destroys it.
#include "boot/SingleMono2.h"

class FollowRole : public SingleMono2<FollowRole> {};
