/*
 * Builds small node trees and checks transform arithmetic, reparenting, lookup by path,
 * destruction, attached objects and material properties. World values are composed from local ones
 * along the parent chain, and SetWorldPosition and SetParent work backwards from a world value to
 * a local one. Each root is a local variable while its descendants belong to the tree, so the raw
 * pointers from AddChild hold only until the node or an ancestor is destroyed; NodeRef is the
 * handle that can outlive it.
 */
#include "platform/node.h"

#include <gtest/gtest.h>

#include "platform/log.h"

namespace stackmate::platform {
namespace {

// Compares with a tolerance because rotation brings in rounding errors; the streamed letter names
// the axis that failed.
void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << "y";
    EXPECT_NEAR(actual.z, expected.z, 1e-4) << "z";
}

TEST(NodeTest, WorldTransformsComposeTranslationRotationInDegreesAndScale) {
    Node root("root");
    Node* board = root.AddChild("board");
    board->localPosition = {10, 0, 0};
    board->localRotation = 90;
    board->localScale = {2, 2, 1};
    Node* piece = board->AddChild("piece");
    piece->localPosition = {1, 0, 0.5f};
    piece->localRotation = 45;

    // The local (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2), then moved by
    // (10, 0). Rotations add up: 90 + 45 = 135.
    ExpectNear(piece->WorldPosition(), {10, 2, 0.5f});
    EXPECT_FLOAT_EQ(piece->WorldRotation(), 135);
    ExpectNear(piece->WorldScale(), {2, 2, 1});
    // A point one unit along the piece's own x axis: turned by 135 degrees, scaled by 2.
    ExpectNear(piece->LocalToWorld({1, 0, 0}), {10 - 1.41421f, 2 + 1.41421f, 0.5f});
    ExpectNear(piece->WorldToLocal(piece->LocalToWorld({0.3f, -0.7f, 0})), {0.3f, -0.7f, 0});

    // The same steps undone: (10, 4) less the board's position is (0, 4), turned back by 90
    // degrees (4, 0), divided by 2 (2, 0).
    piece->SetWorldPosition({10, 4, 0});
    ExpectNear(piece->localPosition, {2, 0, 0});

    // A Screen canvas under the World root starts a frame of its own.
    Node* canvas = board->AddChild("canvas");
    // Cuts off the board's position, rotation and scale for everything below, so the button ends
    // at (270, 480 - 100).
    canvas->space = Space::Screen;
    canvas->localPosition = {270, 480, 0};
    Node* button = canvas->AddChild("button");
    button->localPosition = {0, -100, 0};
    EXPECT_EQ(button->EffectiveSpace(), Space::Screen);
    EXPECT_EQ(piece->EffectiveSpace(), Space::World);
    ExpectNear(button->WorldPosition(), {270, 380, 0});
}

TEST(NodeTest, SetParentKeepsWorldOrLocalTransform) {
    Node root("root");
    Node* a = root.AddChild("a");
    a->localPosition = {5, 5, 0};
    a->localRotation = 90;
    a->localScale = {2, 2, 2};
    Node* kept = root.AddChild("kept");
    kept->localPosition = {7, 5, 0};
    kept->localRotation = 30;
    Node* plain = root.AddChild("plain");
    plain->localPosition = {1, 0, 0};

    // Keeping the world transform means new local values: the offset (2, 0) becomes (0, -1), the
    // rotation 30 - 90 = -60 and the scale 0.5.
    EXPECT_TRUE(kept->SetParent(a, true));
    ExpectNear(kept->WorldPosition(), {7, 5, 0});
    EXPECT_FLOAT_EQ(kept->WorldRotation(), 30);
    ExpectNear(kept->WorldScale(), {1, 1, 1});
    // By default the local values stay and the node moves in the world: (1, 0) doubled and turned
    // is (0, 2), added to (5, 5).
    EXPECT_TRUE(plain->SetParent(a));
    ExpectNear(plain->localPosition, {1, 0, 0});
    ExpectNear(plain->WorldPosition(), {5, 7, 0});
    EXPECT_EQ(a->ChildCount(), 2u);
    EXPECT_EQ(root.ChildCount(), 1u);

    // Refused: a cycle, a null parent, moving an owned root.
    EXPECT_FALSE(a->SetParent(kept));
    EXPECT_FALSE(a->SetParent(nullptr));
    EXPECT_FALSE(root.SetParent(a));
    // A refused call leaves the tree as it was.
    EXPECT_EQ(a->Parent(), &root);
}

TEST(NodeTest, FindWalksDescendantsDepthFirstAndPathsThroughChildren) {
    Node root("root");
    Node* menu = root.AddChild("Menu");
    menu->AddChild("Item");  // a "Menu" without "Button" comes first
    Node* deepButton = menu->AddChild("Panel")->AddChild("Button");
    Node* second = root.AddChild("Dialog")->AddChild("Menu");
    Node* dialogButton = second->AddChild("Button");

    EXPECT_EQ(root.Find("Button"), deepButton);  // pre-order: inside the first Menu first
    // The first part may match any descendant, but each later part must be a direct child. The
    // first Menu holds its Button only inside Panel, so the search goes on to the Menu in Dialog.
    EXPECT_EQ(root.Find("Menu/Button"), dialogButton);
    EXPECT_EQ(root.Find("Menu/Panel/Button"), deepButton);
    EXPECT_EQ(root.Find("Dialog/Menu/Button"), dialogButton);
    // Item is a sibling of Panel, not its child, and a path with an empty part finds nothing.
    for (const char* missing :
         {"Nothing", "Menu/Nothing", "Panel/Item", "", "/Menu", "Menu//Item", "Menu/"})
        EXPECT_EQ(root.Find(missing), nullptr) << missing;
    EXPECT_EQ(menu->Find("Menu"), nullptr);  // the node itself is not its descendant
}

TEST(NodeTest, DestroySiblingOrderActiveAndReferences) {
    Node root("root");
    Node* a = root.AddChild("a");
    Node* b = root.AddChild("b");
    Node* c = root.AddChild("c");
    Node* grandchild = b->AddChild("g");
    const NodeRef refB = b->Ref(), refG = grandchild->Ref();

    // The order a, b, c becomes c, a, b.
    c->SetSiblingIndex(0);
    EXPECT_EQ(root.Child(0), c);
    EXPECT_EQ(a->SiblingIndex(), 1u);
    c->SetSiblingIndex(99);  // clamped to the end
    EXPECT_EQ(root.Child(2), c);

    // The flag belongs to b alone; the grandchild keeps its own and is inactive only through its
    // ancestor.
    b->active = false;
    EXPECT_FALSE(grandchild->ActiveInHierarchy());
    EXPECT_TRUE(grandchild->active);
    EXPECT_TRUE(a->ActiveInHierarchy());

    // Takes the grandchild with it. From here b and grandchild dangle, and only the references may
    // be used.
    b->Destroy();
    EXPECT_EQ(root.ChildCount(), 2u);
    EXPECT_EQ(refB.Get(), nullptr);
    EXPECT_EQ(refG.Get(), nullptr);
    EXPECT_EQ(root.Find("g"), nullptr);

    LogCapture log;
    root.Destroy();  // owned elsewhere: refused
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(root.ChildCount(), 2u);
}

struct Controller : Node::Attachment {
    explicit Controller(int id) : id(id) {}
    int id;
};
// Carries no data; it shows that lookup goes by type, not by whether something is attached.
struct Other : Node::Attachment {};

TEST(NodeTest, AttachedObjectsAreFoundByType) {
    Node root("root");
    Node* a = root.AddChild("a");
    a->AddChild("deep")->Attach<Controller>(1);
    root.AddChild("b")->Attach<Controller>(2);
    a->Attach<Other>();
    // "deep" lies under a, which is visited before b, so id 1 is found first.
    EXPECT_EQ(root.FindAttached<Controller>()->id, 1);  // pre-order
    EXPECT_NE(root.FindAttached<Other>(), nullptr);
    // Get looks at the node itself, while FindAttached also searches its descendants.
    EXPECT_EQ(root.Get<Controller>(), nullptr);
    EXPECT_EQ(root.Find("b")->Get<Controller>()->id, 2);
    EXPECT_EQ(root.Find("b")->FindAttached<Other>(), nullptr);
}

TEST(NodeTest, MaterialGettersFallBackForMissingProperties) {
    Material material;
    material.floats["_Progress"] = 0.25f;
    material.colors["_Color"] = Color::FromRgb(0xFF0000);
    material.textures["_MainTex"] = "board";
    EXPECT_FLOAT_EQ(material.GetFloat("_Progress"), 0.25f);
    // The second argument is returned only when the property is missing.
    EXPECT_FLOAT_EQ(material.GetFloat("_Other", 3), 3);
    EXPECT_EQ(material.GetColor("_Color"), (Color{1, 0, 0, 1}));
    EXPECT_EQ(material.GetColor("_Tint", Color{0, 0, 0, 0}), (Color{0, 0, 0, 0}));
    EXPECT_EQ(material.GetTexture("_MainTex"), "board");
    EXPECT_EQ(material.GetTexture("_BumpMap"), "");
}

}  // namespace
}  // namespace stackmate::platform
