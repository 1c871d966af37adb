// Lifecycle, handles, lookups, transforms and cloning of the object model.
#include <gtest/gtest.h>

#include <functional>

#include "ProbeComponents.h"
#include "engine/core/Engine.h"
#include "platform/LayerMask.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/ui/DropdownItem.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"

namespace paddock::test {
namespace {

// The journal is one list shared by the whole process, so it is emptied before each test;
// otherwise entries left by an earlier test would turn up in the first Take(). Each test builds
// its own Engine on the fixture content, and the static lookups such as GameObject::Find are used
// while that engine is alive.
class ObjectModel : public ::testing::Test {
  protected:
    void SetUp() override { Journal().clear(); }
    EngineOptions Options() {
        EngineOptions o;
        o.contentRoot = PLATFORM_FIXTURES;
        return o;
    }
    // Copies the journal before emptying it, so each call returns just the callbacks since the
    // previous one. Tests also call it and drop the result, to shut setup entries out of the next
    // comparison.
    std::vector<std::string> Take() {
        auto j = Journal();
        Journal().clear();
        return j;
    }
};

using Lines = std::vector<std::string>;

TEST_F(ObjectModel, LoadRunsAwakeAndOnEnableInHierarchyOrderThenStartBeforeFirstUpdate) {
    Engine engine(Options());
    ASSERT_TRUE(engine.LoadSceneNow("Basic"));
    // Inactive "Hidden" gets nothing; C's template reference gets no callbacks either.
    EXPECT_EQ(Take(),
              (Lines{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "C.Awake", "C.OnEnable"}));
    // All Starts come before the first Update, not Start and Update object by object, so an Update
    // can count on the Start of the other objects loaded with it. The second frame shows that
    // Start is not repeated.
    engine.RunFrames(1);
    EXPECT_EQ(Take(), (Lines{"A.Start", "B.Start", "C.Start", "A.Update", "B.Update", "C.Update"}));
    engine.RunFrames(1);
    EXPECT_EQ(Take(), (Lines{"A.Update", "B.Update", "C.Update"}));
}

TEST_F(ObjectModel, ActivatingAnInactiveObjectAwakensItOnce) {
    Engine engine(Options());
    ASSERT_TRUE(engine.LoadSceneNow("Basic"));
    engine.RunFrames(1);
    // Drops the entries of the load and the first frame, so that the next Take() holds the
    // activation alone.
    Take();
    // Walks down from the root's transform because GameObject::Find passes over inactive objects.
    // This relies on the first root of "Basic" being the parent of "Hidden".
    GameObject* hidden = engine.scene()->roots()[0]->transform()->Find("Hidden")->gameObject();
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr) << "lookups see active objects only";
    hidden->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"Hidden.Awake", "Hidden.OnEnable"}));
    // Going off and on again gives OnDisable and OnEnable but no second Awake. There is no Start
    // in the list either, as no frame runs in between.
    hidden->SetActive(false);
    hidden->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"Hidden.OnDisable", "Hidden.OnEnable"}));
    EXPECT_EQ(GameObject::Find("Hidden"), hidden);
}

TEST_F(ObjectModel, InstantiateRunsAwakeAtOnceAndStartNextFrame) {
    Engine engine(Options());
    Scene& scene = engine.NewScene("Empty");
    GameObject* tpl = Resources::LoadTemplate("Templates/Box");
    ASSERT_NE(tpl, nullptr);
    EXPECT_TRUE(tpl->isTemplate());
    EXPECT_TRUE(Take().empty()) << "templates get no callbacks";
    // The given position is that of the copy's root. Awake and OnEnable have run by the time
    // Instantiate returns, parent before child, so the journal is read without running a frame.
    GameObject* copy = Object::Instantiate(tpl, {5, 0, 0}, Quaternion::identity());
    EXPECT_EQ(Take(), (Lines{"Box.Awake", "Box.OnEnable", "Lid.Awake", "Lid.OnEnable"}));
    EXPECT_EQ(copy->name, "Box(Clone)");
    EXPECT_EQ(copy->tag, "Crate");
    EXPECT_EQ(copy->transform()->position(), Vector3(5, 0, 0));
    // The lid moves with its box: the root stands at (5,0,0) and the lid keeps its offset of
    // (0,1,0), which gives (5,1,0).
    EXPECT_EQ(copy->transform()->GetChild(0)->position(), Vector3(5, 1, 0));
    // The one root is the copy; the template itself is not part of the scene.
    EXPECT_EQ(scene.roots().size(), 1u);
    engine.RunFrames(1);
    EXPECT_EQ(Take(), (Lines{"Box.Start", "Lid.Start", "Box.Update", "Lid.Update"}));
}

