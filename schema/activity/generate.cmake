# Activity configuration records: schema/activity/configs.txt -> the Activity classes and
# their readers under generated/features/activity/.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(farsail_activity_schema ${CMAKE_SOURCE_DIR}/schema/activity)
set(farsail_activity_out ${CMAKE_BINARY_DIR}/generated/features/activity)
set(farsail_activity_inputs ${farsail_activity_schema}/generate_activity.py ${CMAKE_SOURCE_DIR}/schema/genutil.py
    ${farsail_activity_schema}/configs.txt ${farsail_activity_schema}/kinds.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${farsail_activity_inputs})
execute_process(
  COMMAND ${Python3_EXECUTABLE} ${farsail_activity_schema}/generate_activity.py --schema ${farsail_activity_schema} --list
  OUTPUT_VARIABLE farsail_activity_names OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE farsail_activity_rc)
if(NOT farsail_activity_rc EQUAL 0)
  message(FATAL_ERROR "The activity configuration schema does not validate (see above)")
endif()
set(farsail_activity_outputs "")
set(farsail_activity_sources "")
foreach(name ${farsail_activity_names})
  list(APPEND farsail_activity_outputs ${farsail_activity_out}/${name})
  if(name MATCHES "\\.cpp$")
    list(APPEND farsail_activity_sources ${farsail_activity_out}/${name})
  endif()
endforeach()
add_custom_command(
  OUTPUT ${farsail_activity_out}/activity.stamp
  BYPRODUCTS ${farsail_activity_outputs}
  COMMAND Python3::Interpreter ${farsail_activity_schema}/generate_activity.py
          --schema ${farsail_activity_schema} --out ${CMAKE_BINARY_DIR}/generated
  COMMAND ${CMAKE_COMMAND} -E touch ${farsail_activity_out}/activity.stamp
  DEPENDS ${farsail_activity_inputs}
  COMMENT "Generating the activity configuration records"
  VERBATIM)
add_custom_target(farsail_gen_activity DEPENDS ${farsail_activity_out}/activity.stamp)
farsail_add_generated(farsail_gen_activity ${farsail_activity_sources})
