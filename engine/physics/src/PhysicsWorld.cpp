#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "BulletMath.h"
#include "engine/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace engine {

using physics_detail::FromBt;
using physics_detail::ToBt;

namespace {

// What one collider asks for; a body's shape is rebuilt only when this list changes.
struct ShapeSpec {
  ColliderShape kind = ColliderShape::Box;
  Vec3 center;
  Vec3 dims;  // box: full size; sphere: radius in x; capsule: radius, total height; plane: unused
  int axis = 1;
  friend bool operator==(const ShapeSpec&, const ShapeSpec&) = default;
};

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

ShapeSpec SpecOf(const Collider& c, Vec3 scale) {
  ShapeSpec s;
  s.kind = c.Shape();
  s.center = {c.center.x * scale.x, c.center.y * scale.y, c.center.z * scale.z};
  switch (s.kind) {
    case ColliderShape::Box: {
      auto& b = static_cast<const BoxCollider&>(c);
      s.dims = {std::fabs(b.size.x * scale.x), std::fabs(b.size.y * scale.y), std::fabs(b.size.z * scale.z)};
      break;
    }
    case ColliderShape::Sphere: {
      float k = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
      s.dims = {static_cast<const SphereCollider&>(c).radius * k, 0, 0};
      break;
    }
    case ColliderShape::Capsule: {
      auto& cap = static_cast<const CapsuleCollider&>(c);
      s.axis = std::clamp(cap.direction, 0, 2);
      const float sc[3] = {scale.x, scale.y, scale.z};
      float across = s.axis == 0 ? MaxAbs(sc[1], sc[2]) : s.axis == 1 ? MaxAbs(sc[0], sc[2]) : MaxAbs(sc[0], sc[1]);
      s.dims = {cap.radius * across, cap.height * std::fabs(sc[s.axis]), 0};
      break;
    }
    case ColliderShape::Plane:
      break;
  }
  return s;
}

// A plane whose box in the broadphase ends a little above its surface when it faces along a
// world axis. Bullet bounds a plane by nothing, which makes it a pair of every moving body in the
// world, each tested against it every step however high above it is. A body only gets a contact
// point with the plane within its contact breaking threshold of it, and both boxes are widened
// by Bullet's contact threshold; the box reaching `reach` (the largest breaking threshold of any
// moving body) above the surface keeps every pair that could give a point.
class BoundedPlane : public btStaticPlaneShape {
 public:
  explicit BoundedPlane(const btScalar* reach) : btStaticPlaneShape(btVector3(0, 1, 0), 0), reach_(reach) {}

  void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override {
    btStaticPlaneShape::getAabb(t, aabbMin, aabbMax);
    const btVector3 n = t.getBasis() * getPlaneNormal();
    for (int k = 0; k < 3; ++k) {
      // Only exactly along an axis: the least tilt makes an infinite plane rise without bound.
      if (n[k] == 0 || n[(k + 1) % 3] != 0 || n[(k + 2) % 3] != 0) continue;
      const btScalar surface = (getPlaneConstant() + n.dot(t.getOrigin())) / n[k];
      if (n[k] > 0)
        aabbMax[k] = surface + *reach_;
      else
        aabbMin[k] = surface - *reach_;
    }
  }

 private:
  const btScalar* reach_;
};

// `planeReach` set: a plane on its own is a BoundedPlane over it (one in a compound keeps
// Bullet's box, which the compound caches).
std::unique_ptr<btCollisionShape> MakeShape(const ShapeSpec& s, const btScalar* planeReach = nullptr) {
  switch (s.kind) {
    case ColliderShape::Box:
      return std::make_unique<btBoxShape>(ToBt(s.dims * 0.5f));
    case ColliderShape::Sphere:
      return std::make_unique<btSphereShape>(std::max(s.dims.x, 1e-4f));
    case ColliderShape::Capsule: {
      float r = std::max(s.dims.x, 1e-4f);
      float cylinder = std::max(s.dims.y - 2 * r, 0.0f);
      if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
      if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
      return std::make_unique<btCapsuleShape>(r, cylinder);
    }
    case ColliderShape::Plane:
      if (planeReach) return std::make_unique<BoundedPlane>(planeReach);
      return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
  }
  return nullptr;
}

enum class Motion { Static, Kinematic, Dynamic };

struct BodyRecord {
  std::uint64_t serial = 0;
  GameObject* object = nullptr;
  RigidBody* rigidBody = nullptr;
  std::vector<ShapeSpec> specs;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;  // owned; `shape` is one of them
  btCollisionShape* shape = nullptr;
  std::unique_ptr<btRigidBody> body;
  Motion motion = Motion::Static;
  std::size_t slot = 0;   // its place in the world's list of records
  float innerRadius = 0;  // half the shape's smallest extent; 0: never swept
  bool swept = false;     // swept collision is on for the coming step
  Vec3 syncedPosition;    // the transform's pose as last written or followed
  Quat syncedRotation;
  std::uint32_t group = 0;
};

struct TouchPair {
  std::uint64_t a = 0, b = 0;  // serials, a < b
  GameObject* objectA = nullptr;
  GameObject* objectB = nullptr;
  Vec3 point;
  Vec3 normal;  // from B towards A
  float distance = 0;
  bool operator<(const TouchPair& o) const { return a != o.a ? a < o.a : b < o.b; }
  bool SamePair(const TouchPair& o) const { return a == o.a && b == o.b; }
};

struct JointRecord {
  JointId id = 0;
  JointDef def;
  std::unique_ptr<btTypedConstraint> constraint;
};

BodyRecord* RecordOf(const btCollisionObject* o) { return o ? static_cast<BodyRecord*>(o->getUserPointer()) : nullptr; }

// What rays and sweeps may hit: not a rigid body without colliders (it has no surface), nor what
// the caller's filter skips.
bool QueryCanHit(const btBroadphaseProxy* proxy, const RaycastFilter& skip) {
  auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
  const BodyRecord* r = RecordOf(o);
  return !(r && skip && skip(*r->object));
}

// What a ray or a sweep reports of the body it hit (nothing for a body the world does not know).
std::optional<RaycastHit> HitOf(const btCollisionObject* o, const btVector3& point, const btVector3& normal,
                                float distance) {
  const BodyRecord* r = RecordOf(o);
  if (!r) return std::nullopt;
  RaycastHit hit;
  hit.object = r->object;
  hit.point = FromBt(point);
  hit.normal = FromBt(normal.normalized());
  hit.distance = distance;
  return hit;
}

// Objects in the same non-zero group never become a broadphase pair.
struct GroupFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    bool collides = (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                    (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
    if (!collides) return false;
    const BodyRecord* a = RecordOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    const BodyRecord* b = RecordOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    return !(a && b && a->group != 0 && a->group == b->group);
  }
};

// The island of a joint as Bullet's world sorts joints for the solver: its first body's, unless
// that one is static.
int IslandOf(const btTypedConstraint* c) {
  const int a = c->getRigidBodyA().getIslandTag();
  return a >= 0 ? a : c->getRigidBodyB().getIslandTag();
}

struct ByIsland {
  bool operator()(const btTypedConstraint* a, const btTypedConstraint* b) const { return IslandOf(a) < IslandOf(b); }
};

// Hands the islands of a step to the solver, batched as Bullet's own island callback batches
// them (islands are gathered until their joints and manifolds exceed the solver's minimum batch
// size), so the solver sees the same groups in the same order. Bullet's finds an island's
// joints by walking the sorted list from its start to its end, once per island, which with a
// hundred ragdolls is a hundred walks over a thousand joints every step; the list is sorted by
// island, so here a binary search finds the same run.
class IslandSolver : public btSimulationIslandManager::IslandCallback {
 public:
  void Setup(btConstraintSolver* solver, btContactSolverInfo* info, btDispatcher* dispatcher, btIDebugDraw* debug,
             btTypedConstraint** sorted, int count) {
    solver_ = solver;
    info_ = info;
    dispatcher_ = dispatcher;
    debug_ = debug;
    sorted_ = sorted;
    count_ = count;
    bodies_.resize(0);
    manifolds_.resize(0);
    constraints_.resize(0);
  }

