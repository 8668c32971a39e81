# Push payload records: schema/net/records.txt -> generated/net/PushRecords.gen.{h,cpp}.
# The generator checks the schema first and writes nothing when it does not validate.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(farsail_net_schema ${CMAKE_CURRENT_LIST_DIR})
set(farsail_net_out ${CMAKE_BINARY_DIR}/generated/net)
add_custom_command(
  OUTPUT ${farsail_net_out}/net.stamp
  BYPRODUCTS ${farsail_net_out}/PushRecords.gen.h ${farsail_net_out}/PushRecords.gen.cpp
  COMMAND Python3::Interpreter ${farsail_net_schema}/generate.py
          --schema ${farsail_net_schema} --out ${CMAKE_BINARY_DIR}/generated
  COMMAND ${CMAKE_COMMAND} -E touch ${farsail_net_out}/net.stamp
  DEPENDS ${farsail_net_schema}/generate.py ${CMAKE_SOURCE_DIR}/schema/genutil.py
          ${farsail_net_schema}/records.txt
  COMMENT "Generating the push payload records"
  VERBATIM)
add_custom_target(farsail_gen_net DEPENDS ${farsail_net_out}/net.stamp)
farsail_add_generated(farsail_gen_net ${farsail_net_out}/PushRecords.gen.cpp)