TEST_F(ObjectModel, CloneRemapsReferencesInsideTheCopyAndKeepsOutsideOnes) {
    Engine engine(Options());
    engine.NewScene("Empty");
    GameObject* outside = GameObject::Create("Outside");
    GameObject* tpl = Resources::LoadTemplate("Templates/Box");
    GameObject* a = Object::Instantiate(tpl);
    auto* probe = a->GetComponent<Probe>();
    // Set on the live object before it is cloned, so the second clone meets both kinds of
    // reference: child and target lead into the copied tree, prefab leads out of it.
    probe->prefab = outside;
    // Cloning a clone makes a missed remap visible: a reference left alone would still point into
    // a's tree, which is alive and so would not read as empty.
    GameObject* b = Object::Instantiate(a);  // a live object as the original
    auto* bp = b->GetComponent<Probe>();
    auto* lid = b->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(bp->child.get(), lid) << "reference into the copied tree points into the copy";
    EXPECT_EQ(bp->target.get(), b) << "self reference points to the copy";
    EXPECT_EQ(lid->GetComponent<Probe>()->target.get(), b);
    EXPECT_EQ(bp->prefab.get(), outside) << "reference outside the tree is kept";
    EXPECT_EQ(bp->label, "Box");
}

TEST_F(ObjectModel, DestroyIsDeferredToFrameEndAndHandlesReadEmptyAfterwards) {
    Engine engine(Options());
    engine.NewScene("Empty");
    GameObject* root = GameObject::Create("Root");
    auto* p = root->AddComponent<Probe>();
    p->label = "R";
    GameObject* kid = GameObject::Create("Kid");
    kid->transform()->SetParent(root->transform());
    kid->AddComponent<Probe>()->label = "K";
    // A raw pointer cannot tell whether its object still lives, so handles to the root, the child
    // and a component are taken before the destroy.
    Ref<GameObject> hr = root, hk = kid;
    Ref<Probe> hp = p;
    // Gets the Starts out of the way, so that the frame under test records updates and teardown
    // only.
    engine.RunFrames(1);
    Take();
    Object::Destroy(root);
    EXPECT_TRUE(hr) << "still there until the end of the frame";
    EXPECT_TRUE(Take().empty());
    engine.RunFrames(1);
    // The doomed objects still get their Update in this frame. Then the whole tree is disabled,
    // parent first, before the first OnDestroy runs, so no OnDestroy finds another probe of the
    // tree still enabled.
    EXPECT_EQ(Take(), (Lines{"R.Update", "K.Update", "R.OnDisable", "K.OnDisable", "R.OnDestroy",
                             "K.OnDestroy"}));
    EXPECT_FALSE(hr);
    EXPECT_FALSE(hk);
    EXPECT_FALSE(hp);
    EXPECT_EQ(hp.get(), nullptr);
    EXPECT_EQ(engine.scene()->objectCount(), 0u);
}

TEST_F(ObjectModel, DelayedDestroyWaitsGameSecondsAndComponentDestroyLeavesTheObject) {
    Engine engine(Options());
    engine.NewScene("Empty");
    GameObject* go = GameObject::Create("Timed");
    auto* p = go->AddComponent<Probe>();
    Ref<Probe> hp = p;
    Ref<GameObject> hg = go;
    EXPECT_TRUE(hp);
    Object::Destroy(go, 0.5f);
    engine.RunFrames(29);  // 29/60 s < 0.5 s
    EXPECT_TRUE(hg);
    // Frame 30 would land on 30/60 s, exactly the deadline, where rounding could tip it either
    // way. Two more frames make 31/60 s, about 0.517 s, which is clearly past 0.5 s.
    engine.RunFrames(2);
    EXPECT_FALSE(hg);
    EXPECT_FALSE(hp);

    GameObject* keep = GameObject::Create("Keep");
    Ref<Probe> kp = keep->AddComponent<Probe>();
    // The same call with a component instead of an object removes that component alone. The raw
    // pointer keep stays usable below because its object is not destroyed.
    Object::Destroy(kp.get());
    engine.RunFrames(1);
    EXPECT_FALSE(kp);
    EXPECT_NE(GameObject::Find("Keep"), nullptr);
    EXPECT_EQ(keep->GetComponent<Probe>(), nullptr);
}

