# Outside links of the platform stand-ins and the bundle packer program; included from
# the top level right after the stand-in libraries are made.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
target_link_libraries(farsail_engine PRIVATE PNG::PNG JPEG::JPEG)

# The skeleton runtime sits on the engine.
farsail_platform_link(skeleton farsail::engine)

# farsail-bundle-pack <source folder> <output folder>: builds a bundle set (BundlePacker.h).
add_executable(farsail-bundle-pack ${CMAKE_SOURCE_DIR}/src/tools/offline/BundlePack.cpp)
target_link_libraries(farsail-bundle-pack PRIVATE farsail::engine farsail_warnings CLI11::CLI11)
if(FARSAIL_TESTS)
  # The program end to end on the test fixture folder.
  add_test(NAME tools/bundle_pack
    COMMAND farsail-bundle-pack ${CMAKE_SOURCE_DIR}/tests/data/bundles/source
            ${CMAKE_BINARY_DIR}/bundle-pack-check --version-id 1)
  set_tests_properties(tools/bundle_pack PROPERTIES PASS_REGULAR_EXPRESSION "^8 bundles written to ")
endif()