  void processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                     int islandId) override {
    if (islandId < 0) {  // islands not split: everything in one group
      solver_->solveGroup(bodies, numBodies, manifolds, numManifolds, sorted_, count_, *info_, debug_, dispatcher_);
      return;
    }
    btTypedConstraint** end = sorted_ + count_;
    btTypedConstraint** first =
        std::lower_bound(sorted_, end, islandId, [](const btTypedConstraint* c, int id) { return IslandOf(c) < id; });
    btTypedConstraint** last =
        std::upper_bound(first, end, islandId, [](int id, const btTypedConstraint* c) { return id < IslandOf(c); });
    const int joints = static_cast<int>(last - first);
    if (info_->m_minimumSolverBatchSize <= 1) {
      solver_->solveGroup(bodies, numBodies, manifolds, numManifolds, joints ? first : nullptr, joints, *info_, debug_,
                          dispatcher_);
      return;
    }
    for (int i = 0; i < numBodies; ++i) bodies_.push_back(bodies[i]);
    for (int i = 0; i < numManifolds; ++i) manifolds_.push_back(manifolds[i]);
    for (btTypedConstraint** c = first; c != last; ++c) constraints_.push_back(*c);
    if (constraints_.size() + manifolds_.size() > info_->m_minimumSolverBatchSize) Flush();
  }

  // Solves what is gathered (the last batch of a step).
  void Flush() {
    solver_->solveGroup(bodies_.size() ? &bodies_[0] : nullptr, bodies_.size(),
                        manifolds_.size() ? &manifolds_[0] : nullptr, manifolds_.size(),
                        constraints_.size() ? &constraints_[0] : nullptr, constraints_.size(), *info_, debug_,
                        dispatcher_);
    bodies_.resize(0);
    manifolds_.resize(0);
    constraints_.resize(0);
  }

 private:
  btConstraintSolver* solver_ = nullptr;
  btContactSolverInfo* info_ = nullptr;
  btDispatcher* dispatcher_ = nullptr;
  btIDebugDraw* debug_ = nullptr;
  btTypedConstraint** sorted_ = nullptr;
  int count_ = 0;
  btAlignedObjectArray<btCollisionObject*> bodies_;
  btAlignedObjectArray<btPersistentManifold*> manifolds_;
  btAlignedObjectArray<btTypedConstraint*> constraints_;
};

