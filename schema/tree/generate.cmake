# Data tree: schema/tree/*.txt -> the TreeData record classes, their member tables
# and the value node and protocol key tables, under generated/data/generated/.
# The generator names its files at configure time, so a schema change that adds a
# file re-runs the configuration.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(farsail_tree_schema ${CMAKE_SOURCE_DIR}/schema/tree)
set(farsail_tree_out ${CMAKE_BINARY_DIR}/generated/data/generated)
set(farsail_tree_inputs ${farsail_tree_schema}/generate_tree.py ${CMAKE_SOURCE_DIR}/schema/genutil.py ${farsail_tree_schema}/classes.txt
    ${farsail_tree_schema}/nodes.txt ${farsail_tree_schema}/protocol.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${farsail_tree_inputs})
execute_process(
  COMMAND ${Python3_EXECUTABLE} ${farsail_tree_schema}/generate_tree.py --schema ${farsail_tree_schema} --list
  OUTPUT_VARIABLE farsail_tree_names OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE farsail_tree_rc)
if(NOT farsail_tree_rc EQUAL 0)
  message(FATAL_ERROR "The data tree schema does not validate (see above)")
endif()
set(farsail_tree_outputs "")
set(farsail_tree_sources "")
foreach(name ${farsail_tree_names})
  list(APPEND farsail_tree_outputs ${farsail_tree_out}/${name})
  if(name MATCHES "\\.cpp$")
    list(APPEND farsail_tree_sources ${farsail_tree_out}/${name})
  endif()
endforeach()
add_custom_command(
  OUTPUT ${farsail_tree_out}/tree.stamp
  BYPRODUCTS ${farsail_tree_outputs}
  COMMAND Python3::Interpreter ${farsail_tree_schema}/generate_tree.py
          --schema ${farsail_tree_schema} --out ${CMAKE_BINARY_DIR}/generated
  COMMAND ${CMAKE_COMMAND} -E touch ${farsail_tree_out}/tree.stamp
  DEPENDS ${farsail_tree_inputs}
  COMMENT "Generating the data tree classes"
  VERBATIM)
add_custom_target(farsail_gen_tree DEPENDS ${farsail_tree_out}/tree.stamp)
farsail_add_generated(farsail_gen_tree ${farsail_tree_sources})
