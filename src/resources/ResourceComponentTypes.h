#pragma once
// Template factories of the audio and skeleton behaviours, so scene and figure
// templates can carry them: FirstBgmPlay, SetStopBgm and SkelBoneAddMesh, each reading
// only "enabled". Registered once per process (further calls do nothing); whoever
// loads templates with them calls it first.
namespace farsail::resources {

void RegisterResourceComponentTypes();

}  // namespace farsail::resources
