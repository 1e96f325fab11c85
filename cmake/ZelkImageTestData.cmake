# The picture files the image tests read, made at build time, and the independent check of the
# pictures they save: for the Windows test programs (tests/graphics) and the sanitizer build
# (sanitize/) alike. Made in the calling folder's build folder, where the tests run.

get_filename_component(ZK_IMAGE_DATA_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
find_program(ZK_IMAGEMAGICK_CONVERT convert HINTS /usr/bin DOC "ImageMagick's convert")
find_program(ZK_BASH bash DOC "bash, which runs the fixture tools")
find_program(ZK_PYTHON3 python3 HINTS /usr/bin DOC "Python 3, which runs the corpus tool")

# zk_add_image_fixtures(<test program>)
# The picture files the image tests decode, made by the project's tool from patterns of its
# own before the program is built; the pictures the program saves are then opened by
# ImageMagick, a decoder independent of the library's, in the test graphics-saved-images that
# follows the program's test.
function(zk_add_image_fixtures program)
  if(NOT ZK_IMAGEMAGICK_CONVERT OR NOT ZK_BASH)
    message(WARNING "bash and ImageMagick's convert are needed to make the image test fixtures; "
                    "without them the image file tests cannot pass")
    return()
  endif()
  get_filename_component(imagemagick_bin "${ZK_IMAGEMAGICK_CONVERT}" DIRECTORY)
  set(fixture_folder "${CMAKE_CURRENT_BINARY_DIR}/image-fixtures")
  set(fixture_files)
  foreach(name gray.png palette.png rgba.png interlaced.png photo.jpg image.bmp image.tga topdown.tga
      image.gif)
    list(APPEND fixture_files "${fixture_folder}/${name}" "${fixture_folder}/${name}.rgba")
  endforeach()
  set(tool "${ZK_IMAGE_DATA_ROOT}/tools/make-image-fixtures.sh")
  add_custom_command(OUTPUT ${fixture_files}
    COMMAND "${ZK_BASH}" "${tool}" "${fixture_folder}" "${ZK_IMAGEMAGICK_CONVERT}"
    DEPENDS "${tool}"
    COMMENT "Making the image fixtures")
  add_custom_target(graphics-image-fixtures DEPENDS ${fixture_files})
  add_dependencies(${program} graphics-image-fixtures)

  add_test(NAME graphics-saved-images
    COMMAND "${ZK_BASH}" "${ZK_IMAGE_DATA_ROOT}/tests/graphics/image/check-saved-images.sh"
            "${CMAKE_CURRENT_BINARY_DIR}/saved-images" "${imagemagick_bin}")
  set_tests_properties(${program} PROPERTIES FIXTURES_SETUP graphics-saved-images)
  set_tests_properties(graphics-saved-images PROPERTIES
    FIXTURES_REQUIRED graphics-saved-images LABELS graphics TIMEOUT 120)
endfunction()

# zk_add_image_corpus(<test program>)
# The public image test suites tools/setup.sh unpacks into deps/corpus, and beside the program
# what ImageMagick decodes of each, made at build time: the program decodes every file and
# compares. A missing corpus leaves an empty list, which the test reports.
function(zk_add_image_corpus program)
  set(ZK_IMAGE_CORPUS_DIR "${ZK_IMAGE_DATA_ROOT}/deps/corpus" CACHE PATH
      "The image test corpus unpacked by tools/setup.sh")
  target_compile_definitions(${program} PRIVATE ZK_IMAGE_CORPUS_FOLDER="${ZK_IMAGE_CORPUS_DIR}/")
  if(NOT ZK_IMAGEMAGICK_CONVERT OR NOT ZK_PYTHON3)
    message(WARNING "Python 3 and ImageMagick's convert are needed to decode the image corpus; "
                    "without them the corpus test cannot pass")
    return()
  endif()
  file(GLOB_RECURSE corpus_files CONFIGURE_DEPENDS "${ZK_IMAGE_CORPUS_DIR}/*")
  set(corpus_manifest "${CMAKE_CURRENT_BINARY_DIR}/image-corpus/manifest.txt")
  set(tool "${ZK_IMAGE_DATA_ROOT}/tools/make-corpus-expectations.py")
  add_custom_command(OUTPUT "${corpus_manifest}"
    COMMAND "${ZK_PYTHON3}" "${tool}" "${ZK_IMAGE_CORPUS_DIR}"
            "${CMAKE_CURRENT_BINARY_DIR}/image-corpus" "${ZK_IMAGEMAGICK_CONVERT}"
    DEPENDS "${tool}" ${corpus_files}
    COMMENT "Decoding the image corpus with ImageMagick")
  add_custom_target(graphics-image-corpus DEPENDS "${corpus_manifest}")
  add_dependencies(${program} graphics-image-corpus)
endfunction()
