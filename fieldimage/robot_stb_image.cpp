// The stb image decoder, compiled here from Debian's header (package libstb-dev) so that every
// build, the Windows one included, carries the same decoder. Only the formats a field picture
// comes in are built; pictures are decoded from memory.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 20000
#include <stb_image.h>