// Bullet's world, with removal of a moving body in constant time. Bullet finds the body in its
// list of moving bodies by a linear search; here each moving body remembers its place (in the
// body's third user index) and the removal swaps the same two entries Bullet's own would, so
// the list's order, and with it every step's result, is unchanged.
//
// Two parts of the step are also done here with less work and the same result: handing the
// islands to the solver (IslandSolver), and the predictive contacts, which Bullet looks for by
// predicting the motion of every moving body only to drop those without swept collision.
class World : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void solveConstraints(btContactSolverInfo& info) override {
    const int n = m_constraints.size();
    m_sortedConstraints.resize(n);
    for (int i = 0; i < n; ++i) m_sortedConstraints[i] = m_constraints[i];
    m_sortedConstraints.quickSort(ByIsland{});
    islands_.Setup(m_constraintSolver, &info, m_dispatcher1, m_debugDrawer, n ? &m_sortedConstraints[0] : nullptr, n);
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), m_dispatcher1->getNumManifolds());
    m_islandManager->buildAndProcessIslands(m_dispatcher1, this, &islands_);
    islands_.Flush();
    m_constraintSolver->allSolved(info, m_debugDrawer);
  }

  // Only bodies with a swept-collision threshold can get a predictive contact; the others only
  // have their hit fraction reset, as Bullet's walk over all of them would.
  void createPredictiveContacts(btScalar dt) override {
    releasePredictiveContacts();
    swept_.resize(0);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->getCcdSquareMotionThreshold() != 0)
        swept_.push_back(body);
      else
        body->setHitFraction(1);
    }
    if (swept_.size() > 0) createPredictiveContactsInternal(&swept_[0], swept_.size(), dt);
  }

  void addRigidBody(btRigidBody* body) override {
    const int before = m_nonStaticRigidBodies.size();
    btDiscreteDynamicsWorld::addRigidBody(body);
    Remember(body, before);
  }
  void addRigidBody(btRigidBody* body, int group, int mask) override {
    const int before = m_nonStaticRigidBodies.size();
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    Remember(body, before);
  }
  void removeRigidBody(btRigidBody* body) override {
    const int i = body->getUserIndex3();
    const int last = m_nonStaticRigidBodies.size() - 1;
    if (i >= 0 && i <= last && m_nonStaticRigidBodies[i] == body) {
      m_nonStaticRigidBodies.swap(i, last);
      m_nonStaticRigidBodies.pop_back();
      if (i < last) m_nonStaticRigidBodies[i]->setUserIndex3(i);
    } else {
      m_nonStaticRigidBodies.remove(body);  // not listed by us: Bullet's own search
    }
    body->setUserIndex3(-1);
    // What the parent's removeRigidBody does after its own search of the list, done above.
    btCollisionWorld::removeCollisionObject(body);  // NOLINT(bugprone-parent-virtual-call)
  }

 private:
  void Remember(btRigidBody* body, int before) {
    body->setUserIndex3(m_nonStaticRigidBodies.size() > before ? before : -1);
  }

  IslandSolver islands_;
  btAlignedObjectArray<btRigidBody*> swept_;  // scratch of createPredictiveContacts
};

// Bullet's pair cache, which drops the pairs of a body that leaves the world by walking every
// pair of the world, once to clean them and once to remove them; with a ground plane, which
// pairs with every body, removing n bodies costs n squared. Here each proxy knows its partners,
// and the pairs are cleaned and removed in the order the walk over the array would take (the
// lowest place in the array first, taken again after each removal since the last pair moves
// into the freed place), so that the dispatcher's manifolds and every later step come out the
// same. The ground plane has every body as a partner, so a partner leaves its lists in
// constant time: each entry knows where its twin sits in the other proxy's list.
class PairCache : public btHashedOverlappingPairCache {
 public:
  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override {
    const int before = getNumOverlappingPairs();
    btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(a, b);
    if (getNumOverlappingPairs() > before) List(a, b);
    return pair;
  }

  void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* dispatcher) override {
    const int before = getNumOverlappingPairs();
    void* userData = btHashedOverlappingPairCache::removeOverlappingPair(a, b, dispatcher);
    if (getNumOverlappingPairs() < before) Unlist(a, b);
    return userData;
  }

  void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
    std::vector<btBroadphasePair*> pairs = PairsOf(proxy);
    std::sort(pairs.begin(), pairs.end());  // array order
    for (btBroadphasePair* pair : pairs) cleanOverlappingPair(*pair, dispatcher);
  }

  void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
    for (;;) {
      std::vector<btBroadphasePair*> pairs = PairsOf(proxy);
      if (pairs.empty()) return;
      btBroadphasePair* first = *std::min_element(pairs.begin(), pairs.end());
      removeOverlappingPair(first->m_pProxy0, first->m_pProxy1, dispatcher);
    }
  }

 private:
  struct Partner {
    btBroadphaseProxy* other;
    std::size_t twin;  // where the entry naming this proxy sits in `other`'s list
  };
  using Partners = std::vector<Partner>;

  std::vector<btBroadphasePair*> PairsOf(btBroadphaseProxy* proxy) {
    std::vector<btBroadphasePair*> pairs;
    auto it = partners_.find(proxy);
    if (it == partners_.end()) return pairs;
    for (const Partner& p : it->second)
      if (btBroadphasePair* pair = findPair(proxy, p.other)) pairs.push_back(pair);
    return pairs;
  }

  void List(btBroadphaseProxy* a, btBroadphaseProxy* b) {
    Partners& la = partners_[a];  // references into the map stay valid while it grows
    Partners& lb = partners_[b];
    la.push_back({b, lb.size()});
    lb.push_back({a, la.size() - 1});
  }

  void Unlist(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
    auto ia = partners_.find(a), ib = partners_.find(b);
    if (ia == partners_.end() || ib == partners_.end()) return;
    // Found through the shorter list: a body's own, not the ground plane's.
    std::size_t atA = 0, atB = 0;
    if (!Locate(ia->second, ib->second, b, atA, atB) && !Locate(ib->second, ia->second, a, atB, atA)) return;
    EraseAt(ia, atA);
    EraseAt(ib, atB);
  }

  // Finds `other` in `in` when `in` is the shorter list; `at` is its place, `twin` its twin's.
  static bool Locate(const Partners& in, const Partners& of, const btBroadphaseProxy* other, std::size_t& at,
                     std::size_t& twin) {
    if (in.size() > of.size()) return false;
    for (std::size_t i = 0; i < in.size(); ++i)
      if (in[i].other == other) {
        at = i;
        twin = in[i].twin;
        return true;
      }
    return false;
  }

  // The last entry moves into the freed place, and its twin learns the new place.
  void EraseAt(std::unordered_map<const btBroadphaseProxy*, Partners>::iterator it, std::size_t at) {
    Partners& list = it->second;
    if (at + 1 < list.size()) {
      list[at] = list.back();
      partners_.find(list[at].other)->second[list[at].twin].twin = at;
    }
    list.pop_back();
    if (list.empty()) partners_.erase(it);
  }

  std::unordered_map<const btBroadphaseProxy*, Partners> partners_;
};