TEST_F(ObjectModel, DestroyingATreeUnhooksAllOfItsComponentsAndNoOthers) {
    Engine engine(Options());
    Scene& scene = engine.NewScene("Empty");
    // The parent is set before the probe is added. The label is set after AddComponent, so a
    // callback made during that call is recorded under the default label "probe".
    auto make = [](const std::string& label, Transform* parent) {
        GameObject* go = GameObject::Create(label);
        if (parent) go->transform()->SetParent(parent);
        go->AddComponent<Probe>()->label = label;
        return go;
    };
    make("A", nullptr);
    GameObject* b = make("B", nullptr);
    GameObject* c = make("C", b->transform());
    make("D", nullptr);
    c->AddComponent<Probe>()->label = "C2";
    // Gives the five probes made so far their Start, so that B2, added next, is the only one still
    // waiting for it.
    engine.RunFrames(1);
    // One that has not had its Start yet goes too, before its Start.
    b->AddComponent<Probe>()->label = "B2";
    // Six are A, B, C, D, C2 and B2. Destroying B takes B and B2 on the object itself and C and C2
    // on its child, which leaves A and D.
    EXPECT_EQ(scene.componentCount(), 6u);
    // Takes effect within the call, unlike Object::Destroy, so the count is checked without
    // running a frame.
    scene.DestroyImmediate(b);
    EXPECT_EQ(scene.componentCount(), 2u);
    // Drops what the setup and the destroy recorded. The next frame must then show neither a late
    // Start of B2 nor an Update from the removed tree.
    Take();
    engine.RunFrames(1);
    EXPECT_EQ(Take(), (Lines{"A.Update", "D.Update"}));
}

TEST_F(ObjectModel, StaticInstanceIsClearedWhenTheSceneChanges) {
    Engine engine(Options());
    ASSERT_TRUE(engine.LoadSceneNow("Basic"));
    // Awake of the ServiceProbe in "Basic" fills the static handle, and nothing in that class
    // resets it. It reads empty later because its object is gone, which also requires that "Other"
    // has no ServiceProbe to set it again.
    ASSERT_TRUE(ServiceProbe::instance);
    ASSERT_TRUE(engine.LoadSceneNow("Other"));
    EXPECT_FALSE(ServiceProbe::instance);
    EXPECT_EQ(ServiceProbe::instance.get(), nullptr);
}

TEST_F(ObjectModel, SceneSwitchRequestedDuringAFrameHappensAtItsEnd) {
    Engine engine(Options());
    ASSERT_TRUE(engine.LoadSceneNow("Basic"));
    engine.RequestSceneLoad("Other", false);
    // The request alone changes nothing: the old scene stays current until the next frame has run
    // to its end.
    EXPECT_EQ(engine.scene()->name(), "Basic");
    engine.RunFrames(1);
    EXPECT_EQ(engine.scene()->name(), "Other");
    EXPECT_NE(GameObject::Find("Lonely"), nullptr);
}

TEST_F(ObjectModel, LookupsByNameTagTypeAndActiveDescendantsFollowHierarchyOrder) {
    Engine engine(Options());
    ASSERT_TRUE(engine.LoadSceneNow("Basic"));
    Scene& s = *engine.scene();
    EXPECT_EQ(GameObject::Find("B")->path(), "/A/B");
    EXPECT_EQ(GameObject::FindWithTag("Alpha")->name, "A");
    EXPECT_EQ(GameObject::FindWithTag("Nope"), nullptr);
    std::vector<std::string> labels;
    // The probe on the inactive "Hidden" is missing from the result, so the search by type skips
    // inactive objects just as the search by name does.
    for (Probe* p : s.FindObjectsOfType<Probe>()) labels.push_back(p->label);
    EXPECT_EQ(labels, (Lines{"A", "B", "C"}));
    GameObject* a = GameObject::Find("A");
    // A has two children, B and "Hidden". Only the active one is listed, and A itself is not part
    // of its own descendants.
    auto desc = Scene::ActiveDescendants(a->transform());
    ASSERT_EQ(desc.size(), 1u);
    EXPECT_EQ(desc[0]->name(), "B");
    EXPECT_EQ(GameObject::Find("C")->layer, LayerMask::NameToLayer("IgnoreCollision"));
}

