/*
 * Checks the arithmetic of nested transforms and the order of children under a parent. The tests
 * set local values, then read back world values, so the whole parent chain takes part in each
 * result.
 */
#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {
// Compares x and y only, with a tolerance for rounding in the rotation.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
}
}  // namespace

TEST_F(EngineTest, WorldPositionComposesRotationAndScale) {
    Transform* p = CreateObject("P")->transform();
    p->SetLocalPosition({1, 2});
    p->SetLocalRotation(90);
    p->SetLocalScale(2);
    Transform* c = CreateObject("C", p)->transform();
    c->SetLocalPosition({1, 0});
    // The child's (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2), then moved by (1, 2)
    // to (1, 4).
    ExpectNear(c->position(), {1, 4});
    c->SetPosition({0, 0});
    ExpectNear(c->position(), {0, 0});
    EXPECT_NEAR(c->rotation(), 90, 1e-4);
    ExpectNear(Vec3(p->InverseTransformPoint(p->TransformPoint({3, -1}))), {3, -1});
}

TEST_F(EngineTest, SetParentKeepsOrResetsWorldPosition) {
    Transform* a = CreateObject("A")->transform();
    a->SetLocalPosition({5, 5});
    a->SetLocalScale(2);
    Transform* b = CreateObject("B")->transform();
    b->SetLocalPosition({1, 1});
    b->SetParent(a, true);
    ExpectNear(b->position(), {1, 1});
    EXPECT_NEAR(b->lossyScale().x, 1, 1e-5);
    Transform* c = CreateObject("C")->transform();
    c->SetLocalPosition({1, 1});
    c->SetParent(a, false);
    // Without keeping the world position, the local (1, 1) is read in the parent's space: 5 + 2 *
    // 1 = 7.
    ExpectNear(c->position(), {7, 7});
    // A cycle is refused.
    a->SetParent(c, true);
    EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(EngineTest, SiblingOrderCanBeChanged) {
    Transform* p = CreateObject("P")->transform();
    Transform* x = CreateObject("x", p)->transform();
    Transform* y = CreateObject("y", p)->transform();
    Transform* z = CreateObject("z", p)->transform();
    z->SetAsFirstSibling();
    EXPECT_EQ(p->GetChild(0), z);
    x->SetAsLastSibling();
    EXPECT_EQ(p->GetChild(2), x);
    // The order went from x y z to z x y and then to z y x.
    EXPECT_EQ(y->GetSiblingIndex(), 1);
    y->SetParent(nullptr);
    EXPECT_EQ(p->childCount(), 2);
}