enum class ContactKind { Begin, Stay, End };

// One contact callback for every active component of `self`, each through the engine's guard:
// a component that throws is logged and the others, the other body's side and the rest of the
// frame go on. `targets` is scratch space reused from event to event.
void Deliver(Engine& engine, GameObject* self, const Contact& contact, ContactKind kind,
             std::vector<Component*>& targets) {
  if (!self || self->Destroyed()) return;
  // A callback may add components; walk a snapshot.
  targets.clear();
  for (auto& c : self->Components()) targets.push_back(c.get());
  for (Component* c : targets) {
    if (c->Destroyed() || !c->IsActiveAndEnabled()) continue;
    switch (kind) {
      case ContactKind::Begin:
        engine.Guarded(*c, "OnContactBegin", [&] { c->OnContactBegin(contact); });
        break;
      case ContactKind::Stay:
        engine.Guarded(*c, "OnContactStay", [&] { c->OnContactStay(contact); });
        break;
      case ContactKind::End:
        engine.Guarded(*c, "OnContactEnd", [&] { c->OnContactEnd(contact); });
        break;
    }
  }
}

}  // namespace

struct PhysicsWorld::Impl {
  Engine& engine;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  PairCache pairs;
  btDbvtBroadphase broadphase{&pairs};
  btSequentialImpulseConstraintSolver solver;
  World world{&dispatcher, &broadphase, &solver, &config};
  GroupFilter filter;
  btSphereShape placeholder{0.05f};  // the shape of a rigid body without colliders
  // Leaves of each of the broadphase's two trees at its last rebuild (KeepBroadphaseShallow).
  int balancedLeaves[2] = {0, 0};
  // The largest contact breaking threshold of the moving bodies so far: how far above a plane's
  // surface its broadphase box reaches (BoundedPlane). It only grows.
  btScalar planeReach = 0;

  // Creation order. A removed record leaves a null slot until the list is next walked, so that
  // removing many bodies at once does not shift the list once per body.
  std::vector<std::unique_ptr<BodyRecord>> records;
  bool recordsHaveGaps = false;
  std::unordered_map<const GameObject*, BodyRecord*> byObject;
  std::unordered_map<const GameObject*, std::uint32_t> groups;
  // Objects to rebuild, in the order they were marked; an entry unmarked before its turn is null.
  std::vector<GameObject*> dirty;
  std::unordered_map<const GameObject*, std::size_t> dirtySlot;
  std::vector<JointRecord> joints;
  std::unordered_map<const GameObject*, int> jointsOf;  // joints naming each object
  std::vector<TouchPair> touching;                      // sorted; as of the end of the last step
  // The contact events of the last step, collected once the step is over and then delivered;
  // kept between steps so that delivering allocates nothing in a steady scene.
  struct ContactEvent {
    ContactKind kind;
    TouchPair touch;
  };
  std::vector<ContactEvent> events;
  std::vector<Component*> deliveryTargets;
  std::uint64_t nextSerial = 1;
  JointId nextJoint = 1;
  std::uint32_t nextGroup = 1;
  std::uint64_t steps = 0;
  Vec3 gravity{0, -9.81f, 0};

  explicit Impl(Engine& e) : engine(e) {
    world.setGravity(ToBt(gravity));
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // The solver's iterations stop early once no constraint row changed its velocity by more
    // than about 3 mm/s (the threshold is on the square) in the last one: a standing or walking
    // ragdoll, whose limbs are driven to poses its joints agree with, is solved in a few, while
    // a falling one still gets all of them. Its joints hold as well as with every iteration run.
    world.getSolverInfo().m_leastSquaresResidualThreshold = 1e-5f;
  }

  ~Impl() {
    for (auto& j : joints)
      if (j.constraint) world.removeConstraint(j.constraint.get());
    CompactRecords();
    for (auto& r : records) {
      if (r->body) world.removeRigidBody(r->body.get());
      if (r->rigidBody) r->rigidBody->body_ = nullptr;
    }
  }

  BodyRecord* Find(const GameObject* o) const {
    auto it = byObject.find(o);
    return it == byObject.end() ? nullptr : it->second;
  }

  void CompactRecords() {
    if (!recordsHaveGaps) return;
    std::erase(records, nullptr);
    for (std::size_t i = 0; i < records.size(); ++i) records[i]->slot = i;
    recordsHaveGaps = false;
  }

  void MarkDirty(GameObject& o) {
    if (dirtySlot.emplace(&o, dirty.size()).second) dirty.push_back(&o);
  }

  void Unmark(const GameObject& o) {
    auto it = dirtySlot.find(&o);
    if (it == dirtySlot.end()) return;
    dirty[it->second] = nullptr;
    dirtySlot.erase(it);
  }

