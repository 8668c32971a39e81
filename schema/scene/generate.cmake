# World scene: schema/scene/*.txt -> the static fields of SceneMainData, the scene
# layout records and the point types of the sea and island scenes, under
# generated/scene/. The generator checks the schema first (see generate.py) and writes
# nothing when it does not validate.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(farsail_scene_schema ${CMAKE_CURRENT_LIST_DIR})
set(farsail_scene_out ${CMAKE_BINARY_DIR}/generated/scene)
set(farsail_scene_outputs
  ${farsail_scene_out}/SceneMainData_fields.gen.h
  ${farsail_scene_out}/SceneMainData_fields.gen.cpp
  ${farsail_scene_out}/SceneLayout.gen.h
  ${farsail_scene_out}/SceneLayout.gen.cpp
  ${farsail_scene_out}/ScenePoint_types.gen.h
  ${farsail_scene_out}/ScenePoint_types.gen.cpp)
add_custom_command(
  OUTPUT ${farsail_scene_out}/scene.stamp
  BYPRODUCTS ${farsail_scene_outputs}
  COMMAND Python3::Interpreter ${farsail_scene_schema}/generate.py
          --schema ${farsail_scene_schema} --out ${CMAKE_BINARY_DIR}/generated
  COMMAND ${CMAKE_COMMAND} -E touch ${farsail_scene_out}/scene.stamp
  DEPENDS ${farsail_scene_schema}/generate.py ${CMAKE_SOURCE_DIR}/schema/genutil.py
          ${farsail_scene_schema}/fields.txt ${farsail_scene_schema}/records.txt
          ${farsail_scene_schema}/points.txt
  COMMENT "Generating the world-scene fields, layout records and point types"
  VERBATIM)
add_custom_target(farsail_gen_scene DEPENDS ${farsail_scene_out}/scene.stamp)
farsail_add_generated(farsail_gen_scene
  ${farsail_scene_out}/SceneMainData_fields.gen.cpp
  ${farsail_scene_out}/SceneLayout.gen.cpp
  ${farsail_scene_out}/ScenePoint_types.gen.cpp)
