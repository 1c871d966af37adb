/*
 * Turns the bytes of a .glb file into a Model, or into a reason why not. GltfImporter::Read first
 * has the container split and the buffer sizes checked, then lets tinygltf parse the file with
 * DecodePicture as its picture decoder and file access shut off, and last hands the parsed result
 * to Converter. Converter goes through textures, materials, meshes and nodes in that order, since
 * each stage looks up what the earlier ones stored by file index. Along the way it mirrors x,
 * flips pictures and texture coordinates, and checks the indices it follows. A static initialiser
 * makes the importer the asset loader for models.
 */
#include "engine/gltf/GltfImporter.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/gltf/GlbContainer.h"
#include "engine/gltf/TinyGltf.h"
#include "platform/ContentFile.h"
#include "platform/Debug.h"
#include "platform/Resources.h"

namespace paddock {

namespace {

using nlohmann::json;

// Unsigned byte counts from the JSON, or -1 when absent or not a sound count.
int64_t Count(const json& o, const char* key, int64_t absent) {
    // A missing key gives the caller's `absent`: 0 for an optional byteOffset, -1 for a required
    // length. Negative numbers, fractions and strings give -1. Values above 2^62 are cut to it, so
    // the cast to a signed type cannot turn a huge count negative.
    if (!o.is_object() || !o.contains(key)) return absent;
    const json& v = o[key];
    if (v.is_number_unsigned())
        return static_cast<int64_t>(std::min<uint64_t>(v.get<uint64_t>(), 1ull << 62));
    if (v.is_number_integer() && v.get<int64_t>() >= 0) return v.get<int64_t>();
    return -1;
}

// Before the parser: the parser reads pictures straight out of buffer views, trusting their
// lengths, so the buffers and views are checked against the bytes there are first.
bool CheckBuffers(const GlbContainer& glb, std::string& error) {
    const std::string text(glb.json);
    // The depth is measured on the text, before the JSON parser builds a tree from it.
    if (size_t at = ContentFile::TooDeepAt(text); at != std::string::npos) {
        error =
            "the JSON nests deeper than " + std::to_string(ContentFile::kMaxJsonDepth) + " levels";
        return false;
    }
    // With exceptions switched off, a syntax error comes back as a discarded value, which is
    // tested next.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "the JSON chunk is not a JSON object";
        return false;
    }
    std::vector<int64_t> sizes;
    if (doc.contains("buffers")) {
        const json& buffers = doc["buffers"];
        if (!buffers.is_array()) {
            error = "\"buffers\" is not a list";
            return false;
        }
        for (size_t i = 0; i < buffers.size(); ++i) {
            const std::string at = "buffer " + std::to_string(i);
            if (!buffers[i].is_object()) {
                error = at + " is not an object";
                return false;
            }
            if (buffers[i].contains("uri")) {
                error = at + " refers to data outside the file (a .glb model holds its own)";
                return false;
            }
            int64_t length = Count(buffers[i], "byteLength", -1);
            if (length < 0) {
                error = at + " has no sound byteLength";
                return false;
            }
            // This stands after the uri test, so a second buffer that points to another file is
            // told about the uri instead.
            if (i != 0) {
                error = at + ": only the file's BIN chunk can hold a buffer";
                return false;
            }
            // The buffer may be shorter than the chunk, because the chunk's length includes its
            // padding to a multiple of four bytes.
            if (length > static_cast<int64_t>(glb.bin.size())) {
                error = at + " says it is " + std::to_string(length) +
                        " bytes, the BIN chunk has " + std::to_string(glb.bin.size());
                return false;
            }
            sizes.push_back(length);
        }
    }
    if (doc.contains("bufferViews")) {
        const json& views = doc["bufferViews"];
        if (!views.is_array()) {
            error = "\"bufferViews\" is not a list";
            return false;
        }
        for (size_t i = 0; i < views.size(); ++i) {
            const std::string at = "buffer view " + std::to_string(i);
            int64_t buffer = Count(views[i], "buffer", -1);
            int64_t offset = Count(views[i], "byteOffset", 0);
            int64_t length = Count(views[i], "byteLength", -1);
            if (buffer < 0 || buffer >= static_cast<int64_t>(sizes.size())) {
                error = at + " names a buffer that does not exist";
                return false;
            }
            // The offset is tested first, so the subtraction cannot go below zero, and no sum is
            // formed that could overflow. In a 100-byte buffer a view at offset 90 may hold 10
            // bytes; one of 20 is refused.
            if (offset < 0 || length < 0 || offset > sizes[buffer] ||
                length > sizes[buffer] - offset) {
                error = at + " runs past the end of its buffer (" + std::to_string(sizes[buffer]) +
                        " bytes)";
                return false;
            }
        }
    }
    return true;
}

// Called by tinygltf for each embedded picture. On success the image holds tightly packed RGBA
// rows of 8 bits a channel, the form Converter::Textures insists on. Errors are appended with a
// line break each, as several may gather in one string; Read trims the last.
bool DecodePicture(tinygltf::Image* image, const int index, std::string* err, std::string*, int,
                   int, const unsigned char* bytes, int size, void*) {
    const std::string at = "picture " + std::to_string(index);
    int w = 0, h = 0, n = 0;
    // Reads the size from the picture's header alone, so an oversized picture is refused before
    // memory for its pixels is taken.
    if (size <= 0 || !stbi_info_from_memory(bytes, size, &w, &h, &n)) {
        if (err) *err += at + " is not a PNG or JPEG picture\n";
        return false;
    }
    if (w <= 0 || h <= 0 || w > GltfImporter::kMaxPictureSide ||
        h > GltfImporter::kMaxPictureSide) {
        if (err)
            *err += at + " is " + std::to_string(w) + "x" + std::to_string(h) + " (at most " +
                    std::to_string(GltfImporter::kMaxPictureSide) + " a side)\n";
        return false;
    }
    // Rows top down, as the file stores them (the copy into the texture turns them). The flag
    // is per thread and a plain texture load leaves it set, which turned this picture twice.
    stbi_set_flip_vertically_on_load_thread(0);
    // The last argument asks for four channels whatever the file has, while n still reports the
    // file's own number. That is why component is set to 4 below and not to n.
    unsigned char* data = stbi_load_from_memory(bytes, size, &w, &h, &n, 4);
    if (!data) {
        if (err)
            *err += at + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot decode") +
                    "\n";
        return false;
    }
    image->width = w;
    image->height = h;
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    // The pixels are copied because stb allocated them and they have to go back to
    // stbi_image_free.
    image->image.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
}

// The parser never opens files: everything a .glb model uses is inside it.
bool NoFileExists(const std::string&, void*) {
    return false;
}
std::string SameName(const std::string& name, void*) {
    return name;
}
// Should the parser ask for a file all the same, its name lands in the parser's error text, and
// from there in the reason Read gives.
bool NoFileRead(std::vector<unsigned char>*, std::string* err, const std::string& name, void*) {
    if (err) *err += "'" + name + "' is outside the model, and is not read\n";
    return false;
}
bool NoFileWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
    return false;
}

