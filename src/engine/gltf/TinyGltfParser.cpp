// The glTF parser's code, once in the program.
#define TINYGLTF_IMPLEMENTATION
#include "engine/gltf/TinyGltf.h"
