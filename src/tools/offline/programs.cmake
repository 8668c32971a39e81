# Every program of the build, each on the libraries it needs; included from the top level
# once the core exists.

# farsail-bundle-pack <source folder> <output folder>: builds a bundle set (BundlePacker.h).
add_executable(farsail-bundle-pack ${CMAKE_SOURCE_DIR}/src/tools/offline/BundlePack.cpp)
target_link_libraries(farsail-bundle-pack PRIVATE farsail::engine farsail_warnings CLI11::CLI11)

# farsail_devserver: the loopback HTTPS server and the development game server over it
# (outside the game core); farsail-client and the tests link it.
find_package(OpenSSL REQUIRED COMPONENTS SSL)
add_library(farsail_devserver STATIC ${CMAKE_SOURCE_DIR}/src/tools/offline/LoopbackHttpsServer.cpp
  ${CMAKE_SOURCE_DIR}/src/tools/offline/DevServer.cpp)
target_link_libraries(farsail_devserver PUBLIC farsail::core OpenSSL::SSL PRIVATE farsail_warnings)

# The sample resource sets of the development server, built from resources/sample and the
# script source resources/scripts/HotFix.cs:
#   client-sets/streaming/asset  the packaged set (version 1), the client's streaming folder
#   client-sets/server           the server set (version 2: the script assembly rebuilt as the
#                                server's and the tables of resources/sample-server laid over)
# The script assembly "HotFix" is compiled with mcs into each set as Res/hotscript/HotFixDll
# with its symbols as Res/hotscript/HotfixPdb.
set(farsail_sets ${CMAKE_BINARY_DIR}/client-sets)
file(GLOB_RECURSE farsail_sample_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/sample/*
  ${CMAKE_SOURCE_DIR}/resources/sample-server/*)
list(APPEND farsail_sample_files ${CMAKE_SOURCE_DIR}/resources/scripts/HotFix.cs)
add_custom_command(
  OUTPUT ${farsail_sets}/streaming/asset/version.txt ${farsail_sets}/server/version.txt
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${farsail_sets}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${farsail_sets}/src1/Res/hotscript ${farsail_sets}/src2/Res/hotscript
  COMMAND ${FARSAIL_MCS} -nologo -debug -target:library -r:${FARSAIL_BINDING_DLL}
          -out:${farsail_sets}/HotFix1.dll ${CMAKE_SOURCE_DIR}/resources/scripts/HotFix.cs
  COMMAND ${FARSAIL_MCS} -nologo -debug -define:SERVER_SET -target:library -r:${FARSAIL_BINDING_DLL}
          -out:${farsail_sets}/HotFix2.dll ${CMAKE_SOURCE_DIR}/resources/scripts/HotFix.cs
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/resources/sample ${farsail_sets}/src1
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/resources/sample ${farsail_sets}/src2
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/resources/sample-server/Res ${farsail_sets}/src2/Res
  COMMAND ${CMAKE_COMMAND} -E copy ${farsail_sets}/HotFix1.dll ${farsail_sets}/src1/Res/hotscript/HotFixDll.bytes
  COMMAND ${CMAKE_COMMAND} -E copy ${farsail_sets}/HotFix1.dll.mdb ${farsail_sets}/src1/Res/hotscript/HotfixPdb.bytes
  COMMAND ${CMAKE_COMMAND} -E copy ${farsail_sets}/HotFix2.dll ${farsail_sets}/src2/Res/hotscript/HotFixDll.bytes
  COMMAND ${CMAKE_COMMAND} -E copy ${farsail_sets}/HotFix2.dll.mdb ${farsail_sets}/src2/Res/hotscript/HotfixPdb.bytes
  COMMAND farsail-bundle-pack ${farsail_sets}/src1 ${farsail_sets}/streaming/asset --version-id 1
  COMMAND farsail-bundle-pack ${farsail_sets}/src2 ${farsail_sets}/server --version-id 2
  DEPENDS ${farsail_sample_files} ${FARSAIL_BINDING_DLL} farsail-bundle-pack
  COMMENT "Packing the sample resource sets"
  VERBATIM)
add_custom_target(farsail_client_sets DEPENDS ${farsail_sets}/streaming/asset/version.txt ${farsail_sets}/server/version.txt)

# farsail-client: the headless client's start-up, from the logo scene to the login window.
add_executable(farsail-client ${CMAKE_SOURCE_DIR}/src/tools/offline/ClientMain.cpp)
target_link_libraries(farsail-client PRIVATE farsail::core farsail_devserver farsail_warnings CLI11::CLI11)
add_dependencies(farsail-client farsail_client_sets)
target_compile_definitions(farsail-client PRIVATE FARSAIL_CLIENT_STREAMING="${farsail_sets}/streaming"
  FARSAIL_CLIENT_SERVER_SET="${farsail_sets}/server")
if(FARSAIL_TESTS)
  # A game server where nothing listens: the run ends at its time limit with exit 1,
  # naming the phase it stopped in.
  add_test(NAME tools/client_no_server
    COMMAND sh -c "out=$(\"$0\" --data-root \"$1\" --server https://127.0.0.1:9/ --timeout 8 2>&1); rc=$?; \
echo \"$out\"; [ $rc -eq 1 ] && echo \"$out\" | grep -q 'stopped in the resource update'"
            $<TARGET_FILE:farsail-client> ${CMAKE_BINARY_DIR}/client-no-server)
  # The in-process development server on a fresh data root, run twice.
  add_test(NAME tools/client_end_to_end
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/tools/client_end_to_end.sh $<TARGET_FILE:farsail-client>
            ${CMAKE_BINARY_DIR}/client-end-to-end)
endif()

# farsail-tableexport: the whole-table byte export, for builds and developers.
add_executable(farsail-tableexport ${CMAKE_SOURCE_DIR}/src/tools/offline/TableExportMain.cpp)
target_link_libraries(farsail-tableexport PRIVATE farsail::core farsail_warnings CLI11::CLI11)

# farsail-treetool: the developer tools' run over the tree schema (validation, generation
# walk, key index, the client's tree classes and key parts, request builders, server
# definitions).
add_executable(farsail-treetool ${CMAKE_SOURCE_DIR}/src/tools/offline/TreeToolMain.cpp)
target_link_libraries(farsail-treetool PRIVATE farsail::core farsail_warnings CLI11::CLI11)
if(FARSAIL_TESTS)
  # The tool's request builders and protocol-key branch, walkers, value handlers and key
  # accessors' bodies are the files the build compiles.
  add_test(NAME tools/treetool_builders
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/tools/treetool_generated.sh $<TARGET_FILE:farsail-treetool>
            ${CMAKE_BINARY_DIR}/treetool-builders ${CMAKE_SOURCE_DIR}/schema/tree
            ${CMAKE_BINARY_DIR}/generated/data/generated)
  # A run that succeeds writes its summary on stdout and nothing on stderr.
  add_test(NAME tools/treetool_quiet
    COMMAND sh -c "err=$(\"$0\" --schema \"$1\" 2>&1 > /dev/null); rc=$?; echo \"$err\"; [ $rc -eq 0 ] && [ -z \"$err\" ]"
            $<TARGET_FILE:farsail-treetool> ${CMAKE_SOURCE_DIR}/schema/tree)
endif()

if(FARSAIL_TESTS)
  # The program end to end on the test fixture folder.
  add_test(NAME tools/bundle_pack
    COMMAND farsail-bundle-pack ${CMAKE_SOURCE_DIR}/tests/fixtures/bundles/source
            ${CMAKE_BINARY_DIR}/bundle-pack-check --version-id 1)
  set_tests_properties(tools/bundle_pack PROPERTIES PASS_REGULAR_EXPRESSION "^8 bundles written to ")
  # A write that fails (a file-size limit here: the system's "File too large") ends the run
  # with status 1 naming the file and the reason, and leaves no version file.
  add_test(NAME tools/bundle_pack_write_fails
    COMMAND sh -c "rm -rf \"$2\"; trap '' XFSZ; ulimit -f 4; out=$(\"$0\" \"$1\" \"$2\" 2>&1); rc=$?; \
echo \"$out\"; [ $rc -eq 1 ] && [ ! -e \"$2/version.txt\" ] && \
echo \"$out\" | grep -q '^farsail-bundle-pack: cannot write bundle file .*: .*File too large$'"
            $<TARGET_FILE:farsail-bundle-pack> ${CMAKE_SOURCE_DIR}/tests/fixtures/bundles/source
            ${CMAKE_BINARY_DIR}/bundle-pack-write-fails)
endif()

# farsail-skilltool: authoring of skill graphs and curve sets (checked saves, editor
# comparisons, outlines of stored assets).
add_executable(farsail-skilltool ${CMAKE_SOURCE_DIR}/src/tools/offline/SkillToolMain.cpp
  ${CMAKE_SOURCE_DIR}/src/tools/offline/SkillAuthoring.cpp)
target_link_libraries(farsail-skilltool PRIVATE farsail::core farsail_warnings CLI11::CLI11)
if(FARSAIL_TESTS)
  # Saves a sample graph and curve set, reads them back and checks them.
  add_test(NAME tools/skilltool_check COMMAND farsail-skilltool check --data ${CMAKE_BINARY_DIR}/skilltool-check)
endif()

# farsail_pointedit: the point-file editor's operations (src/tools/pointedit), a tool outside
# the game core; farsail-pointedit and its tests link it.
file(GLOB farsail_pointedit_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/tools/pointedit/*.cpp)
add_library(farsail_pointedit STATIC ${farsail_pointedit_sources})
target_link_libraries(farsail_pointedit PUBLIC farsail::core PRIVATE farsail_warnings)
# farsail-pointedit: shows a scene's point files as markers, applies moves and lays out
# markers by counts per floor, prints the entries and, when asked, writes both files back.
add_executable(farsail-pointedit ${CMAKE_SOURCE_DIR}/src/tools/offline/PointEditMain.cpp)
target_link_libraries(farsail-pointedit PRIVATE farsail_pointedit farsail_warnings CLI11::CLI11)

if(FARSAIL_TESTS)
  # Every program's command line: a usage error exits 2 with the parser's message naming its
  # cause, --help 0. Beyond an unknown option alone, the cases of a program are pairs of
  # arguments and a part of the message.
  set(usage_farsail-tableexport "--data out --tablse in" "The following arguments were not expected: --tablse in")
  set(usage_farsail-skilltool
    "chek --data out" "The following arguments were not expected: chek --data out"
    "check --bogus" "The following argument was not expected: --bogus")
  set(usage_farsail-bundle-pack
    "source output --version-time abc" "--version-time: abc is not a decimal integer"
    "source output --version-time 1.5" "--version-time: 1.5 is not a decimal integer"
    "source output --version-id 0x10" "--version-id: 0x10 is not a decimal integer"
    "source output --version-id 99999999999999999999" "--version-id: 99999999999999999999 is out of range"
    "source --bogus" "The following argument was not expected: --bogus")
  foreach(program farsail-client farsail-treetool farsail-tableexport farsail-skilltool farsail-pointedit
                  farsail-bundle-pack)
    add_test(NAME tools/usage_${program}
      COMMAND sh ${CMAKE_SOURCE_DIR}/tests/tools/program_usage.sh $<TARGET_FILE:${program}>
              ${CMAKE_BINARY_DIR}/program-usage/${program} ${usage_${program}})
  endforeach()
endif()