// One accessor's elements, checked: its view and every element lie inside the buffer.
struct Elements {
    // Points into the parsed model's buffer and owns nothing, so it must not outlive that model.
    // Element i starts at data + i * stride; the stride is larger than the element when attributes
    // are interleaved.
    const unsigned char* data = nullptr;
    size_t count = 0, stride = 0;
    int componentType = 0;
    int components = 0;
    bool normalized = false;
};

// Converts one parsed file. It keeps a reference to the parsed model, which must outlive it, and
// its lists grow as the stages run, so an instance is meant for a single Run.
class Converter {
  public:
    explicit Converter(const tinygltf::Model& m) : m_(m) {}

    std::shared_ptr<Model> Run(std::string& error) {
        auto model = std::make_shared<Model>();
        // The order matters: materials look up images_, primitives are checked against the file's
        // materials, and nodes use meshes_, meshMaterials_ and the finished materials. The first
        // stage to fail stops the rest, and the half-filled model is dropped.
        if (!Textures(*model) || !Materials(*model) || !Meshes() || !Nodes(*model)) {
            error = error_;
            return nullptr;
        }
        return model;
    }

  private:
    // Returns false so that a check can record its reason and leave in one statement.
    bool Fail(const std::string& why) {
        error_ = why;
        return false;
    }

