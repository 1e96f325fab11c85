// stb_image and stb_image_write for the image benchmark when the library is a DLL, which keeps
// its own copy inside and exports none of it.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#include <stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
