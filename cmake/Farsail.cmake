# farsail_platform_library(name): src/platform/<name> as farsail::<name>.
# A stand-in without sources yet is an interface library, so callers link it all the same.
function(farsail_platform_library name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/${name}/*.cpp)
  if(sources)
    add_library(farsail_${name} STATIC ${sources})
    # One precompiled header, the base layer's, serves every library below the programs.
    if(name STREQUAL "base")
      target_precompile_headers(farsail_base PRIVATE ${FARSAIL_PCH_HEADERS})
    else()
      target_precompile_headers(farsail_${name} REUSE_FROM farsail_base)
    endif()
    target_include_directories(farsail_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(farsail_${name} PUBLIC farsail_thirdparty PRIVATE farsail_warnings)
  else()
    add_library(farsail_${name} INTERFACE)
    target_include_directories(farsail_${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(farsail_${name} INTERFACE farsail_thirdparty)
  endif()
  # Every stand-in sits on the base layer.
  if(NOT name STREQUAL "base")
    farsail_platform_link(${name} farsail::base)
  endif()
  add_library(farsail::${name} ALIAS farsail_${name})
endfunction()

# farsail_platform_link(name dep...): a stand-in that sits on another stand-in.
function(farsail_platform_link name)
  get_target_property(kind farsail_${name} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(farsail_${name} INTERFACE ${ARGN})
  else()
    target_link_libraries(farsail_${name} PUBLIC ${ARGN})
  endif()
endfunction()

# farsail_add_generated(target sources...): register generated sources and the target that writes them.
function(farsail_add_generated target)
  set_property(GLOBAL APPEND PROPERTY FARSAIL_GENERATED_SOURCES ${ARGN})
  set_property(GLOBAL APPEND PROPERTY FARSAIL_GENERATOR_TARGETS ${target})
endfunction()

# farsail_schema_family(family SCRIPT script SUBDIR dir INPUTS file... COMMENT text)
# One schema family: schema/<family>/<script> reads the INPUTS beside it and writes its
# files under generated/<SUBDIR>. The script names its files at configure time
# (--schema S --list, ';'-separated) and writes them when run with --schema S --out
# <generated root>; a schema change re-runs the configuration, so a new file is seen.
# The target farsail_gen_<family> stands for the run.
function(farsail_schema_family family)
  cmake_parse_arguments(arg "" "SCRIPT;SUBDIR;COMMENT" "INPUTS" ${ARGN})
  set(schema ${CMAKE_SOURCE_DIR}/schema/${family})
  set(out ${CMAKE_BINARY_DIR}/generated/${arg_SUBDIR})
  set(inputs ${schema}/${arg_SCRIPT} ${CMAKE_SOURCE_DIR}/schema/genutil.py)
  foreach(input ${arg_INPUTS})
    list(APPEND inputs ${schema}/${input})
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${inputs})
  execute_process(
    COMMAND ${Python3_EXECUTABLE} ${schema}/${arg_SCRIPT} --schema ${schema} --list
    OUTPUT_VARIABLE names OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "schema/${family} does not validate (see above)")
  endif()
  set(outputs "")
  set(sources "")
  foreach(name ${names})
    list(APPEND outputs ${out}/${name})
    if(name MATCHES "\\.cpp$")
      list(APPEND sources ${out}/${name})
    endif()
  endforeach()
  add_custom_command(
    OUTPUT ${out}/${family}.stamp
    BYPRODUCTS ${outputs}
    COMMAND Python3::Interpreter ${schema}/${arg_SCRIPT} --schema ${schema} --out ${CMAKE_BINARY_DIR}/generated
    COMMAND ${CMAKE_COMMAND} -E touch ${out}/${family}.stamp
    DEPENDS ${inputs}
    COMMENT "${arg_COMMENT}"
    VERBATIM)
  add_custom_target(farsail_gen_${family} DEPENDS ${out}/${family}.stamp)
  farsail_add_generated(farsail_gen_${family} ${sources})
endfunction()