    // Follows accessor, buffer view and buffer, checking each index and range on the way, and
    // fills `out` only when all of them hold. Component and Index read through the result without
    // further range checks.
    bool Accessor(int index, const std::string& at, Elements& out) {
        if (index < 0 || index >= static_cast<int>(m_.accessors.size()))
            return Fail(at + " names accessor " + std::to_string(index) + ", which does not exist");
        const tinygltf::Accessor& a = m_.accessors[index];
        const std::string here = "accessor " + std::to_string(index);
        if (a.sparse.isSparse) return Fail(here + " is sparse (not read)");
        if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m_.bufferViews.size()))
            return Fail(here + " has no buffer view");
        const tinygltf::BufferView& v = m_.bufferViews[a.bufferView];
        if (v.buffer < 0 || v.buffer >= static_cast<int>(m_.buffers.size()))
            return Fail("buffer view " + std::to_string(a.bufferView) + " has no buffer");
        const std::vector<unsigned char>& buffer = m_.buffers[v.buffer].data;
        // Checked again here on the parser's own data, since the pointer formed below goes into
        // this buffer. As in CheckBuffers, the offset is compared first to keep the subtraction
        // from wrapping.
        if (v.byteOffset > buffer.size() || v.byteLength > buffer.size() - v.byteOffset)
            return Fail("buffer view " + std::to_string(a.bufferView) + " runs past its buffer");
        const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
        const int comps = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
        if (size <= 0 || comps <= 0)
            return Fail(here + " has an unknown component or element type");
        const size_t element = static_cast<size_t>(size) * comps;
        // A stride of 0 means that the elements lie directly one after another.
        const size_t stride = v.byteStride ? v.byteStride : element;
        if (stride < element) return Fail(here + ": its view's stride is shorter than an element");
        if (a.count > kMaxCount) return Fail(here + " holds too many elements");
        if (a.count > 0) {
            // In 64 bits: count and stride are both capped, so the product cannot wrap.
            const uint64_t end = static_cast<uint64_t>(a.byteOffset) +
                                 static_cast<uint64_t>(stride) * (a.count - 1) + element;
            // The last element needs only its own size, not a full stride. Three 12-byte positions
            // with stride 32 end at 2 * 32 + 12 = 76, so a view of 76 bytes is enough and one of
            // 75 is refused.
            if (a.byteOffset > v.byteLength || end > v.byteLength)
                return Fail(here + " runs past the end of its buffer view (" + std::to_string(end) +
                            " > " + std::to_string(v.byteLength) + " bytes)");
        }
        out.data = buffer.data() + v.byteOffset + a.byteOffset;
        out.count = a.count;
        out.stride = stride;
        out.componentType = a.componentType;
        out.components = comps;
        out.normalized = a.normalized;
        return true;
    }

    // Reads component c of element i as a float. Normalized integers are spread over 0 to 1, so
    // byte 255 becomes 1 and byte 51 becomes 0.2. Primitive admits only the types handled here, so
    // the default branch is not reached from it.
    static float Component(const Elements& e, size_t i, int c) {
        const unsigned char* p = e.data + i * e.stride;
        switch (e.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float f;
                // Copied byte by byte, because nothing guarantees that the element is aligned for
                // a float. Infinities and NaN become 0, which keeps them out of the mesh bounds.
                std::memcpy(&f, p + c * 4, 4);
                return std::isfinite(f) ? f : 0.0f;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return p[c] / (e.normalized ? 255.0f : 1.0f);
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t s;
                std::memcpy(&s, p + c * 2, 2);
                return s / (e.normalized ? 65535.0f : 1.0f);
            }
            default:
                return 0.0f;
        }
    }

    // Primitive has already limited the type to unsigned bytes, shorts or ints, so the default
    // branch is the 32-bit case. The result is not yet compared with the vertex count.
    static uint32_t Index(const Elements& e, size_t i) {
        const unsigned char* p = e.data + i * e.stride;
        switch (e.componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return p[0];
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t s;
                std::memcpy(&s, p, 2);
                return s;
            }
            default: {
                uint32_t u;
                std::memcpy(&u, p, 4);
                return u;
            }
        }
    }

    bool Textures(Model& model) {
        for (size_t i = 0; i < m_.images.size(); ++i) {
            const tinygltf::Image& img = m_.images[i];
            // The copy below relies on this exact size: four bytes a pixel with no padding between
            // rows.
            if (img.width <= 0 || img.height <= 0 || img.component != 4 ||
                img.image.size() != static_cast<size_t>(img.width) * img.height * 4)
                return Fail("picture " + std::to_string(i) + " was not decoded");
            auto t = std::make_shared<Texture2D>(img.width, img.height);
            t->name = img.name.empty() ? "Picture" + std::to_string(i) : img.name;
            // glTF pictures run top down; the engine's rows run from the bottom up.
            std::vector<uint8_t>& px = t->pixels();
            const size_t row = static_cast<size_t>(img.width) * 4;
            for (int y = 0; y < img.height; ++y) {
                // In a picture 4 rows high, file row 0 goes to row 3 and file row 3 to row 0.
                std::memcpy(&px[(img.height - 1 - y) * row], &img.image[y * row], row);
            }
            images_.push_back(t);
        }
        for (size_t i = 0; i < m_.textures.size(); ++i) {
            int source = m_.textures[i].source;
            // Once this has passed, Texture can use a texture's source as an index without testing
            // it again.
            if (source < 0 || source >= static_cast<int>(images_.size()))
                return Fail("texture " + std::to_string(i) + " names no picture");
            // Textures that name the same picture share one Texture2D.
            model.textures.push_back(images_[source]);
        }
        return true;
    }

    bool Texture(int index, const std::string& at, std::shared_ptr<Texture2D>& out) {
        // A negative index is how the parser says that the material has no such texture. That is
        // no error, and `out` stays null.
        if (index < 0) return true;
        if (index >= static_cast<int>(m_.textures.size()))
            return Fail(at + " names texture " + std::to_string(index) + ", which does not exist");
        out = images_[m_.textures[index].source];
        return true;
    }

    bool Materials(Model& model) {
        for (size_t i = 0; i < m_.materials.size(); ++i) {
            const tinygltf::Material& g = m_.materials[i];
            const std::string at = "material " + std::to_string(i);
            auto mat = std::make_shared<Material>();
            mat->name = g.name.empty() ? "Material" + std::to_string(i) : g.name;
            const auto& pbr = g.pbrMetallicRoughness;
            // When the list does not have four numbers, the material keeps the colour it was
            // constructed with.
            if (pbr.baseColorFactor.size() == 4) {
                mat->color = {Unit(pbr.baseColorFactor[0]), Unit(pbr.baseColorFactor[1]),
                              Unit(pbr.baseColorFactor[2]), Unit(pbr.baseColorFactor[3])};
            }
            mat->floats["_Metallic"] = Unit(pbr.metallicFactor);
            // Roughness and glossiness run opposite ways: a roughness of 0.25 becomes a glossiness
            // of 0.75.
            mat->floats["_Glossiness"] = 1.0f - Unit(pbr.roughnessFactor);
            if (g.emissiveFactor.size() == 3) {
                mat->emissionColor = {Unit(g.emissiveFactor[0]), Unit(g.emissiveFactor[1]),
                                      Unit(g.emissiveFactor[2]), 1};
            }
            std::shared_ptr<Texture2D> base, mr, normal, emissive;
            if (!Texture(pbr.baseColorTexture.index, at, base) ||
                !Texture(pbr.metallicRoughnessTexture.index, at, mr) ||
                !Texture(g.normalTexture.index, at, normal) ||
                !Texture(g.emissiveTexture.index, at, emissive))
                return false;
            mat->mainTexture = base;
            // The picture goes in as glTF packs it, with roughness in green and metalness in blue;
            // no channel is moved here.
            if (mr) mat->textures["_MetallicGlossMap"] = mr;
            if (normal) {
                mat->textures["_BumpMap"] = normal;
                // The strength is kept within -8 to 8, so a scale of 20 becomes 8.
                mat->floats["_BumpScale"] =
                    static_cast<float>(std::clamp(g.normalTexture.scale, -8.0, 8.0));
            }
            if (emissive) mat->textures["_EmissionMap"] = emissive;
            // Any other alpha mode leaves the shader as the material was constructed.
            if (g.alphaMode == "BLEND") mat->shader = "Transparent";
            // One entry for each material in the file and in the same order, so a primitive's
            // material number works as an index in Nodes.
            model.materials.push_back(mat);
        }
        return true;
    }

    static float Unit(double v) {
        // The finite test comes first because clamp hands NaN back unchanged. Infinity becomes 0
        // as well, not 1.
        return std::isfinite(v) ? static_cast<float>(std::clamp(v, 0.0, 1.0)) : 0.0f;
    }

    bool Meshes() {
        // Counts over all meshes, so the vertex limit holds for the model as a whole and not for
        // each mesh.
        size_t total = 0;
        for (size_t i = 0; i < m_.meshes.size(); ++i) {
            const tinygltf::Mesh& g = m_.meshes[i];
            auto mesh = std::make_shared<Mesh>();
            mesh->name = g.name.empty() ? "Mesh" + std::to_string(i) : g.name;
            std::vector<int> materials;
            for (size_t p = 0; p < g.primitives.size(); ++p) {
                const std::string at =
                    "mesh " + std::to_string(i) + " primitive " + std::to_string(p);
                if (!Primitive(g.primitives[p], at, *mesh, total)) return false;
                // Entry p belongs to primitive p and may be -1 for no material. Nodes turns the
                // list into the node's materials in the same order.
                materials.push_back(g.primitives[p].material);
            }
            mesh->RecalculateBounds();
            // The sizes differ here when no primitive brought normals. Primitive keeps the list as
            // long as the vertices once one of them has.
            if (mesh->normals.size() != mesh->vertices.size()) mesh->RecalculateNormals();
            meshes_.push_back(mesh);
            meshMaterials_.push_back(materials);
        }
        return true;
    }

    bool Primitive(const tinygltf::Primitive& prim, const std::string& at, Mesh& mesh,
                   size_t& total) {
        // A mode of -1 is accepted as not set, and triangles are glTF's default.
        if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1)
            return Fail(at + " is not made of triangles (mode " + std::to_string(prim.mode) + ")");
        if (prim.material < -1 || prim.material >= static_cast<int>(m_.materials.size()))
            return Fail(at + " names material " + std::to_string(prim.material) +
                        ", which does not exist");
        auto attr = [&](const char* name) {
            // Absence is reported as -2, so that an attribute which is present with a bad index
            // such as -1 still reaches Accessor and is refused there.
            auto it = prim.attributes.find(name);
            return it == prim.attributes.end() ? -2 : it->second;
        };
        Elements pos, nrm, uv, idx;
        const int posAt = attr("POSITION");
        if (posAt == -2) return Fail(at + " has no POSITION");
        if (!Accessor(posAt, at + " POSITION", pos)) return false;
        if (pos.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || pos.components != 3)
            return Fail(at + ": POSITION is not three floats");
        // Primitives that share a position accessor count it each time, because each one copies
        // the vertices into the mesh. The limit is tested before that copying starts.
        total += pos.count;
        if (total > GltfImporter::kMaxVertices) return Fail("the model has too many vertices");
        const int normalAt = attr("NORMAL"), uvAt = attr("TEXCOORD_0");
        const bool hasNormals = normalAt != -2, hasUv = uvAt != -2;
        if (hasNormals) {
            if (!Accessor(normalAt, at + " NORMAL", nrm)) return false;
            if (nrm.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || nrm.components != 3 ||
                nrm.count != pos.count)
                return Fail(at + ": NORMAL is not three floats for each vertex");
        }
        if (hasUv) {
            if (!Accessor(uvAt, at + " TEXCOORD_0", uv)) return false;
            // Integer coordinates are taken only when normalized; Component would otherwise return
            // whole numbers such as 255 where 0 to 1 is meant.
            if (uv.components != 2 || uv.count != pos.count ||
                !(uv.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT ||
                  (uv.normalized && (uv.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                                     uv.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT))))
                return Fail(at + ": TEXCOORD_0 is not two numbers for each vertex");
        }
        std::vector<int> tris;
        if (prim.indices >= 0) {
            if (!Accessor(prim.indices, at + " indices", idx)) return false;
            if (idx.components != 1 ||
                !(idx.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                  idx.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ||
                  idx.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT))
                return Fail(at + ": the indices are not unsigned integers");
            if (idx.count % 3 != 0) return Fail(at + ": the indices do not make whole triangles");
            tris.resize(idx.count);
            for (size_t k = 0; k < idx.count; ++k) {
                uint32_t v = Index(idx, k);
                // Tested against this primitive's own vertices before the base is added: with 4
                // vertices the indices 0 to 3 pass. Tested later, a bad index could land on
                // another primitive's vertex unnoticed.
                if (v >= pos.count)
                    return Fail(at + ": index " + std::to_string(v) + " is past its " +
                                std::to_string(pos.count) + " vertices");
                tris[k] = static_cast<int>(v);
            }
        } else {
            // Without indices, each three vertices in a row form a triangle, so the indices are
            // simply 0, 1, 2 and so on.
            if (pos.count % 3 != 0) return Fail(at + ": the vertices do not make whole triangles");
            tris.resize(pos.count);
            for (size_t k = 0; k < pos.count; ++k) tris[k] = static_cast<int>(k);
        }
        const int base = static_cast<int>(mesh.vertices.size());
        // A mesh whose first primitive has no normals or uv gets them filled for every vertex.
        const bool wantNormals = hasNormals || !mesh.normals.empty();
        const bool wantUv = hasUv || !mesh.uv.empty();
        // Fills up the entries of earlier primitives before this one adds its own. If the first
        // primitive has 4 vertices and no normals and the second has some, the list grows to 4
        // here, so the second's first normal lands at entry 4, beside its vertex.
        if (wantNormals) mesh.normals.resize(base, Vector3{0, 1, 0});
        if (wantUv) mesh.uv.resize(base, Vector2{0, 0});
        for (size_t k = 0; k < pos.count; ++k) {
            // Mirrored in x: glTF's right-handed axes into the engine's left-handed ones.
            mesh.vertices.push_back(
                {-Component(pos, k, 0), Component(pos, k, 1), Component(pos, k, 2)});
            if (wantNormals)
                mesh.normals.push_back(
                    hasNormals
                        ? Vector3{-Component(nrm, k, 0), Component(nrm, k, 1), Component(nrm, k, 2)}
                        : Vector3{0, 1, 0});
            // glTF's v runs down the picture; the engine's pictures run from the bottom up.
            if (wantUv)
                mesh.uv.push_back(hasUv ? Vector2{Component(uv, k, 0), 1.0f - Component(uv, k, 1)}
                                        : Vector2{0, 0});
        }
        if (!wantNormals && !mesh.normals.empty())
            mesh.normals.resize(mesh.vertices.size(), Vector3{0, 1, 0});
        if (!wantUv && !mesh.uv.empty()) mesh.uv.resize(mesh.vertices.size(), Vector2{0, 0});
        // The mirror turns the triangles' winding round; turning each back keeps them facing out.
        for (size_t k = 0; k < tris.size(); k += 3) {
            // The triangle 0, 1, 2 becomes 0, 2, 1. The length is a multiple of three by the
            // checks above, so k + 2 stays inside the list.
            std::swap(tris[k + 1], tris[k + 2]);
        }
        // Makes the primitive's own indices count from the start of the mesh: after a primitive of
        // 4 vertices, index 0 becomes 4.
        for (int& t : tris) t += base;
        // The current sub-mesh count serves as the new one's index, which keeps the sub-meshes in
        // the order of the primitives and so of meshMaterials_.
        mesh.SetTriangles(std::move(tris), mesh.subMeshCount());
        return true;
    }

    bool Nodes(Model& model) {
        const size_t n = m_.nodes.size();
        std::vector<int> parent(n, -1);
        // Nodes keep their file index, so the children and roots can be stored as plain numbers.
        // The list gets its full size at once, and the reference taken in the loop stays valid.
        model.nodes.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const tinygltf::Node& g = m_.nodes[i];
            const std::string at = "node " + std::to_string(i);
            Model::Node& node = model.nodes[i];
            node.name = g.name;
            if (g.mesh >= static_cast<int>(meshes_.size()) || g.mesh < -1)
                return Fail(at + " names mesh " + std::to_string(g.mesh) +
                            ", which does not exist");
            if (g.mesh >= 0) {
                // Nodes that name the same mesh share it; only the list of materials belongs to
                // the node.
                node.mesh = meshes_[g.mesh];
                for (int mi : meshMaterials_[g.mesh]) {
                    node.materials.push_back(mi >= 0 ? model.materials[mi] : DefaultMaterial());
                }
            }
            if (!Pose(g, node)) return Fail(at + " has a pose that is not finite numbers");
            for (int c : g.children) {
                if (c < 0 || c >= static_cast<int>(n))
                    return Fail(at + " names child " + std::to_string(c) +
                                ", which does not exist");
                // A node may be claimed once. This also catches a child listed twice by the same
                // node and a node that names itself.
                if (parent[c] != -1 || c == static_cast<int>(i))
                    return Fail("node " + std::to_string(c) + " has more than one parent");
                parent[c] = static_cast<int>(i);
                node.children.push_back(c);
            }
        }
        // With one parent each, a node that cannot reach a root sits on a cycle.
        for (size_t i = 0; i < n; ++i) {
            // Needs the finished parent list, hence the separate loop. A path up to a root visits
            // n nodes at most, so a longer one is going round. With two nodes that are each
            // other's parent, the third step exceeds n = 2 and fails.
            size_t steps = 0;
            for (int p = static_cast<int>(i); p != -1; p = parent[p]) {
                if (++steps > n)
                    return Fail("the node tree has a cycle through node " + std::to_string(i));
            }
        }
        // A file that has scenes but names no default gets its first one.
        const int sceneIndex = m_.defaultScene >= 0 ? m_.defaultScene : 0;
        if (!m_.scenes.empty()) {
            if (sceneIndex >= static_cast<int>(m_.scenes.size()))
                return Fail("the default scene " + std::to_string(sceneIndex) + " does not exist");
            for (int r : m_.scenes[sceneIndex].nodes) {
                // A node below another would be placed twice, once by its parent and once as a
                // root, so only nodes without a parent may be listed.
                if (r < 0 || r >= static_cast<int>(n) || parent[r] != -1)
                    return Fail("the scene names node " + std::to_string(r) +
                                ", which is not a root node");
                if (std::find(model.roots.begin(), model.roots.end(), r) != model.roots.end())
                    return Fail("the scene names node " + std::to_string(r) + " twice");
                // Nodes outside the chosen scene stay in model.nodes, but no root leads to them.
                model.roots.push_back(r);
            }
        } else {
            // Without scenes, each node that has no parent is a root.
            for (size_t i = 0; i < n; ++i) {
                if (parent[i] == -1) model.roots.push_back(static_cast<int>(i));
            }
        }
        return true;
    }

    // An empty list passes, which is how a field left out of the file gets through. The limit of
    // 1e9 keeps the squares taken for lengths, about 1e18, well inside the range of a float.
    static bool Finite(const std::vector<double>& v) {
        return std::all_of(v.begin(), v.end(),
                           [](double d) { return std::isfinite(d) && std::fabs(d) < 1e9; });
    }

    // The node's translation, rotation and scale, mirrored in x like the vertices.
    static bool Pose(const tinygltf::Node& g, Model::Node& node) {
        if (!Finite(g.translation) || !Finite(g.rotation) || !Finite(g.scale) || !Finite(g.matrix))
            return false;
        Vector3 t{0, 0, 0}, s{1, 1, 1};
        Quaternion q = Quaternion::identity();
        // A matrix takes the place of the three separate fields, which are then not looked at. Its
        // translation is in elements 12 to 14, and the length of each of the first three columns
        // is the scale along that axis.
        if (g.matrix.size() == 16) {
            const auto& m = g.matrix;  // column-major
            t = {static_cast<float>(m[12]), static_cast<float>(m[13]), static_cast<float>(m[14])};
            Vector3 c0{float(m[0]), float(m[1]), float(m[2])},
                c1{float(m[4]), float(m[5]), float(m[6])},
                c2{float(m[8]), float(m[9]), float(m[10])};
            s = {c0.magnitude(), c1.magnitude(), c2.magnitude()};
            // A column of almost no length has no direction to divide out. The rotation then stays
            // the identity while the scale keeps the tiny value.
            if (s.x > 1e-8f && s.y > 1e-8f && s.z > 1e-8f) {
                c0 = c0 / s.x;
                c1 = c1 / s.y;
                c2 = c2 / s.z;
                q = FromColumns(c0, c1, c2);
            }
        } else {
            if (g.translation.size() == 3)
                t = {float(g.translation[0]), float(g.translation[1]), float(g.translation[2])};
            if (g.rotation.size() == 4) {
                q = {float(g.rotation[0]), float(g.rotation[1]), float(g.rotation[2]),
                     float(g.rotation[3])};
                float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
                // Brought to length 1, since the file's numbers may be rounded; a quaternion of
                // almost no length becomes no rotation.
                q = len > 1e-8f ? Quaternion{q.x / len, q.y / len, q.z / len, q.w / len}
                                : Quaternion::identity();
            }
            if (g.scale.size() == 3) s = {float(g.scale[0]), float(g.scale[1]), float(g.scale[2])};
        }
        // Mirroring in x negates the x position, keeps turns about x and reverses those about y
        // and z. A quarter turn about y, (0, 0.707, 0, 0.707), becomes (0, -0.707, 0, 0.707).
        // Scale runs along the axes and does not change. Vertices and nodes must be mirrored
        // alike, or the parts of a model would no longer fit together.
        node.position = {-t.x, t.y, t.z};
        node.rotation = {q.x, -q.y, -q.z, q.w};
        node.scale = s;
        return true;
    }

    // A rotation matrix's quaternion (columns are the rotated axes).
    static Quaternion FromColumns(Vector3 c0, Vector3 c1, Vector3 c2) {
        // Expects columns of length 1. The branch taken is the one whose divisor s is well away
        // from zero: the sum of the diagonal when it is positive, otherwise the largest diagonal
        // entry. The identity has tr = 3, so s = 4 and w = 1.
        float tr = c0.x + c1.y + c2.z;
        Quaternion q;
        if (tr > 0) {
            float s = std::sqrt(tr + 1.0f) * 2;
            q = {(c1.z - c2.y) / s, (c2.x - c0.z) / s, (c0.y - c1.x) / s, 0.25f * s};
        } else if (c0.x > c1.y && c0.x > c2.z) {
            // A half turn about x has the diagonal 1, -1, -1 and tr = -1. Here s = sqrt(4) * 2 =
            // 4, which gives x = 1 and w = 0. The lower bound keeps rounding from putting a
            // negative number under the root.
            float s = std::sqrt(std::max(1.0f + c0.x - c1.y - c2.z, 1e-12f)) * 2;
            q = {0.25f * s, (c1.x + c0.y) / s, (c2.x + c0.z) / s, (c1.z - c2.y) / s};
        } else if (c1.y > c2.z) {
            float s = std::sqrt(std::max(1.0f + c1.y - c0.x - c2.z, 1e-12f)) * 2;
            q = {(c1.x + c0.y) / s, 0.25f * s, (c2.y + c1.z) / s, (c2.x - c0.z) / s};
        } else {
            float s = std::sqrt(std::max(1.0f + c2.z - c0.x - c1.y, 1e-12f)) * 2;
            q = {(c2.x + c0.z) / s, (c2.y + c1.z) / s, 0.25f * s, (c0.y - c1.x) / s};
        }
        return q;
    }

    std::shared_ptr<Material> DefaultMaterial() {
        // Made when the first primitive without a material asks for it and then shared by the
        // rest. It is not put into model.materials, whose numbering follows the file.
        if (!default_) {
            default_ = std::make_shared<Material>();
            default_->name = "Default";
            // The same metalness that glTF gives a material which does not state one.
            default_->floats["_Metallic"] = 1.0f;
        }
        return default_;
    }

    static constexpr size_t kMaxCount = size_t{1} << 28;
    const tinygltf::Model& m_;
    std::string error_;
    std::vector<std::shared_ptr<Texture2D>> images_;
    std::vector<std::shared_ptr<Mesh>> meshes_;
    // For each mesh in meshes_, the material number of each primitive.
    std::vector<std::vector<int>> meshMaterials_;
    std::shared_ptr<Material> default_;
};

}  // namespace

