# Writes every SVG file of ART_DIR into one JSON object {"Name.svg": "<svg ...>", ...} at OUT:
# the page fetches the art in one request.
#   cmake -DART_DIR=... -DOUT=... -P bundle_art.cmake
file(GLOB files RELATIVE ${ART_DIR} ${ART_DIR}/*.svg)
list(SORT files)
set(json "{}")
foreach(name IN LISTS files)
    file(READ ${ART_DIR}/${name} text)
    # The text goes in as a JSON string: escape what JSON needs escaped.
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    string(REPLACE "\n" "\\n" text "${text}")
    string(REPLACE "\r" "\\r" text "${text}")
    string(REPLACE "\t" "\\t" text "${text}")
    string(JSON json SET "${json}" "${name}" "\"${text}\"")
endforeach()
file(WRITE ${OUT}.tmp "${json}")
file(RENAME ${OUT}.tmp ${OUT})
