# Publisher SDK records, contracts, proxies and registry rows: records.txt and
# contracts.txt -> generated/sdk/*.gen.{h,cpp}. The generator checks the schema first
# and writes nothing when it does not validate.
farsail_schema_family(sdk
  SCRIPT generate.py
  SUBDIR sdk
  INPUTS records.txt contracts.txt
  COMMENT "Generating the publisher SDK records, contracts and proxies")