std::shared_ptr<Model> GltfImporter::Read(std::string_view bytes, std::string& error) {
    GlbContainer glb;
    // The order is part of the checking: CheckBuffers measures against the BIN chunk that the
    // container found, and the parser runs only after both have agreed. The views in glb refer to
    // `bytes`, so those must stay in place throughout.
    if (!glb.Read(bytes, error) || !CheckBuffers(glb, error)) return nullptr;
    tinygltf::TinyGLTF parser;
    parser.SetImageLoader(&DecodePicture, nullptr);
    parser.SetFsCallbacks({&NoFileExists, &SameName, &NoFileRead, &NoFileWrite, nullptr});
    tinygltf::Model parsed;
    std::string err, warn;
    bool ok = false;
    try {
        // The size fits in 32 bits, because the container check found it equal to the header's
        // 32-bit length. Exceptions from the parser are turned into an ordinary refusal. Warnings
        // are collected but not passed on.
        ok = parser.LoadBinaryFromMemory(&parsed, &err, &warn,
                                         reinterpret_cast<const unsigned char*>(bytes.data()),
                                         static_cast<unsigned int>(bytes.size()));
    } catch (const std::exception& e) {
        err = e.what();
        ok = false;
    }
    if (!ok) {
        while (!err.empty() && err.back() == '\n') err.pop_back();
        // The parser may fail without saying why; the caller still gets a reason to show.
        error = err.empty() ? "the glTF parser refused it" : err;
        return nullptr;
    }
    // The parsed data lives until this returns. The model keeps its own copies of pixels and
    // vertices, so nothing in it refers back to the file's bytes.
    return Converter(parsed).Run(error);
}

