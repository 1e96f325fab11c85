// The implementations of the stb_image decoder and the stb_image_write writers, compiled once
// for the whole library. Failure reasons are stb's readable texts ("Unable to open file").
#define STB_IMAGE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#include <stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
