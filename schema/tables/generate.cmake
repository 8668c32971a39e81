# Configuration tables: row classes, TableName, TableCache and tableMenu from the
# table schema, written by generate.py into generated/tables/rows/.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(farsail_tables_schema ${CMAKE_SOURCE_DIR}/schema/tables)
set(farsail_tables_out ${CMAKE_BINARY_DIR}/generated/tables/rows)
execute_process(
  COMMAND ${Python3_EXECUTABLE} ${farsail_tables_schema}/generate.py --list --out ${farsail_tables_out}
  OUTPUT_VARIABLE farsail_tables_names OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

set(farsail_tables_outputs "")
set(farsail_tables_sources "")
foreach(name ${farsail_tables_names})
  list(APPEND farsail_tables_outputs ${farsail_tables_out}/${name})
  if(name MATCHES "\\.cpp$")
    list(APPEND farsail_tables_sources ${farsail_tables_out}/${name})
  endif()
endforeach()

add_custom_command(
  OUTPUT ${farsail_tables_outputs}
  COMMAND ${Python3_EXECUTABLE} ${farsail_tables_schema}/generate.py
          --schema ${farsail_tables_schema} --out ${farsail_tables_out}
  COMMAND ${CMAKE_COMMAND} -E touch ${farsail_tables_outputs}
  DEPENDS ${farsail_tables_schema}/generate.py ${CMAKE_SOURCE_DIR}/schema/genutil.py ${farsail_tables_schema}/rows.txt
          ${farsail_tables_schema}/tables.txt ${farsail_tables_schema}/enums.txt
          ${farsail_tables_schema}/rules.txt
  COMMENT "Generating configuration-table code"
  VERBATIM)
add_custom_target(farsail_gen_tables DEPENDS ${farsail_tables_outputs})
farsail_add_generated(farsail_gen_tables ${farsail_tables_sources})
