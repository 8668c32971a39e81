#pragma once
// Every complete type the world-scene blackboard's fields are made of (for the
// definitions of the fields and for code that reads into the records).
#include "data/CacheData.h"
#include "data/generated/TreeData.gen.h"
#include "platform/engine/Material.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Text.h"
#include "platform/skeleton/Skeleton.h"
#include "scene/ItemPosData.h"
#include "scene/SceneData.h"
#include "scene/SceneRecords.h"
#include "tables/rows/Rows.gen.h"
#include "tools/NodeTree.h"
#include "triggers/SceneReadyTrigger.h"
#include "triggers/SkillTriggerNode.h"
#include "triggers/StoryAndAICore.h"
#include "triggers/TalkTabData.h"
