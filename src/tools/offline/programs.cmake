# Every program of the build, each on the libraries it needs; included from the top level
# once the core exists.

# farsail-client: the headless client's start-up, from the logo scene to the login window.
add_executable(farsail-client ${CMAKE_SOURCE_DIR}/src/tools/offline/ClientMain.cpp)
target_link_libraries(farsail-client PRIVATE farsail::core farsail_warnings CLI11::CLI11)
if(FARSAIL_TESTS)
  # A game server where nothing listens: the run ends at its time limit with exit 1,
  # naming the phase it stopped in.
  add_test(NAME tools/client_no_server
    COMMAND sh -c "out=$(\"$0\" --data-root \"$1\" --server https://127.0.0.1:9/ --timeout 8 2>&1); rc=$?; \
echo \"$out\"; [ $rc -eq 1 ] && echo \"$out\" | grep -q 'stopped in the resource update'"
            $<TARGET_FILE:farsail-client> ${CMAKE_BINARY_DIR}/client-no-server)
endif()

# farsail-tableexport: the whole-table byte export, for builds and developers.
add_executable(farsail-tableexport ${CMAKE_SOURCE_DIR}/src/tools/offline/TableExportMain.cpp)
target_link_libraries(farsail-tableexport PRIVATE farsail::core farsail_warnings CLI11::CLI11)

# farsail-treetool: the developer tools' run over the tree schema (validation, generation
# walk, key index).
add_executable(farsail-treetool ${CMAKE_SOURCE_DIR}/src/tools/offline/TreeToolMain.cpp)
target_link_libraries(farsail-treetool PRIVATE farsail::core farsail_warnings CLI11::CLI11)

# farsail-bundle-pack <source folder> <output folder>: builds a bundle set (BundlePacker.h).
add_executable(farsail-bundle-pack ${CMAKE_SOURCE_DIR}/src/tools/offline/BundlePack.cpp)
target_link_libraries(farsail-bundle-pack PRIVATE farsail::engine farsail_warnings CLI11::CLI11)
if(FARSAIL_TESTS)
  # The program end to end on the test fixture folder.
  add_test(NAME tools/bundle_pack
    COMMAND farsail-bundle-pack ${CMAKE_SOURCE_DIR}/tests/fixtures/bundles/source
            ${CMAKE_BINARY_DIR}/bundle-pack-check --version-id 1)
  set_tests_properties(tools/bundle_pack PROPERTIES PASS_REGULAR_EXPRESSION "^8 bundles written to ")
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