TEST_F(ObjectModel, ActiveDescendantsFollowEveryChangeOfTheirTrees) {
    Engine engine(Options());
    ASSERT_TRUE(engine.LoadSceneNow("Basic"));
    Scene& s = *engine.scene();
    GameObject* boxes[2] = {s.CreateGameObject("Box0"), s.CreateGameObject("Box1")};
    std::vector<GameObject*> kids;
    // Even numbers go under Box0 and odd ones under Box1: Kid0 and Kid2 in the first tree, Kid1
    // and Kid3 in the second. Grandkid then hangs below Kid0, which makes the first tree two
    // levels deep.
    for (int i = 0; i < 4; ++i) {
        kids.push_back(s.CreateGameObject("Kid" + std::to_string(i), boxes[i % 2]->transform()));
    }
    GameObject* grandkid = s.CreateGameObject("Grandkid", kids[0]->transform());
    // Worked out afresh, the slow way.
    auto walk = [](const Transform* t) {
        std::vector<Transform*> out;
        // A lambda cannot call itself by name, so it is passed to itself as the first argument.
        // The result is collected through the captured out, a parent ahead of its own children.
        auto run = [&out](auto& self, const Transform* at) -> void {
            for (Transform* c : at->children()) {
                // Skips the whole branch, not just this child, since nothing below an inactive
                // object is active in the hierarchy.
                if (!c->gameObject()->activeInHierarchy()) continue;
                out.push_back(c);
                self(self, c);
            }
        };
        run(run, t);
        return out;
    };
    // Checks both trees after each change, because moving Grandkid from Kid0 to Kid1 takes it out
    // of Box0's list and adds it to Box1's. The order of the entries counts too, which is what the
    // reordering step tests.
    auto same = [&] {
        for (GameObject* box : boxes) {
            if (Scene::ActiveDescendants(box->transform()) != walk(box->transform())) return false;
        }
        return true;
    };
    // The steps run in this order on the same objects, each starting from what the last one left.
    // Kid2 is destroyed at the end because no later step may use kids[2]; a step added after it
    // must not touch that entry.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"asked twice", [] {}},
        {"child off", [&] { kids[0]->SetActive(false); }},
        {"child on", [&] { kids[0]->SetActive(true); }},
        {"grandchild moved", [&] { grandkid->transform()->SetParent(kids[1]->transform()); }},
        {"new child", [&] { s.CreateGameObject("Late", boxes[0]->transform()); }},
        {"reordered", [&] { kids[2]->transform()->SetSiblingIndex(0); }},
        {"destroyed", [&] { s.DestroyImmediate(kids[2]); }},
    };
    // Asks for both lists before the first change, so that a list kept from this query would be
    // out of date if a change went unnoticed.
    ASSERT_TRUE(same());
    for (const auto& [what, change] : changes) {
        change();
        EXPECT_TRUE(same()) << what;
    }
}

TEST_F(ObjectModel, TransformsComposeLocalAndWorldPoses) {
    Engine engine(Options());
    ASSERT_TRUE(engine.LoadSceneNow("Basic"));
    GameObject* a = GameObject::Find("A");
    GameObject* b = GameObject::Find("B");
    // A at (1,2,3) turned 90° right: B's local forward offset lands on +x.
    Vector3 wb = b->transform()->position();
    // The offset (0,0,1) turned by 90 degrees about y becomes (1,0,0). Added to A's position
    // (1,2,3), it gives (2,2,3).
    EXPECT_NEAR(wb.x, 2, 1e-5);
    EXPECT_NEAR(wb.y, 2, 1e-5);
    EXPECT_NEAR(wb.z, 3, 1e-5);
    EXPECT_NEAR(a->transform()->eulerAngles().y, 90, 1e-3);
    EXPECT_NEAR(a->transform()->forward().x, 1, 1e-5);
    // Without a second argument SetParent keeps the world pose and works out a new local one;
    // passing false keeps the local pose instead.
    b->transform()->SetParent(nullptr);
    EXPECT_NEAR(b->transform()->position().x, 2, 1e-5) << "world pose kept when reparented";
    EXPECT_NEAR(b->transform()->eulerAngles().y, 90, 1e-3);
    // The way back: (2,2,3) less A's position is (1,0,0), and undoing the 90 degree turn gives
    // (0,0,1), B's old local offset.
    Vector3 local = a->transform()->InverseTransformPoint({2, 2, 3});
    EXPECT_NEAR(local.z, 1, 1e-5);
}

