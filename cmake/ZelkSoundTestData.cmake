# The MP3 files the sound file tests decode, made at build time by tools/make-sound-fixtures.sh
# with LAME (there is no MP3 encoder among the library's dependencies), in the calling folder's
# build folder, where the tests run: for the Windows test programs (tests/audio) and the
# sanitizer build (sanitize/) alike.

get_filename_component(ZK_SOUND_DATA_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
find_program(ZK_LAME lame HINTS /usr/bin DOC "LAME, which encodes the MP3 test files")
find_program(ZK_BASH bash DOC "bash, which runs the fixture tools")

# zk_add_sound_fixtures(<test program>)
# Makes the MP3 files before the program is built and tells it so (ZK_TEST_MP3_FILES); without
# LAME the program is told nothing and its MP3 tests say they were skipped. The damaged MP3 files
# the fuzzer found are read where they are committed (ZK_TEST_FUZZ_REGRESSIONS).
function(zk_add_sound_fixtures program)
  target_compile_definitions(${program} PRIVATE
    ZK_TEST_FUZZ_REGRESSIONS="${ZK_SOUND_DATA_ROOT}/fuzz/regressions/audio-load/")
  if(NOT ZK_LAME OR NOT ZK_BASH)
    message(WARNING "LAME and bash are needed to make the MP3 test files; without them the MP3 "
                    "decoding tests are skipped")
    return()
  endif()
  set(folder "${CMAKE_CURRENT_BINARY_DIR}/sound-fixtures")
  set(files "${folder}/stereo.mp3" "${folder}/mono-tagged.mp3")
  set(tool "${ZK_SOUND_DATA_ROOT}/tools/make-sound-fixtures.sh")
  add_custom_command(OUTPUT ${files}
    COMMAND "${ZK_BASH}" "${tool}" "${folder}" "${ZK_LAME}"
    DEPENDS "${tool}"
    COMMENT "Making the sound fixtures")
  add_custom_target(${program}-sound-fixtures DEPENDS ${files})
  add_dependencies(${program} ${program}-sound-fixtures)
  target_compile_definitions(${program} PRIVATE ZK_TEST_MP3_FILES)
endfunction()
