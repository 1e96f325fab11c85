// The implementations of the stb_image decoder and the stb_image_write writers, compiled once
// for the whole library. Failure reasons are stb's readable texts ("Unable to open file").
// stb_image's arrays come from std::malloc, as the library's own pixel arrays do, so that a
// decoded array becomes an image's without a copy.
#include <cstdlib>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#define STBI_MALLOC(size) std::malloc(size)
#define STBI_REALLOC(block, size) std::realloc(block, size)
#define STBI_FREE(block) std::free(block)
#include <stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