TEST_F(ObjectModel, InverseTransformPointUndoesTransformPointWhateverTheScale) {
    Engine engine(Options());
    ASSERT_TRUE(engine.LoadSceneNow("Basic"));
    Scene& s = *engine.scene();
    GameObject* parent = s.CreateGameObject("Parent");
    GameObject* child = s.CreateGameObject("Child", parent->transform());
    parent->transform()->SetLocalPosition({1, 2, 3});
    parent->transform()->SetLocalRotation(Quaternion::Euler({10, 20, 30}));
    child->transform()->SetLocalPosition({0.5f, -1, 2});
    child->transform()->SetLocalRotation(Quaternion::Euler({0, -45, 5}));
    const Vector3 local{0.25f, 4, -3};
    // Covers no scaling, even scaling and a different factor on each axis. With uneven factors the
    // order of rotation and scaling matters, so a swapped order would fail on the last entry.
    const Vector3 scales[] = {{1, 1, 1}, {2, 2, 2}, {0.5f, 1, 3}};
    for (Vector3 scale : scales) {
        child->transform()->SetLocalScale(scale);
        Vector3 back =
            child->transform()->InverseTransformPoint(child->transform()->TransformPoint(local));
        EXPECT_LT(Vector3::Distance(back, local), 1e-4f) << scale.x << " " << scale.z;
    }
    // Unscaled, it is the plain inverse rotation of the offset, to the bit.
    child->transform()->SetLocalScale(Vector3::one());
    const Vector3 world{3, -2, 7};
    Transform* c = child->transform();
    // Compared for equality rather than within a tolerance, so this has to round as the transform
    // does. Regrouping the terms, though equal on paper, could change the last bits.
    Vector3 expected = Quaternion::Inverse(c->localRotation()) *
                       (parent->transform()->InverseTransformPoint(world) - c->localPosition());
    EXPECT_EQ(c->InverseTransformPoint(world), expected);
    // A flat axis maps to 0 rather than to infinity.
    c->SetLocalScale({1, 0, 1});
    EXPECT_EQ(c->InverseTransformPoint(world).y, 0.0f);
}

// A child turned and moved under a turned and moved parent, both unscaled.
void TurnedPair(Scene& s, Transform*& p, Transform*& c) {
    // Both transforms go back to the caller through the reference parameters. The objects belong
    // to the scene, so the pointers are of use only as long as that scene is loaded.
    GameObject* parent = s.CreateGameObject("Parent");
    GameObject* child = s.CreateGameObject("Child", parent->transform());
    p = parent->transform();
    c = child->transform();
    p->SetLocalPosition({1, 2, 3});
    p->SetLocalRotation(Quaternion::Euler({10, 20, 30}));
    c->SetLocalPosition({0.5f, -1, 2});
    c->SetLocalRotation(Quaternion::Euler({0, -45, 5}));
}

TEST_F(ObjectModel, InverseTransformOfManyPointsGivesTheBitsOfOneAtATime) {
    Engine engine(Options());
    ASSERT_TRUE(engine.LoadSceneNow("Basic"));
    Transform *p = nullptr, *c = nullptr;
    TurnedPair(*engine.scene(), p, c);
    // The cases are no scale at all, a scaled parent alone, and a scaled child alone whose y axis
    // is flat. The last one takes the batch through the zero scale rule as well.
    struct Scales {
        Vector3 parent, child;
    } cases[] = {{{1, 1, 1}, {1, 1, 1}}, {{2, 2, 2}, {1, 1, 1}}, {{1, 1, 1}, {0.5f, 0, 3}}};
    for (const Scales& k : cases) {
        p->SetLocalScale(k.parent);
        c->SetLocalScale(k.child);
        Vector3 points[] = {{3, -2, 7}, {0, 0, 0}, {-0.0f, 1e-3f, -40}};
        // InverseTransformPoints overwrites the array it is given, so the inputs are copied first
        // for the one by one comparison.
        const Vector3 original[] = {points[0], points[1], points[2]};
        c->InverseTransformPoints(points, 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(points[i], c->InverseTransformPoint(original[i]))
                << "point " << i << ", child scale " << k.child.y;
        }
    }
}

