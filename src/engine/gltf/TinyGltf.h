#pragma once
// The glTF parser as this library builds it (the same switches wherever its header is read):
// pictures are decoded by GltfImporter's own callback, nothing is written, and no file
// outside the model is read.
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>
