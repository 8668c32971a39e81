# Data tree: classes.txt, nodes.txt, protocol.txt and routes.txt -> the TreeData record
# classes, their member tables, the value node and protocol key tables and the request
# builders under generated/data/generated/.
farsail_schema_family(tree
  SCRIPT generate_tree.py
  SUBDIR data/generated
  INPUTS classes.txt nodes.txt protocol.txt routes.txt
  COMMENT "Generating the data tree classes")