// Unscaled transforms skip the scaling; a scale set and set back must show in every path.
TEST_F(ObjectModel, PointsAndVectorsFollowTheScaleAsItChanges) {
    Engine engine(Options());
    ASSERT_TRUE(engine.LoadSceneNow("Basic"));
    Transform *p = nullptr, *c = nullptr;
    TurnedPair(*engine.scene(), p, c);
    const Vector3 v{0.25f, 4, -3};
    // Divides each axis by its scale and gives 0 for a flat axis. With a scale of (2, 0.5, 0), the
    // point (4, 4, 4) becomes (2, 8, 0).
    auto inverse = [](const Transform* t, Vector3 q) {
        auto safe = [](float k) { return k != 0 ? 1.0f / k : 0.0f; };
        Vector3 k = t->localScale();
        return Vector3{q.x * safe(k.x), q.y * safe(k.y), q.z * safe(k.z)};
    };
    // Returning to (1,1,1) after each scaled entry checks both directions of the change: that
    // scaling starts to count, and that it stops counting again.
    const Vector3 scales[] = {{1, 1, 1}, {2, 0.5f, 3}, {1, 1, 1}, {1, 0, 1}, {1, 1, 1}};
    for (Vector3 scale : scales) {
        p->SetLocalScale(scale);
        // The child's factor follows from the parent's x: 2 gives 2/3, so both are scaled, while 1
        // gives 1. At (1,0,1) the child is therefore unscaled under a parent with a flat axis.
        c->SetLocalScale(Vector3(1, 1, 1) * (2.0f / (scale.x + 1)));
        // Each path worked out in full, scaling included, through both transforms.
        Vector3 point =
            p->localPosition() +
            p->localRotation() *
                Vector3::Scale(
                    p->localScale(),
                    c->localPosition() + c->localRotation() * Vector3::Scale(c->localScale(), v));
        // Same chain as the point but without the two local positions, since a vector has a
        // direction and length but no place.
        Vector3 vector = p->localRotation() *
                         Vector3::Scale(p->localScale(),
                                        c->localRotation() * Vector3::Scale(c->localScale(), v));
        // Undoes the parent first and the child second, the reverse of the way out, and within
        // each transform the rotation before the scale.
        Vector3 back = inverse(c, Quaternion::Inverse(c->localRotation()) *
                                      inverse(p, Quaternion::Inverse(p->localRotation()) * v));
        EXPECT_EQ(c->TransformPoint(v), point) << "scale " << scale.y;
        EXPECT_EQ(c->TransformVector(v), vector) << "scale " << scale.y;
        EXPECT_EQ(c->InverseTransformVector(v), back) << "scale " << scale.y;
    }
}

