// The dynamics world: contacts as begin/stay/end, swept collision of fast bodies, bodies that
// follow or write transforms, filtering, ray and sphere casts, and joints.
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/Log.h"

namespace physicstest {
namespace {

using engine::Vec3;

TEST_F(PhysicsFixture, ContactsBeginOncePerPairStayEachStepAndEndOnce) {
  auto* floor = StaticBox("Floor", {0, 0, 0}, {4, 1, 4});
  auto& floorLog = floor->AddComponent<ContactLog>();
  engine::RigidBody* rbA = nullptr;
  auto* a = Ball("BallA", {-1, 0.76f, 0}, 0.25f, &rbA);
  auto& logA = a->AddComponent<ContactLog>();
  auto* b = Ball("BallB", {1, 0.9f, 0}, 0.25f);
  b->SetTag("Enemy");
  Steps(30);

  // One begin per pair, on both sides, then a stay on every later step.
  EXPECT_EQ(floorLog.Count('B', "BallA"), 1);
  EXPECT_EQ(floorLog.Count('B', "BallB"), 1);
  EXPECT_EQ(logA.Count('B', "Floor"), 1);
  EXPECT_TRUE(World().Touching(*floor, *a));
  int stays = logA.Count('S');
  Steps(5);
  EXPECT_EQ(logA.Count('S'), stays + 5);
  EXPECT_EQ(floorLog.Count('S', "BallA"), stays + 5);
  // The normal points from the other object towards the receiver.
  EXPECT_GT(logA.entries.back().normal.y, 0.9f);
  EXPECT_LT(floorLog.entries.back().normal.y, -0.9f);

  rbA->SetVelocity({0, 5, 0});
  Steps(1);  // the step that lifts it off ends the contact
  EXPECT_EQ(logA.Count('E', "Floor"), 1);
  Steps(10);
  EXPECT_EQ(logA.Count('E', "Floor"), 1);
  EXPECT_EQ(floorLog.Count('E', "BallA"), 1);
  EXPECT_EQ(logA.Count('S'), stays + 5);  // no stay after the end
  EXPECT_EQ(floorLog.Count('E', "BallB"), 0);
  EXPECT_EQ(floorLog.Count('B', "BallA"), 1);
}

// A contact callback that throws on its begin, to show one failure stays with its component.
class ThrowingContact : public engine::Component {
 public:
  void OnContactBegin(const engine::Contact&) override { throw std::runtime_error("the begin handler broke"); }
};

TEST_F(PhysicsFixture, AThrowingContactCallbackIsLoggedAndEveryOtherCallbackAndTheFrameGoOn) {
  engine::LogCapture log;
  auto* floor = StaticBox("Floor", {0, 0, 0}, {4, 1, 4});
  floor->AddComponent<ThrowingContact>();
  auto& floorLog = floor->AddComponent<ContactLog>();  // after the thrower, on the same object
  auto* ball = Ball("Ball", {0, 0.76f, 0}, 0.25f);
  auto& ballLog = ball->AddComponent<ContactLog>();
  Steps(10);
  EXPECT_EQ(floorLog.Count('B', "Ball"), 1) << "the thrower's neighbour lost its begin";
  EXPECT_EQ(ballLog.Count('B', "Floor"), 1) << "the other side lost its begin";
  EXPECT_EQ(ballLog.Count('S', "Floor"), floorLog.Count('S', "Ball"));
  EXPECT_EQ(eng->Time().frameCount, 10) << "the frame did not go on";
  bool logged = false;
  for (const std::string& t : log.Texts())
    logged |= t.find("OnContactBegin") != std::string::npos && t.find("the begin handler broke") != std::string::npos;
  EXPECT_TRUE(logged) << "the failure was not logged with its callback";
}

TEST_F(PhysicsFixture, DeactivatedBodyEndsItsContactsAndDestroyedBodyLeavesTheWorld) {
  auto* floor = StaticBox("Floor", {0, 0, 0}, {4, 1, 4});
  auto& floorLog = floor->AddComponent<ContactLog>();
  auto* ball = Ball("Ball", {0, 0.76f, 0}, 0.25f);
  auto& ballLog = ball->AddComponent<ContactLog>();
  Steps(10);
  ASSERT_EQ(floorLog.Count('B', "Ball"), 1);

  ball->SetActive(false);
  Steps(3);
  EXPECT_EQ(floorLog.Count('E', "Ball"), 1);
  EXPECT_EQ(ballLog.Count('E'), 0);  // its components are off
  EXPECT_EQ(World().BodyCount(), 1u);

  ball->SetActive(true);
  Steps(3);
  EXPECT_EQ(floorLog.Count('B', "Ball"), 2);

  Steps(150);  // long enough to fall asleep on the floor
  eng->Destroy(floor);
  Steps(30);
  EXPECT_EQ(World().BodyCount(), 1u);
  EXPECT_LT(ball->GetTransform().Position().y, 0.0f);  // nothing holds it up any more
}

// The ground plane pairs with every body, and neighbours close together pair with each other:
// bodies leaving in any order must take exactly their own pairs with them, so that the others
// keep resting and, once the plane goes too, fall.
TEST_F(PhysicsFixture, BodiesLeavingInAnyOrderTakeTheirPairsWithThem) {
  auto* ground = Ground();
  std::vector<engine::GameObject*> balls;
  std::vector<ContactLog*> logs;
  for (int i = 0; i < 8; ++i) {
    balls.push_back(Ball("Ball" + std::to_string(i), {static_cast<float>(i) * 0.52f, 0.26f, 0}, 0.25f));
    logs.push_back(&balls.back()->AddComponent<ContactLog>());
  }
  Steps(20);
  for (auto* b : balls) ASSERT_TRUE(World().Touching(*ground, *b)) << b->Name();

  for (int i : {3, 0, 7}) eng->Destroy(balls[static_cast<std::size_t>(i)]);
  Steps(2);
  eng->Destroy(balls[5]);
  Steps(2);
  const std::vector<int> kept = {1, 2, 4, 6};
  EXPECT_EQ(World().BodyCount(), 1 + kept.size());
  for (int i : kept) {
    const auto k = static_cast<std::size_t>(i);
    const int stays = logs[k]->Count('S', "Ground");
    Steps(1);
    EXPECT_TRUE(World().Touching(*ground, *balls[k])) << balls[k]->Name();
    EXPECT_EQ(logs[k]->Count('S', "Ground"), stays + 1) << balls[k]->Name();
  }

  eng->Destroy(ground);
  Steps(30);
  for (int i : kept) {
    const auto k = static_cast<std::size_t>(i);
    EXPECT_LT(balls[k]->GetTransform().Position().y, 0.0f) << balls[k]->Name() << " rests on a plane that is gone";
  }
}

// A 0.1-radius sphere at 50 units per second (a unit per step) against a 0.3-thick capsule.
struct Shot {
  float startX, y, z;
  bool movableTarget;  // a limb-like dynamic capsule without gravity instead of a static one
  bool headOn;         // the sphere must end up in front of the capsule (not deflected past it)
};

class NoTunnelling : public PhysicsFixture, public ::testing::WithParamInterface<Shot> {};

TEST_P(NoTunnelling, FastSphereHitsThinCapsule) {
  const Shot s = GetParam();
  auto* capsule = Make("Capsule", {0, 1, 0});
  auto& shape = capsule->AddComponent<engine::CapsuleCollider>();
  shape.radius = 0.15f;
  shape.height = 1.8f;
  if (s.movableTarget) {
    auto& rb = capsule->AddComponent<engine::RigidBody>();
    rb.mass = 5;
    rb.useGravity = false;
  }
  engine::RigidBody* rb = nullptr;
  auto* ball = Ball("Ball", {s.startX, s.y, s.z}, 0.1f, &rb);
  rb->useGravity = false;
  auto& log = ball->AddComponent<ContactLog>();
  rb->SetVelocity({50, 0, 0});
  Steps(15);
  EXPECT_EQ(log.Count('B', "Capsule"), 1);
  if (s.headOn) {
    EXPECT_LT(ball->GetTransform().Position().x, capsule->GetTransform().Position().x);
  }
}

INSTANTIATE_TEST_SUITE_P(StartPositions, NoTunnelling,
                         ::testing::Values(Shot{-5.0f, 1.0f, 0, false, true}, Shot{-5.37f, 1.0f, 0, false, true},
                                           Shot{-5.5f, 1.0f, 0, false, true}, Shot{-5.93f, 1.0f, 0, false, true},
                                           Shot{-5.5f, 1.8f, 0, false, false},     // upper cap
                                           Shot{-5.5f, 0.2f, 0, false, false},     // lower cap
                                           Shot{-5.5f, 1.0f, 0.2f, false, false},  // grazing side
                                           Shot{-5.5f, 1.0f, 0, true, true}, Shot{-5.21f, 1.4f, -0.1f, true, false}));

TEST_F(PhysicsFixture, WithoutSweptCollisionTheSameShotPassesThrough) {
  // The control for the table above: the step is long enough to jump over the capsule.
  auto* capsule = Make("Capsule", {0, 1, 0});
  auto& shape = capsule->AddComponent<engine::CapsuleCollider>();
  shape.radius = 0.15f;
  shape.height = 1.8f;
  engine::RigidBody* rb = nullptr;
  auto* ball = Ball("Ball", {-5.5f, 1, 0}, 0.1f, &rb);
  rb->useGravity = false;
  rb->continuous = false;
  auto& log = ball->AddComponent<ContactLog>();
  rb->SetVelocity({50, 0, 0});
  Steps(15);
  EXPECT_EQ(log.Count('B'), 0);
  EXPECT_GT(ball->GetTransform().Position().x, 5.0f);
}

TEST_F(PhysicsFixture, DynamicBodiesWriteTransformsAndFollowMovedOnes) {
  engine::RigidBody* rb = nullptr;
  auto* ball = Ball("Ball", {0, 10, 0}, 0.25f, &rb);
  Steps(50);
  // Semi-implicit Euler over 50 steps of 0.02 s: y = 10 - g dt^2 * 50 * 51 / 2.
  EXPECT_NEAR(ball->GetTransform().Position().y, 10.0f - 9.81f * 0.0004f * 1275.0f, 1e-3f);
  EXPECT_NEAR(rb->Velocity().y, -9.81f, 1e-3f);

  ball->GetTransform().localPosition = {5, 20, 0};  // game code moves it
  Steps(1);
  EXPECT_NEAR(ball->GetTransform().Position().x, 5.0f, 1e-4f);
  EXPECT_NEAR(ball->GetTransform().Position().y, 20.0f - (9.81f + 9.81f * 0.02f) * 0.02f, 1e-3f);  // velocity kept

  rb->SetUseGravity(false);
  rb->SetVelocity({1, 0, 0});
  Steps(50);
  EXPECT_NEAR(ball->GetTransform().Position().x, 6.0f, 1e-3f);
}

TEST_F(PhysicsFixture, KinematicBodyFollowsItsTransformAndPushes) {
  Ground();
  auto* paddle = Make("Paddle", {-2, 0.5f, 0});
  paddle->AddComponent<engine::BoxCollider>().size = {0.2f, 1, 1};
  auto& kin = paddle->AddComponent<engine::RigidBody>();
  kin.isKinematic = true;
  engine::RigidBody* rb = nullptr;
  auto* ball = Ball("Ball", {0, 0.25f, 0}, 0.25f, &rb);
  for (int i = 0; i < 60; ++i) {
    paddle->GetTransform().localPosition.x += 0.04f;  // 2 units per second
    Steps(1);
  }
  EXPECT_NEAR(kin.Position().x, -2 + 60 * 0.04f, 1e-4f);
  EXPECT_GT(ball->GetTransform().Position().x, 0.3f);
  EXPECT_GT(rb->Velocity().x, 0.5f);
}

// Sets the velocity of its body when its object first runs, as a projectile does.
class Launch : public engine::Component {
 public:
  void Start() override {
    auto* rb = Object().GetComponent<engine::RigidBody>();
    Vec3 v = rb->Velocity();
    rb->SetVelocity({50, v.y, v.z});
  }
};

TEST_F(PhysicsFixture, VelocitySetInTheFirstFrameOfAnActivatedObjectMovesIt) {
  engine::RigidBody* rb = nullptr;
  auto* shot = Ball("Shot", {0, 5, 0}, 0.05f, &rb);
  rb->useGravity = false;
  shot->AddComponent<Launch>();
  shot->SetActive(false);
  Steps(5);
  EXPECT_EQ(shot->GetTransform().Position().x, 0.0f);
  shot->SetActive(true);
  Steps(1);  // Start runs after this frame's step
  EXPECT_FLOAT_EQ(rb->Velocity().x, 50.0f);
  Steps(10);
  EXPECT_NEAR(shot->GetTransform().Position().x, 10.0f, 1e-3f);
}

TEST_F(PhysicsFixture, SharedCollisionGroupNeverCollidesAndRaycastsCanSkip) {
  auto* floor = StaticBox("Floor", {0, 0, 0}, {4, 1, 4});
  auto* a = Ball("A", {0, 0.74f, 0}, 0.25f);
  auto* b = Ball("B", {0, 1.2f, 0}, 0.25f);  // resting on A unless they share a group
  std::uint32_t g = World().NewCollisionGroup();
  World().SetCollisionGroup(*a, g);
  World().SetCollisionGroup(*b, g);
  Steps(40);
  EXPECT_FALSE(World().Touching(*a, *b));
  EXPECT_TRUE(World().Touching(*floor, *b));  // it fell through A onto the floor

  auto hit = World().Raycast({0, 3, 0}, {0, -3, 0});
  ASSERT_TRUE(hit);
  EXPECT_TRUE(hit->object == a || hit->object == b);
  auto past = World().Raycast({0, 3, 0}, {0, -3, 0}, [&](const engine::GameObject& o) { return o.Name() != "Floor"; });
  ASSERT_TRUE(past);
  EXPECT_EQ(past->object, floor);
  EXPECT_NEAR(past->point.y, 0.5f, 1e-3f);
  EXPECT_NEAR(past->distance, 2.5f, 1e-3f);
}

// Sphere casts through one small static scene: the ground plane, a crate, a ball and a thin post.
struct Sweep {
  const char* name;
  Vec3 from, to;
  float radius;
  const char* hits;  // nullptr: nothing
  float distance;
  Vec3 normal;
};

class SphereCasts : public PhysicsFixture, public ::testing::WithParamInterface<Sweep> {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    Ground();
    StaticBox("Crate", {3, 0.5f, 0}, {1, 1, 1});
    Make("Ball", {-3, 1, 0})->AddComponent<engine::SphereCollider>().radius = 0.5f;
    StaticBox("Post", {0, 1, 3}, {0.1f, 2, 0.1f});
    Steps(1);
  }
};

TEST_P(SphereCasts, StopWhereTheSphereFirstTouches) {
  const Sweep& c = GetParam();
  auto hit = World().SphereCast(c.from, c.to, c.radius);
  if (!c.hits) {
    EXPECT_FALSE(hit) << hit->object->Name();
    return;
  }
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->Name(), c.hits);
  EXPECT_NEAR(hit->distance, c.distance, 5e-3f);  // boxes keep Bullet's rounded margin at edges
  EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-2f);
  EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-2f);
  EXPECT_NEAR(hit->normal.z, c.normal.z, 1e-2f);
  // The sphere rests touching the surface: the contact is one radius from its centre.
  Vec3 centre = c.from + engine::Normalize(c.to - c.from) * hit->distance;
  EXPECT_NEAR(engine::Length(hit->point - centre), c.radius, 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SphereCasts,
    ::testing::Values(Sweep{"DownOntoThePlane", {0, 3, -3}, {0, -3, -3}, 0.25f, "Ground", 2.75f, {0, 1, 0}},
                      Sweep{"DownOntoABox", {3, 3, 0}, {3, -3, 0}, 0.25f, "Crate", 1.75f, {0, 1, 0}},
                      Sweep{"SidewaysIntoABox", {0, 0.5f, 0}, {6, 0.5f, 0}, 0.25f, "Crate", 2.25f, {-1, 0, 0}},
                      Sweep{"IntoASphere", {0, 1, 0}, {-6, 1, 0}, 0.25f, "Ball", 2.25f, {1, 0, 0}},
                      // A ray along the same line passes the post 0.15 m to its side.
                      Sweep{"AnEdgeARayWouldMiss", {0.2f, 1, 0}, {0.2f, 1, 6}, 0.25f, "Post", 2.75f, {0.6f, 0, -0.8f}},
                      Sweep{"RadiusZeroIsARay", {0, 3, -3}, {0, -3, -3}, 0, "Ground", 3, {0, 1, 0}},
                      Sweep{"StopsShortOfTheGround", {0, 3, -3}, {0, 0.3f, -3}, 0.25f, nullptr, 0, {}},
                      Sweep{"NoLength", {0, 0.1f, -3}, {0, 0.1f, -3}, 0.25f, nullptr, 0, {}}),
    [](const auto& info) { return info.param.name; });

