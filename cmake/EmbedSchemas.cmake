# cmake -DDIR=<folder of *.schema.json> -DOUT=<file.cpp> -P EmbedSchemas.cmake
# Writes the schemas into the binary, so the game checks its files against the schemas it was
# built with whatever assets folder it is given.
file(GLOB files ${DIR}/*.schema.json)
list(SORT files)
set(body "")
foreach(f IN LISTS files)
  get_filename_component(name ${f} NAME)
  string(REPLACE ".schema.json" "" name ${name})
  file(READ ${f} text)
  string(APPEND body "  if (name == \"${name}\") return R\"schema(${text})schema\";\n")
endforeach()
file(WRITE ${OUT}.tmp
"// Generated from assets/schemas by cmake/EmbedSchemas.cmake; do not edit.
#include \"framework/json/schemas.h\"

namespace basalt {

std::string_view EmbeddedSchemaText(std::string_view name) {
${body}  return {};
}

}  // namespace basalt
")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
