// The cars' model files (tools/cars/make_car_models.py) read back as the files declare them,
// the node tree lands in a template where the loader is told to put it, and a damaged or
// lying .glb is refused with a reason instead of read out of bounds.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/SceneLoader.h"
#include "engine/gltf/GltfImporter.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/Texture2D.h"

namespace paddock {
namespace {

using nlohmann::json;

std::string ReadBytes(const std::string& resource) {
    // If the file cannot be opened, nothing is copied and the result is an empty string. The tests
    // notice that by their size check or by the importer's refusal.
    std::ifstream in(Resources::FileFor(resource, ".glb"), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Out of line: inlined into the table's lambdas, GCC 12 warns about short strings it imagines.
[[gnu::noinline]] uint32_t U32(const std::string& b, size_t at) {
    uint32_t v = 0;
    // Little-endian, lowest byte first: 10 27 00 00 in hex reads as 0x2710, or 10000. The step
    // through unsigned char matters where char is signed, since a byte of 0xff would otherwise
    // widen to 0xffffffff and set all the higher bits. at() throws when the four bytes are not all
    // there.
    for (int k = 0; k < 4; ++k)
        v |= static_cast<uint32_t>(static_cast<unsigned char>(b.at(at + k))) << (8 * k);
    return v;
}
// The inverse of U32. It overwrites four bytes that must already exist and never lengthens the
// string, which is why Bytes() starts from zero-filled strings.
[[gnu::noinline]] void PutU32(std::string& b, size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) b.at(at + k) = static_cast<char>((v >> (8 * k)) & 0xff);
}

// A .glb taken apart into its JSON and BIN, and put back together.
struct Glb {
    json doc;
    std::string bin;

    // A .glb is a 12-byte header, then chunks that each have a length, a type and their data. The
    // JSON length is therefore at 12 and its text at 20. With 1000 bytes of JSON the BIN chunk
    // starts at 1020 and its data at 1028. The lengths are taken at their word, so this is for
    // sound files only.
    static Glb Of(const std::string& bytes) {
        Glb g;
        const uint32_t jsonLength = U32(bytes, 12);
        g.doc = json::parse(bytes.substr(20, jsonLength));
        const size_t binAt = 20 + jsonLength;
        g.bin = bytes.substr(binAt + 8, U32(bytes, binAt));
        return g;
    }
    // Rebuilds all lengths from the current doc and bin, whatever an edit did to them. The JSON is
    // padded with spaces to a multiple of four, as the format asks, and its chunk length counts
    // the padding. The BIN gets no padding, so an edit should overwrite bytes of bin rather than
    // change its size.
    std::string Bytes() const {
        std::string text = doc.dump();
        while (text.size() % 4) text += ' ';
        std::string out(12, '\0');
        PutU32(out, 0, 0x46546C67);
        PutU32(out, 4, 2);
        std::string chunk(8, '\0');
        PutU32(chunk, 0, static_cast<uint32_t>(text.size()));
        PutU32(chunk, 4, 0x4E4F534A);
        out += chunk + text;
        // The JSON chunk's header has already been copied into out, so the same eight bytes can be
        // filled again for the BIN.
        PutU32(chunk, 0, static_cast<uint32_t>(bin.size()));
        PutU32(chunk, 4, 0x004E4942);
        out += chunk + bin;
        // The total length covers the header and both chunks, so it can be filled in only after
        // they are appended.
        PutU32(out, 8, static_cast<uint32_t>(out.size()));
        return out;
    }
};

const char* const kModels[] = {"Cars/Sprint",    "Cars/Falcon",     "Cars/Apex",  "Cars/Opponent1",
                               "Cars/Opponent9", "Cars/Opponent17", "Cars/Wheels"};

TEST(GltfModel, TheGeneratorsFilesReadBackAsTheyDeclareThemselves) {
    for (const char* name : kModels) {
        SCOPED_TRACE(name);
        const std::string bytes = ReadBytes(name);
        ASSERT_GT(bytes.size(), 100u);
        // The expected values come from this separate reading of the file's JSON, so the importer
        // is not compared with itself.
        const Glb file = Glb::Of(bytes);
        std::string error;
        std::shared_ptr<Model> model = GltfImporter::Read(bytes, error);
        ASSERT_TRUE(model) << error;

        // Vertices and bounds from the accessors' own counts and min/max (x mirrored into the
        // engine's axes); every node here sits at the origin or only translates a part whose
        // vertices are around its own origin, so the declared boxes are per mesh.
        size_t vertices = 0;
        const json& accessors = file.doc["accessors"];
        // Nodes are paired by index, so this also holds the importer to the file's own node order.
        for (size_t m = 0; m < model->nodes.size(); ++m) {
            const json& node = file.doc["nodes"][m];
            if (!node.contains("mesh")) {
                EXPECT_FALSE(model->nodes[m].mesh);
                continue;
            }
            const json& mesh = file.doc["meshes"][node["mesh"].get<int>()];
            ASSERT_TRUE(model->nodes[m].mesh);
            const Mesh& got = *model->nodes[m].mesh;
            size_t count = 0;
            // The box starts inside out, so the first primitive replaces both corners and the
            // later ones can only widen it.
            Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
            for (const json& prim : mesh["primitives"]) {
                const json& pos = accessors[prim["attributes"]["POSITION"].get<int>()];
                count += pos["count"].get<size_t>();
                // Mirroring x swaps the two ends as well as the sign: a part from -0.2 to 0.5 in
                // the file runs from -0.5 to 0.2 in the engine. The low corner therefore takes the
                // negated maximum, and the high corner the negated minimum.
                lo = Vector3::Min(lo, {-pos["max"][0].get<float>(), pos["min"][1].get<float>(),
                                       pos["min"][2].get<float>()});
                hi = Vector3::Max(hi, {-pos["min"][0].get<float>(), pos["max"][1].get<float>(),
                                       pos["max"][2].get<float>()});
            }
            EXPECT_EQ(got.vertices.size(), count) << node["name"];
            // All primitives of a mesh share one vertex list and each becomes a submesh, so the
            // vertex count is the sum over the primitives.
            EXPECT_EQ(got.subMeshCount(), static_cast<int>(mesh["primitives"].size()));
            EXPECT_EQ(got.normals.size(), count);
            EXPECT_EQ(got.uv.size(), count);
            EXPECT_TRUE(got.Validate().empty()) << got.Validate();
            const Vector3 gotLo = got.bounds.min(), gotHi = got.bounds.max();
            EXPECT_LT((gotLo - lo).magnitude(), 1e-4f) << node["name"];
            EXPECT_LT((gotHi - hi).magnitude(), 1e-4f) << node["name"];
            // Added up per node, so a mesh used by two nodes counts twice, and vertexCount() is
            // held to the same way of counting.
            vertices += count;
        }
        EXPECT_EQ(static_cast<size_t>(model->vertexCount()), vertices);

        // Materials: one each, with the file's factors.
        ASSERT_EQ(model->materials.size(), file.doc["materials"].size());
        for (size_t i = 0; i < model->materials.size(); ++i) {
            const json& m = file.doc["materials"][i];
            const Material& got = *model->materials[i];
            // glTF lets a writer leave the factors out, but they are read here without asking, so
            // this test relies on the generator to write them. Only the texture is treated as
            // optional.
            const json& pbr = m["pbrMetallicRoughness"];
            EXPECT_EQ(got.name, m["name"].get<std::string>());
            EXPECT_FLOAT_EQ(got.color.r, pbr["baseColorFactor"][0].get<float>());
            EXPECT_FLOAT_EQ(got.color.g, pbr["baseColorFactor"][1].get<float>());
            EXPECT_FLOAT_EQ(got.GetFloat("_Metallic"), pbr["metallicFactor"].get<float>());
            // Glossiness is the opposite of roughness: a roughness of 0.3 must arrive as 0.7.
            EXPECT_FLOAT_EQ(got.GetFloat("_Glossiness"),
                            1.0f - pbr["roughnessFactor"].get<float>());
            EXPECT_EQ(got.mainTexture != nullptr, pbr.contains("baseColorTexture"));
        }
    }
}

// The model's embedded livery and the sponsors' livery files are laid out alike (the player's
// car and the garage's display cars swap one for the other), so the number's white roundels
// sit on the same texels in both. A plain texture loaded first, as the menu does, must not
// turn the model's picture over.
TEST(GltfModel, AModelsLiveryLiesLikeTheSponsorsLiveryFiles) {
    std::shared_ptr<Texture2D> sponsor =
        Texture2D::LoadFile(Resources::FileFor("Cars/Liveries/Sponsor1", ".png"));
    ASSERT_TRUE(sponsor);
    const std::vector<uint8_t>& plain = sponsor->pixels();
    std::string error;
    std::shared_ptr<Model> model = GltfImporter::Read(ReadBytes("Cars/Sprint"), error);
    ASSERT_TRUE(model) << error;
    std::shared_ptr<Texture2D> livery;
    for (const std::shared_ptr<Material>& m : model->materials) {
        if (m && m->name == "Body") livery = m->mainTexture;
    }
    ASSERT_TRUE(livery);
    // The loop below uses one offset for both pictures, so they must agree in width and in total
    // size for it to mean the same texel.
    ASSERT_EQ(livery->width(), sponsor->width());
    ASSERT_EQ(livery->pixels().size(), plain.size());
    // The offset must be the first byte of a texel. Red, green and blue must all be exactly 245,
    // while the fourth byte is not looked at.
    auto roundel = [](const std::vector<uint8_t>& px, size_t i) {
        return px[i] == 245 && px[i + 1] == 245 && px[i + 2] == 245;
    };
    size_t both = 0, one = 0;
    for (size_t i = 0; i + 3 < plain.size(); i += 4) {
        const bool a = roundel(plain, i), b = roundel(livery->pixels(), i);
        both += a && b;
        one += a != b;
    }
    // The first check makes sure that there are roundels to compare at all, since two pictures
    // without any would pass the second. The second allows no texel that is roundel in one picture
    // only, which a shifted or turned picture would have.
    EXPECT_GT(both, 200u);
    EXPECT_EQ(one, 0u);
}

TEST(GltfModel, TheCarsAreCarSizedAndThePlayerShapesDiffer) {
    std::string error;
    // Filled in the order of the names, so 0, 1 and 2 are the three player cars. Opponent1 is
    // measured too but not compared with them below.
    std::vector<Bounds> chassis;
    for (const char* name : {"Cars/Sprint", "Cars/Falcon", "Cars/Apex", "Cars/Opponent1"}) {
        SCOPED_TRACE(name);
        std::shared_ptr<Model> m = GltfImporter::Read(ReadBytes(name), error);
        ASSERT_TRUE(m) << error;
        for (const char* node :
             {"Chassis", "Monocoque", "FrontWing", "RearWing", "Sidepods", "EngineCover", "Halo",
              "Wishbones", "Mirrors", "Driver", "Helmet", "SteeringWheel"}) {
            // Find gives the node's index, so 0 is a valid answer and a plain truth test would be
            // wrong here.
            EXPECT_GE(m->Find(node), 0) << node;
        }
        Bounds b = m->WorldBounds();
        // Nose to gearbox about 5 m, the front wing the widest part, under a metre tall.
        EXPECT_NEAR(b.size().z, 5.0f, 0.4f);
        EXPECT_GT(b.size().x, 1.6f);
        EXPECT_LT(b.size().x, 2.0f);
        EXPECT_LT(b.size().y, 1.2f);
        EXPECT_GT(b.center.z, -0.5f);  // facing +z: the nose is further out than the gearbox
        EXPECT_LT(b.center.z, 0.5f);
        // The livery on the body: a picture with the team's number on it.
        const Material& body = *m->materials[0];
        ASSERT_TRUE(body.mainTexture);
        EXPECT_EQ(body.mainTexture->width(), 128);
        chassis.push_back(b);
    }
    // Nose height, front wing and sidepods make the three player cars' outlines differ.
    auto same = [](const Bounds& a, const Bounds& b) {
        // Two outlines count as the same only if both corners lie within 0.001 of each other, so a
        // difference at one end of the car is enough to tell them apart.
        return (a.min() - b.min()).magnitude() < 1e-3f && (a.max() - b.max()).magnitude() < 1e-3f;
    };
    EXPECT_FALSE(same(chassis[0], chassis[1]));
    EXPECT_FALSE(same(chassis[1], chassis[2]));
    EXPECT_FALSE(same(chassis[0], chassis[2]));

    // The wheels: tyres round the x axis, as big as the wheel colliders.
    std::shared_ptr<Model> w = GltfImporter::Read(ReadBytes("Cars/Wheels"), error);
    ASSERT_TRUE(w) << error;
    for (const char* node : {"FrontWheel", "RearWheel"}) {
        int i = w->Find(node);
        ASSERT_GE(i, 0);
        ASSERT_EQ(w->nodes[i].children.size(), 2u);  // tyre and rim, each its own object
        // The tyre is taken by position, as the first child, so the order of the children in the
        // model file matters here.
        const Mesh& tyre = *w->nodes[w->nodes[i].children[0]].mesh;
        // The equal extents in y and z show a tyre that is round about x, and the smaller one in x
        // shows that x is the axle.
        EXPECT_NEAR(tyre.bounds.extents.y, 0.33f, 0.01f);
        EXPECT_NEAR(tyre.bounds.extents.z, 0.33f, 0.01f);
        EXPECT_LT(tyre.bounds.extents.x, 0.2f);
    }
}

TEST(GltfModel, ATemplateTakesTheNamedNodeOrEveryRoot) {
    Scene scene("Test", 0);
    json doc = json::parse(R"({"name": "Car", "children": [
        {"name": "Body", "model": "Cars/Falcon", "modelNode": "Chassis"},
        {"name": "FL_Wheel", "position": [-0.8, 0.05, 1.55], "model": "Cars/Wheels",
         "modelNode": "FrontWheel"},
        {"name": "Everything", "model": "Cars/Wheels"}]})");
    SceneLoadResult r = SceneLoader::Build(doc, "test.json", scene);
    ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
    Transform* root = r.roots[0]->transform();
    // With "modelNode" the named node becomes the object itself: its children Tyre and Rim hang
    // directly under FL_Wheel, with no FrontWheel level between. Without it every root node of the
    // model becomes a child, hence the longer paths under Everything.
    Transform* wheel = root->Find("FL_Wheel");
    ASSERT_TRUE(wheel);
    EXPECT_EQ(wheel->localPosition().z, 1.55f) << "the object keeps its own place";
    ASSERT_TRUE(wheel->Find("Tyre"));
    ASSERT_TRUE(wheel->Find("Rim"));
    EXPECT_TRUE(wheel->Find("Tyre")->gameObject()->GetComponent<MeshFilter>()->sharedMesh);
    EXPECT_EQ(wheel->Find("Rim")->gameObject()->GetComponent<MeshRenderer>()->materials.size(), 1u);
    Transform* body = root->Find("Body");
    ASSERT_TRUE(body && body->Find("Monocoque") && body->Find("Halo"));
    EXPECT_TRUE(root->Find("Everything/FrontWheel/Tyre"));
    EXPECT_TRUE(root->Find("Everything/RearWheel/Rim"));

