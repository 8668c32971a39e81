# Configuration tables: rows.txt, tables.txt, enums.txt and rules.txt -> the row classes,
# TableName, TableCache and tableMenu under generated/tables/rows/.
farsail_schema_family(tables
  SCRIPT generate.py
  SUBDIR tables/rows
  INPUTS rows.txt tables.txt enums.txt rules.txt
  COMMENT "Generating configuration-table code")
