# cmake -DINPUT=<file> -DOUTPUT=<cpp> -P embed_manifest.cmake: writes the file's bytes as the
# body of ml::detail::built_in_manifest_bytes().
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
file(WRITE ${OUTPUT}
  "#include <string_view>\n\nnamespace ml::detail {\n\n"
  "std::string_view built_in_manifest_bytes() {\n"
  "  static constexpr char kBytes[] = {${bytes}};\n"
  "  return {kBytes, sizeof(kBytes)};\n}\n\n}  // namespace ml::detail\n")