TEST_F(SphereCasts, TheRayOfTheEdgeCaseMisses) { EXPECT_FALSE(World().Raycast({0.2f, 1, 0}, {0.2f, 1, 6})); }

TEST_F(PhysicsFixture, SphereCastsSkipFilteredBodiesAndBodiesWithoutColliders) {
  Ground();
  auto* crate = StaticBox("Crate", {0, 0.5f, 0}, {1, 1, 1});
  Make("Empty", {0, 2, 0})->AddComponent<engine::RigidBody>().isKinematic = true;  // no surface
  Steps(1);
  auto onCrate = World().SphereCast({0, 4, 0}, {0, -1, 0}, 0.2f);
  ASSERT_TRUE(onCrate);
  EXPECT_EQ(onCrate->object, crate);
  auto onGround =
      World().SphereCast({0, 4, 0}, {0, -1, 0}, 0.2f, [&](const engine::GameObject& o) { return &o == crate; });
  ASSERT_TRUE(onGround);
  EXPECT_EQ(onGround->object->Name(), "Ground");
  EXPECT_NEAR(onGround->distance, 3.8f, 2e-3f);
}

TEST_F(PhysicsFixture, ASphereStartingInABodyMeetsItOnlyWhenMovingDeeper) {
  StaticBox("Wall", {0, 1, 0}, {2, 2, 0.2f});
  Steps(1);
  // The sphere's centre 0.05 m in front of the wall: leaving it and moving along it are free.
  EXPECT_FALSE(World().SphereCast({0, 1, 0.15f}, {0, 1, 4}, 0.25f));
  EXPECT_FALSE(World().SphereCast({0, 1, 0.15f}, {0.8f, 1, 0.15f}, 0.25f));
  auto into = World().SphereCast({0, 1, 0.15f}, {0, 1, -4}, 0.25f);
  ASSERT_TRUE(into);
  EXPECT_EQ(into->object->Name(), "Wall");
  EXPECT_NEAR(into->distance, 0, 1e-3f);
}

