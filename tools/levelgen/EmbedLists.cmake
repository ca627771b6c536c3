# Turns the word lists into a C++ source (script mode: cmake -DOUT=... -DBLOCKLIST=... -DNOT_ANSWERS=...
# -DEXCEPTIONS=... -DPROFANITY=... -P). Bytes are written as hex so that no list content can break the
# generated code.
function(embed var path result)
  file(READ "${path}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
  string(REGEX REPLACE "(0x[0-9a-f][0-9a-f],){16}" "\\0\n" hex "${hex}")
  set(${result} "const char ${var}Bytes[] = {\n${hex}0};\nconst std::string_view ${var}{${var}Bytes, sizeof ${var}Bytes - 1};\n" PARENT_SCOPE)
endfunction()

embed(kBlocklist "${BLOCKLIST}" block)
embed(kNotAnswers "${NOT_ANSWERS}" notAnswers)
embed(kProfanityExceptions "${EXCEPTIONS}" exceptions)
embed(kRatedProfanity "${PROFANITY}" profanity)
set(decls "extern const std::string_view kBlocklist;\nextern const std::string_view kNotAnswers;\nextern const std::string_view kProfanityExceptions;\nextern const std::string_view kRatedProfanity;\n")
file(WRITE "${OUT}.tmp" "// Generated from tools/levelgen/*.txt and data/cuss/index.js by EmbedLists.cmake; do not edit.\n#include <string_view>\n\nnamespace levelgen::embedded {\n${decls}${block}${notAnswers}${exceptions}${profanity}}  // namespace levelgen::embedded\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