std::shared_ptr<Model> GltfImporter::LoadFile(const std::string& file) {
    std::string bytes, error;
    if (!ContentFile::ReadText(file, bytes, error)) {
        // The message already names the file, so the reader's plain "cannot be read" text, which
        // repeats the name, is put in shorter words. Other reasons are logged as they come.
        Debug::LogError("Model '" + file + "': " +
                        (error == file + ": cannot be read" ? "cannot read the file" : error));
        return nullptr;
    }
    std::shared_ptr<Model> model = Read(bytes, error);
    if (!model) Debug::LogError("Model '" + file + "' refused: " + error);
    return model;
}

namespace {
// Runs during static initialisation, so models can be loaded by path without any code calling the
// importer by name. The constant exists only to have the lambda run, hence the attribute against
// an unused warning.
[[maybe_unused]] const bool registered = [] {
    Resources::RegisterAssetLoader(typeid(Model),
                                   [](const std::string& path) -> std::shared_ptr<Asset> {
                                       std::string file = Resources::FileFor(path, ".glb");
                                       // A path with no .glb file gives null without a log entry;
                                       // LoadFile logs the files that exist but fail.
                                       if (file.empty()) return nullptr;
                                       return GltfImporter::LoadFile(file);
                                   });
    return true;
}();
}  // namespace

}  // namespace paddock
