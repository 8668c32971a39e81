# Publisher SDK records, contracts, proxies and registry rows:
# schema/sdk/records.txt + contracts.txt -> generated/sdk/*.gen.{h,cpp}.
# The generator checks the schema first and writes nothing when it does not validate.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(farsail_sdk_schema ${CMAKE_CURRENT_LIST_DIR})
set(farsail_sdk_out ${CMAKE_BINARY_DIR}/generated/sdk)
add_custom_command(
  OUTPUT ${farsail_sdk_out}/sdk.stamp
  BYPRODUCTS ${farsail_sdk_out}/Records.gen.h ${farsail_sdk_out}/Contracts.gen.h
             ${farsail_sdk_out}/Proxies.gen.h ${farsail_sdk_out}/Proxies.gen.cpp
             ${farsail_sdk_out}/Registry.gen.cpp
  COMMAND Python3::Interpreter ${farsail_sdk_schema}/generate.py
          --schema ${farsail_sdk_schema} --out ${CMAKE_BINARY_DIR}/generated
  COMMAND ${CMAKE_COMMAND} -E touch ${farsail_sdk_out}/sdk.stamp
  DEPENDS ${farsail_sdk_schema}/generate.py ${CMAKE_SOURCE_DIR}/schema/genutil.py
          ${farsail_sdk_schema}/records.txt ${farsail_sdk_schema}/contracts.txt
  COMMENT "Generating the publisher SDK records, contracts and proxies"
  VERBATIM)
add_custom_target(farsail_gen_sdk DEPENDS ${farsail_sdk_out}/sdk.stamp)
farsail_add_generated(farsail_gen_sdk ${farsail_sdk_out}/Proxies.gen.cpp ${farsail_sdk_out}/Registry.gen.cpp)