TEST_F(PhysicsFixture, QueriesSeeCollidersAddedSinceTheLastStep) {
  eng->SetTimeScale(0);  // a frozen scene: no steps at all
  Steps(3);
  auto* crate = StaticBox("Crate", {0, 0.5f, 0}, {1, 1, 1});
  auto ray = World().Raycast({0, 4, 0}, {0, -1, 0});
  ASSERT_TRUE(ray);
  EXPECT_EQ(ray->object, crate);
  auto sphere = World().SphereCast({0, 4, 0}, {0, -1, 0}, 0.2f);
  ASSERT_TRUE(sphere);
  EXPECT_EQ(sphere->object, crate);
  EXPECT_EQ(World().Steps(), 0u);
}

// A ball falling onto a plane comes to rest on it, wherever the plane lies and whichever way it
// faces: along a world axis (up, or down as a ceiling with gravity turned up), or tilted.
struct PlaneCase {
  const char* name;
  Vec3 planeAt;
  engine::Quat planeRotation;
  float radius;  // a large ball starts its contacts further from the plane
  Vec3 gravity;
};

class PlaneLanding : public PhysicsFixture, public ::testing::WithParamInterface<PlaneCase> {};

TEST_P(PlaneLanding, BallComesToRestOnIt) {
  const PlaneCase c = GetParam();
  World().SetGravity(c.gravity);
  auto* plane = Make("Plane", c.planeAt);
  plane->GetTransform().localRotation = c.planeRotation;
  plane->AddComponent<engine::PlaneCollider>();
  const Vec3 up = engine::Rotate(c.planeRotation, {0, 1, 0});
  auto* ball = Ball("Ball", c.planeAt + up * (c.radius + 2), c.radius);
  Steps(150);
  EXPECT_NEAR(engine::Dot(ball->GetTransform().Position() - c.planeAt, up), c.radius, 0.05f);
  EXPECT_TRUE(World().Touching(*ball, *plane));
}