TEST_F(ObjectModel, WorldPosesFollowEveryMoveOfTheObjectOrItsAncestors) {
    Engine engine(Options());
    ASSERT_TRUE(engine.LoadSceneNow("Basic"));
    Scene& s = *engine.scene();
    GameObject* root = s.CreateGameObject("Root");
    GameObject* mid = s.CreateGameObject("Mid", root->transform());
    GameObject* leaf = s.CreateGameObject("Leaf", mid->transform());
    mid->transform()->SetLocalPosition({0, 0, 1});
    leaf->transform()->SetLocalPosition({0, 0, 1});
    Transform* t = leaf->transform();
    auto near = [](Vector3 a, Vector3 b) { return Vector3::Distance(a, b) < 1e-4f; };
    // Asked once (and so kept), then each kind of change upstream must show.
    ASSERT_TRUE(near(t->position(), {0, 0, 2}));
    // Read after position() has been asked, so they stand for the poses just worked out. Below
    // they are only tested for being different; the size of the step is left open.
    const uint32_t leafVersion = t->worldVersion(), midVersion = mid->transform()->worldVersion();
    root->transform()->SetLocalPosition({5, 0, 0});
    EXPECT_TRUE(near(t->position(), {5, 0, 2})) << "the root moved";
    EXPECT_NE(t->worldVersion(), leafVersion);
    // Only the root was moved, yet the objects below it must report a new version too, as their
    // world pose depends on it.
    EXPECT_NE(mid->transform()->worldVersion(), midVersion);
    // The leaf sits 2 along the root's z axis. Turned by 90 degrees that offset is (2,0,0), and
    // with the root at (5,0,0) the leaf lands on (7,0,0).
    root->transform()->SetLocalRotation(Quaternion::Euler({0, 90, 0}));
    EXPECT_TRUE(near(t->position(), {7, 0, 0})) << "the root turned";
    EXPECT_NEAR(t->eulerAngles().y, 90, 1e-3);
    // Doubling the root stretches the offset from 2 to 4, so the leaf goes to 5 + 4 = 9 on x.
    root->transform()->SetLocalScale({2, 2, 2});
    EXPECT_TRUE(near(t->position(), {9, 0, 0})) << "the root grew";
    EXPECT_NEAR(t->lossyScale().x, 2, 1e-5);
    // With false the local poses stay and the world pose changes: the middle's (0,0,1) plus the
    // leaf's (0,0,1) gives (0,0,2), free of the root's move, turn and scale.
    mid->transform()->SetParent(nullptr, false);
    EXPECT_TRUE(near(t->position(), {0, 0, 2})) << "the middle left the root, local pose kept";
    EXPECT_NEAR(t->lossyScale().x, 1, 1e-5);
    mid->transform()->SetParent(root->transform(), false);
    EXPECT_TRUE(near(t->position(), {9, 0, 0})) << "and came back";
    // A cached pose is the same bits as one worked out afresh.
    GameObject* twin = s.CreateGameObject("Twin", mid->transform());
    // Same parent and same local pose as the leaf, but never asked before, so its position is
    // computed anew while the leaf's may come from the cache.
    twin->transform()->SetLocalPosition({0, 0, 1});
    EXPECT_EQ(twin->transform()->position().x, t->position().x);
    EXPECT_EQ(twin->transform()->position().z, t->position().z);
}

TEST_F(ObjectModel, TagLookupsSeeRetaggingActivationNewObjectsAndDestroys) {
    Engine engine(Options());
    ASSERT_TRUE(engine.LoadSceneNow("Basic"));
    Scene& s = *engine.scene();
    GameObject* a = GameObject::Find("A");
    ASSERT_EQ(GameObject::FindWithTag("Alpha"), a);
    EXPECT_EQ(GameObject::FindWithTag("Beta"), nullptr);

    GameObject* b = GameObject::Find("B");
    // The tag changes by assignment and no frame runs before the lookup, so a lookup may not rely
    // on tags gathered earlier without noticing such a change.
    b->tag = "Beta";
    EXPECT_EQ(GameObject::FindWithTag("Beta"), b) << "a new tag is found at once";
    a->SetActive(false);
    EXPECT_EQ(GameObject::FindWithTag("Alpha"), nullptr) << "inactive objects are not found";
    EXPECT_EQ(GameObject::FindWithTag("Beta"), nullptr) << "nor their children";
    a->SetActive(true);
    EXPECT_EQ(GameObject::FindWithTag("Beta"), b);

    GameObject* late = s.CreateGameObject("Late");
    late->tag = "Gamma";
    EXPECT_EQ(GameObject::FindWithTag("Gamma"), late);
    late->transform()->SetParent(a->transform());
    b->tag = "Untagged";
    EXPECT_EQ(GameObject::FindWithTag("Beta"), nullptr) << "a tag taken off is let go";
    // Many objects can carry the default tag, so instead of naming the expected one the test asks
    // that the single lookup agree with the first entry of the full list.
    const auto untagged = GameObject::FindGameObjectsWithTag("Untagged");
    ASSERT_FALSE(untagged.empty());
    EXPECT_EQ(GameObject::FindWithTag("Untagged"), untagged.front()) << "the default, too";
    GameObject* copy = Object::Instantiate(late);
    EXPECT_EQ(copy->tag, "Gamma") << "a copy keeps its tag";
    EXPECT_EQ(GameObject::FindWithTag("Gamma"), late) << "hierarchy order: the child of A first";
    // Destroy waits for the end of the frame, so one frame has to run before the lookup can pass
    // on from the original to its copy.
    Object::Destroy(late);
    engine.RunFrames(1);
    EXPECT_EQ(GameObject::FindWithTag("Gamma"), copy) << "the destroyed one is gone";
}