  void Sync(GameObject& o) {
    Unmark(o);
    if (o.Destroyed()) return;
    std::vector<const Collider*> colliders;
    RigidBody* rb = nullptr;
    for (auto& c : o.Components()) {
      if (c->Destroyed() || !c->IsActiveAndEnabled()) continue;
      if (auto* col = dynamic_cast<const Collider*>(c.get()))
        colliders.push_back(col);
      else if (auto* body = dynamic_cast<RigidBody*>(c.get()); body && !rb)
        rb = body;
    }
    if (colliders.empty() && !rb) {
      Remove(o);
      return;
    }
    BodyRecord* r = Find(&o);
    if (!r) {
      auto owned = std::make_unique<BodyRecord>();
      r = owned.get();
      r->serial = nextSerial++;
      r->object = &o;
      auto g = groups.find(&o);
      r->group = g == groups.end() ? 0 : g->second;
      r->slot = records.size();
      records.push_back(std::move(owned));
      byObject[&o] = r;
    }
    if (r->rigidBody && r->rigidBody != rb) r->rigidBody->body_ = nullptr;
    r->rigidBody = rb;

    const Transform& t = o.GetTransform();
    std::vector<ShapeSpec> specs;
    bool hasPlane = false;
    for (const Collider* c : colliders) {
      specs.push_back(SpecOf(*c, t.localScale));
      hasPlane = hasPlane || c->Shape() == ColliderShape::Plane;
    }
    if (hasPlane && rb && !rb->isKinematic)
      Log::Warning("object '" + o.Name() + "': a plane collider is always static; its RigidBody does not move it");
    if (!r->shape || specs != r->specs) BuildShape(*r, specs);

    Motion motion = Motion::Static;
    if (rb && !hasPlane) motion = (rb->isKinematic || rb->mass <= 0) ? Motion::Kinematic : Motion::Dynamic;

    btRigidBody* body = r->body.get();
    if (body) {
      if (body->isInWorld()) world.removeRigidBody(body);
      body->setCollisionShape(r->shape);
    } else {
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, r->shape);
      r->body = std::make_unique<btRigidBody>(info);
      body = r->body.get();
      body->setUserPointer(r);
      r->syncedPosition = t.Position();
      r->syncedRotation = t.Rotation();
      body->setWorldTransform(ToBt(r->syncedPosition, r->syncedRotation));
      body->setInterpolationWorldTransform(body->getWorldTransform());
      if (rb) {
        body->setLinearVelocity(ToBt(rb->pendingVelocity_));
        body->setAngularVelocity(ToBt(rb->pendingAngularVelocity_));
      }
    }
    r->motion = motion;
    if (motion == Motion::Dynamic)
      planeReach = std::max(planeReach, r->shape->getContactBreakingThreshold(gContactBreakingThreshold));

