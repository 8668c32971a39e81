# farsail_platform_library(name): src/platform/<name> as farsail::<name>.
# A stand-in without sources yet is an interface library, so callers link it all the same.
function(farsail_platform_library name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/${name}/*.cpp)
  if(sources)
    add_library(farsail_${name} STATIC ${sources})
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