    // A missing model or node refuses the template, saying which.
    for (const char* bad : {R"({"name": "A", "model": "Cars/NoSuchCar"})",
                            R"({"name": "A", "model": "Cars/Wheels", "modelNode": "Wing"})",
                            R"({"name": "A", "modelNode": "Chassis"})"}) {
        SceneLoadResult b = SceneLoader::Build(json::parse(bad), "bad.json", scene);
        EXPECT_FALSE(b.ok) << bad;
        ASSERT_FALSE(b.errors.empty());
        // The word "model" also matches an error that speaks of "modelNode", so the one search
        // covers all three cases.
        EXPECT_NE(b.errors[0].find("model"), std::string::npos) << b.errors[0];
    }
}

// Each corruption of a sound file, and a word the refusal must say.
struct Corruption {
    const char* what;
    // Takes its own copy of the bytes, so every row starts from the same sound file whatever the
    // rows before it did.
    std::function<std::string(std::string)> apply;
    // An empty string is found in any text, so a row with "" accepts whatever reason is given. The
    // table's loop still demands that there is one.
    const char* says;
};

// Repacks with correct lengths after the edit, so the file gets past the checks of header and
// chunks and is refused for what the edit changed inside it.
std::string EditJson(const std::string& bytes, const std::function<void(Glb&)>& edit) {
    Glb g = Glb::Of(bytes);
    edit(g);
    return g.Bytes();
}

TEST(GltfModel, ADamagedOrLyingFileIsRefusedWithTheReason) {
    const std::string sound = ReadBytes("Cars/Wheels");
    std::string error;
    ASSERT_TRUE(GltfImporter::Read(sound, error)) << error;
    // If unpacking and repacking alone spoiled the file, every row that uses EditJson would be
    // refused for the wrong reason, so that is ruled out first.
    ASSERT_TRUE(GltfImporter::Read(Glb::Of(sound).Bytes(), error))
        << "the test's repacking: " << error;

    // The rows that patch raw bytes use fixed places: the total length at 8, the JSON chunk's
    // length at 12, its type at 16 and its text from 20. Later rows name nodes, accessors and
    // views by index, so they depend on how Cars/Wheels is laid out.
    const std::vector<Corruption> table = {
        {"empty", [](std::string) { return std::string(); }, "header"},
        {"not glTF",
         [](std::string b) {
             PutU32(b, 0, 0x58585858);
             return b;
         },
         "glTF"},
        {"version 1",
         [](std::string b) {
             PutU32(b, 4, 1);
             return b;
         },
         "version"},
        {"truncated in the header", [](std::string b) { return b.substr(0, 7); }, "header"},
        {"truncated in the JSON", [](std::string b) { return b.substr(0, 40); }, "truncated"},
        {"truncated in the BIN", [](std::string b) { return b.substr(0, b.size() - 100); },
         "truncated"},
        {"total length lies long",
         [](std::string b) {
             PutU32(b, 8, U32(b, 8) + 4);
             return b;
         },
         "header says"},
        {"total length lies short",
         [](std::string b) {
             PutU32(b, 8, 16);
             return b;
         },
         "header says"},
        {"JSON length past the end",
         [](std::string b) {
             PutU32(b, 12, 0x7ffffff0);
             return b;
         },
         "chunk 0"},
        {"JSON chunk type",
         [](std::string b) {
             PutU32(b, 16, 0x12345678);
             return b;
         },
         "not JSON"},
        {"BIN length past the end",
         [](std::string b) {
             // The BIN chunk's header follows the JSON, at 20 plus the JSON's length. The length
             // written is 2^32 - 16, so a 32-bit sum would wrap: data starting at 1028 would seem
             // to end at 1012, inside the file. The end has to be checked without that overflow.
             PutU32(b, 20 + U32(b, 12), 0xfffffff0u);
             return b;
         },
         "chunk 1"},
        {"JSON not JSON",
         [](std::string b) {
             PutU32(b, 20, 0x23232323);
             return b;
         },
         "JSON"},
        {"buffer longer than the BIN",
         [](std::string b) {
             return EditJson(b,
                             [](Glb& g) { g.doc["buffers"][0]["byteLength"] = g.bin.size() + 4; });
         },
         "BIN chunk"},
        {"buffer outside the file",
         [](std::string b) {
             return EditJson(b, [](Glb& g) { g.doc["buffers"][0]["uri"] = "../../secret.bin"; });
         },
         "outside the file"},
        {"view past its buffer",
         [](std::string b) {
             // Only four bytes are left after the new offset, so a view of more than four runs
             // past the end although it starts inside the buffer.
             return EditJson(
                 b, [](Glb& g) { g.doc["bufferViews"][0]["byteOffset"] = g.bin.size() - 4; });
         },
         "past the end of its buffer"},
        {"view naming no buffer",
         [](std::string b) {
             return EditJson(b, [](Glb& g) { g.doc["bufferViews"][1]["buffer"] = 3; });
         },
         "buffer"},
        {"accessor count past its view",
         [](std::string b) {
             // At 12 bytes for a position of three floats this asks for 1.2 billion bytes, so the
             // count has to be checked against the view before memory is set aside for it.
             return EditJson(b, [](Glb& g) { g.doc["accessors"][0]["count"] = 100000000; });
         },
         "accessor 0"},
        {"accessor offset past its view",
         [](std::string b) {
             return EditJson(b, [](Glb& g) { g.doc["accessors"][1]["byteOffset"] = 1 << 30; });
         },
         "accessor 1"},
        {"accessor naming no view",
         [](std::string b) {
             return EditJson(b, [](Glb& g) { g.doc["accessors"][0]["bufferView"] = 999; });
         },
         ""},
        {"index past the vertices",
         [](std::string b) {
             return EditJson(b, [](Glb& g) {
                 const json& idx =
                     g.doc["accessors"][g.doc["meshes"][0]["primitives"][0]["indices"].get<int>()];
                 const json& view = g.doc["bufferViews"][idx["bufferView"].get<int>()];
                 // The JSON stays sound and only the BIN changes. Bytes 6 and 7 are the fourth
                 // index if indices have 16 bits, which becomes 65535; with 32 bits they are the
                 // upper half of the second, which is past the vertices just the same.
                 size_t at = view["byteOffset"].get<size_t>() + 6;
                 g.bin.at(at) = static_cast<char>(0xff);
                 g.bin.at(at + 1) = static_cast<char>(0xff);
             });
         },
         "past its"},
        {"primitive naming no accessor",
         [](std::string b) {
             return EditJson(b,
                             [](Glb& g) { g.doc["meshes"][0]["primitives"][0]["indices"] = 4000; });
         },
         "accessor"},
        {"primitive naming no material",
         [](std::string b) {
             return EditJson(b,
                             [](Glb& g) { g.doc["meshes"][0]["primitives"][0]["material"] = 40; });
         },
         "material"},
        {"node naming no mesh",
         [](std::string b) { return EditJson(b, [](Glb& g) { g.doc["nodes"][0]["mesh"] = 77; }); },
         "mesh 77"},
        {"node naming no child",
         [](std::string b) {
             // The braces make a JSON list. Child 0 exists and comes first, so the check must go
             // through all the children and not stop at the first.
             return EditJson(b, [](Glb& g) { g.doc["nodes"][2]["children"] = {0, 99}; });
         },
         "child 99"},
        {"node tree with a cycle",
         [](std::string b) {
             // Node 0 now leads to node 2, which closes a ring as long as node 2 has node 0 among
             // its children. Following such children without a check would never end.
             return EditJson(b, [](Glb& g) { g.doc["nodes"][0]["children"] = {2}; });
         },
         ""},
        {"node that is its own child",
         [](std::string b) {
             return EditJson(b, [](Glb& g) { g.doc["nodes"][0]["children"] = {0}; });
         },
         "parent"},
        {"picture that is not a picture",
         [](std::string b) {
             return EditJson(b, [](Glb& g) {
                 size_t at = g.doc["bufferViews"][g.doc["images"][0]["bufferView"].get<int>()]
                                  ["byteOffset"];
                 // The view still lies within the buffer, so only decoding the picture can show
                 // that its first bytes are wrong.
                 for (size_t k = 0; k < 16; ++k) g.bin.at(at + k) = 'x';
             });
         },
         "picture"},
        {"texture naming no picture",
         [](std::string b) {
             return EditJson(b, [](Glb& g) { g.doc["textures"][0]["source"] = 5; });
         },
         ""},
        {"points, not triangles",
         [](std::string b) {
             // In glTF mode 0 means points; triangles are mode 4, which is also what a primitive
             // without a mode gets.
             return EditJson(b, [](Glb& g) { g.doc["meshes"][0]["primitives"][0]["mode"] = 0; });
         },
         "triangles"},
        {"positions that are not three floats",
         [](std::string b) {
             return EditJson(b, [](Glb& g) { g.doc["accessors"][0]["type"] = "VEC2"; });
         },
         "POSITION"},
        {"nested far too deep",
         [](std::string b) {
             return EditJson(b, [](Glb& g) {
                 json deep = json::array();
                 // Starts as one empty list and is wrapped 300 times, which makes 301 levels.
                 // json::array is spelled out because some compilers take plain braces around a
                 // single json value as a copy, which would add no level.
                 for (int i = 0; i < 300; ++i) deep = json::array({deep});
                 g.doc["extras"] = deep;
             });
         },
         "deeper"},
    };
    for (const Corruption& c : table) {
        SCOPED_TRACE(c.what);
        // Cleared for each row, so that a message left from the row before cannot pass for this
        // row's reason.
        error.clear();
        std::shared_ptr<Model> m = GltfImporter::Read(c.apply(sound), error);
        EXPECT_FALSE(m);
        EXPECT_FALSE(error.empty());
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace paddock