    int flags =
        body->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (motion == Motion::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (motion == Motion::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (colliders.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body->setCollisionFlags(flags);

    btVector3 inertia(0, 0, 0);
    float mass = motion == Motion::Dynamic ? rb->mass : 0.0f;
    if (mass > 0) r->shape->calculateLocalInertia(mass, inertia);
    body->setMassProps(mass, inertia);
    body->updateInertiaTensor();
    if (motion == Motion::Dynamic) {
      body->forceActivationState(ACTIVE_TAG);
      body->setDeactivationTime(0);
      body->setSleepingThresholds(0.8f, 1.0f);
    } else if (motion == Motion::Kinematic) {
      body->forceActivationState(DISABLE_DEACTIVATION);
      body->setLinearVelocity({0, 0, 0});
      body->setAngularVelocity({0, 0, 0});
    } else {
      body->forceActivationState(ISLAND_SLEEPING);
      body->setLinearVelocity({0, 0, 0});
      body->setAngularVelocity({0, 0, 0});
    }
    if (!colliders.empty()) {
      body->setFriction(colliders.front()->friction);
      body->setRollingFriction(0);
      body->setRestitution(colliders.front()->restitution);
    }
    ApplyContinuous(*r);
    world.addRigidBody(body);
    KeepBroadphaseShallow();
    if (rb) {
      rb->body_ = body;
      rb->ApplySettings();
    }
  }

  // Bullet's tree takes its leaves one at a time and rebalances only a few nodes a step, so bodies
  // arriving by the thousand in one step (a scene's pieces) make it deep, and every insert walks
  // that depth: 100,000 bodies cost eight times per body what 100 do. Rebuilding a tree top-down
  // whenever its leaves have doubled since its last rebuild keeps each insert logarithmic, for an
  // amortised O(n log n). Below the threshold (every level) the trees are left as Bullet builds
  // them, and so is the order their pairs are found in.
  // A plane's box (BoundedPlane) is unbounded below: the rebuild's volume heuristic overflows on it
  // (and then reads out of bounds), so those leaves sit out the rebuild and go back in after it.
  static constexpr int kBulkLeaves = 4096;
  // The rebuild splits down to groups this small, then pairs them bottom-up; that pass is cubic
  // in the group's size, and at Bullet's default of 128 it was most of a rebuild.
  static constexpr int kBottomUpLeaves = 4;
  static constexpr int kReinsertFrom = 4;  // levels above the leaf
  void KeepBroadphaseShallow() {
    for (int i = 0; i < 2; ++i) {
      btDbvt& tree = broadphase.m_sets[i];
      if (tree.m_leaves < kBulkLeaves || tree.m_leaves < 2 * balancedLeaves[i]) continue;
      struct Unbounded : btDbvt::ICollide {
        std::vector<btDbvtNode*> leaves;
        void Process(const btDbvtNode* n) override {
          const btVector3 extent = n->volume.Extents();
          if (extent.x() > 1e12f || extent.y() > 1e12f || extent.z() > 1e12f)
            leaves.push_back(const_cast<btDbvtNode*>(n));
        }
      } unbounded;
      btDbvt::enumLeaves(tree.m_root, unbounded);
      std::vector<std::pair<btDbvtProxy*, btDbvtVolume>> out;
      for (btDbvtNode* leaf : unbounded.leaves) {
        out.emplace_back(static_cast<btDbvtProxy*>(leaf->data), leaf->volume);
        tree.remove(leaf);
      }
      tree.optimizeTopDown(kBottomUpLeaves);
      // A leaf that outgrows its box (every new body, at its first step) is put back from a few
      // levels above it rather than from the root: in a tree this size the walk from the root
      // is most of what a body's first step costs.
      tree.m_lkhd = kReinsertFrom;
      for (auto& [proxy, volume] : out) proxy->leaf = tree.insert(volume, proxy);
      balancedLeaves[i] = tree.m_leaves;
    }
  }

  // Builds what changed since the last step now; a step does it first anyway.
  void SyncPending() {
    // Marked objects in order; a rebuild that marks another one appends it and it comes in turn.
    for (std::size_t i = 0; i < dirty.size(); ++i)
      if (GameObject* o = dirty[i]) Sync(*o);
    dirty.clear();
  }

  void BuildShape(BodyRecord& r, const std::vector<ShapeSpec>& specs) {
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    btCollisionShape* shape = nullptr;
    bool centred = specs.size() == 1 && specs[0].center == Vec3{};
    if (specs.empty()) {
      shape = &placeholder;
    } else if (centred) {
      shapes.push_back(MakeShape(specs[0], &planeReach));
      shape = shapes.back().get();
    } else {
      auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(specs.size()));
      for (const ShapeSpec& s : specs) {
        shapes.push_back(MakeShape(s));
        btTransform local(btQuaternion::getIdentity(), ToBt(s.center));
        compound->addChildShape(local, shapes.back().get());
      }
      shape = compound.get();
      shapes.push_back(std::move(compound));
    }
    // The old shapes stay alive until the body has the new one.
    if (r.body) {
      if (r.body->isInWorld()) world.removeRigidBody(r.body.get());
      r.body->setCollisionShape(shape);
    }
    r.shapes = std::move(shapes);
    r.shape = shape;
    r.specs = specs;
  }

  // Which bodies may be swept, and how big the sphere of the sweep is: one that fits inside the
  // body. Whether a body is swept in a step is decided just before it (SelectSwept).
  void ApplyContinuous(BodyRecord& r) {
    r.innerRadius = 0;
    if (r.motion == Motion::Dynamic && r.rigidBody && r.rigidBody->continuous && !r.specs.empty()) {
      btVector3 lo, hi;
      r.shape->getAabb(btTransform::getIdentity(), lo, hi);
      btVector3 half = (hi - lo) * 0.5f;
      r.innerRadius = std::max(std::min({half.x(), half.y(), half.z()}), 1e-3f);
    }
    r.swept = false;
    r.body->setCcdMotionThreshold(0);
    r.body->setCcdSweptSphereRadius(0);
  }

  // Swept collision costs a convex sweep per body and step, so only bodies that are fast for
  // their size get it: those whose velocity carries them further than half their smallest
  // extent (the inner radius) in one step, and which could therefore skip over a thin body. A
  // projectile qualifies by far (a metre per step against centimetres); ragdoll limbs at walking
  // speed do not. Once on, Bullet sweeps the body whenever it moves more than half the inner
  // radius, as before.
  void SelectSwept(double dt) {
    for (auto& owned : records) {
      if (!owned || owned->innerRadius <= 0) continue;
      BodyRecord& r = *owned;
      const btVector3& v = r.body->getLinearVelocity();
      const btScalar reach = r.innerRadius / static_cast<btScalar>(dt);
      const bool fast = r.body->isActive() && v.length2() > reach * reach;
      if (fast == r.swept) continue;
      r.swept = fast;
      r.body->setCcdMotionThreshold(fast ? r.innerRadius * 0.5f : 0);
      r.body->setCcdSweptSphereRadius(fast ? r.innerRadius * 0.9f : 0);
    }
  }

  void CountJoint(const JointDef& d, int change) {
    for (const GameObject* o : {d.bodyA, d.bodyB}) {
      auto it = jointsOf.try_emplace(o, 0).first;
      if ((it->second += change) <= 0) jointsOf.erase(it);
    }
  }

  void DropConstraintsOf(const GameObject* o, bool forget) {
    if (!jointsOf.contains(o)) return;  // most bodies have no joint: no walk over all of them
    for (auto it = joints.begin(); it != joints.end();) {
      bool involved = it->def.bodyA == o || it->def.bodyB == o;
      if (involved && it->constraint) {
        world.removeConstraint(it->constraint.get());
        it->constraint.reset();
      }
      if (involved && forget) {
        CountJoint(it->def, -1);
        it = joints.erase(it);
      } else {
        ++it;
      }
    }
  }

  void Remove(GameObject& o) {
    BodyRecord* r = Find(&o);
    if (!r) return;
    // What rested on it must not stay asleep in the air.
    for (const TouchPair& t : touching) {
      GameObject* other = t.objectA == &o ? t.objectB : t.objectB == &o ? t.objectA : nullptr;
      if (BodyRecord* ro = other ? Find(other) : nullptr; ro && ro->body) ro->body->activate(true);
    }
    DropConstraintsOf(&o, false);
    if (r->body && r->body->isInWorld()) world.removeRigidBody(r->body.get());
    if (r->rigidBody) {
      r->rigidBody->body_ = nullptr;
      r->rigidBody->pendingVelocity_ = {};
      r->rigidBody->pendingAngularVelocity_ = {};
    }
    byObject.erase(&o);
    records[r->slot].reset();
    recordsHaveGaps = true;
  }

  btTypedConstraint* MakeConstraint(const JointDef& d, btRigidBody& a, btRigidBody& b) {
    btTransform fa = ToBt(d.pivotA, d.frameA), fb = ToBt(d.pivotB, d.frameB);
    if (d.type == JointType::Hinge) {
      auto* h = new btHingeConstraint(a, b, fa, fb);
      // Bullet measures the hinge angle against the right-hand turn about z; the def does not.
      h->setLimit(-d.upperAngle, -d.lowerAngle);
      return h;
    }
    auto* c = new btConeTwistConstraint(a, b, fa, fb);
    c->setLimit(d.swing1, d.swing2, d.twist);
    return c;
  }

  void ConnectJoints() {
    for (auto& j : joints) {
      if (j.constraint) continue;
      BodyRecord* a = Find(j.def.bodyA);
      BodyRecord* b = Find(j.def.bodyB);
      if (!a || !b || !a->body || !b->body) continue;
      j.constraint.reset(MakeConstraint(j.def, *a->body, *b->body));
      world.addConstraint(j.constraint.get(), true);
    }
  }

  // Bodies follow transforms that game code moved since the last step.
  void FollowTransforms() {
    CompactRecords();
    for (auto& owned : records) {
      BodyRecord& r = *owned;
      const Transform& t = r.object->GetTransform();
      Vec3 p = t.Position();
      Quat q = t.Rotation();
      if (p == r.syncedPosition && q == r.syncedRotation) continue;
      r.syncedPosition = p;
      r.syncedRotation = q;
      btTransform bt = ToBt(p, q);
      btRigidBody& body = *r.body;
      body.setWorldTransform(bt);
      switch (r.motion) {
        case Motion::Kinematic:  // the step derives its velocity from the move
          break;
        case Motion::Dynamic:
          body.setInterpolationWorldTransform(bt);
          body.activate(true);
          break;
        case Motion::Static:
          body.setInterpolationWorldTransform(bt);
          world.updateSingleAabb(&body);
          break;
      }
    }
  }

  void WritePoses() {
    CompactRecords();
    for (auto& owned : records) {
      BodyRecord& r = *owned;
      if (r.motion != Motion::Dynamic || !r.body->isActive()) continue;
      const btTransform& bt = r.body->getWorldTransform();
      Transform& t = r.object->GetTransform();
      t.SetPosition(FromBt(bt.getOrigin()));
      t.SetRotation(Normalize(FromBt(bt.getRotation())));
      r.syncedPosition = t.Position();
      r.syncedRotation = t.Rotation();
    }
  }

  std::vector<TouchPair> CollectTouching() {
    std::vector<TouchPair> now;
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      const BodyRecord* r0 = RecordOf(m->getBody0());
      const BodyRecord* r1 = RecordOf(m->getBody1());
      if (!r0 || !r1) continue;
      // A point that pushed in this step's solve counts as touching even when the bodies came
      // apart by its end: a swept contact stops a fast body short of a light one, which then
      // flies off without the two ever lying within kTouchDistance.
      bool pushed = false;
      btManifoldPoint pushPoint;
      for (int k = 0; k < m->getNumContacts(); ++k)
        if (m->getContactPoint(k).getAppliedImpulse() > 0) {
          pushed = true;
          pushPoint = m->getContactPoint(k);
          break;
        }
      // The manifold was filled before this step moved the bodies: measure it at their new
      // poses, so a pair that just separated reads as apart.
      m->refreshContactPoints(m->getBody0()->getWorldTransform(), m->getBody1()->getWorldTransform());
      int best = -1;
      float bestDistance = kTouchDistance;
      for (int k = 0; k < m->getNumContacts(); ++k) {
        float d = m->getContactPoint(k).getDistance();
        if (d <= bestDistance) {
          bestDistance = d;
          best = k;
        }
      }
      if (best < 0 && !pushed) continue;
      const btManifoldPoint& pt = best >= 0 ? m->getContactPoint(best) : pushPoint;
      if (best < 0) bestDistance = pt.getDistance();
      TouchPair t;
      Vec3 normal = FromBt(pt.m_normalWorldOnB);  // from body1 towards body0
      t.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      t.distance = bestDistance;
      if (r0->serial < r1->serial) {
        t = {r0->serial, r1->serial, r0->object, r1->object, t.point, normal, bestDistance};
      } else {
        t = {r1->serial, r0->serial, r1->object, r0->object, t.point, -normal, bestDistance};
      }
      now.push_back(t);
    }
    std::stable_sort(now.begin(), now.end());
    // A pair can have a regular and a predictive manifold: keep the closer point.
    std::vector<TouchPair> unique;
    for (const TouchPair& t : now) {
      if (!unique.empty() && unique.back().SamePair(t)) {
        if (t.distance < unique.back().distance) unique.back() = t;
      } else {
        unique.push_back(t);
      }
    }
    return unique;
  }

