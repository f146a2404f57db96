# Turns a binary file into a C++ source holding its bytes:
#   cmake -DINPUT=file -DOUTPUT=file.cpp -P embed_bytes.cmake
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT} "// Generated from ${INPUT}; do not edit.\n#include <cstddef>\n\nnamespace kelvaron::workbook {\nextern const unsigned char kTemplateBytes[];\nextern const std::size_t kTemplateSize;\nconst unsigned char kTemplateBytes[] = {\n${bytes}\n};\nconst std::size_t kTemplateSize = ${size};\n}  // namespace kelvaron::workbook\n")
