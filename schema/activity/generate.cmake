# Activity configuration records: configs.txt and kinds.txt -> the Activity classes,
# their readers and the kind table under generated/features/activity/.
farsail_schema_family(activity
  SCRIPT generate_activity.py
  SUBDIR features/activity
  INPUTS configs.txt kinds.txt
  COMMENT "Generating the activity configuration records")