  // After the step: compares what touches now with what touched before and delivers the
  // begins, stays and ends, both sides of each pair, in pair order.
  void ReportContacts() {
    std::vector<TouchPair> now = CollectTouching();
    events.clear();
    std::size_t i = 0, j = 0;
    while (i < touching.size() || j < now.size()) {
      if (j == now.size() || (i < touching.size() && touching[i] < now[j])) {
        events.push_back({ContactKind::End, touching[i++]});
      } else if (i == touching.size() || now[j] < touching[i]) {
        events.push_back({ContactKind::Begin, now[j++]});
      } else {
        events.push_back({ContactKind::Stay, now[j++]});
        ++i;
      }
    }
    touching = std::move(now);
    for (const ContactEvent& e : events) {
      const TouchPair& t = e.touch;
      Deliver(engine, t.objectA, Contact{t.objectB, t.point, t.normal}, e.kind, deliveryTargets);
      Deliver(engine, t.objectB, Contact{t.objectA, t.point, -t.normal}, e.kind, deliveryTargets);
    }
  }
};

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(double dt) {
  Impl& m = *impl_;
  m.SyncPending();
  m.ConnectJoints();
  m.FollowTransforms();
  m.SelectSwept(dt);
  m.world.stepSimulation(static_cast<btScalar>(dt), 0, static_cast<btScalar>(dt));
  m.WritePoses();
  ++m.steps;
  m.ReportContacts();
}

