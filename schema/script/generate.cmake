# C# assemblies of the script runtime, compiled with mcs:
#   Farsail.Binding.dll  our declarations of the native base classes scripts derive from
#                        (src/platform/script/binding, src/boot/binding); loaded into every domain.
#   HotFixTest.dll(.mdb) the small script assembly the tests load from bytes (tests/fixtures/scripts).
# farsail::script links the Mono runtime here (its link to the engine is declared with the
# other layer links in the top-level CMakeLists.txt); the core learns the binding path from
# script/ScriptBuild.gen.h.
find_program(FARSAIL_MCS mcs REQUIRED)
farsail_platform_link(script PkgConfig::MONO)

set(farsail_script_out ${CMAKE_BINARY_DIR}/generated/script)
file(GLOB farsail_binding_cs CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/platform/script/binding/*.cs ${CMAKE_SOURCE_DIR}/src/boot/binding/*.cs)
list(SORT farsail_binding_cs)
add_custom_command(
  OUTPUT ${farsail_script_out}/Farsail.Binding.dll
  COMMAND ${CMAKE_COMMAND} -E make_directory ${farsail_script_out}
  COMMAND ${FARSAIL_MCS} -nologo -target:library -out:${farsail_script_out}/Farsail.Binding.dll ${farsail_binding_cs}
  DEPENDS ${farsail_binding_cs}
  COMMENT "mcs Farsail.Binding.dll"
  VERBATIM)

file(GLOB farsail_hotfix_test_cs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fixtures/scripts/*.cs)
list(SORT farsail_hotfix_test_cs)
add_custom_command(
  OUTPUT ${farsail_script_out}/HotFixTest.dll ${farsail_script_out}/HotFixTest.dll.mdb
  COMMAND ${FARSAIL_MCS} -nologo -debug -target:library -r:${farsail_script_out}/Farsail.Binding.dll
          -out:${farsail_script_out}/HotFixTest.dll ${farsail_hotfix_test_cs}
  DEPENDS ${farsail_hotfix_test_cs} ${farsail_script_out}/Farsail.Binding.dll
  COMMENT "mcs HotFixTest.dll"
  VERBATIM)

set(FARSAIL_BINDING_DLL ${farsail_script_out}/Farsail.Binding.dll)
set(FARSAIL_HOTFIX_TEST_DLL ${farsail_script_out}/HotFixTest.dll)
configure_file(${CMAKE_CURRENT_LIST_DIR}/ScriptBuild.gen.h.in ${farsail_script_out}/ScriptBuild.gen.h @ONLY)

add_custom_target(farsail_script_assemblies ALL
  DEPENDS ${farsail_script_out}/Farsail.Binding.dll ${farsail_script_out}/HotFixTest.dll)
farsail_add_generated(farsail_script_assemblies)
