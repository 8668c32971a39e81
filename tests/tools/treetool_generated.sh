#!/bin/sh
# farsail-treetool on the project's schema writes, byte for byte, the files the build compiles
# from it: the request builders and protocol-key branch (--builders), the walkers and the value
# handlers (--tree-data), and there the bodies of the key accessors, rewritten in copies of the
# build's sources whose bodies were emptied first.
tool="$1"
out="$2"
schema="$3"
built="$4"
rm -rf "$out"
mkdir -p "$out/builders" "$out/tree"
for method in GetStrValue GetObjectValue SetValue; do
    f="AllValueData_$method.gen.cpp"
    awk -v head="AllValueData::$method(" 'index($0, head) { print; skip = 1; next } skip && /^}$/ { skip = 0 } !skip' \
        "$built/$f" > "$out/tree/$f"
    if cmp -s "$out/tree/$f" "$built/$f"; then
        echo "$f: the body was not emptied"
        exit 1
    fi
done
"$tool" --schema "$schema" --builders "$out/builders" --tree-data "$out/tree" > /dev/null || exit 1
for f in ProtoCenter_routes.gen.h ProtoCenter_routes.gen.cpp AllValueData_CallServerByKey.gen.cpp; do
    cmp "$out/builders/$f" "$built/$f" || exit 1
done
for f in AllValueData_walk.gen.h AllValueData_GetStrValue.gen.cpp AllValueData_GetObjectValue.gen.cpp \
         AllValueData_SetValue.gen.cpp $(cd "$built" && ls ValueHandlers*.gen.cpp); do
    cmp "$out/tree/$f" "$built/$f" || exit 1
done
echo "the tool's files are the build's"
