# Story trigger kinds: schema/triggers/*.txt -> the kind table and the parameter classes of
# the story kinds, under generated/triggers/. The generator checks the schema first (see
# generate.py) and writes nothing when it does not validate.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(farsail_triggers_schema ${CMAKE_CURRENT_LIST_DIR})
set(farsail_triggers_out ${CMAKE_BINARY_DIR}/generated/triggers)
set(farsail_triggers_outputs
  ${farsail_triggers_out}/StoryKinds.gen.h
  ${farsail_triggers_out}/StoryKinds.gen.cpp)
add_custom_command(
  OUTPUT ${farsail_triggers_out}/triggers.stamp
  BYPRODUCTS ${farsail_triggers_outputs}
  COMMAND Python3::Interpreter ${farsail_triggers_schema}/generate.py
          --schema ${farsail_triggers_schema} --out ${CMAKE_BINARY_DIR}/generated
  COMMAND ${CMAKE_COMMAND} -E touch ${farsail_triggers_out}/triggers.stamp
  DEPENDS ${farsail_triggers_schema}/generate.py ${CMAKE_SOURCE_DIR}/schema/genutil.py
          ${farsail_triggers_schema}/kinds.txt ${farsail_triggers_schema}/params.txt
  COMMENT "Generating the story trigger kinds"
  VERBATIM)
add_custom_target(farsail_gen_triggers DEPENDS ${farsail_triggers_out}/triggers.stamp)
farsail_add_generated(farsail_gen_triggers
  ${farsail_triggers_out}/StoryKinds.gen.cpp)