TEST_F(ObjectModel, ComponentLookupsByBaseAndInterfaceGiveTheSameAnswerEveryTime) {
    Engine engine(Options());
    ASSERT_TRUE(engine.LoadSceneNow("Basic"));
    Scene& s = *engine.scene();
    GameObject* a = s.CreateGameObject("Knob");
    Slider* slider = a->AddComponent<Slider>();
    GameObject* b = s.CreateGameObject("Item");
    DropdownItem* item = b->AddComponent<DropdownItem>();
    // Asked twice each: the second answer comes from what the first one learnt.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(a->GetComponent<Selectable>(), slider) << "a base class";
        // The cast moves the pointer to the interface part of the object. Reusing the component's
        // own address as an IDragHandler would be wrong, so a remembered answer has to keep that
        // adjustment.
        EXPECT_EQ(a->GetComponent<IDragHandler>(), dynamic_cast<IDragHandler*>(slider))
            << "an interface beside the component base, at another address";
        // A lookup without a match is repeated as well: the second round must again give null, and
        // not a result learnt from the other object.
        EXPECT_EQ(b->GetComponent<IDragHandler>(), nullptr);
        EXPECT_EQ(b->GetComponent<IPointerClickHandler>(),
                  dynamic_cast<IPointerClickHandler*>(item));
        EXPECT_EQ(b->GetComponent<Slider>(), nullptr);
        // The transform is not among the results, so the slider is the only entry, and it is
        // listed once although it answers to several types.
        EXPECT_EQ(a->GetComponents<Component>().size(), 1u);
    }
}

namespace phases {
// Overrides no callback, which is the case that must give 0.
struct Quiet : Component {};
// The body is empty on purpose: what counts is that the type overrides Update, not what the
// override does.
struct Ticks : Component {
    void Update() override {}
};
struct Middle : Component {
    void LateUpdate() override {}
};
struct Below : Middle {};  // keeps the LateUpdate of the class above
class Hidden : public Component {
    void FixedUpdate() override {}  // private: cannot be seen from outside, so it counts
};
}  // namespace phases

// PhasesOf works from the type alone, so this test needs neither an engine nor an object, nor the
// fixture.
TEST(ComponentPhases, OnlyTheCallbacksATypeHasPutItInAFrameLoop) {
    using C = Component;
    EXPECT_EQ(C::PhasesOf<phases::Quiet>(), 0);
    EXPECT_EQ(C::PhasesOf<phases::Ticks>(), C::kUpdatePhase);
    EXPECT_EQ(C::PhasesOf<phases::Below>(), C::kLatePhase);
    EXPECT_EQ(C::PhasesOf<phases::Hidden>(), C::kFixedPhase);
    // Probe overrides FixedUpdate and LateUpdate as well, so its value holds more than one phase.
    // The mask picks out the Update bit; comparing the whole value would not do.
    EXPECT_EQ(C::PhasesOf<Probe>() & C::kUpdatePhase, C::kUpdatePhase);
}

TEST_F(ObjectModel, FixedStepsFollowGameTimeAndStopAtTimeScaleZero) {
    Engine engine(Options());
    engine.NewScene("Empty");
    auto* p = GameObject::Create("P")->AddComponent<Probe>();
    engine.RunFrames(60);  // one second at 60 frames per second
    // 50 steps in one second means a fixed step of 0.02 s, so with frames of 1/60 s some frames
    // run no fixed step.
    EXPECT_EQ(p->fixedUpdates, 50);
    EXPECT_EQ(p->updates, 60);
    // At scale 0 game time stands still, so no further fixed step falls due and the count stays at
    // 50, while Update still runs in each of the 30 frames.
    Time::SetTimeScale(0);
    engine.RunFrames(30);
    EXPECT_EQ(p->fixedUpdates, 50);
    EXPECT_EQ(p->updates, 90) << "frames go on while paused";
    Time::SetTimeScale(1);
    engine.RunFrame(10.0f);  // a long hitch is clamped to a third of a second
    EXPECT_NEAR(Time::deltaTime(), 1.0f / 3.0f, 1e-6);
}

}  // namespace
}  // namespace paddock::test