void PhysicsWorld::ObjectDestroyed(GameObject& object) {
  Impl& m = *impl_;
  m.Unmark(object);
  m.DropConstraintsOf(&object, true);
  m.Remove(object);
  m.groups.erase(&object);
  std::erase_if(m.touching, [&](const TouchPair& t) { return t.objectA == &object || t.objectB == &object; });
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
  impl_->gravity = gravity;
  impl_->world.setGravity(ToBt(gravity));
  impl_->CompactRecords();
  for (auto& r : impl_->records)
    if (r->rigidBody) r->rigidBody->ApplySettings();
}

Vec3 PhysicsWorld::Gravity() const { return impl_->gravity; }

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 from, Vec3 to, const RaycastFilter& skip) const {
  struct Callback : btCollisionWorld::ClosestRayResultCallback {
    Callback(const btVector3& a, const btVector3& b, const RaycastFilter& s)
        : ClosestRayResultCallback(a, b), skip(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return ClosestRayResultCallback::needsCollision(proxy) && QueryCanHit(proxy, skip);
    }
    const RaycastFilter& skip;
  };
  Callback cb(ToBt(from), ToBt(to), skip);
  impl_->SyncPending();
  impl_->world.rayTest(ToBt(from), ToBt(to), cb);
  if (!cb.hasHit()) return std::nullopt;
  return HitOf(cb.m_collisionObject, cb.m_hitPointWorld, cb.m_hitNormalWorld,
               Length(to - from) * cb.m_closestHitFraction);
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(Vec3 from, Vec3 to, float radius, const RaycastFilter& skip) const {
  if (radius <= 0) return Raycast(from, to, skip);
  struct Callback : btCollisionWorld::ClosestConvexResultCallback {
    Callback(const btVector3& a, const btVector3& b, const RaycastFilter& s)
        : ClosestConvexResultCallback(a, b), skip(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return ClosestConvexResultCallback::needsCollision(proxy) && QueryCanHit(proxy, skip);
    }
    const RaycastFilter& skip;
  };
  const btVector3 a = ToBt(from), b = ToBt(to);
  if (a == b) return std::nullopt;  // a sweep needs a direction
  btSphereShape sphere(radius);
  Callback cb(a, b, skip);
  impl_->SyncPending();
  btTransform start(btQuaternion::getIdentity(), a), end(btQuaternion::getIdentity(), b);
  impl_->world.convexSweepTest(&sphere, start, end, cb, 0);
  if (!cb.hasHit()) return std::nullopt;
  return HitOf(cb.m_hitCollisionObject, cb.m_hitPointWorld, cb.m_hitNormalWorld,
               Length(to - from) * cb.m_closestHitFraction);
}

bool PhysicsWorld::Touching(const GameObject& a, const GameObject& b) const {
  for (const TouchPair& t : impl_->touching)
    if ((t.objectA == &a && t.objectB == &b) || (t.objectA == &b && t.objectB == &a)) return true;
  return false;
}

std::size_t PhysicsWorld::TouchingPairs() const { return impl_->touching.size(); }
std::size_t PhysicsWorld::BodyCount() const { return impl_->byObject.size(); }
std::uint64_t PhysicsWorld::Steps() const { return impl_->steps; }

std::uint32_t PhysicsWorld::NewCollisionGroup() { return impl_->nextGroup++; }

void PhysicsWorld::SetCollisionGroup(GameObject& object, std::uint32_t group) {
  Impl& m = *impl_;
  if (group == 0)
    m.groups.erase(&object);
  else
    m.groups[&object] = group;
  BodyRecord* r = m.Find(&object);
  if (!r || r->group == group) return;
  r->group = group;
  // Re-inserting the body drops the pairs the new group forbids and finds the ones it allows.
  if (r->body && r->body->isInWorld()) {
    m.world.removeRigidBody(r->body.get());
    m.world.addRigidBody(r->body.get());
    if (r->rigidBody) r->rigidBody->ApplySettings();
  }
}

std::uint32_t PhysicsWorld::CollisionGroup(const GameObject& object) const {
  auto it = impl_->groups.find(&object);
  return it == impl_->groups.end() ? 0 : it->second;
}

JointId PhysicsWorld::AddJoint(const JointDef& def) {
  if (!def.bodyA || !def.bodyB || def.bodyA == def.bodyB)
    throw std::invalid_argument("a joint needs two different bodies");
  JointRecord j;
  j.id = impl_->nextJoint++;
  j.def = def;
  impl_->CountJoint(def, +1);
  impl_->joints.push_back(std::move(j));
  impl_->ConnectJoints();
  return impl_->joints.back().id;
}

void PhysicsWorld::RemoveJoint(JointId id) {
  auto& joints = impl_->joints;
  auto it = std::find_if(joints.begin(), joints.end(), [id](const JointRecord& j) { return j.id == id; });
  if (it == joints.end()) return;
  if (it->constraint) impl_->world.removeConstraint(it->constraint.get());
  impl_->CountJoint(it->def, -1);
  joints.erase(it);
}

std::size_t PhysicsWorld::JointCount() const { return impl_->joints.size(); }

void PhysicsWorld::MarkDirty(GameObject& object) { impl_->MarkDirty(object); }

void PhysicsWorld::SyncNow(GameObject& object) { impl_->Sync(object); }

void PhysicsWorld::Forget(RigidBody& body) {
  body.body_ = nullptr;
  // A body's record is its object's: no other record can hold it.
  if (BodyRecord* r = impl_->Find(&body.Object()); r && r->rigidBody == &body) {
    r->rigidBody = nullptr;
    MarkDirty(*r->object);
  }
}

}  // namespace engine