INSTANTIATE_TEST_SUITE_P(
    Planes, PlaneLanding,
    ::testing::Values(PlaneCase{"Ground", {0, 0, 0}, {}, 0.25f, {0, -9.81f, 0}},
                      PlaneCase{"Raised", {3, 2, -1}, engine::AxisAngle({0, 1, 0}, 1.0f), 0.25f, {0, -9.81f, 0}},
                      PlaneCase{"Ceiling", {0, 3, 0}, {1, 0, 0, 0}, 0.25f, {0, 9.81f, 0}},
                      PlaneCase{"Tilted", {0, 0, 0}, engine::AxisAngle({0, 0, 1}, 0.3f), 0.25f, {0, -9.81f, 0}},
                      PlaneCase{"LargeBall", {0, 0, 0}, {}, 4.0f, {0, -9.81f, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Thousands of bodies arriving in one step (past the point where the broadphase is rebuilt in
// bulk, more than once): every one is still found by a ray and by what falls on it, and the
// ground plane, which sits out each rebuild, is still there.
TEST_F(PhysicsFixture, ThousandsOfBodiesArrivingAtOnceAreAllFoundAndTheGroundStays) {
  auto* ground = Ground();
  Steps(1);
  constexpr int kBoxes = 9000;
  std::vector<engine::GameObject*> boxes;
  for (int i = 0; i < kBoxes; ++i)
    boxes.push_back(StaticBox("Box" + std::to_string(i),
                              {static_cast<float>(i % 100) * 3, 0.5f, static_cast<float>(i / 100) * 3}, {1, 1, 1}));
  auto* onABox = Ball("OnABox", {150, 2, 150}, 0.25f);   // over box 5050
  auto* onTheGround = Ball("OnTheGround", {151.5f, 2, 151.5f}, 0.25f);  // between boxes
  Steps(90);
  for (int i = 0; i < kBoxes; i += 7) {
    const Vec3 top = boxes[static_cast<std::size_t>(i)]->GetTransform().Position() + Vec3{0, 3, 0};
    auto hit = World().Raycast(top, top - Vec3{0, 5, 0});
    ASSERT_TRUE(hit) << i;
    EXPECT_EQ(hit->object, boxes[static_cast<std::size_t>(i)]) << i;
  }
  EXPECT_TRUE(World().Touching(*onABox, *boxes[5050]));
  EXPECT_NEAR(onABox->GetTransform().Position().y, 1.25f, 0.05f);
  EXPECT_TRUE(World().Touching(*onTheGround, *ground));
  EXPECT_NEAR(onTheGround->GetTransform().Position().y, 0.25f, 0.05f);
}

// Double pendulums far apart are islands of their own, handed to the solver in batches; each
// keeps both its joints. Joints are added in the reverse order of their bodies, so the solver's
// sorting of joints by island matters.
TEST_F(PhysicsFixture, JointsOfManySeparateIslandsAllHold) {
  constexpr int kCount = 12;
  auto bar = [&](const std::string& name, Vec3 at) {
    auto* o = Make(name, at);
    auto& cap = o->AddComponent<engine::CapsuleCollider>();
    cap.radius = 0.05f;
    cap.height = 1.0f;
    o->AddComponent<engine::RigidBody>();
    return o;
  };
  std::vector<engine::GameObject*> bodies;  // top, upper bar, lower bar of each
  for (int i = 0; i < kCount; ++i) {
    const float x = static_cast<float>(i) * 3;
    auto* top = Make("Top" + std::to_string(i), {x, 2, 0});
    top->AddComponent<engine::BoxCollider>().size = {0.2f, 0.2f, 0.2f};
    top->AddComponent<engine::RigidBody>().isKinematic = true;
    bodies.insert(bodies.end(), {top, bar("Upper" + std::to_string(i), {x, 1.4f, 0}),
                                 bar("Lower" + std::to_string(i), {x, 0.4f, 0})});
  }
  Steps(1);
  for (int i = static_cast<int>(bodies.size()) - 1; i > 0; --i) {
    if (i % 3 == 0) continue;  // no joint from a top to the previous pendulum
    engine::JointDef def;
    def.bodyA = bodies[static_cast<std::size_t>(i - 1)];
    def.bodyB = bodies[static_cast<std::size_t>(i)];
    def.pivotA = {0, i % 3 == 1 ? -0.1f : -0.5f, 0};
    def.pivotB = {0, 0.5f, 0};
    def.frameA = def.frameB = engine::AxisAngle({0, 0, 1}, -1.5707963f);  // x down the bar
    def.swing1 = def.swing2 = 0.8f;
    World().AddJoint(def);
  }
  for (int i = 0; i < kCount; ++i)  // every other one swung the other way
    bodies[static_cast<std::size_t>(3 * i + 2)]->GetComponent<engine::RigidBody>()->AddImpulseAtPoint(
        {0, 0, i % 2 ? 1.5f : -1.5f}, {static_cast<float>(i) * 3, -0.1f, 0});
  for (int step = 0; step < 100; ++step) {
    Steps(1);
    for (int i = 0; i < kCount; ++i) {
      auto* upper = bodies[static_cast<std::size_t>(3 * i + 1)]->GetComponent<engine::RigidBody>();
      auto* lower = bodies[static_cast<std::size_t>(3 * i + 2)]->GetComponent<engine::RigidBody>();
      Vec3 top = upper->Position() + engine::Rotate(upper->Rotation(), {0, 0.5f, 0});
      Vec3 knee = upper->Position() + engine::Rotate(upper->Rotation(), {0, -0.5f, 0});
      Vec3 lowerTop = lower->Position() + engine::Rotate(lower->Rotation(), {0, 0.5f, 0});
      ASSERT_NEAR(Length(top - Vec3{static_cast<float>(i) * 3, 1.9f, 0}), 0.0f, 0.08f) << "pendulum " << i;
      ASSERT_NEAR(Length(knee - lowerTop), 0.0f, 0.08f) << "pendulum " << i;
    }
  }
}

// A bar hanging from a fixed one under gravity and a shove, measured against its joint limit.
struct Limb {
  engine::JointType type;
  float shoveZ;    // impulse at the lower end along z
  float maxAngle;  // allowed swing from rest, radians
  float minAngle;  // signed about +x (hinges only)
};

class JointLimits : public PhysicsFixture, public ::testing::WithParamInterface<Limb> {};

TEST_P(JointLimits, ChildStaysWithinLimits) {
  const Limb l = GetParam();
  auto* top = Make("Top", {0, 2, 0});
  top->AddComponent<engine::BoxCollider>().size = {0.2f, 0.2f, 0.2f};
  top->AddComponent<engine::RigidBody>().isKinematic = true;
  auto* bar = Make("Bar", {0, 1.4f, 0});
  auto& cap = bar->AddComponent<engine::CapsuleCollider>();
  cap.radius = 0.05f;
  cap.height = 1.0f;
  auto& rb = bar->AddComponent<engine::RigidBody>();
  rb.mass = 2;
  engine::JointDef def;
  def.type = l.type;
  def.bodyA = top;
  def.bodyB = bar;
  // Pivot at the top of the bar, frame x down the bar, z along world x (the hinge axis).
  const engine::Quat frame = engine::AxisAngle({0, 1, 0}, 1.5707963f) * engine::AxisAngle({0, 0, 1}, -1.5707963f);
  def.pivotA = {0, -0.1f, 0};
  def.pivotB = {0, 0.5f, 0};
  def.frameA = frame;
  def.frameB = frame;
  def.swing1 = def.swing2 = 0.5f;
  def.twist = 0.2f;
  def.lowerAngle = 0.0f;
  def.upperAngle = 1.2f;
  World().AddJoint(def);
  EXPECT_EQ(World().JointCount(), 1u);
  Steps(1);
  rb.AddImpulseAtPoint({0, 0, l.shoveZ}, {0, 0.9f, 0});
  float maxSeen = 0, minSigned = 10, maxSigned = -10;
  for (int i = 0; i < 100; ++i) {
    Steps(1);
    Vec3 down = engine::Rotate(rb.Rotation(), {0, -1, 0});
    float angle = std::acos(std::clamp(-down.y, -1.0f, 1.0f));
    float signedAngle = std::atan2(-down.z, -down.y);  // about +x: positive swings the end to -z
    maxSeen = std::max(maxSeen, angle);
    minSigned = std::min(minSigned, signedAngle);
    maxSigned = std::max(maxSigned, signedAngle);
    // The pivot stays joined.
    Vec3 pivot = rb.Position() + engine::Rotate(rb.Rotation(), {0, 0.5f, 0});
    ASSERT_NEAR(Length(pivot - Vec3{0, 1.9f, 0}), 0.0f, 0.08f);
  }
  EXPECT_LT(maxSeen, l.maxAngle + 0.15f);  // Bullet's limits are slightly soft
  EXPECT_GT(maxSeen, 0.2f);                // it did move
  if (l.type == engine::JointType::Hinge) {
    EXPECT_GT(minSigned, l.minAngle - 0.15f);  // never past the lower limit
    EXPECT_LT(maxSigned, l.maxAngle + 0.15f);
  }
}

INSTANTIATE_TEST_SUITE_P(Shoves, JointLimits,
                         ::testing::Values(Limb{engine::JointType::ConeTwist, 6, 0.5f, 0},
                                           Limb{engine::JointType::ConeTwist, -6, 0.5f, 0},
                                           Limb{engine::JointType::Hinge, -6, 1.2f, 0},
                                           Limb{engine::JointType::Hinge, 3, 1.2f, 0}));

}  // namespace
}  // namespace physicstest
